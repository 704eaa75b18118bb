/*
 * Lets an authored object carry a TurretComponent through the unchanged base template.
 */
#pragma once
#include "Code/ECS/Components/TurretComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class TurretComponentProvider : public Engine::ComponentProvider<TurretComponent> {
    ENGINE_COMPONENT(TurretComponentProvider)
};
