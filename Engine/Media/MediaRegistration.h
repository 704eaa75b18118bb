#pragma once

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
