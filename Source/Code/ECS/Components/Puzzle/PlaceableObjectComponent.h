#pragma once
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Fields.h"
#include "Engine/Core/Object.h"

class PlaceableBehaviour;

// An item on the board, on its main entity (and copied onto a separate
// energy-node entity when it has one).
struct PlaceableObjectComponent {
    PlaceableObjectType ObjectType = PlaceableObjectType::Turret1;
    // The item's scene behaviour; links the entity to the item's object.
    Engine::Ref<::PlaceableBehaviour> PlaceableBehaviour;
    int GridIndex = -1;  // the cell the item stands on; -1 before it is placed
    int Level = 0;
    int Entity = -1;  // the entity carrying this component; -1 before it is placed

    // Field by field; behaviours compare by identity.
    bool operator==(const PlaceableObjectComponent& other) const;

    void Describe(Engine::Fields& f);
};
