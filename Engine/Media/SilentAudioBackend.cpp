/*
 * Turns audio calls into a bounded event log and works out from the clock whether music would
 * still be playing. A clip's end is noticed only when IsMusicPlaying is asked, which StopMusic and
 * CurrentMusic both do. A null clip is ignored, leaving the current music as it was.
 */
#include "Engine/Media/SilentAudioBackend.h"

#include <algorithm>

#include "Engine/Core/Time.h"

namespace Engine {

void SilentAudioBackend::Record(AudioEvent event) {
    if (_events.size() >= RecordLimit) _events.pop_front();
    _events.push_back(std::move(event));
}

void SilentAudioBackend::SetSfxGain(float gain) {
    _gain = std::clamp(gain, 0.0f, 1.0f);
    Record({AudioEvent::Kind::SfxGain, {}, _gain, false});
}

void SilentAudioBackend::PlaySfx(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return;
    Record({AudioEvent::Kind::Sfx, clip->Name(), _gain, false});
}

void SilentAudioBackend::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop) {
    if (!clip) return;
    // Replacing music that still plays records no MusicStopped, only the new start.
    _music = clip;
    _loop = loop;
    _musicStart = Time::RealTimeSinceStart();
    Record({AudioEvent::Kind::MusicStarted, clip->Name(), 0.0f, loop});
}

void SilentAudioBackend::StopMusic() {
    if (!IsMusicPlaying()) {
        // Nothing was playing or the clip ran out by itself, so no MusicStopped is recorded.
        _music.reset();
        return;
    }
    Record({AudioEvent::Kind::MusicStopped, _music->Name(), 0.0f, false});
    _music.reset();
}

bool SilentAudioBackend::IsMusicPlaying() const {
    if (!_music) return false;
    if (_loop || _music->Duration() <= 0.0f) return true;
    // A 3 second clip started at 10 plays until just before 13.
    const double elapsed = Time::RealTimeSinceStart() - _musicStart;
    // A clock that went back (a new runtime reset it) means the clip ended long ago.
    return elapsed >= 0.0 && elapsed < static_cast<double>(_music->Duration());
}

const AudioClip* SilentAudioBackend::CurrentMusic() const { return IsMusicPlaying() ? _music.get() : nullptr; }

std::vector<std::string> SilentAudioBackend::SfxPlayed() const {
    std::vector<std::string> names;
    for (auto& e : _events)
        if (e.Type == AudioEvent::Kind::Sfx) names.push_back(e.Clip);
    return names;
}

}  // namespace Engine
