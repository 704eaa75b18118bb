/*
 * Lets an authored object carry a ConductiveTagComponent, with no behaviour beyond the base
 * template's.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class ConductiveTagComponentProvider : public Engine::ComponentProvider<ConductiveTagComponent> {
    ENGINE_COMPONENT(ConductiveTagComponentProvider)
};
