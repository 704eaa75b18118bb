#pragma once

// These two are why Render links Content: the module hands its component types
// and its sprite loader to Content's registry and asset database. Nothing else
// in Render reads content.
namespace Engine {

class AssetDatabase;
class ComponentRegistry;

// The render components content files may name: MeshRenderer, SpriteRenderer.
void RegisterRenderComponents(ComponentRegistry& registry);

// Sprite assets: the name N is "Sprites/N.png", decoded to RGBA8 (top row first).
// A missing file gives no asset; a file that does not decode is logged, naming it.
void RegisterRenderAssetLoaders(AssetDatabase& assets);

}  // namespace Engine
