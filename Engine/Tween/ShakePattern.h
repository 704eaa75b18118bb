#pragma once
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {

// The path of a shake: random swing points, one every 1/vibrato seconds, each
// about opposite the last (turned 180 degrees give or take `randomness`), and
// joined by straight lines from zero back to zero. Each axis stays within its
// strength; an axis of strength 0 does not move. With fade-out the swings
// shrink linearly to nothing over the shake. Drawn from Engine::Random.
class ShakePattern {
public:
    void Generate(float duration, const Vec3& strength, int vibrato, float randomness, bool fadeOut);
    // Offset at `progress` (0 to 1) through the shake; zero at and outside both ends.
    Vec3 OffsetAt(float progress) const;

private:
    std::vector<Vec3> _points;  // first and last are zero
};

}  // namespace Engine
