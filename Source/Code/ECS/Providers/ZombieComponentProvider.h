/*
 * Lets an authored object carry a ZombieComponent through the unchanged base template.
 */
#pragma once
#include "Code/ECS/Components/ZombieComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class ZombieComponentProvider : public Engine::ComponentProvider<ZombieComponent> {
    ENGINE_COMPONENT(ZombieComponentProvider)
};
