/*
 * Makes BuildingComponent available to authored scene objects, adding nothing to the base
 * template.
 */
#pragma once
#include "Code/ECS/Components/BuildingComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class BuildingComponentProvider : public Engine::ComponentProvider<BuildingComponent> {
    ENGINE_COMPONENT(BuildingComponentProvider)
};
