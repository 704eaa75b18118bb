#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"

// The behaviour's full type is needed to declare and compare the reference.
#include "Code/Views/PlaceableBehaviour.h"

bool PlaceableObjectComponent::operator==(const PlaceableObjectComponent& other) const {
    return ObjectType == other.ObjectType && PlaceableBehaviour == other.PlaceableBehaviour &&
           GridIndex == other.GridIndex && Level == other.Level && Entity == other.Entity;
}

void PlaceableObjectComponent::Describe(Engine::Fields& f) {
    f("ObjectType", ObjectType)("PlaceableBehaviour", PlaceableBehaviour)("GridIndex", GridIndex)("Level", Level)(
        "Entity", Entity);
}
