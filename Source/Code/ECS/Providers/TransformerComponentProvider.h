/*
 * Binds TransformerComponent to the generic provider, so authored objects can carry one.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class TransformerComponentProvider : public Engine::ComponentProvider<TransformerComponent> {
    ENGINE_COMPONENT(TransformerComponentProvider)
};
