/*
 * Advances the shared clock; the scale applies to each new delta, so changing TimeScale leaves the
 * time already summed untouched.
 */
#include "Engine/Core/Time.h"

namespace Engine {

TimeState& Time::State() {
    static TimeState state;
    return state;
}

void Time::Advance(float unscaledDelta) {
    auto& s = State();
    s.UnscaledDeltaTime = unscaledDelta;
    s.DeltaTime = unscaledDelta * s.TimeScale;
    s.RealTime += s.UnscaledDeltaTime;
    s.Time += s.DeltaTime;
    s.FrameCount += 1;
}

// Puts TimeScale back to 1 too.
void Time::Reset() { State() = TimeState{}; }

}  // namespace Engine
