#pragma once

namespace Engine {
class ComponentRegistry;
}

// The game's screens, holders and board-item drag behaviours, by type name for content.
void RegisterGameScreens(Engine::ComponentRegistry& registry);
