/*
 * Binds EnergyConsumerComponent to the generic provider so that authored objects can carry one.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class EnergyConsumerComponentProvider : public Engine::ComponentProvider<EnergyConsumerComponent> {
    ENGINE_COMPONENT(EnergyConsumerComponentProvider)
};
