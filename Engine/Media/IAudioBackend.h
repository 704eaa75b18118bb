#pragma once
#include <memory>

#include "Engine/Media/AudioClip.h"

namespace Engine {

// Where sounds go: one sound-effects track (one-shot clips at a shared gain)
// and one music slot (a single clip, optionally looping). Muting and volume
// are decided above this level; the backend only hears the resulting gain.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    // True when nothing reaches a speaker.
    virtual bool IsSilent() const = 0;

    // Gain of every sound effect, 0..1 (0 while the track is muted). It applies
    // to effects already sounding too.
    virtual void SetSfxGain(float gain) = 0;
    virtual float SfxGain() const = 0;
    // Starts a one-shot effect on the track; a null clip does nothing.
    virtual void PlaySfx(const std::shared_ptr<AudioClip>& clip) = 0;

    // Replaces whatever music plays; a null clip does nothing.
    virtual void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual bool IsMusicPlaying() const = 0;
    // The clip of the music that plays now; null when none does.
    virtual const AudioClip* CurrentMusic() const = 0;
};

}  // namespace Engine
