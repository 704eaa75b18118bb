/*
 * Runs the clock and life cycle shared by every tween, and leaves the values to the virtual
 * methods. Advance uses up the delay, calls Begin once, then renders plays until the frame's time
 * is spent or the tween completes. Complete and Kill both end it, and Release makes the end final.
 * Callbacks may kill the tween at many points, so the active state is checked again after calls
 * that can run them.
 */
#include "Engine/Tween/Tween.h"

#include <algorithm>
#include <limits>

namespace Engine {

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds) {
    _delay = std::max(0.0f, seconds);
    // Once started, a new delay no longer affects the current run; Replay picks it up.
    if (!_started) _delayLeft = _delay;
    return *this;
}

Tween& Tween::SetLoops(int count) {
    _loops = count < 0 ? -1 : std::max(1, count);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    _ease = ease;
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    _realTime = realTime;
    return *this;
}

Tween& Tween::SetTarget(TweenTarget target) {
    _target = std::move(target);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    _onComplete = std::move(callback);
    return *this;
}

float Tween::FullDuration() const {
    if (_loops < 0) return std::numeric_limits<float>::infinity();
    return _delay + Duration() * static_cast<float>(_loops);
}

void Tween::Advance(float delta) {
    if (!IsActive()) return;
    // Checked before the pause, so a paused tween whose object is destroyed still ends.
    if (_target.IsMissing()) {
        Release();
        return;
    }
    if (_paused) return;
    if (_delayLeft > 0.0f) {
        if (delta < _delayLeft) {
            _delayLeft -= delta;
            return;
        }
        // The rest of the frame goes to the first play: a 0.5 second delay with frames of 0.3
        // leaves 0.2, then passes on 0.1.
        delta -= _delayLeft;
        _delayLeft = 0.0f;
    }
    if (!_started) {
        _started = true;
        Begin();
        _playLength = Duration();
        if (!IsActive()) return;
    }
    double left = delta;
    while (true) {
        double end = _time + left;
        if (end < _playLength) {
            double from = _time;
            _time = end;
            Render(from, end);
            return;
        }
        // Time past the end carries into the next play, so loops do not drift. With a 1 second
        // play at 0.75 and a delta of 0.5, this renders to 1 and leaves 0.25.
        left = end - _playLength;
        double from = _time;
        _time = _playLength;
        Render(from, _playLength);
        if (!IsActive()) return;  // a callback inside the play killed it
        ++_playsDone;
        if (_loops >= 0 && _playsDone >= _loops) {
            Complete();
            return;
        }
        _time = 0.0;
        Rewind();
        if (!IsActive()) return;
        // An empty play that loops forever would spin here: one play per frame.
        if (_playLength <= 0.0 && _loops < 0) return;
    }
}

void Tween::Replay() {
    if (_killed) return;
    if (_target.IsMissing()) {
        Release();
        return;
    }
    _complete = false;
    _delayLeft = _delay;
    _time = 0.0;
    _playsDone = 0;
    // The started flag stays set, so the start value is not read again. Before the first start
    // there is nothing to put back.
    if (_started) Rewind();
}

void Tween::Complete() {
    _complete = true;
    // Copied: the callback may kill or release this tween while it runs.
    auto callback = _onComplete;
    // A child of a sequence is not released, since Replay must be able to run it again with its
    // callback intact.
    if (!_parent) Release();
    if (callback) callback();
}

void Tween::Kill(bool complete) {
    if (_killed) return;
    std::function<void()> callback;
    bool jump = complete && !_complete && !_target.IsMissing();
    // Set before any outside code runs, so a nested Kill from a callback returns at once.
    _killed = true;
    if (jump) {
        if (!_started) {
            _started = true;
            // A tween killed before its start still needs its start values and length before it
            // can jump.
            Begin();
            _playLength = Duration();
        }
        JumpToEnd();
        // Copied before Release clears it, and called last, when the tween is already dead.
        callback = _onComplete;
    }
    Release();
    if (callback) callback();
}

void Tween::Release() {
    _killed = true;
    _onComplete = nullptr;
}

int Tween::KillMatching(const void* key, bool complete) {
    if (_killed || !key || _target.Key() != key) return 0;
    if (_target.IsMissing()) {
        // Would have ended quietly at its next advance anyway.
        Release();
        return 0;
    }
    Kill(complete);
    return 1;
}

}  // namespace Engine
