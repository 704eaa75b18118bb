#pragma once
#include <functional>
#include <memory>

#include "Engine/Tween/Tween.h"

namespace Engine {

// A tween over one value, kept generic through two functions: `begin` reads
// the start value when the tween starts, `apply` writes the value at an eased
// progress (0 at the start value, 1 at the end value; back eases go past).
// The typed helpers (TweenFloat, TweenMove, TweenShake, ...) build these.
class ValueTween : public Tween {
public:
    using BeginFn = std::function<void()>;
    using ApplyFn = std::function<void(float eased)>;

    // Creates the tween and registers it with the current TweenManager.
    static std::shared_ptr<ValueTween> Create(TweenTarget target, float duration, BeginFn begin, ApplyFn apply);

    ValueTween(TweenTarget target, float duration, BeginFn begin, ApplyFn apply);

    float Duration() const override { return _duration; }

protected:
    void Begin() override;
    void Render(double from, double to) override;
    void Rewind() override;
    void JumpToEnd() override;

private:
    void ApplyProgress(float progress);

    float _duration;
    BeginFn _begin;
    ApplyFn _apply;
};

}  // namespace Engine
