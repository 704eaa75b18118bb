#pragma once

namespace Engine {
class ComponentRegistry;
}

// The game's screens, their holders and the hand cards, by type name for content.
void RegisterGameScreens(Engine::ComponentRegistry& registry);
