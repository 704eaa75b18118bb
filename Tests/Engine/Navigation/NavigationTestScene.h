#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/Render/MeshRenderer.h"

namespace NavigationTests {

using namespace Engine;

constexpr float Frame = 1.0f / 60.0f;

// A runtime with one live scene and a navigation world stepping its agents.
struct NavigationScene : ::testing::Test {
    Runtime runtime;
    NavigationWorld world;
    Scene* scene = nullptr;

    void SetUp() override {
        world.Attach(runtime);
        scene = &runtime.CreateScene("Navigation", 0);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
    }
    void TearDown() override { world.Detach(); }

    SceneObject* Make(const std::string& name, const Vec3& position = Vec3(0.0f), SceneObject* parent = nullptr) {
        SceneObject* o = scene->CreateObject(name);
        if (parent) o->SetParent(parent, false);
        o->GetTransform().SetPosition(position);
        return o;
    }
    // A cube of `size` centred on `centre`, drawn by a mesh renderer.
    SceneObject* Block(const std::string& name, const Vec3& centre, const Vec3& size, SceneObject* parent) {
        SceneObject* o = Make(name, centre, parent);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetScale(size);
        return o;
    }
    // A building: walls under a 10 x 10 roof slab whose top is at `top`, plus
    // the ground around it; the surface bakes the roof only (its volume).
    SceneObject* Building(const std::string& name, const Vec3& at, float top = 5.0f) {
        SceneObject* root = Make(name, at);
        Block("Walls", at + Vec3(0, (top - 0.2f) * 0.5f, 0), Vec3(9.6f, top - 0.2f, 9.6f), root);
        Block("Roof", at + Vec3(0, top - 0.1f, 0), Vec3(10, 0.2f, 10), root);
        SceneObject* ground = Make("Ground", at, root);
        ground->AddComponent<MeshRenderer>()->SetMesh(PrimitiveMesh::Plane);
        ground->GetComponent<MeshRenderer>()->SetScale(Vec3(40, 1, 40));
        return root;
    }
    NavMeshSurface* AddSurface(SceneObject* root, float top = 5.0f) {
        // Inactive while set up, so the bake on create sees the settings.
        root->SetActive(false);
        auto* s = root->AddComponent<NavMeshSurface>();
        s->SetVolume(Vec3(0, top + 1.0f, 0), Vec3(12, 4, 12));
        root->SetActive(true);
        return s;
    }
    NavMeshAgent* Agent(const Vec3& position, const std::string& name = "Agent") {
        return Make(name, position)->AddComponent<NavMeshAgent>();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(Frame);
    }
    // Steps until the condition holds; false after `maxFrames`.
    template <class F>
    bool StepUntil(F&& condition, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            Step();
        }
        return condition();
    }
};

inline float FlatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace NavigationTests
