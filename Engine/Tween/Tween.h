#pragma once
#include <functional>
#include <memory>

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

class Sequence;
class TweenManager;
class Tween;

// A tween stays in memory while a handle holds it; IsActive() says whether it still runs.
using TweenHandle = std::shared_ptr<Tween>;

// Something the tween manager advances once per frame: a value tween or a
// sequence. Life of a tween:
//  - created: registered with the current TweenManager, in creation order;
//  - delay: waits SetDelay seconds;
//  - start: at its first advance after the delay it reads its start value
//    (so changes made between creation and start are picked up);
//  - plays: each play runs Duration() seconds; with SetLoops(n) it plays n
//    times, restarting from the start value each time (-1: forever);
//  - end: completes (writes the end value, calls OnComplete) or is killed.
// Setters return the tween so settings chain: TweenMove(...)->SetEase(...).SetDelay(1).
class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetDelay(float seconds);
    // Number of plays; -1 (any negative) plays forever, 0 counts as 1.
    Tween& SetLoops(int count);
    // Default OutQuad. A sequence keeps each child's own ease and has none itself.
    Tween& SetEase(Ease ease);
    // Real (unscaled) time instead of game time. Tweens inside a sequence follow the sequence.
    Tween& SetRealTime(bool realTime = true);
    // Names the target for KillTweensOf; value tweens get theirs on creation.
    Tween& SetTarget(TweenTarget target);
    // Called when the last play ends, or by Kill(true). Inside a sequence it is
    // called at the end of each of the sequence's plays.
    Tween& OnComplete(std::function<void()> callback);

    // Ends the tween. With `complete` it first jumps to its end value (a
    // sequence runs everything it has not run yet, in order) and calls
    // OnComplete. A killed tween stays dead; killing it again does nothing.
    void Kill(bool complete = false);
    // A paused tween keeps its place until Play; a new tween plays.
    void Pause() { _paused = true; }
    void Play() { _paused = false; }
    bool IsPaused() const { return _paused; }
    // False once it completed or was killed; a tween inside a sequence reads
    // false between its end and the sequence's next play.
    bool IsActive() const { return !_killed && !_complete; }

    bool IsRealTime() const { return _realTime; }
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    Ease GetEase() const { return _ease; }
    const TweenTarget& Target() const { return _target; }
    bool IsInSequence() const { return _parent != nullptr; }

    // Seconds of one play, without delay and loops.
    virtual float Duration() const = 0;
    // Delay plus every play; infinite when it loops forever.
    float FullDuration() const;

protected:
    Tween() = default;

    // The first advance after the delay: read start values.
    virtual void Begin() = 0;
    // Time inside the current play moved from `from` to `to` (both within [0, Duration()]).
    // Double: a sequence holding an endless child has a play that never ends.
    virtual void Render(double from, double to) = 0;
    // Back to the start of a play: put start values back.
    virtual void Rewind() = 0;
    // Kill(true): write the end value.
    virtual void JumpToEnd() = 0;
    // Ends for good: drop callbacks (they may hold handles to this tween).
    virtual void Release();
    // Kills this tween or, in a sequence, children whose target has this key.
    virtual int KillMatching(const void* key, bool complete);

    Ease _ease = Ease::OutQuad;

private:
    friend class Sequence;
    friend class TweenManager;

    void Advance(float delta);
    // A sequence starting a new play puts its child back to before its delay.
    void Replay();
    void Complete();

    TweenTarget _target;
    std::function<void()> _onComplete;
    Sequence* _parent = nullptr;
    float _delay = 0.0f;
    float _delayLeft = 0.0f;
    double _playLength = 0.0;  // Duration(), fixed at start
    double _time = 0.0;        // inside the current play
    int _loops = 1;
    int _playsDone = 0;
    bool _realTime = false;
    bool _started = false;
    bool _complete = false;
    bool _killed = false;
    bool _paused = false;
};

}  // namespace Engine
