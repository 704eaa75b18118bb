/*
 * Turns play time into eased progress and hands it to the apply function. Begin lets the begin
 * function capture the start value, and every later write goes through ApplyProgress.
 */
#include "Engine/Tween/ValueTween.h"

#include <algorithm>

#include "Engine/Tween/TweenManager.h"

namespace Engine {

std::shared_ptr<ValueTween> ValueTween::Create(TweenTarget target, float duration, BeginFn begin, ApplyFn apply) {
    auto tween = std::make_shared<ValueTween>(std::move(target), duration, std::move(begin), std::move(apply));
    // Without a current manager the tween is released here, so the returned handle is already
    // inactive.
    TweenManager::AddToCurrent(tween);
    return tween;
}

ValueTween::ValueTween(TweenTarget target, float duration, BeginFn begin, ApplyFn apply)
    : _duration(std::max(0.0f, duration)), _begin(std::move(begin)), _apply(std::move(apply)) {
    SetTarget(std::move(target));
}

void ValueTween::Begin() {
    if (_begin) _begin();
}

void ValueTween::Render(double, double to) {
    // A play without length counts as finished, which also avoids dividing by zero. At 0.5 of 2
    // seconds the progress is 0.25, before easing.
    ApplyProgress(_duration > 0.0f ? static_cast<float>(to / _duration) : 1.0f);
}

// Progress 0 writes the stored start value back without reading it again.
void ValueTween::Rewind() { ApplyProgress(0.0f); }

void ValueTween::JumpToEnd() { ApplyProgress(1.0f); }

void ValueTween::ApplyProgress(float progress) {
    if (!_apply) return;
    // The ends are exact whatever the ease's rounding, so a finished tween sits on its end value.
    if (progress >= 1.0f)
        _apply(1.0f);
    else if (progress <= 0.0f)
        _apply(0.0f);
    else
        _apply(EaseValue(_ease, progress));
}

}  // namespace Engine
