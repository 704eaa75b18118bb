#pragma once
#include <cstddef>
#include <vector>

#include "Engine/Ecs/PoolBase.h"

namespace Engine::Ecs {

class World;

// The entities that have every included component and none of the excluded
// ones, kept up to date as components are added and removed. Filters are made
// and owned by the world (World::Filter<...>().End()); one filter per mask.
//
// Order: entities are visited in the order they joined. Entities that already
// matched when the filter was made joined in id order. An entity that leaves and
// joins again goes to the back.
//
// Changes while iterating: leaving only marks the entity's place as empty, so
// nobody else moves. An entity that leaves before it is visited is not visited;
// an entity that joins during an iteration (a reused id included) is appended
// behind the end the iteration fixed when it began, so it is visited from the
// next iteration on. Hence nothing is skipped and nothing is visited twice.
// Empty places are squeezed out only while no iteration is running.
class Filter {
public:
    class Iterator;
    struct Sentinel {};

    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    Iterator begin();
    Sentinel end() const { return {}; }

    int GetEntitiesCount() const { return static_cast<int>(_entities.size()) - _holes; }
    bool IsEmpty() const { return GetEntitiesCount() == 0; }
    // The entity that joined first among those still in the filter, -1 if empty.
    int GetFirst() const;
    bool Contains(int entity) const {
        return entity >= 0 && static_cast<std::size_t>(entity) < _positions.size() &&
               _positions[static_cast<std::size_t>(entity)] != 0;
    }
    World& GetWorld() const { return *_world; }
    // Visits the entities from the one that joined last backwards, while `visit` returns
    // true: what joined since some moment is found without walking the whole filter.
    template <class Visit>
    void VisitFromLast(Visit&& visit) const {
        for (std::size_t i = _entities.size(); i-- > 0;)
            if (_entities[i] >= 0 && !visit(_entities[i])) return;
    }

private:
    friend class World;

    Filter(World& world, std::vector<PoolBase*> include, std::vector<PoolBase*> exclude, int capacity);

    bool Matches(int entity) const;
    // Brings the entity's membership in line with its components.
    void Update(int entity);
    void Join(int entity);
    void Leave(int entity);
    void Compact();

    World* _world;
    std::vector<PoolBase*> _include;
    std::vector<PoolBase*> _exclude;
    // Entities in join order; -1 marks the place of one that left.
    std::vector<int> _entities;
    // Entity id -> its place in _entities plus one; 0 when not in the filter.
    std::vector<int> _positions;
    int _holes = 0;
    // Running iterations; places are not squeezed while any is running.
    int _locks = 0;
};

// Walks the places that existed when the iteration began, skipping empty ones.
// Holds a lock on the filter for as long as it exists.
class Filter::Iterator {
public:
    Iterator(Filter& filter, int index, int end) : _filter(&filter), _index(index), _end(end) {
        ++_filter->_locks;
        SkipHoles();
    }
    Iterator(const Iterator& other) : _filter(other._filter), _index(other._index), _end(other._end) {
        ++_filter->_locks;
    }
    Iterator& operator=(const Iterator& other) {
        if (this != &other) {
            ++other._filter->_locks;
            Release();
            _filter = other._filter;
            _index = other._index;
            _end = other._end;
        }
        return *this;
    }
    ~Iterator() { Release(); }

    int operator*() const { return _filter->_entities[static_cast<std::size_t>(_index)]; }
    Iterator& operator++() {
        ++_index;
        SkipHoles();
        return *this;
    }
    bool operator==(Sentinel) const { return _index >= _end; }

private:
    void SkipHoles() {
        // Re-read the storage each time: joins during the walk may reallocate it.
        const int* entities = _filter->_entities.data();
        while (_index < _end && entities[_index] < 0) ++_index;
    }
    void Release() { --_filter->_locks; }

    Filter* _filter;
    int _index;
    int _end;
};

}  // namespace Engine::Ecs
