/*
 * Binds EnergyProducerComponent to the generic provider, so that authored objects can carry one.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class EnergyProducerComponentProvider : public Engine::ComponentProvider<EnergyProducerComponent> {
    ENGINE_COMPONENT(EnergyProducerComponentProvider)
};
