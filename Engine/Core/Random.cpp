/*
 * Draws all values from one generator, created on first use and seeded from the steady clock.
 * Reseeding restarts its sequence for every caller, so repeatable results need the same calls in
 * the same order after Seed.
 */
#include "Engine/Core/Random.h"

#include <chrono>
#include <random>

namespace Engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}
}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<long long> dist(minInclusive, static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(dist(Generator()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Reversed bounds are swapped here, whereas the integer version returns its minimum.
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    // 24 bits of a float mantissa over [0, 2^24], so both 0 and 1 can come out.
    std::uniform_int_distribution<std::uint32_t> dist(0, 1u << 24);
    return static_cast<float>(dist(Generator())) / static_cast<float>(1u << 24);
}

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

void Random::SeedFromTime() {
    Generator().seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

}  // namespace Engine
