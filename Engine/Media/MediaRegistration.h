#pragma once

// These two are why Media links Content: the module hands its component types
// and its sound loader to Content's registry and asset database. Nothing else
// in Media reads content.
namespace Engine {

class AssetDatabase;
class ComponentRegistry;

// The media components content files may name: SoundManager, FeedbackPlayer,
// Animator, ParticleEffect.
void RegisterMediaComponents(ComponentRegistry& registry);

// Sound assets: the name N is "Sounds/N.wav", or "Sounds/N.ogg" when there is
// no WAV. Only the header is read at load; a file that is not a readable WAV or
// Ogg Vorbis stream is logged (naming the file) and gives no asset.
void RegisterMediaAssetLoaders(AssetDatabase& assets);

}  // namespace Engine
