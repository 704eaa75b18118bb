#pragma once

namespace Engine {
class ComponentRegistry;
}

// The build hand's card behaviour, by type name for content.
void RegisterCardComponents(Engine::ComponentRegistry& registry);
