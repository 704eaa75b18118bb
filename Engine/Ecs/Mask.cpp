#include "Engine/Ecs/Mask.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "Engine/Ecs/World.h"

namespace Engine::Ecs {

namespace {
void SortUnique(std::vector<PoolBase*>& pools) {
    std::sort(pools.begin(), pools.end(),
              [](const PoolBase* a, const PoolBase* b) { return a->GetTypeId() < b->GetTypeId(); });
    pools.erase(std::unique(pools.begin(), pools.end()), pools.end());
}
}  // namespace

Filter& Mask::End(int capacity) {
    SortUnique(_include);
    SortUnique(_exclude);
    assert(std::none_of(_include.begin(), _include.end(),
                        [this](PoolBase* pool) {
                            return std::find(_exclude.begin(), _exclude.end(), pool) != _exclude.end();
                        }) &&
           "a component type is both included and excluded");
    return _world->GetFilter(std::move(_include), std::move(_exclude), capacity);
}

}  // namespace Engine::Ecs
