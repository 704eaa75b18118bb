/*
 * Collects the component pools of a filter mask and puts them in a standard form, so that the
 * world can look up a filter by its mask.
 */
#include "Engine/Ecs/Mask.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {

namespace {
// Sorting puts repeats side by side for std::unique: type ids 4, 2, 4 become 2, 4 and count drops
// to 2.
void SortUnique(PoolBase** first, int& count) {
    PoolBase** last = first + count;
    std::sort(first, last, [](const PoolBase* a, const PoolBase* b) { return a->GetTypeId() < b->GetTypeId(); });
    count = static_cast<int>(std::unique(first, last) - first);
}
}  // namespace

void Mask::Types::Add(PoolBase* pool) {
    // Repeats count towards the limit here, since they are only removed in End.
    if (Count == MaxTypes) throw std::length_error("a filter mask takes at most 8 included and 8 excluded types");
    Pools[static_cast<std::size_t>(Count++)] = pool;
}

Filter& Mask::End(int capacity) {
    SortUnique(_include.Pools.data(), _include.Count);
    SortUnique(_exclude.Pools.data(), _exclude.Count);
    assert(std::none_of(_include.begin(), _include.end(),
                        [this](PoolBase* pool) {
                            return std::find(_exclude.begin(), _exclude.end(), pool) != _exclude.end();
                        }) &&
           "a component type is both included and excluded");
    return _world->GetFilter(*this, capacity);
}

}  // namespace Engine::Ecs
