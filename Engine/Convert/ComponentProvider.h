#pragma once
#include <type_traits>

#include "Engine/Core/Component.h"
#include "Engine/Ecs/World.h"

namespace Engine {

// One authored component value that conversion adds to the object's entity.
class ComponentProviderBase : public Component {
public:
    virtual void AddTo(Ecs::World& world, int entity) = 0;
};

// Holds a value of the ECS component `T`. When T declares its fields
// (`void Describe(Fields&)`), the value is authored and cloned field by field.
template <class T>
class ComponentProvider : public ComponentProviderBase {
public:
    T Value{};

    void AddTo(Ecs::World& world, int entity) override {
        auto& pool = world.GetPool<T>();
        if (pool.Has(entity)) pool.Get(entity) = Value;
        else pool.Add(entity) = Value;
    }
    void Describe(Fields& f) override {
        if constexpr (DescribedRecord<T>) Value.Describe(f);
    }
};

}  // namespace Engine
