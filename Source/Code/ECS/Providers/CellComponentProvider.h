/*
 * Lets an authored object carry a CellComponent, using the base template as it stands.
 */
#pragma once
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Engine/Convert/ComponentProvider.h"

class CellComponentProvider : public Engine::ComponentProvider<CellComponent> {
    ENGINE_COMPONENT(CellComponentProvider)
};
