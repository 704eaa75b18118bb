/*
 * Runs a timed list of sound, music, shake and scale steps. Play resets the clock and the done
 * flags, then RunDue runs what is due; OnUpdate advances the clock by unscaled time and calls
 * RunDue again until no step is waiting. Run starts a step, while `_motions` and `_music` remember
 * what was started so that Stop can end it.
 */
#include "Engine/Media/FeedbackPlayer.h"

#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Media/IAudioBackend.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Tween/TransformTweens.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/ValueTween.h"

namespace Engine {

namespace {

// Up to `scale` times the start scale and back along half a sine, ending
// exactly on the start scale.
std::shared_ptr<Tween> ScalePop(Transform& target, float scale, float duration) {
    auto start = std::make_shared<Vec3>(target.LocalScale());
    Ref<Transform> handle(&target);
    auto tween = ValueTween::Create(
        TweenTarget(&target), duration, [handle, start] { *start = handle->LocalScale(); },
        [handle, start, scale](float t) {
            // With a scale of 1.2, t = 0.5 gives the peak factor 1.2 and t = 0.25 about 1.14. The
            // sine of a rounded pi is not exactly zero, so the end is set to zero outright.
            const float bump = t >= 1.0f ? 0.0f : std::sin(t * 3.14159265f);
            handle->SetLocalScale(*start * (1.0f + (scale - 1.0f) * bump));
        });
    tween->SetEase(Ease::Linear);
    return tween;
}

}  // namespace

void FeedbackPlayer::Play() {
    const double now = Time::RealTimeSinceStart();
    // `_lastPlay` starts at 0, so without `_playedOnce` a 2 second cooldown would swallow a first
    // play at 0.5 seconds. An ignored play returns before Stop and leaves a running sequence
    // alone.
    if (_playedOnce && _cooldown > 0.0f && now - _lastPlay < static_cast<double>(_cooldown)) return;
    Stop();
    _playedOnce = true;
    _lastPlay = now;
    _sequenceActive = true;
    _elapsed = 0.0f;
    _done.assign(_steps.size(), false);
    RunDue();
}

void FeedbackPlayer::Stop() {
    _sequenceActive = false;
    _done.clear();
    auto motions = std::move(_motions);
    _motions.clear();
    for (auto& tween : motions)
        if (tween->IsActive()) tween->Kill(true);
    if (_music) {
        IAudioBackend& audio = MediaServices::Audio();
        // Another clip may have replaced this player's music since, and that one is left playing.
        if (audio.CurrentMusic() == _music.get()) audio.StopMusic();
        _music.reset();
    }
}

bool FeedbackPlayer::IsPlaying() const {
    if (_sequenceActive) return true;
    for (auto& tween : _motions)
        if (tween->IsActive()) return true;
    return _music && MediaServices::Audio().CurrentMusic() == _music.get();
}

void FeedbackPlayer::OnUpdate() {
    if (!_sequenceActive) return;
    _elapsed += Time::UnscaledDeltaTime();
    RunDue();
}

void FeedbackPlayer::RunDue() {
    bool pending = false;
    // Delays need not be sorted, since a waiting step is passed over and later ones are still
    // checked. `_done` is sized in Play, so steps appended during a sequence first run on the next
    // Play.
    for (std::size_t i = 0; i < _done.size() && i < _steps.size() && _sequenceActive; ++i) {
        if (_done[i]) continue;
        if (_steps[i].Delay > _elapsed) {
            pending = true;
            continue;
        }
        _done[i] = true;
        Run(_steps[i]);
    }
    if (!pending) _sequenceActive = false;
}

void FeedbackPlayer::Keep(std::shared_ptr<Tween> tween) {
    // Without a tween manager the tween never runs (its creation logged why).
    if (!TweenManager::Current()) return;
    tween->SetRealTime();
    _motions.push_back(std::move(tween));
}

void FeedbackPlayer::Run(const FeedbackStep& step) {
    switch (step.Kind) {
        case FeedbackStepKind::Sound:
            MediaServices::Audio().PlaySfx(step.Clip.Shared());
            break;
        case FeedbackStepKind::Music:
            // Leaving without a clip keeps `_music` on what an earlier step started, so Stop can
            // still end it.
            if (!step.Clip) break;
            _music = step.Clip.Shared();
            MediaServices::Audio().PlayMusic(_music, step.Loop);
            break;
        case FeedbackStepKind::Shake:
            if (Transform* target = step.Target.Get()) {
                auto tween = TweenShake(*target, ShakeProperty::Position, step.Duration, step.Strength, step.Vibrato);
                Keep(std::move(tween));
            }
            break;
        case FeedbackStepKind::ScalePop:
            if (Transform* target = step.Target.Get()) {
                auto tween = ScalePop(*target, step.Scale, step.Duration);
                Keep(std::move(tween));
            }
            break;
    }
}

}  // namespace Engine
