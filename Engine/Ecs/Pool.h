#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "Engine/Ecs/PoolBase.h"

namespace Engine::Ecs {

// Components of one type, one per entity at most.
//
// Components live in fixed-size chunks that are never moved or freed while the
// pool exists, so a reference returned by Add or Get stays valid until that
// component itself is removed, however many components are added meanwhile.
// A removed component is destroyed and its slot is reused by a later Add, which
// constructs a fresh value-initialised T.
template <class T>
class Pool final : public PoolBase {
public:
    Pool(World& world, int typeId) : PoolBase(world, typeId) {}

    ~Pool() override {
        for (void* component : _sparse)
            if (component != nullptr) static_cast<T*>(component)->~T();
    }

    // Adding a component the entity already has is a programmer error; without
    // assertions the existing component is returned untouched.
    T& Add(int entity) {
        assert(IsEntityAlive(entity) && "adding a component to a dead entity");
        assert(!Has(entity) && "the entity already has this component");
        if (Has(entity)) return Get(entity);
        const auto index = static_cast<std::size_t>(entity);
        if (index >= _sparse.size()) _sparse.resize(index + 1, nullptr);
        void* slot = TakeSlot();
        T* component;
        try {
            component = ::new (slot) T();
        } catch (...) {
            _free.push_back(slot);
            throw;
        }
        _sparse[index] = component;
        ++_count;
        NotifyAdded(entity);
        return *component;
    }

    T& Get(int entity) {
        assert(Has(entity) && "the entity has no such component");
        return *static_cast<T*>(_sparse[static_cast<std::size_t>(entity)]);
    }

    const T& Get(int entity) const {
        assert(Has(entity) && "the entity has no such component");
        return *static_cast<const T*>(_sparse[static_cast<std::size_t>(entity)]);
    }

    void Del(int entity) override {
        if (!Has(entity)) return;
        void*& entry = _sparse[static_cast<std::size_t>(entity)];
        T* component = static_cast<T*>(entry);
        entry = nullptr;
        --_count;
        component->~T();
        _free.push_back(component);
        NotifyRemoved(entity);
    }

private:
    // Around 16 KiB per chunk, but never fewer than 16 components.
    static constexpr std::size_t ChunkItems = std::max<std::size_t>(16, 16384 / sizeof(T));

    struct alignas(T) Slot {
        unsigned char Bytes[sizeof(T)];
    };

    void* TakeSlot() {
        if (!_free.empty()) {
            // Most recently freed first: it is the one most likely still in cache.
            void* slot = _free.back();
            _free.pop_back();
            return slot;
        }
        if (_chunks.empty() || _usedInLastChunk == ChunkItems) {
            // Left uninitialised: every slot is constructed by Add before use.
            _chunks.push_back(std::unique_ptr<Slot[]>(new Slot[ChunkItems]));
            _usedInLastChunk = 0;
        }
        return &_chunks.back()[_usedInLastChunk++];
    }

    std::vector<std::unique_ptr<Slot[]>> _chunks;
    std::size_t _usedInLastChunk = 0;
    std::vector<void*> _free;
};

}  // namespace Engine::Ecs
