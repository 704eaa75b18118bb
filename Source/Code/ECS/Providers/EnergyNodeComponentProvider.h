/*
 * Binds EnergyNodeComponent to the generic provider, so authored objects can carry one.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class EnergyNodeComponentProvider : public Engine::ComponentProvider<EnergyNodeComponent> {
    ENGINE_COMPONENT(EnergyNodeComponentProvider)
};
