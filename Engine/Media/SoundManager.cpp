/*
 * Forwards playback to the installed audio backend and keeps the effects volume and mute flag,
 * which reach the backend as a single gain.
 */
#include "Engine/Media/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "Engine/Media/IAudioBackend.h"
#include "Engine/Media/MediaServices.h"

namespace Engine {

void SoundManager::SetMuted(bool muted) {
    _muted = muted;
    Apply();
}

void SoundManager::SetVolume(float volume) {
    _volume = volume;
    Apply();
}

void SoundManager::Apply() {
    // NaN is tested first because std::clamp would let it through. Clamping here, not in the
    // setter, also covers a volume written through Describe before creation.
    _volume = std::isnan(_volume) ? 0.0f : std::clamp(_volume, 0.0f, 1.0f);
    MediaServices::Audio().SetSfxGain(_muted ? 0.0f : _volume);
}

void SoundManager::PlaySfx(const std::shared_ptr<AudioClip>& clip) { MediaServices::Audio().PlaySfx(clip); }

void SoundManager::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
    MediaServices::Audio().PlayMusic(clip, loop);
}

void SoundManager::StopMusic() { MediaServices::Audio().StopMusic(); }

bool SoundManager::IsMusicPlaying() const { return MediaServices::Audio().IsMusicPlaying(); }

}  // namespace Engine
