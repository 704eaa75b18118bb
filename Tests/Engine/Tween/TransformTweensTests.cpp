/*
 * Runs the move, scale, rotate and shake tweens on real transforms and compares the values at the
 * middle and the end. Most tests loop over a table of cases within one fixture, so each case makes
 * its own transforms and leaves the earlier ones in the scene. The shake tests seed the random
 * generator and check limits on the swings instead of exact paths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/Random.h"
#include "Engine/Tween/TransformTweens.h"
#include "Tests/Engine/Tween/TweenTestKit.h"

namespace Engine {
namespace {

using TransformTweensTest = TweenTestKit::TweenFixture;

// Compares axis by axis, so a failure names the component that is off.
void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(TransformTweensTest, MoveAndScaleDriveTheirOwnValue) {
    struct Case {
        const char* Name;
        // Make builds the tween and Read fetches the value it drives, so one loop can test world
        // position, local position and scale.
        std::function<TweenHandle(Transform&)> Make;
        std::function<Vec3(const Transform&)> Read;
        Vec3 Halfway;
        Vec3 End;
    };
    // The child sits under a parent at (10, 0, 0) with scale 2.
    const Case cases[] = {
        {"move in world space", [](Transform& t) { return TweenMove(t, Vec3(20, 4, 0), 1.0f); },
         [](const Transform& t) { return t.Position(); }, Vec3(15, 2, 0), Vec3(20, 4, 0)},
        {"move in local space", [](Transform& t) { return TweenLocalMove(t, Vec3(20, 4, 0), 1.0f); },
         [](const Transform& t) { return t.LocalPosition(); }, Vec3(10, 2, 0), Vec3(20, 4, 0)},
        {"scale by axis", [](Transform& t) { return TweenScale(t, Vec3(3, 1, 2), 1.0f); },
         [](const Transform& t) { return t.LocalScale(); }, Vec3(2, 1, 1.5f), Vec3(3, 1, 2)},
        {"scale evenly", [](Transform& t) { return TweenScale(t, 0.0f, 1.0f); },
         [](const Transform& t) { return t.LocalScale(); }, Vec3(0.5f), Vec3(0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& parent = NewTransform("Parent");
        parent.SetLocalPosition(Vec3(10, 0, 0));
        parent.SetLocalScale(Vec3(2.0f));
        Transform& child = NewTransform("Child");
        // With false the child keeps its local values, so it starts at local 0 and world x 10. The
        // world move is therefore halfway at (10 + 20) / 2 = 15, while the local one is at 10.
        child.SetParent(&parent, false);
        c.Make(child)->SetEase(Ease::Linear);
        // Two frames of 0.25 s are half of the one-second tween.
        Steps(2);
        ExpectNear(c.Read(child), c.Halfway);
        Steps(2);
        ExpectNear(c.Read(child), c.End);
    }
}

// From 350 to 10 the shortest way is 20 degrees, passing 0 halfway. Beyond360 runs through the
// numbers instead, 340 degrees down, and is halfway at (350 + 10) / 2 = 180.
TEST_F(TransformTweensTest, RotationTakesTheShortestWayUnlessToldToTurnBeyond360) {
    struct Case {
        const char* Name;
        RotateMode Mode;
        float StartYaw;
        float EndYaw;
        float HalfwayYaw;
    };
    const Case cases[] = {
        {"shortest across zero", RotateMode::Shortest, 350.0f, 10.0f, 0.0f},
        {"through the angles", RotateMode::Beyond360, 350.0f, 10.0f, 180.0f},
        {"a full turn", RotateMode::Beyond360, 0.0f, 360.0f, 180.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& t = NewTransform();
        t.SetLocalEulerAngles(Vec3(0, c.StartYaw, 0));
        TweenLocalRotate(t, Vec3(0, c.EndYaw, 0), 1.0f, c.Mode)->SetEase(Ease::Linear);
        Steps(2);
        // Measures the angle between rotations and not the Euler values, since one rotation has
        // many spellings, such as 0 and 360. This is also why the full turn needs its halfway
        // check: its start and end look the same.
        EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(0, c.HalfwayYaw, 0)), 0.01f);
        Steps(2);
        EXPECT_LT(Math::Angle(t.LocalRotation(), Math::Euler(0, c.EndYaw, 0)), 0.01f);
    }
}

TEST_F(TransformTweensTest, WorldRotationTurnsUnderARotatedParent) {
    Transform& parent = NewTransform("Parent");
    parent.SetLocalEulerAngles(Vec3(0, 90, 0));
    Transform& child = NewTransform("Child");
    child.SetParent(&parent, false);
    // The child's world yaw starts at the parent's 90, so halfway to 180 is 135. At the end the
    // local yaw is what remains after the parent: 180 - 90 = 90.
    TweenRotate(child, Vec3(0, 180, 0), 1.0f)->SetEase(Ease::Linear);
    Steps(2);
    EXPECT_LT(Math::Angle(child.Rotation(), Math::Euler(0, 135, 0)), 0.01f);
    Steps(2);
    EXPECT_LT(Math::Angle(child.LocalRotation(), Math::Euler(0, 90, 0)), 0.01f);
}

// Offset of the shaken value from where it started, per axis in its own units
// (degrees for rotation, measured as the turn from the start).
struct ShakeReading {
    Vec3 Offset;
    float Turn;
};

// Fills only the half of the reading that fits the property and leaves the other at zero, so the
// caller can check both limits for each case.
ShakeReading ReadShake(const Transform& t, ShakeProperty property, const Vec3& startVector, const Quat& startRotation) {
    switch (property) {
        case ShakeProperty::Position:
            return {t.LocalPosition() - startVector, 0.0f};
        case ShakeProperty::Scale:
            return {t.LocalScale() - startVector, 0.0f};
        case ShakeProperty::Rotation:
            return {Vec3(0.0f), Math::Angle(startRotation, t.LocalRotation())};
    }
    return {};
}

TEST_F(TransformTweensTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    struct Case {
        const char* Name;
        ShakeProperty Property;
        Vec3 Strength;
    };
    const Case cases[] = {
        {"position", ShakeProperty::Position, Vec3(1.0f, 0.5f, 0.0f)},
        {"scale", ShakeProperty::Scale, Vec3(0.2f, 0.4f, 0.0f)},
        {"rotation", ShakeProperty::Rotation, Vec3(0.0f, 30.0f, 10.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Seeding inside the loop keeps the swings of one case independent of the cases before it.
        Random::Seed(7);
        Transform& t = NewTransform();
        t.SetLocalPosition(Vec3(3, -2, 1));
        t.SetLocalScale(Vec3(1.5f));
        t.SetLocalEulerAngles(Vec3(10, 20, 0));
        auto shake = TweenShake(t, c.Property, 1.0f, c.Strength, 10, 90.0f, false);
        // The start is read at the shake's start, after this change.
        if (c.Property == ShakeProperty::Position) t.SetLocalPosition(Vec3(4, -2, 1));
        const Vec3 startPosition = t.LocalPosition();
        const Vec3 startScale = t.LocalScale();
        const Quat startRotation = t.LocalRotation();
        // For rotation this is only a filler, as ReadShake then compares against startRotation.
        const Vec3 startVector = c.Property == ShakeProperty::Scale ? startScale : startPosition;
        // Turns about several axes combine to at most the sum of their angles, here 30 + 10 = 40
        // degrees.
        const float turnLimit = std::abs(c.Strength.x) + std::abs(c.Strength.y) + std::abs(c.Strength.z);

        // The largest swings guard against a shake that passes the limits by not moving at all.
        // Position must exceed 0.75 for x and y together, rotation 15 degrees.
        Vec3 largest(0.0f);
        float largestTurn = 0.0f;
        // 50 frames of 0.02 s span the whole one-second shake.
        for (int frame = 0; frame < 50; ++frame) {
            Step(0.02f);
            ShakeReading r = ReadShake(t, c.Property, startVector, startRotation);
            for (int axis = 0; axis < 3; ++axis) {
                // An axis with strength 0 has to stay still, up to rounding.
                EXPECT_LE(std::abs(r.Offset[axis]), c.Strength[axis] + 1e-5f) << "frame " << frame;
                largest[axis] = std::max(largest[axis], std::abs(r.Offset[axis]));
            }
            EXPECT_LE(r.Turn, turnLimit + 0.01f) << "frame " << frame;
            largestTurn = std::max(largestTurn, r.Turn);
        }
        // It really shook: some swing came near full strength.
        if (c.Property == ShakeProperty::Rotation)
            EXPECT_GT(largestTurn, 0.5f * c.Strength.y);
        else
            EXPECT_GT(largest.x + largest.y, 0.5f * (c.Strength.x + c.Strength.y));

        // A few frames past the end, so that rounding in the sum of the 0.02 steps cannot leave
        // the shake unfinished.
        Steps(5, 0.02f);
        EXPECT_FALSE(shake->IsActive());
        // Exact equality on purpose: the shake must put back the stored start, not a value close
        // to it. All three properties are compared, so it must not disturb the other two either.
        EXPECT_EQ(t.LocalPosition(), startPosition);
        EXPECT_EQ(t.LocalScale(), startScale);
        EXPECT_EQ(t.LocalRotation(), startRotation);
    }
}

TEST_F(TransformTweensTest, ShakeFadesOutOnlyWhenAsked) {
    struct Case {
        bool FadeOut;
        bool LateSwingsSmall;  // in the last fifth, below 0.3 of the strength
    };
    const Case cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fade out " << c.FadeOut);
        Random::Seed(11);
        Transform& t = NewTransform();
        TweenShake(t, ShakeProperty::Position, 1.0f, Vec3(1.0f), 10, 90.0f, c.FadeOut);
        // Goes to 0.8 s, where the last fifth begins.
        Steps(40, 0.02f);
        float late = 0.0f;
        // Nine frames, 0.82 to 0.98 s, stop short of the end, where the position returns to the
        // start.
        for (int frame = 40; frame < 49; ++frame) {
            Step(0.02f);
            // The transform starts at the origin, so the length of its position is the size of the
            // swing.
            late = std::max(late, Math::Length(t.LocalPosition()));
        }
        // Compares two booleans, so the case without fading fails if its late swings are small.
        EXPECT_EQ(late < 0.3f, c.LateSwingsSmall) << "largest late swing " << late;
        Steps(2, 0.02f);
        EXPECT_EQ(t.LocalPosition(), Vec3(0.0f));
    }
}

}  // namespace
}  // namespace Engine
