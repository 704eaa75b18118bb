/*
 * Plays effects and music through SDL_mixer. TryOpen brings up the device and only then creates
 * the Impl, whose destructor shuts it down again, so the device lives exactly as long as the
 * backend. Files are loaded on first use, cached by path and kept until that shutdown. A file that
 * fails to load is remembered, logged once and not tried again.
 */
#include "Engine/Media/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "Engine/Core/Log.h"
#include "Engine/Media/SilentAudioBackend.h"

namespace Engine {

namespace {
constexpr int SampleRate = 44100;
// Sample frames per mixing buffer: 1024 / 44100 is about 23 ms.
constexpr int ChunkSize = 1024;
constexpr int SfxChannels = 16;
bool g_open = false;  // SDL_mixer has one device per process
}  // namespace

struct SdlAudioBackend::Impl {
    float Gain = 1.0f;
    std::map<std::string, Mix_Chunk*> Chunks;  // by file path
    std::map<std::string, Mix_Music*> Tracks;  // by file path
    std::set<std::string> Failed;              // reported once each
    std::shared_ptr<AudioClip> Music;

    // Playback is halted before the sounds are freed, and they are freed while the mixer is still
    // open. g_open is cleared last, when a new device may be opened.
    ~Impl() {
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
        for (auto& [path, music] : Tracks) Mix_FreeMusic(music);
        for (auto& [path, chunk] : Chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_open = false;
    }

    bool Usable(const AudioClip& clip) {
        if (!clip.File().empty()) return true;
        Report(clip.Name(), "the clip has no file");
        return false;
    }
    void Report(const std::string& key, const std::string& why) {
        // insert reports true only for a new key, so a repeated failure stays quiet. The key is a
        // file path or a clip name, depending on the caller.
        if (Failed.insert(key).second) Log::Error("Audio: cannot play '" + key + "': " + why);
    }

    Mix_Chunk* ChunkOf(const AudioClip& clip) {
        if (!Usable(clip)) return nullptr;
        const std::string path = clip.File().string();
        // Clips that name the same file share one decoded chunk.
        if (auto it = Chunks.find(path); it != Chunks.end()) return it->second;
        if (Failed.count(path)) return nullptr;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            Report(path, Mix_GetError());
            return nullptr;
        }
        Chunks.emplace(path, chunk);
        return chunk;
    }

    Mix_Music* TrackOf(const AudioClip& clip) {
        if (!Usable(clip)) return nullptr;
        const std::string path = clip.File().string();
        if (auto it = Tracks.find(path); it != Tracks.end()) return it->second;
        if (Failed.count(path)) return nullptr;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (!music) {
            Report(path, Mix_GetError());
            return nullptr;
        }
        Tracks.emplace(path, music);
        return music;
    }
};

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
SdlAudioBackend::~SdlAudioBackend() = default;

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::TryOpen(std::string& reason) {
    if (g_open) {
        reason = "the audio device is already open";
        return nullptr;
    }
    // Asked for the dummy driver: no output, so skip SDL's audio start and stop.
    if (const char* asked = SDL_getenv("SDL_AUDIODRIVER"); asked && SDL_strcasecmp(asked, "dummy") == 0) {
        reason = "the dummy audio driver has no output";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
        return nullptr;
    }
    // SDL may also pick the dummy driver by itself, which shows only after the start.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver && std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        reason = "the dummy audio driver has no output";
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(SampleRate, MIX_DEFAULT_FORMAT, 2, ChunkSize) != 0) {
        reason = Mix_GetError();
        // No Impl exists yet to clean up, so each failure path undoes the steps taken so far.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_open = true;
    // Channels come first, because a volume set for channel -1 reaches only those already
    // allocated. Full volume matches the initial Gain of 1.
    Mix_AllocateChannels(SfxChannels);
    Mix_Volume(-1, MIX_MAX_VOLUME);
    Mix_VolumeMusic(MIX_MAX_VOLUME);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::make_unique<Impl>()));
}

std::unique_ptr<IAudioBackend> SdlAudioBackend::OpenOrSilent() {
    std::string reason;
    if (auto backend = TryOpen(reason)) return backend;
    Log::Info("Audio: no output device (" + reason + "); the game runs silent");
    return std::make_unique<SilentAudioBackend>();
}

void SdlAudioBackend::SetSfxGain(float gain) {
    _impl->Gain = std::clamp(gain, 0.0f, 1.0f);
    // Gain 0.5 becomes 64 of 128. The volume belongs to the channels, so it also changes effects
    // already playing; music has its own volume.
    Mix_Volume(-1, static_cast<int>(std::lround(_impl->Gain * MIX_MAX_VOLUME)));
}

float SdlAudioBackend::SfxGain() const { return _impl->Gain; }

void SdlAudioBackend::PlaySfx(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    // With every channel busy the effect is dropped: a late cue is worse than none.
    if (Mix_Chunk* chunk = _impl->ChunkOf(*clip)) Mix_PlayChannel(-1, chunk, 0);
}

void SdlAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) return;
    // A track that can't be loaded leaves the current music as it is.
    Mix_Music* music = _impl->TrackOf(*clip);
    if (!music) return;
    // -1 repeats without end, while 1 plays the track once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        _impl->Report(clip->Name(), Mix_GetError());
        return;
    }
    // Holding the clip keeps the pointer returned by CurrentMusic valid while the music plays.
    _impl->Music = clip;
}

void SdlAudioBackend::StopMusic() {
    Mix_HaltMusic();
    _impl->Music.reset();
}

// Music stays set after a track ends by itself, so the mixer is asked as well.
bool SdlAudioBackend::IsMusicPlaying() const { return _impl->Music && Mix_PlayingMusic() != 0; }

const AudioClip* SdlAudioBackend::CurrentMusic() const { return IsMusicPlaying() ? _impl->Music.get() : nullptr; }

}  // namespace Engine
