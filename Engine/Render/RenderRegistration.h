#pragma once

namespace Engine {

class AssetDatabase;

// Sprite assets: the name N is "Sprites/N.png", decoded to RGBA8 (top row first).
// A missing file gives no asset; a file that does not decode is logged, naming it.
void RegisterRenderAssetLoaders(AssetDatabase& assets);

}  // namespace Engine
