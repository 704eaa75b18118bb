/*
 * Tests FeedbackPlayer, which runs a list of sound, music and motion steps, each after its own
 * delay. Play starts the sequence, the fixture's stepping moves it on, and the results are read
 * from the recorded audio events and from the transform being moved. Stopping, replaying, a
 * cooldown, a destroyed target and disabling each cut into that sequence in their own way. The
 * last two tests check that steps survive copying from a template and loading from JSON, with
 * targets pointing into the new copy.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Media/FeedbackPlayer.h"
#include "Engine/Media/MediaRegistration.h"
#include "Tests/Engine/Media/MediaTestKit.h"

using namespace Engine;
using MediaTestKit::MediaFixture;

namespace {

// The reference carries a finished clip beside its name, so no asset database is needed to resolve
// it.
AssetRef<AudioClip> Clip(const std::string& name, float duration = 1.0f) {
    return AssetRef<AudioClip>(name, std::make_shared<AudioClip>(name, std::filesystem::path{}, duration));
}

FeedbackStep Sound(const std::string& clip, float delay = 0.0f) {
    FeedbackStep s;
    s.Kind = FeedbackStepKind::Sound;
    s.Clip = Clip(clip);
    s.Delay = delay;
    return s;
}

FeedbackStep Motion(FeedbackStepKind kind, Transform& target, float duration, float delay = 0.0f) {
    FeedbackStep s;
    s.Kind = kind;
    // The step refers to the transform without owning it; the target may be destroyed while the
    // step is still waiting.
    s.Target = &target;
    s.Duration = duration;
    s.Delay = delay;
    return s;
}

struct FeedbackPlayerTest : MediaFixture {
    FeedbackPlayer* player = nullptr;
    SceneObject* body = nullptr;
    void SetUp() override {
        MediaFixture::SetUp();
        auto* root = scene->CreateObject("Feedback");
        player = root->AddComponent<FeedbackPlayer>();
        body = scene->CreateObject("Body");
        // Position and scale differ from the defaults, so putting the start values back can be
        // told apart from a plain reset to zero and one.
        body->GetTransform().SetLocalPosition({1, 2, 3});
        body->GetTransform().SetLocalScale(Vec3(2.0f));
    }
};

TEST_F(FeedbackPlayerTest, StepsRunAtTheirDelaysAndStopCancelsTheRest) {
    player->Steps() = {Sound("now"), Sound("soon", 0.1f), Sound("later", 0.5f)};
    player->Play();
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"now"})) << "undelayed steps run inside Play";
    EXPECT_TRUE(player->IsPlaying());
    // Delays count from Play, not from the step before: at 0.2 s only the 0.1 s step has come due,
    // and at 0.6 s the 0.5 s step has too.
    StepSeconds(0.2f);
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"now", "soon"}));
    StepSeconds(0.4f);
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"now", "soon", "later"}));
    // The clips are 1 s long, yet the player is done after 0.6 s: a sound step ends once its sound
    // is started.
    EXPECT_FALSE(player->IsPlaying());

    audio.ClearEvents();
    player->Play();
    StepSeconds(0.2f);
    // Stopped at 0.2 s, before the last step's 0.5 s, and the full second that follows must not
    // bring it back.
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    StepSeconds(1.0f);
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"now", "soon"}));
}

TEST_F(FeedbackPlayerTest, PlayingAgainRestartsAndCooldownSwallowsQuickRepeats) {
    player->Steps() = {Sound("a"), Sound("b", 0.3f)};
    player->Play();
    StepSeconds(0.2f);
    // The first "b" was due at 0.3 s, but this restart at 0.2 s drops it. The second play's "b"
    // comes 0.3 s after the restart.
    player->Play();  // the first play's "b" never comes
    StepSeconds(0.5f);
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"a", "a", "b"}));

    audio.ClearEvents();
    player->Steps() = {Sound("click")};
    // With a cooldown of 0.25 s the first Play counts, and the repeats at 0 s and 0.1 s are
    // dropped. The one at 0.3 s counts, although only 0.2 s have passed since the dropped one: the
    // time runs from the last accepted play.
    player->SetCooldown(0.25f);
    player->Play();
    player->Play();
    StepSeconds(0.1f);
    player->Play();
    StepSeconds(0.2f);
    player->Play();
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"click", "click"}));
}

TEST_F(FeedbackPlayerTest, SoundCuesFollowTheMutedTrack) {
    player->Steps() = {Sound("cue")};
    audio.SetSfxGain(0.0f);
    player->Play();
    // Guards the next line, since back() on an empty deque is undefined.
    ASSERT_FALSE(audio.Events().empty());
    EXPECT_EQ(audio.Events().back(), (AudioEvent{AudioEvent::Kind::Sfx, "cue", 0.0f, false}));
}

TEST_F(FeedbackPlayerTest, MusicStepPlaysUntilStoppedAndStopLeavesOthersMusicAlone) {
    FeedbackStep music;
    music.Kind = FeedbackStepKind::Music;
    music.Clip = Clip("theme", 8.0f);
    music.Loop = true;
    player->Steps() = {music};

    player->Play();
    ASSERT_NE(audio.CurrentMusic(), nullptr);
    EXPECT_EQ(audio.CurrentMusic()->Name(), "theme");
    // Well past the clip's 8 s, so only the loop can keep it playing.
    StepSeconds(20.0f);
    EXPECT_TRUE(player->IsPlaying()) << "looping music keeps the player playing";
    player->Stop();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_FALSE(player->IsPlaying());

    player->Play();
    auto other = Clip("boss");
    // Takes the single music slot without the player's knowledge; the player must notice that the
    // current clip is no longer its own.
    audio.PlayMusic(other.Shared(), true);
    EXPECT_FALSE(player->IsPlaying()) << "its music was replaced";
    // Stop ends music only while it is still the player's, so the other clip goes on.
    player->Stop();
    EXPECT_EQ(audio.CurrentMusic(), other.Get());

    player->Stop();  // stopping a stopped player changes nothing
    EXPECT_EQ(audio.CurrentMusic(), other.Get());
}

TEST_F(FeedbackPlayerTest, ShakeAndScalePopMoveTheTargetAndPutItBack) {
    Transform& t = body->GetTransform();
    FeedbackStep shake = Motion(FeedbackStepKind::Shake, t, 0.4f);
    shake.Strength = Vec3(0.5f, 0.5f, 0.0f);
    FeedbackStep pop = Motion(FeedbackStepKind::ScalePop, t, 0.4f);
    pop.Scale = 1.5f;
    // Both steps run at once on one transform, but one moves the position and the other the scale,
    // so they do not disturb each other.
    player->Steps() = {shake, pop};

    player->Play();
    bool moved = false;
    float largest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        Step();
        // Measured against the start position, as the shake moves around it; each axis must stay
        // within its own strength.
        const Vec3 offset = t.LocalPosition() - Vec3(1, 2, 3);
        moved = moved || Math::Length(offset) > 0.01f;
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f);
        EXPECT_FLOAT_EQ(offset.z, 0.0f) << "an axis without strength stays put";
        largest = std::max(largest, t.LocalScale().x);
    }
    EXPECT_TRUE(moved);
    // The start scale is 2, so the peak is 2 * 1.5 = 3.
    EXPECT_NEAR(largest, 3.0f, 0.05f) << "the pop tops out at 1.5 times the start scale";
    EXPECT_TRUE(player->IsPlaying());
    StepSeconds(0.3f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(t.LocalScale(), Vec3(2.0f));

    player->Play();
    StepSeconds(0.1f);
    // Makes sure the pop is under way, or the checks after Stop would prove nothing.
    EXPECT_NE(t.LocalScale(), Vec3(2.0f));
    player->Stop();
    EXPECT_EQ(t.LocalPosition(), Vec3(1, 2, 3)) << "stopping ends motion at the start values";
    EXPECT_EQ(t.LocalScale(), Vec3(2.0f));
}

TEST_F(FeedbackPlayerTest, MotionOnAMissingTargetIsSkipped) {
    player->Steps() = {Motion(FeedbackStepKind::Shake, body->GetTransform(), 0.3f, 0.1f), Sound("after", 0.2f)};
    player->Play();
    // The target goes away after Play but before the shake's delay of 0.1 s is over. The step
    // finds no target when it comes due, and the sound after it still plays.
    runtime.DestroyImmediate(body);
    StepSeconds(0.5f);
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"after"}));
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(FeedbackPlayerTest, DisablingThePlayerStopsItsSequence) {
    player->Steps() = {Sound("late", 0.2f)};
    player->Play();
    player->SetEnabled(false);
    // Enabling again does not resume the sequence: what disabling stopped stays stopped.
    player->SetEnabled(true);
    StepSeconds(0.5f);
    EXPECT_TRUE(audio.SfxPlayed().empty());
}

// A template copy's steps point at the copy's own parts.
TEST_F(FeedbackPlayerTest, CopiesTargetTheirOwnParts) {
    auto tmpl = std::make_unique<SceneObject>("Cue");
    auto* part = tmpl->AddChild(std::make_unique<SceneObject>("Part"));
    auto* original = tmpl->AddComponent<FeedbackPlayer>();
    original->SetFeedbackName("Pop");
    original->Steps() = {Motion(FeedbackStepKind::ScalePop, part->GetTransform(), 0.2f)};

    SceneObject* copy = runtime.Instantiate(*tmpl);
    auto* copied = copy->GetComponent<FeedbackPlayer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->FeedbackName(), "Pop");
    ASSERT_EQ(copied->Steps().size(), 1u);
    // The copied step must point at the copy's child. Still pointing at the template's part would
    // move the wrong object.
    EXPECT_EQ(copied->Steps()[0].Target.Get(), &copy->Child(0)->GetTransform());
}

TEST_F(FeedbackPlayerTest, LoadsFromContent) {
    MediaTestKit::TempFolder folder;
    folder.Write("Sounds/ding.wav", MediaTestKit::Wav(22050, 1, 2205));
    // The clip is given by its name alone and found in the Sounds folder. The target names a child
    // and, after the #, the component on it.
    folder.Write("Templates/Cue.json", R"({
        "name": "Cue",
        "components": [{
            "type": "FeedbackPlayer",
            "_feedbackName": "Ding",
            "_cooldown": 0.1,
            "_steps": [
                {"Kind": "Sound", "Clip": "ding"},
                {"Kind": "ScalePop", "Delay": 0.05, "Target": "Icon#Transform", "Duration": 0.2, "Scale": 1.3}
            ]
        }],
        "children": [{"name": "Icon"}]
    })");
    AssetDatabase assets(folder.Path());
    RegisterMediaAssetLoaders(assets);
    ComponentRegistry registry;
    RegisterMediaComponents(registry);
    // The library needs both the asset loaders and the component types, so they are registered
    // before the first template is read.
    TemplateLibrary templates(assets, registry);

    const SceneObject* tmpl = templates.Get("Cue");
    ASSERT_NE(tmpl, nullptr);
    SceneObject* copy = runtime.Instantiate(*tmpl);
    auto* loaded = copy->GetComponent<FeedbackPlayer>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->FeedbackName(), "Ding");
    ASSERT_EQ(loaded->Steps().size(), 2u);
    EXPECT_EQ(loaded->Steps()[1].Kind, FeedbackStepKind::ScalePop);
    EXPECT_FLOAT_EQ(loaded->Steps()[1].Scale, 1.3f);
    // Proves that the target text was resolved within the instantiated copy.
    EXPECT_EQ(loaded->Steps()[1].Target.Get(), &copy->Child(0)->GetTransform());
    ASSERT_TRUE(loaded->Steps()[0].Clip);
    // 2205 frames at 22050 per second are 0.1 s, so the real file was read and not just its name
    // kept.
    EXPECT_NEAR(loaded->Steps()[0].Clip->Duration(), 0.1f, 1e-4f);

    loaded->Play();
    // Only the step without a delay runs inside Play, so the sound is there without stepping time.
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"ding"}));
    // The template uses just one of these types, so the registration of all four is checked by
    // name.
    for (const char* type : {"SoundManager", "FeedbackPlayer", "Animator", "ParticleEffect"})
        EXPECT_TRUE(registry.Has(type)) << type;
}

}  // namespace
