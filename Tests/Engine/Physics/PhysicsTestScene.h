/*
 * Shared ground for the physics tests: a runtime with one live, active scene, and helpers that
 * create objects with a collider in it. SetUp attaches the world before the scene exists, and Step
 * advances the runtime by 1/60 s per frame. A fixture that overrides SetUp or TearDown has to call
 * these.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/CapsuleCollider.h"
#include "Engine/Physics/KinematicBody.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/SphereCollider.h"

namespace PhysicsTests {

using namespace Engine;

// A runtime with one live scene and a physics world attached to its frame.
struct PhysicsScene : ::testing::Test {
    Runtime runtime;
    // Declared after the runtime, so it is destroyed first.
    PhysicsWorld world;
    // Points to a scene the runtime holds; a test that unloads it sets this to null.
    Scene* scene = nullptr;

    void SetUp() override {
        world.Attach(runtime);
        scene = &runtime.CreateScene("Physics", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    void TearDown() override { world.Detach(); }

    SceneObject* Make(const std::string& name, const Vec3& position = Vec3(0.0f)) {
        SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(position);
        return o;
    }
    BoxCollider* Box(const std::string& name, const Vec3& position, const Vec3& size = Vec3(1.0f)) {
        auto* c = Make(name, position)->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    SphereCollider* Sphere(const std::string& name, const Vec3& position, float radius = 0.5f) {
        auto* c = Make(name, position)->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        return c;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(1.0f / 60.0f);
    }
};

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points.
inline void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace PhysicsTests
