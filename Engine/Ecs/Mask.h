#pragma once
#include <vector>

#include "Engine/Ecs/PoolBase.h"

namespace Engine::Ecs {

class World;
class Filter;

// Builds the component mask of a filter:
//   world.Filter<A>().Inc<B>().Exc<C>().End()
// The order of the types does not matter: the same sets give the same filter.
// Inc and Exc are defined in World.h, since they need the world's pools.
class Mask {
public:
    template <class T>
    Mask& Inc();
    template <class T>
    Mask& Exc();
    // The capacity is only a hint for how many entities to reserve room for.
    Filter& End(int capacity = 512);

private:
    friend class World;

    explicit Mask(World& world) : _world(&world) {}

    World* _world;
    std::vector<PoolBase*> _include;
    std::vector<PoolBase*> _exclude;
};

}  // namespace Engine::Ecs
