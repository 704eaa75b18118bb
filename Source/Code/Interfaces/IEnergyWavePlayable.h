#pragma once
#include "Code/Enums/Direction4.h"

// A placed piece that shows the energy pulse: markers that run from the edges
// named by the in-directions to the centre and on to the edges named by the
// out-directions, once per segment, over and over.
class IEnergyWavePlayable {
public:
    virtual ~IEnergyWavePlayable() = default;

    // Restarts the piece's pulse from scratch. Nothing shows until `startDelay`
    // seconds of real time have passed; then passes of `segmentDuration` repeat
    // every `cycleDuration` (when longer) until stopped.
    virtual void PlayWave(Direction4 inDir, Direction4 outMask, float startDelay, float segmentDuration,
                          float cycleDuration) = 0;
    // Stops at once and leaves every marker hidden at the piece's centre.
    virtual void StopWaveImmediate() = 0;
};
