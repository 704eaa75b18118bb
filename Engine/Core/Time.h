#pragma once

namespace Engine {

// Frame time readings, advanced once per frame by the runtime.
// Scaled ("game") time drives gameplay; unscaled ("real") time drives UI and effects.
struct TimeState {
    float DeltaTime = 0.0f;          // scaled delta of this frame
    float Time = 0.0f;               // scaled seconds since start
    float UnscaledDeltaTime = 0.0f;  // real delta of this frame
    float RealTime = 0.0f;           // real seconds since start
    float TimeScale = 1.0f;
    long long FrameCount = 0;
};

// Static access to the running frame's time, as gameplay code reads it.
class Time {
public:
    static float DeltaTime() { return State().DeltaTime; }
    static float TimeSinceStart() { return State().Time; }
    static float UnscaledDeltaTime() { return State().UnscaledDeltaTime; }
    static float RealTimeSinceStart() { return State().RealTime; }
    static long long FrameCount() { return State().FrameCount; }
    static TimeState& State();
    // Advances by one frame of `unscaledDelta` real seconds.
    static void Advance(float unscaledDelta);
    static void Reset();
};

}  // namespace Engine
