/*
 * Maintains the list of entities matching a component mask. Update compares the mask with current
 * membership and calls Join or Leave when they differ. Departures leave holes, which Compact
 * removes when no iterator holds a lock.
 */
#include "Engine/Ecs/Filter.h"

#include <cassert>
#include <utility>

namespace Engine::Ecs {

Filter::Filter(World& world, std::vector<PoolBase*> include, std::vector<PoolBase*> exclude, int capacity)
    : _world(&world), _include(std::move(include)), _exclude(std::move(exclude)) {
    if (capacity > 0) _entities.reserve(static_cast<std::size_t>(capacity));
}

Filter::Iterator Filter::begin() {
    // Holes left during a locked walk are still there when its lock is released, so the next
    // unlocked walk squeezes them before its end is fixed.
    if (_locks == 0 && _holes > 0) Compact();
    return Iterator(*this, 0, static_cast<int>(_entities.size()));
}

int Filter::GetFirst() const {
    for (int entity : _entities)
        if (entity >= 0) return entity;
    return -1;
}

bool Filter::Matches(int entity) const {
    for (const PoolBase* pool : _include)
        if (!pool->Has(entity)) return false;
    for (const PoolBase* pool : _exclude)
        if (pool->Has(entity)) return false;
    return true;
}

void Filter::Update(int entity) {
    const bool matches = Matches(entity);
    if (matches == Contains(entity)) return;
    if (matches)
        Join(entity);
    else
        Leave(entity);
}

void Filter::Join(int entity) {
    const auto id = static_cast<std::size_t>(entity);
    if (id >= _positions.size()) _positions.resize(id + 1, 0);
    _entities.push_back(entity);
    // Read after the push, so the size is already the index plus one; zero stays free to mean
    // absent.
    _positions[id] = static_cast<int>(_entities.size());
}

// With four places and no lock, two departures leave the list alone (4 > 4 is false), while a
// third compacts it (6 > 4).
void Filter::Leave(int entity) {
    int& position = _positions[static_cast<std::size_t>(entity)];
    assert(position != 0);
    _entities[static_cast<std::size_t>(position - 1)] = -1;
    position = 0;
    ++_holes;
    // Squeeze once half the places are empty, so leaving stays cheap on average
    // and a long-lived filter does not grow without bound.
    if (_locks == 0 && _holes * 2 > static_cast<int>(_entities.size())) Compact();
}

void Filter::Compact() {
    assert(_locks == 0);
    std::size_t kept = 0;
    // Writing in place is safe because kept never passes the read position. For example, [5, -1,
    // 7] becomes [5, 7], with positions 1 and 2.
    for (int entity : _entities) {
        if (entity < 0) continue;
        _entities[kept++] = entity;
        _positions[static_cast<std::size_t>(entity)] = static_cast<int>(kept);
    }
    _entities.resize(kept);
    _holes = 0;
}

}  // namespace Engine::Ecs
