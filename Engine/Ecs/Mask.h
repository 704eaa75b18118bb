#pragma once
#include <array>

#include "Engine/Ecs/PoolBase.h"

namespace Engine::Ecs {

class World;
class Filter;

// Builds the component mask of a filter:
//   world.Filter<A>().Inc<B>().Exc<C>().End()
// The order of the types does not matter: the same sets give the same filter.
// Inc and Exc are defined in World.h, since they need the world's pools.
//
// Systems look their filters up every run, so a mask keeps its types inline and
// End finds an existing filter without touching the heap.
class Mask {
public:
    // Per side (included, excluded); more is a programmer error (std::length_error).
    static constexpr int MaxTypes = 8;

    template <class T>
    Mask& Inc();
    template <class T>
    Mask& Exc();
    // The capacity is only a hint for how many entities to reserve room for.
    Filter& End(int capacity = 512);

private:
    friend class World;

    struct Types {
        std::array<PoolBase*, MaxTypes> Pools{};
        int Count = 0;
        void Add(PoolBase* pool);
        PoolBase** begin() { return Pools.data(); }
        PoolBase** end() { return Pools.data() + Count; }
        PoolBase* const* begin() const { return Pools.data(); }
        PoolBase* const* end() const { return Pools.data() + Count; }
    };

    explicit Mask(World& world) : _world(&world) {}

    World* _world;
    Types _include;
    Types _exclude;
};

}  // namespace Engine::Ecs
