/*
 * Keeps entity ids, component pools and filters in step with each other. Component changes arrive
 * at OnComponentAdded and OnComponentRemoved, which adjust the entity's count and update just the
 * filters linked to that pool; a count that falls to zero sends the id through FreeEntity to be
 * reused. GetFilter makes one filter per mask and links it to the pools the mask names.
 */
#include "Engine/Ecs/World.h"

#include <array>
#include <atomic>
#include <climits>
#include <span>
#include <utility>

namespace Engine::Ecs {

World::World(int entityCapacity) {
    if (entityCapacity > 0) _entities.reserve(static_cast<std::size_t>(entityCapacity));
}

World::~World() { Destroy(); }

int World::NextTypeId() {
    // Shared by all worlds and atomic, so types first used on different threads still get distinct
    // ids.
    static std::atomic<int> next{0};
    return next++;
}

int World::NewEntity() {
    assert(_alive && "the world has been destroyed");
    int entity;
    if (!_freeIds.empty()) {
        entity = _freeIds.back();
        _freeIds.pop_back();
    } else {
        entity = static_cast<int>(_entities.size());
        _entities.emplace_back();
    }
    // A reused record needs no other reset: its count was already zero when freed, and its raised
    // generation must stay.
    _entities[static_cast<std::size_t>(entity)].Alive = true;
    ++_aliveCount;
    return entity;
}

void World::DelEntity(int entity) {
    assert(IsAlive(entity) && "deleting an entity that is not alive");
    if (!IsAlive(entity)) return;
    const EntityData& data = _entities[static_cast<std::size_t>(entity)];
    // With no component there is no removal to free the id, so it is done here.
    if (data.ComponentsCount == 0) {
        FreeEntity(entity);
        return;
    }
    // Removing the last component frees the id, so stop right there.
    for (PoolBase* pool : _pools) {
        if (!pool->Has(entity)) continue;
        // Read before Del, because the removal itself lowers the count.
        const bool last = data.ComponentsCount == 1;
        pool->Del(entity);
        if (last) return;
    }
}

bool World::IsAlive(int entity) const {
    return entity >= 0 && static_cast<std::size_t>(entity) < _entities.size() &&
           _entities[static_cast<std::size_t>(entity)].Alive;
}

int World::GetEntityGen(int entity) const {
    assert(entity >= 0 && static_cast<std::size_t>(entity) < _entities.size());
    return _entities[static_cast<std::size_t>(entity)].Gen;
}

int World::GetComponentsCount(int entity) const {
    return IsAlive(entity) ? _entities[static_cast<std::size_t>(entity)].ComponentsCount : 0;
}

PackedEntity World::PackEntity(int entity) const {
    assert(IsAlive(entity) && "packing an entity that is not alive");
    return PackedEntity{entity, GetEntityGen(entity)};
}

bool World::Unpack(const PackedEntity& packed, int& entity) const {
    // A handle {5, 1} fails once entity 5 is deleted, as the generation is then 2, even if id 5 is
    // alive again.
    if (!IsAlive(packed.Id) || GetEntityGen(packed.Id) != packed.Gen) return false;
    entity = packed.Id;
    return true;
}

void World::Destroy() {
    if (!_alive) return;
    _alive = false;
    // Filters first: pools going away must not notify them.
    _filtersByMask.clear();
    _filters.clear();
    _pools.clear();
    _poolsByType.clear();
    _entities.clear();
    _freeIds.clear();
    _aliveCount = 0;
}

Filter& World::GetFilter(const Mask& mask, int capacity) {
    assert(_alive && "the world has been destroyed");
    assert(mask._include.Count > 0);
    // Including types 2 and 5 and excluding 3 gives {2, 5, -1, 3}. Type ids start at 0, so -1
    // cannot be one; without it, including 2 and 3 would look the same as including 2 and
    // excluding 3.
    std::array<int, 2 * Mask::MaxTypes + 1> key{};
    std::size_t length = 0;
    for (const PoolBase* pool : mask._include) key[length++] = pool->GetTypeId();
    key[length++] = -1;
    for (const PoolBase* pool : mask._exclude) key[length++] = pool->GetTypeId();
    const std::span<const int> lookup(key.data(), length);
    // An existing filter is returned as it is, so capacity matters only to the first request for a
    // mask.
    if (auto found = _filtersByMask.find(lookup); found != _filtersByMask.end()) return *found->second;

    std::vector<PoolBase*> include(mask._include.begin(), mask._include.end());
    std::vector<PoolBase*> exclude(mask._exclude.begin(), mask._exclude.end());
    auto filter = std::unique_ptr<Ecs::Filter>(new Ecs::Filter(*this, include, exclude, capacity));
    for (PoolBase* pool : include) pool->_filters.push_back(filter.get());
    for (PoolBase* pool : exclude) pool->_filters.push_back(filter.get());
    // Catches up on entities that existed before the filter; later changes reach it through the
    // pools.
    for (std::size_t id = 0; id < _entities.size(); ++id)
        if (_entities[id].Alive) filter->Update(static_cast<int>(id));

    Ecs::Filter& result = *filter;
    _filtersByMask.emplace(std::vector<int>(lookup.begin(), lookup.end()), filter.get());
    _filters.push_back(std::move(filter));
    return result;
}

void World::OnComponentAdded(int entity, PoolBase& pool) {
    ++_entities[static_cast<std::size_t>(entity)].ComponentsCount;
    for (Ecs::Filter* filter : pool._filters) filter->Update(entity);
}

void World::OnComponentRemoved(int entity, PoolBase& pool) {
    // Filters run while the id is still alive and not yet open to reuse.
    for (Ecs::Filter* filter : pool._filters) filter->Update(entity);
    if (--_entities[static_cast<std::size_t>(entity)].ComponentsCount == 0) FreeEntity(entity);
}

void World::FreeEntity(int entity) {
    EntityData& data = _entities[static_cast<std::size_t>(entity)];
    data.Alive = false;
    // Wrap before overflow; a packed handle this old is long gone.
    data.Gen = data.Gen == INT_MAX ? 1 : data.Gen + 1;
    _freeIds.push_back(entity);
    --_aliveCount;
}

}  // namespace Engine::Ecs
