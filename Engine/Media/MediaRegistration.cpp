/*
 * Registers the media component types and a loader that turns a sound's name into an AudioClip by
 * trying file extensions in order.
 */
#include "Engine/Media/MediaRegistration.h"

#include <filesystem>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Core/Log.h"
#include "Engine/Media/Animator.h"
#include "Engine/Media/AudioClip.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/ParticleEffect.h"
#include "Engine/Media/SoundManager.h"

namespace Engine {

void RegisterMediaComponents(ComponentRegistry& registry) {
    registry.Register<SoundManager>();
    registry.Register<FeedbackPlayer>();
    registry.Register<Animator>();
    registry.Register<ParticleEffect>();
}

void RegisterMediaAssetLoaders(AssetDatabase& assets) {
    assets.RegisterLoader<AudioClip>([](AssetDatabase& db, const std::string& name) -> std::shared_ptr<AudioClip> {
        for (const char* extension : {".wav", ".ogg"}) {
            const std::string relative = "Sounds/" + name + extension;
            AssetPath path = db.ResolvePath(relative);
            // A name that doesn't resolve ends the search, since the other extension would only
            // change the suffix.
            if (!path) {
                Log::Error(path.Error);
                return nullptr;
            }
            std::error_code ec;
            // The error_code overload reports trouble as false instead of throwing, so an
            // unreadable path is treated like a missing file.
            if (!std::filesystem::is_regular_file(path.Full, ec)) continue;
            std::string error;
            auto clip = AudioClip::Open(name, path.Full, error);
            if (!clip) Log::Error(AssetDatabase::DisplayPath(relative) + ": " + error);
            // The first file found decides: a broken WAV gives null even if an Ogg file of the
            // same name exists. When neither exists, null is returned below without a log line.
            return clip;
        }
        return nullptr;
    });
}

}  // namespace Engine
