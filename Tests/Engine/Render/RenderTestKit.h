/*
 * Shared ground for the render tests: three colours, a colour comparison with a tolerance, and a
 * fixture holding a runtime, a scene, a camera and an offscreen renderer. A test adds meshes or
 * sprites, calls Render to draw a frame and read it back, and samples the image at ScreenOf some
 * world point. Both use pixels counted from the bottom left, so the two can be combined directly.
 */
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Engine/Cameras/Camera.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Screen.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/OffscreenRenderer.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Engine::RenderTest {

// Each of the three has one strong channel and two of at most 0.2, so a loose bound on one channel
// can tell them apart under lighting.
inline const Color Red{0.9f, 0.1f, 0.1f, 1.0f};
inline const Color Green{0.1f, 0.8f, 0.2f, 1.0f};
inline const Color Blue{0.1f, 0.2f, 0.9f, 1.0f};

// Colours compared per channel in 0..255 steps.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 2.0f / 255) {
    // The largest difference decides, so one wrong channel cannot be averaged away. Alpha counts
    // as well.
    float d = std::max({std::fabs(actual.r - expected.r), std::fabs(actual.g - expected.g),
                        std::fabs(actual.b - expected.b), std::fabs(actual.a - expected.a)});
    if (d <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ") within " << tolerance;
}

// A live scene with a camera at (0, 0, -5) looking along +Z over a blue background,
// and an offscreen target of 160 x 120. A missing offscreen context fails the test
// with the reason: CI has Mesa, so that is a broken machine, not a skip.
struct RenderFixture : ::testing::Test {
    static constexpr int Width = 160;
    static constexpr int Height = 120;

    // Owns the scene and its objects; the raw pointers below and those the Add helpers return are
    // borrowed from it.
    Runtime runtime;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<OffscreenRenderer> offscreen;

    void SetUp() override {
        scene = &runtime.CreateScene("Render", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        SceneObject* cam = scene->CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
        camera->SetBackgroundColor(Blue);
        std::string error;
        offscreen = OffscreenRenderer::Create(Width, Height, error, Backend());
        ASSERT_NE(offscreen, nullptr) << error;
    }
    void TearDown() override {
        // Released here, while the runtime it has drawn from still exists.
        offscreen.reset();
        // The screen size is global, so it is put back for tests that follow in the same process.
        Screen::SetSize(720, 1280);
    }
    // A derived fixture can choose another backend. The call sits in SetUp because in a
    // constructor the override would not yet apply.
    virtual OffscreenBackend Backend() const { return OffscreenBackend::Auto; }

    MeshRenderer* AddMesh(const std::string& name, PrimitiveMesh mesh, const Vec3& position, const Color& color) {
        SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetColor(color);
        return r;
    }
    // A flat sprite lies in the ground plane, an upright one in the object's XY plane. Without an
    // image it shows as a plain quad in the tint.
    SpriteRenderer* AddSprite(const std::string& name, const Vec3& position, const Color& tint, bool flat = false) {
        SceneObject* o = scene->CreateObject(name);
        o->GetTransform().SetPosition(position);
        auto* s = o->AddComponent<SpriteRenderer>();
        s->SetColor(tint);
        s->SetFlat(flat);
        return s;
    }
    // Draws before it reads, so changes made to the scene since the last call are in the picture.
    Image Render() {
        offscreen->RenderFrame(runtime);
        return offscreen->ReadPixels();
    }
    // Drops the depth. The result depends on the camera and the screen size, so call it after
    // moving or resizing either.
    Vec2 ScreenOf(const Vec3& world) const {
        Vec3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
};

}  // namespace Engine::RenderTest
