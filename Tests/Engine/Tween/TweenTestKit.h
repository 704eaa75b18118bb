#pragma once
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine::TweenTestKit {

// A runtime with a live scene and an attached tween manager, stepped with a fixed delta.
class TweenFixture : public ::testing::Test {
protected:
    TweenFixture() {
        Tweens.Attach(Runtime);
        Live = &Runtime.CreateScene("Test", 0);
        Live->SetLive(true);
    }

    Transform& NewTransform(const std::string& name = "Object") { return Live->CreateObject(name)->GetTransform(); }

    void Step(float delta = 0.25f) { Runtime.Step(delta); }
    void Steps(int frames, float delta = 0.25f) {
        for (int i = 0; i < frames; ++i) Step(delta);
    }

    // The runtime first: the manager must go before it.
    Engine::Runtime Runtime;
    TweenManager Tweens;
    Scene* Live = nullptr;
};

}  // namespace Engine::TweenTestKit
