#pragma once
#include <cstddef>
#include <vector>

namespace Engine::Ecs {

class World;
class Filter;

// The type-independent half of a component pool. The world and the filters
// only need membership (Has) and removal, so they talk to pools through this.
//
// Membership is a sparse array indexed by entity id holding a pointer to the
// component (null when absent): Has and Get are a single index lookup.
class PoolBase {
public:
    virtual ~PoolBase() = default;
    PoolBase(const PoolBase&) = delete;
    PoolBase& operator=(const PoolBase&) = delete;

    bool Has(int entity) const {
        return entity >= 0 && static_cast<std::size_t>(entity) < _sparse.size() &&
               _sparse[static_cast<std::size_t>(entity)] != nullptr;
    }

    // Removes the entity's component; does nothing when it has none. Removing the
    // last component of an entity deletes the entity.
    virtual void Del(int entity) = 0;

    // Number of entities that have this component.
    int GetCount() const { return _count; }
    World& GetWorld() const { return *_world; }
    int GetTypeId() const { return _typeId; }

protected:
    PoolBase(World& world, int typeId) : _world(&world), _typeId(typeId) {}

    bool IsEntityAlive(int entity) const;
    // Called after the component is in place / after it is gone, so filters see
    // the pool's new state.
    void NotifyAdded(int entity);
    void NotifyRemoved(int entity);

    std::vector<void*> _sparse;
    int _count = 0;

private:
    friend class World;

    World* _world;
    int _typeId;
    // Filters that include or exclude this component type.
    std::vector<Filter*> _filters;
};

}  // namespace Engine::Ecs
