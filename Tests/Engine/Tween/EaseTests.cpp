/*
 * Checks EaseValue against a table of known points, one row per curve, at both ends, a quarter and
 * a half. The same table drives the clamping test, so a new row is covered by both.
 */
#include <gtest/gtest.h>

#include "Engine/Tween/Ease.h"

namespace Engine {
namespace {

struct EaseCase {
    const char* Name;
    Ease Shape;
    // The quarter tells apart curves that meet at the half: Linear, InOutSine, InOutQuad and
    // InOutCubic all give 0.5 there.
    float AtQuarter;
    float AtHalf;
};

// Quarter and half values worked out by hand from the usual curves.
const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.25f, 0.5f},
    {"InSine", Ease::InSine, 0.07612047f, 0.29289322f},
    {"OutSine", Ease::OutSine, 0.38268343f, 0.70710678f},
    {"InOutSine", Ease::InOutSine, 0.14644661f, 0.5f},
    {"InQuad", Ease::InQuad, 0.0625f, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.4375f, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.125f, 0.5f},
    {"InCubic", Ease::InCubic, 0.015625f, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.578125f, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.0625f, 0.5f},
    {"InBack", Ease::InBack, -0.06413656f, -0.0876975f},
    {"OutBack", Ease::OutBack, 0.81740969f, 1.0876975f},
    {"InBounce", Ease::InBounce, 0.02734375f, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.47265625f, 0.765625f},
};

TEST(EaseTest, EachEaseRunsFromZeroToOneAlongItsCurve) {
    for (const auto& c : kEases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(EaseValue(c.Shape, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.Shape, 1.0f), 1.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(c.Shape, 0.25f), c.AtQuarter, 1e-5f);
        EXPECT_NEAR(EaseValue(c.Shape, 0.5f), c.AtHalf, 1e-5f);
    }
}

TEST(EaseTest, ProgressOutsideTheRangeIsClamped) {
    for (const auto& c : kEases) {
        SCOPED_TRACE(c.Name);
        // The clamp is on the progress, not on the result: InBack still dips to about -0.088 at
        // the half and OutBack rises to about 1.088.
        EXPECT_EQ(EaseValue(c.Shape, -0.5f), EaseValue(c.Shape, 0.0f));
        EXPECT_EQ(EaseValue(c.Shape, 1.5f), EaseValue(c.Shape, 1.0f));
    }
}

}  // namespace
}  // namespace Engine
