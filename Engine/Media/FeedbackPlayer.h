#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Behaviour.h"
#include "Engine/Media/FeedbackStep.h"

namespace Engine {

class Tween;

// Plays an authored feedback sequence on demand: sound cues, music, shakes and
// scale pops, each at its delay after Play. Steps without delay run inside
// Play; later ones wait on real time while the player's object is active.
// Motion steps are tweens on real time; stopping puts their targets back.
class FeedbackPlayer : public Behaviour {
    ENGINE_COMPONENT(FeedbackPlayer)
public:
    void Describe(Fields& f) override { f("_feedbackName", _feedbackName)("_steps", _steps)("_cooldown", _cooldown); }

    const std::string& FeedbackName() const { return _feedbackName; }
    void SetFeedbackName(std::string name) { _feedbackName = std::move(name); }
    std::vector<FeedbackStep>& Steps() { return _steps; }
    const std::vector<FeedbackStep>& Steps() const { return _steps; }
    // Real seconds after a Play during which further plays are ignored.
    void SetCooldown(float seconds) { _cooldown = seconds; }

    // Starts the sequence from its first step; a sequence still running is
    // stopped first. Ignored within the cooldown of the previous play.
    void Play();
    // Cancels steps not yet run, ends motion with the targets back at their
    // start values, and stops music this player started (if it still plays).
    void Stop();
    // True while a step waits or runs; music this player started counts for
    // as long as it plays.
    bool IsPlaying() const;

protected:
    void OnUpdate() override;
    // A player that is switched off does not finish its sequence later.
    void OnDisable() override { Stop(); }

private:
    void Run(const FeedbackStep& step);
    void RunDue();
    void Keep(std::shared_ptr<Tween> tween);

    std::string _feedbackName;
    std::vector<FeedbackStep> _steps;
    float _cooldown = 0.0f;

    bool _sequenceActive = false;
    float _elapsed = 0.0f;
    std::vector<bool> _done;  // per step, in the current play
    double _lastPlay = 0.0;  // real time
    bool _playedOnce = false;
    std::vector<std::shared_ptr<Tween>> _motions;
    std::shared_ptr<AudioClip> _music;  // the music this player started
};

}  // namespace Engine
