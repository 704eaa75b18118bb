/*
 * Checks how the brain on the main camera picks a virtual camera, blends to it and shows an
 * orbiting one. Each test sets up virtual cameras, advances the runtime in steps of 0.1 seconds
 * and reads the result from the main camera's transform. Changes to priority, enabling or heading
 * are therefore checked only after a step has let the brain act on them.
 */
#include <gtest/gtest.h>

#include "Engine/Cameras/Camera.h"
#include "Engine/Cameras/CameraBrain.h"
#include "Engine/Cameras/OrbitalFollow.h"
#include "Engine/Cameras/VirtualCamera.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

using namespace Engine;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct Rig : ::testing::Test {
    Runtime runtime;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        // Time is static, so it is reset to keep one test's clock out of the next.
        Time::Reset();
        scene = &runtime.CreateScene("Test", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        SceneObject* main = scene->CreateObject("Main Camera");
        camera = main->AddComponent<Camera>();
        brain = main->AddComponent<CameraBrain>();
        // With steps of 0.1 seconds, a blend takes ten frames.
        brain->SetBlendTime(1.0f);
    }

    // The default priority is the same for each camera, so unless a test sets one, the order of
    // enabling decides, which at first is the order of creation.
    VirtualCamera* Virtual(const char* name, Vec3 position, int priority = 10) {
        SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* cam = o->AddComponent<VirtualCamera>();
        cam->SetPriority(priority);
        return cam;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(0.1f);
    }
    // The pose the brain gave the main camera, not that of a virtual camera.
    Vec3 Pose() const { return camera->GetTransform().Position(); }
};

TEST_F(Rig, HighestPriorityIsLiveAndEqualPrioritiesGoToTheOneEnabledLast) {
    VirtualCamera* a = Virtual("A", {1, 0, 0});
    VirtualCamera* b = Virtual("B", {2, 0, 0});
    Step();
    EXPECT_TRUE(b->IsLive()) << "enabled last";
    EXPECT_FALSE(a->IsLive());
    ExpectNear(Pose(), {2, 0, 0});  // the first live camera is taken at once

    // Off and on again with no step between: the enabling itself moves the camera to the front,
    // not a frame spent disabled.
    a->SetEnabled(false);
    a->SetEnabled(true);
    Step();
    // True after one step although the blend lasts a second: a camera counts as live from the
    // moment it is chosen.
    EXPECT_TRUE(a->IsLive()) << "enabled again, so enabled last";

    // A was enabled last, so B can win here only through its priority of 20 against 10.
    b->SetPriority(20);
    Step();
    EXPECT_TRUE(b->IsLive()) << "a higher priority wins whatever the order";

    b->SetEnabled(false);
    Step();
    EXPECT_TRUE(a->IsLive());
    EXPECT_FALSE(b->IsLive()) << "a disabled camera is never live";
}

TEST_F(Rig, ASwitchBlendsFromThePoseTheCameraHadAndTheFirstChoiceIsACut) {
    VirtualCamera* a = Virtual("A", {0, 0, 0});
    VirtualCamera* b = Virtual("B", {10, 0, 0});
    // Disabled before the first step, so that A is the first choice and is taken without a blend.
    b->SetEnabled(false);
    Step();
    ExpectNear(Pose(), {0, 0, 0});
    EXPECT_FALSE(brain->IsBlending());

    b->SetEnabled(true);
    Step(5);  // half of the one-second blend; smoothstep is 0.5 at the middle
    EXPECT_TRUE(brain->IsBlending());
    // Five steps give t = 0.5, and 3 * 0.25 - 2 * 0.125 = 0.5, halfway from 0 to 10. The frame
    // that makes the switch already counts toward the blend.
    ExpectNear(Pose(), {5, 0, 0});
    Step(5);
    ExpectNear(Pose(), {10, 0, 0});
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_TRUE(b->IsLive());
    EXPECT_FALSE(a->IsLive());

    b->SetEnabled(false);
    a->SetEnabled(false);
    Step();
    ExpectNear(Pose(), {10, 0, 0});  // without a live camera the main camera keeps its pose
}

TEST_F(Rig, OrbitSitsBehindTheTargetAtHeadingZeroTurnsLikeAYawAndWraps) {
    SceneObject* target = scene->CreateObject("Target");
    target->GetTransform().SetPosition({1, 2, 3});
    VirtualCamera* cam = Virtual("Orbit", {0, 0, 0});
    auto* orbit = cam->Owner().AddComponent<OrbitalFollow>();
    orbit->SetRadius(10.0f);
    orbit->SetHeight(4.0f);
    cam->SetFollow(&target->GetTransform());
    cam->SetLookAt(&target->GetTransform());
    Step();
    // Target (1, 2, 3) with height 4 gives y = 6, and radius 10 along -Z gives z = 3 - 10 = -7.
    ExpectNear(Pose(), {1, 6, -7});
    const Vec3 forward = camera->Forward();
    EXPECT_GT(forward.z, 0.0f) << "it faces the target";
    EXPECT_LT(forward.y, 0.0f);

    orbit->HeadingAxis().Value = 90.0f;
    Step();
    ExpectNear(Pose(), {1 - 10, 6, 3});  // a positive heading turns like a positive yaw: -Z goes to -X

    orbit->HeadingAxis().Value = 190.0f;
    Step();
    // 190 - 360 = -170, written back to the axis itself.
    EXPECT_NEAR(orbit->HeadingAxis().Value, -170.0f, 1e-3f) << "wrapped into the axis range";
    orbit->HeadingAxis().Wrap = false;
    orbit->HeadingAxis().Value = 400.0f;
    Step();
    EXPECT_FLOAT_EQ(orbit->HeadingAxis().Value, 180.0f) << "clamped without wrap";

    // Both are cleared, so neither position nor rotation has a target left.
    cam->SetFollow(nullptr);
    cam->SetLookAt(nullptr);
    const Vec3 before = cam->GetTransform().Position();
    Step();
    ExpectNear(Pose(), before);  // without a target the camera stays where it stands
}

}  // namespace
