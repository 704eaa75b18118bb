/*
 * Steps a live scene in fixed frames to check when a ParticleEffect starts, ends and raises
 * Stopped. The fixture supplies an effect lasting half a second and counts its Stopped events in
 * stops. The one-shot test builds its own template instead and watches an instantiated copy.
 */
#include <gtest/gtest.h>

#include "Engine/Media/ParticleEffect.h"
#include "Tests/Engine/Media/MediaTestKit.h"

using namespace Engine;
using MediaTestKit::MediaFixture;

namespace {

struct ParticleEffectTest : MediaFixture {
    ParticleEffect* effect = nullptr;
    SceneObject* object = nullptr;
    int stops = 0;
    void SetUp() override {
        // Has to run first, because it creates the scene that the object is added to.
        MediaFixture::SetUp();
        object = scene->CreateObject("Sparks");
        effect = object->AddComponent<ParticleEffect>();
        effect->SetDuration(0.5f);
        effect->Stopped.Add([this] { ++stops; });
    }
};

TEST_F(ParticleEffectTest, StopsByItselfOnceItsDurationHasPassed) {
    effect->Play();
    StepSeconds(0.4f);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_EQ(stops, 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_EQ(stops, 1);

    effect->Play();
    // With the second 0.3 s this makes 0.6 s since the first Play, past the 0.5 s duration, but
    // only 0.3 s since the restart.
    StepSeconds(0.3f);
    effect->Play();  // restarts the clock
    StepSeconds(0.3f);
    EXPECT_TRUE(effect->IsPlaying());
    effect->Stop();
    effect->Stop();
    EXPECT_EQ(stops, 2) << "one Stopped per play";
}

TEST_F(ParticleEffectTest, LoopingEffectPlaysUntilStopped) {
    effect->SetLoop(true);
    effect->Play();
    StepSeconds(3.0f);
    EXPECT_TRUE(effect->IsPlaying());
    // Elapsed runs on past the 0.5 s duration rather than wrapping at each loop.
    EXPECT_GT(effect->Elapsed(), 2.9f);
    effect->Stop();
    EXPECT_FALSE(effect->IsPlaying());
}

TEST_F(ParticleEffectTest, HiddenEffectsDoNotPlayAndHidingOneStopsIt) {
    effect->Play();
    object->SetActive(false);
    EXPECT_FALSE(effect->IsPlaying());
    effect->Play();
    EXPECT_FALSE(effect->IsPlaying()) << "an inactive effect cannot play";
    // Hiding raised the one event; the refused Play adds none.
    EXPECT_EQ(stops, 1);
}

TEST_F(ParticleEffectTest, OneShotCopyPlaysOnEnableAndRemovesItselfWhenDone) {
    auto tmpl = std::make_unique<SceneObject>("Burst");
    auto* authored = tmpl->AddComponent<ParticleEffect>();
    authored->SetDuration(0.2f);
    authored->SetPlayOnEnable(true);
    authored->SetDestroyWhenDone(true);

    Ref<SceneObject> copy(runtime.Instantiate(*tmpl));
    auto* burst = copy->GetComponent<ParticleEffect>();
    EXPECT_TRUE(burst->IsPlaying());
    StepSeconds(0.1f);
    EXPECT_TRUE(copy);
    // 5 frames and then 8 make 0.26 s, past the 0.2 s duration.
    StepSeconds(0.15f);
    EXPECT_FALSE(copy) << "removed at the end of the frame it ended in";
}

}  // namespace
