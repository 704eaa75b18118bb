#pragma once

namespace Engine {

class ComponentRegistry;

// Registers every authorable component the engine itself provides. Each engine
// module that adds one adds its line here, so the game registers them all with
// one call next to its own types.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace Engine
