#pragma once
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Engine/Core/Behaviour.h"

// The scene side of an item on the board. Its identity links the item's
// object and its entity: the entity's PlaceableObjectComponent refers to it.
class PlaceableBehaviour : public Engine::Behaviour {
    ENGINE_COMPONENT(PlaceableBehaviour)
public:
    virtual void Initialize(int entity, PlaceableObjectComponent data);
    virtual void UpdateBehaviour() {}
    virtual void OnPlace() {}
    virtual void OnRemove() {}

    // What Initialize was handed.
    int Entity() const { return _entity; }
    const PlaceableObjectComponent& Data() const { return _data; }

private:
    int _entity = 0;
    PlaceableObjectComponent _data{};
};
