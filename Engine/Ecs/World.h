#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "Engine/Ecs/Filter.h"
#include "Engine/Ecs/Mask.h"
#include "Engine/Ecs/PackedEntity.h"
#include "Engine/Ecs/Pool.h"
#include "Engine/Ecs/PoolBase.h"

namespace Engine::Ecs {

// Entities, their component pools and the filters over them.
//
// Entities are plain ints. A deleted id is handed out again, the most recently
// deleted first; each id carries a generation that changes on every deletion,
// so PackEntity/Unpack tell a remembered entity from a later one with its id.
// An entity is deleted when it loses its last component; a fresh entity with no
// components yet stays alive until it gets and loses one or is deleted.
class World {
public:
    explicit World(int entityCapacity = 512);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    int NewEntity();
    // Removes every component of the entity and frees its id.
    void DelEntity(int entity);
    bool IsAlive(int entity) const;
    // The id's current generation; it changes whenever the id's entity is deleted.
    int GetEntityGen(int entity) const;
    int GetComponentsCount(int entity) const;
    // Alive entities.
    int GetEntitiesCount() const { return _aliveCount; }

    PackedEntity PackEntity(int entity) const;
    // False (and entity untouched) when the packed entity has been deleted, even
    // if its id now names another entity.
    bool Unpack(const PackedEntity& packed, int& entity) const;

    // The pool of T, made on first use.
    template <class T>
    Pool<T>& GetPool();

    // Starts a filter mask including T; see Mask.
    template <class T>
    Mask Filter();

    // Deletes every entity, component, pool and filter. References to them are
    // dangling afterwards; the world only answers IsAlive() with false.
    void Destroy();
    bool IsAlive() const { return _alive; }

private:
    friend class PoolBase;
    friend class Mask;

    struct EntityData {
        int Gen = 1;
        int ComponentsCount = 0;
        bool Alive = false;
    };

    // Pools are indexed by a process-wide id per component type, so GetPool is
    // an array lookup rather than a hash of the type.
    template <class T>
    static int TypeId() {
        static const int id = NextTypeId();
        return id;
    }
    static int NextTypeId();

    // The filter of a sorted mask, made on first use.
    Ecs::Filter& GetFilter(const Mask& mask, int capacity);
    void OnComponentAdded(int entity, PoolBase& pool);
    void OnComponentRemoved(int entity, PoolBase& pool);
    void FreeEntity(int entity);

    bool _alive = true;
    std::vector<EntityData> _entities;
    // Deleted ids, the most recently deleted at the back.
    std::vector<int> _freeIds;
    int _aliveCount = 0;

    // By type id; null for types this world has not used.
    std::vector<std::unique_ptr<PoolBase>> _poolsByType;
    // The same pools in the order they were made.
    std::vector<PoolBase*> _pools;

    // Compares a stored key with the key of a mask being looked up, which lives
    // on the stack, so finding an existing filter allocates nothing.
    struct KeyLess {
        using is_transparent = void;
        template <class L, class R>
        bool operator()(const L& l, const R& r) const {
            return std::lexicographical_compare(std::begin(l), std::end(l), std::begin(r), std::end(r));
        }
    };

    std::vector<std::unique_ptr<Ecs::Filter>> _filters;
    // Sorted included type ids, -1, sorted excluded type ids -> filter.
    std::map<std::vector<int>, Ecs::Filter*, KeyLess> _filtersByMask;
};

template <class T>
Pool<T>& World::GetPool() {
    assert(_alive && "the world has been destroyed");
    const auto id = static_cast<std::size_t>(TypeId<T>());
    if (id >= _poolsByType.size()) _poolsByType.resize(id + 1);
    auto& slot = _poolsByType[id];
    if (!slot) {
        slot = std::make_unique<Pool<T>>(*this, static_cast<int>(id));
        _pools.push_back(slot.get());
    }
    return static_cast<Pool<T>&>(*slot);
}

template <class T>
Mask World::Filter() {
    Mask mask(*this);
    mask.Inc<T>();
    return mask;
}

template <class T>
Mask& Mask::Inc() {
    _include.Add(&_world->GetPool<T>());
    return *this;
}

template <class T>
Mask& Mask::Exc() {
    _exclude.Add(&_world->GetPool<T>());
    return *this;
}

}  // namespace Engine::Ecs
