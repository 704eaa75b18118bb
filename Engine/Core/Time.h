#pragma once

namespace Engine {

// Frame time readings, advanced once per frame by the runtime.
// Scaled ("game") time drives gameplay; unscaled ("real") time drives UI and effects.
// The clocks are doubles: a float's step reaches a sixtieth of a second after about
// three days, and the clocks would run fast, then stop. Deltas stay floats.
struct TimeState {
    float DeltaTime = 0.0f;          // scaled delta of this frame
    double Time = 0.0;               // scaled seconds since start
    float UnscaledDeltaTime = 0.0f;  // real delta of this frame
    double RealTime = 0.0;           // real seconds since start
    float TimeScale = 1.0f;
    long long FrameCount = 0;
};

// Static access to the running frame's time, as gameplay code reads it.
class Time {
public:
    static float DeltaTime() { return State().DeltaTime; }
    static double TimeSinceStart() { return State().Time; }
    static float UnscaledDeltaTime() { return State().UnscaledDeltaTime; }
    static double RealTimeSinceStart() { return State().RealTime; }
    static long long FrameCount() { return State().FrameCount; }
    static TimeState& State();
    // Advances by one frame of `unscaledDelta` real seconds.
    static void Advance(float unscaledDelta);
    static void Reset();
};

}  // namespace Engine
