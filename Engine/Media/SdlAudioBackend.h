#pragma once
#include <memory>
#include <string>

#include "Engine/Media/IAudioBackend.h"

namespace Engine {

// The desktop backend: SDL's audio device through SDL_mixer. Effects are decoded
// into memory on first use and mixed on a pool of channels; music is streamed
// from its file. Only one can be open at a time (the mixer is process-wide).
class SdlAudioBackend : public IAudioBackend {
public:
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the default output device; nullptr with `reason` set when there is
    // none. SDL's dummy driver counts as none: it only throws the sound away.
    static std::unique_ptr<SdlAudioBackend> TryOpen(std::string& reason);
    // The desktop backend or, when no device can be opened, a silent one, so
    // the game keeps running. Logs one info line when it falls back.
    static std::unique_ptr<IAudioBackend> OpenOrSilent();

    bool IsSilent() const override { return false; }
    void SetSfxGain(float gain) override;
    float SfxGain() const override;
    void PlaySfx(const std::shared_ptr<AudioClip>& clip) override;
    void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) override;
    void StopMusic() override;
    bool IsMusicPlaying() const override;
    const AudioClip* CurrentMusic() const override;

private:
    struct Impl;
    explicit SdlAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
