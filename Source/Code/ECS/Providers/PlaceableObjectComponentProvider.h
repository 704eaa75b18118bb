/*
 * Lets an authored object carry a PlaceableObjectComponent, with no code beyond the base template.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class PlaceableObjectComponentProvider : public Engine::ComponentProvider<PlaceableObjectComponent> {
    ENGINE_COMPONENT(PlaceableObjectComponentProvider)
};
