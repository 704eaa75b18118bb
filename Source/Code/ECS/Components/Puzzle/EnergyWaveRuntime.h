#pragma once

// The pulse cycle's clock, on a single entity owned by the pulse router. The
// defaults are the router's creation values; it stamps the two times itself.
struct EnergyWaveRuntime {
    float BaseSeg = 2.0f;  // segment time without production; the upper bound of Seg
    float MinSeg = 0.5f;   // the lower bound of Seg
    float SpeedK = 0.1f;   // segment seconds taken off per unit of production per second
    float Seg = 2.0f;      // current segment time; encodes the measured production
    float CycleDuration = 2.0f;
    double CycleStartTime = 0.0;  // game time
    double EpochStart = 0.0;      // game time; origin of the pulse slots
    int Generation = 0;           // the last finished cycle
};
