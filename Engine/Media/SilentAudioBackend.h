#pragma once
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "Engine/Media/IAudioBackend.h"

namespace Engine {

// One request the silent backend received.
struct AudioEvent {
    enum class Kind { Sfx, SfxGain, MusicStarted, MusicStopped };

    Kind Type = Kind::Sfx;
    std::string Clip;   // Sfx, MusicStarted, MusicStopped
    float Gain = 0.0f;  // SfxGain: the new gain; Sfx: the gain it was played at (0: inaudible)
    bool Loop = false;  // MusicStarted

    bool operator==(const AudioEvent&) const = default;
};

// Plays nothing and keeps what it was asked, so the game runs without a sound
// device and tests can see what would have been heard. Music time follows the
// engine's real time: a clip that does not loop stops after its length (one of
// unknown length plays until stopped).
class SilentAudioBackend : public IAudioBackend {
public:
    // The record keeps this many most recent events, so a long run without a
    // device does not grow without bound.
    static constexpr std::size_t RecordLimit = 4096;

    bool IsSilent() const override { return true; }
    void SetSfxGain(float gain) override;
    float SfxGain() const override { return _gain; }
    void PlaySfx(const std::shared_ptr<AudioClip>& clip) override;
    void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    const AudioClip* CurrentMusic() const override;

    const std::deque<AudioEvent>& Events() const { return _events; }
    // Names of the effects played, in order, audible or not.
    std::vector<std::string> SfxPlayed() const;
    void ClearEvents() { _events.clear(); }

private:
    void Record(AudioEvent event);

    float _gain = 1.0f;
    std::shared_ptr<AudioClip> _music;
    bool _loop = false;
    double _musicStart = 0.0;  // real time
    std::deque<AudioEvent> _events;
};

}  // namespace Engine
