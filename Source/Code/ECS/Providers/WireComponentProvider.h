/*
 * Lets an authored object carry a WireComponent through the unchanged base template.
 */
#pragma once
#include "Code/ECS/Components/WireComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class WireComponentProvider : public Engine::ComponentProvider<WireComponent> {
    ENGINE_COMPONENT(WireComponentProvider)
};
