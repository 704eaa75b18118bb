#pragma once

namespace Engine {

class AssetDatabase;
class ComponentRegistry;

// Every engine module's authorable components, one module per line. Content only
// reads what is registered here; a module that adds a component registers it in
// its own Register...Components function.
void RegisterEngineComponents(ComponentRegistry& registry);

// Every engine module's asset loaders (sprites, sounds), one module per line.
void RegisterEngineAssetLoaders(AssetDatabase& assets);

}  // namespace Engine
