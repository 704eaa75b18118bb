/*
 * Builds a random zigzag of offsets and samples it by progress. Generate fills the point list,
 * deriving each swing direction from the one before it, and OffsetAt only reads that list. Until
 * Generate has run the list is empty and OffsetAt gives zero.
 */
#include "Engine/Tween/ShakePattern.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Random.h"

namespace Engine {

namespace {

// Draws again while the normalized vector counts as none. The cap of eight tries bounds the loop,
// and the fixed axis after it means callers get a usable direction.
Vec3 RandomDirection() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        Vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
        Vec3 n = Math::Normalized(v);
        if (!Math::IsNone(n)) return n;
    }
    return Math::Right();
}

// Keeps only the axes that shake, so their share of each swing is not wasted on still ones.
Vec3 OnShakingAxes(const Vec3& v, const Vec3& strength) {
    return Math::Normalized(
        Vec3(strength.x != 0.0f ? v.x : 0.0f, strength.y != 0.0f ? v.y : 0.0f, strength.z != 0.0f ? v.z : 0.0f));
}

Vec3 NextDirection(const Vec3& previous, float randomness, const Vec3& strength) {
    // The cross product gives an axis at right angles to the previous swing, so the turn below is
    // the full angle between the two. It comes out empty when both vectors are parallel, hence the
    // fallbacks: no direction is parallel to both Up and Right.
    Vec3 axis = Math::Normalized(Math::Cross(previous, RandomDirection()));
    if (Math::IsNone(axis)) axis = Math::Normalized(Math::Cross(previous, Math::Up()));
    if (Math::IsNone(axis)) axis = Math::Normalized(Math::Cross(previous, Math::Right()));
    float turn = 180.0f + Random::Range(-randomness, randomness);
    Vec3 next = OnShakingAxes(Math::Rotate(Math::AngleAxis(turn, axis), previous), strength);
    // Dropping the still axes can leave nothing, for instance when the turned vector lies wholly
    // on them. Reversing the previous swing stays on the shaking axes.
    return Math::IsNone(next) ? -previous : next;
}

}  // namespace

void ShakePattern::Generate(float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut) {
    _points.clear();
    // At least two swings, or there would be nothing between the two zero ends.
    int swings = std::max(2, static_cast<int>(std::lround(std::max(0.0f, duration) * static_cast<float>(vibrato))));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    _points.reserve(static_cast<std::size_t>(swings) + 1);
    _points.emplace_back(0.0f);
    Vec3 direction = OnShakingAxes(RandomDirection(), strength);
    if (Math::IsNone(direction)) direction = Math::Right();
    for (int i = 1; i < swings; ++i) {
        if (i > 1) direction = NextDirection(direction, randomness, strength);
        // With 5 swings the inner points fade by 0.8, 0.6, 0.4 and 0.2, which leads evenly to the
        // closing zero.
        float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(swings) : 1.0f;
        _points.push_back(direction * strength * fade);
    }
    _points.emplace_back(0.0f);
}

Vec3 ShakePattern::OffsetAt(float progress) const {
    // Written as a negated comparison so that a NaN progress also gives zero.
    if (_points.size() < 2 || !(progress > 0.0f) || progress >= 1.0f) return Vec3(0.0f);
    float position = progress * static_cast<float>(_points.size() - 1);
    // The cap keeps index + 1 inside the list if rounding lifts the position to the last point.
    // With 6 points, progress 0.5 gives position 2.5: halfway between points 2 and 3.
    auto index = std::min(static_cast<std::size_t>(position), _points.size() - 2);
    float t = position - static_cast<float>(index);
    return _points[index] * (1.0f - t) + _points[index + 1] * t;
}

}  // namespace Engine
