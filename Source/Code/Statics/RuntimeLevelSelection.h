#pragma once

// A level chosen at run time, kept for the whole run. Nothing in play reads it.
class RuntimeLevelSelection {
public:
    static inline bool HasSelection = false;
    static inline int LocationIndex = 0;
    static inline int SubLevelIndex = 0;

    static void Set(int locationIndex, int subLevelIndex) {
        LocationIndex = locationIndex;
        SubLevelIndex = subLevelIndex;
        HasSelection = true;
    }
    static void Clear() { HasSelection = false; }
};
