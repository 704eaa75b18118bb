#pragma once

namespace Engine {
class ComponentRegistry;
}

// Registers the game's authoring providers and the behaviours their
// components refer to (CellView, PlaceableBehaviour), so content files can name them.
void RegisterGameEcsComponents(Engine::ComponentRegistry& registry);
