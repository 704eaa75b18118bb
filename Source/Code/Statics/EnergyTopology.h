#pragma once

// A process-wide flag that the board's energy topology changed. Level set-up
// raises it once the level is built; the energy systems go by the grid's own
// flag and the dirty tags instead.
class EnergyTopology {
public:
    static inline bool Dirty = false;

    static void MarkDirty() { Dirty = true; }
    static void Clear() { Dirty = false; }
};
