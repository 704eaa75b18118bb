#pragma once
#include <memory>

#include "Engine/Core/Behaviour.h"
#include "Engine/Media/AudioClip.h"

namespace Engine {

// The authored front of the audio output: owns the sound-effects track (muted
// flag and volume) and starts and stops music. The track's state is pushed to
// the installed backend whenever it changes and again when this behaviour is
// created, so a state set before creation (by a sibling's create step) holds.
// Effects played by anyone else through the backend follow the same track.
class SoundManager : public Behaviour {
    ENGINE_COMPONENT(SoundManager)
public:
    void Describe(Fields& f) override { f("_volume", _volume)("_muted", _muted); }

    // A muted track keeps its volume for when it is unmuted.
    void SetMuted(bool muted);
    bool IsMuted() const { return _muted; }
    // Clamped to 0..1.
    void SetVolume(float volume);
    float Volume() const { return _volume; }

    void PlaySfx(const std::shared_ptr<AudioClip>& clip);
    void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop);
    void StopMusic();
    bool IsMusicPlaying() const;

protected:
    void OnCreate() override { Apply(); }

private:
    void Apply();

    float _volume = 1.0f;
    bool _muted = false;
};

}  // namespace Engine
