#pragma once
#include <cstdint>

namespace Engine {

// The one global random generator. The game never seeds it; tests may.
class Random {
public:
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1], both ends included.
    static float Value();
    static void Seed(std::uint64_t seed);
    // Seeds from the clock; what a fresh run does.
    static void SeedFromTime();
};

}  // namespace Engine
