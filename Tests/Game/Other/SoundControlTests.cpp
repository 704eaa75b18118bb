/*
 * Runs SoundControl as a container-built component against an audio backend that records events in
 * place of a device. The fixture installs that backend globally and prepares the template library;
 * Launch then builds the container and fills in the control and its sound manager. The tests
 * change the switches in the shared profile, call the control, and read the outcome from the
 * manager and the backend. The profile has to be set before Launch when the launch state itself is
 * under test, since a later change takes effect through the switch calls.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Data/SavedData.h"
#include "Code/Other/SoundControl.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Media/MediaRegistration.h"
#include "Engine/Media/MediaServices.h"
#include "Engine/Media/SilentAudioBackend.h"
#include "Engine/Media/SoundManager.h"

using Engine::AudioEvent;

namespace {

// The service as the application scope makes it: from the game's template,
// with the shared profile injected before its create step.
struct SoundControlTest : ::testing::Test {
    Engine::SilentAudioBackend audio;
    Engine::Runtime runtime;
    Engine::AssetDatabase assets;
    Engine::ComponentRegistry registry;
    // Built from the asset database and the registry, so it is declared after both and destroyed
    // before them.
    std::unique_ptr<Engine::TemplateLibrary> templates;
    SavedData profile;
    std::unique_ptr<Engine::DiContainer> container;
    // Both pointers are borrowed from the container's object: null until Launch, and not to be
    // used once the container has been reset.
    SoundControl* control = nullptr;
    Engine::SoundManager* manager = nullptr;

    // Loaders and component types are registered before the library is made. Nothing is launched
    // here, so a test can still set the profile first.
    void SetUp() override {
        Engine::MediaServices::SetAudio(&audio);
        Engine::RegisterMediaAssetLoaders(assets);
        Engine::RegisterMediaComponents(registry);
        registry.Register<SoundControl>();
        templates = std::make_unique<Engine::TemplateLibrary>(assets, registry);
    }
    void TearDown() override {
        // The container goes first, so whatever it built is torn down while the backend is still
        // installed.
        container.reset();
        Engine::MediaServices::SetAudio(nullptr);
    }

    // A failed ASSERT here returns from Launch alone; the calling test carries on.
    void Launch() {
        const Engine::SceneObject* tmpl = templates->Get("SoundControl");
        ASSERT_NE(tmpl, nullptr);
        container = std::make_unique<Engine::DiContainer>();
        // Bound by address: a test that later edits the fixture's profile edits the object the
        // control was given.
        container->BindInstance(&profile);
        container->BindComponentFromTemplate<SoundControl>(*tmpl);
        container->Build();
        control = container->Resolve<SoundControl>();
        manager = control->GetComponent<Engine::SoundManager>();
        ASSERT_NE(manager, nullptr);
    }

    const Engine::AudioClip* Music() const { return audio.CurrentMusic(); }
    std::string MusicName() const { return Music() ? Music()->Name() : std::string("(none)"); }
};

TEST_F(SoundControlTest, LaunchAppliesTheSavedSwitches) {
    // The two switches are independent. Turning sounds off mutes the effects but leaves the theme
    // playing, as the third row shows.
    const struct {
        bool Sounds, Music;
        bool Muted;
        const char* Playing;
    } cases[] = {
        {true, true, false, "main_theme"},
        {true, false, false, "(none)"},
        {false, true, true, "main_theme"},
        {false, false, true, "(none)"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string("sounds ") + (c.Sounds ? "on" : "off") + ", music " + (c.Music ? "on" : "off"));
        profile.IsSounds = c.Sounds;
        profile.IsMusic = c.Music;
        // Made before Launch so that it catches errors logged while the template loads.
        Engine::LogCapture log;
        Launch();
        EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty()) << "the template loads cleanly";
        EXPECT_EQ(manager->IsMuted(), c.Muted);
        EXPECT_FLOAT_EQ(audio.SfxGain(), c.Muted ? 0.0f : 1.0f);
        EXPECT_EQ(MusicName(), c.Playing);
        if (Music()) {
            EXPECT_GT(Music()->Duration(), 1.0f) << "the real theme file";
        }
        // The backend outlives the container, so its music is stopped by hand. Otherwise the theme
        // from the first row could still be current in the second, which expects none.
        container.reset();
        audio.StopMusic();
    }
}

TEST_F(SoundControlTest, SoundsOffAndOnAgainGivesAnUnmutedTrackAtFullVolume) {
    Launch();
    // A volume other than 1 is set first, to show that switching sounds back on gives full volume
    // and does not bring back the earlier 0.3.
    manager->SetVolume(0.3f);
    profile.IsSounds = false;
    control->SoundsSwitch();
    EXPECT_TRUE(manager->IsMuted());
    EXPECT_FLOAT_EQ(audio.SfxGain(), 0.0f);

    profile.IsSounds = true;
    control->SoundsSwitch();
    EXPECT_FALSE(manager->IsMuted());
    EXPECT_FLOAT_EQ(manager->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(audio.SfxGain(), 1.0f);
}

TEST_F(SoundControlTest, ThemeWaitsForTheMusicSwitchWhenMusicIsOffAtLaunch) {
    profile.IsMusic = false;
    Launch();
    // Ten steps of 0.1 make one second, in which the theme must not start by itself.
    for (int i = 0; i < 10; ++i) runtime.Step(0.1f);
    EXPECT_EQ(Music(), nullptr);

    profile.IsMusic = true;
    control->MusicSwitch();
    EXPECT_EQ(MusicName(), "main_theme");
    ASSERT_FALSE(audio.Events().empty());
    EXPECT_EQ(audio.Events().back(), (AudioEvent{AudioEvent::Kind::MusicStarted, "main_theme", 0.0f, true}));
    // 200 steps of 0.1 make 20 seconds; the theme must still be the current music at the end.
    for (int i = 0; i < 200; ++i) runtime.Step(0.1f);
    EXPECT_EQ(MusicName(), "main_theme") << "the theme loops";

    profile.IsMusic = false;
    control->MusicSwitch();
    EXPECT_EQ(Music(), nullptr);
}

TEST_F(SoundControlTest, CuesPlayOnTheEffectsTrackAndFollowItsMute) {
    Launch();
    // Drops what the launch recorded, so the list below holds just the cues.
    audio.ClearEvents();
    control->UIClickFeedback();
    control->RemovePlaceableFeedback();
    control->UIClickFeedback();  // two clicks at once both go out
    EXPECT_EQ(audio.SfxPlayed(), (std::vector<std::string>{"ui_click", "remove_placeable", "ui_click"}));

    // A settings press on the sounds switch: click, apply, click.
    profile.IsSounds = false;
    audio.ClearEvents();
    control->UIClickFeedback();
    control->SoundsSwitch();
    control->UIClickFeedback();
    // Music events are left out. The gain is stored with each event, so the first click keeps the
    // 1 it was played at although the track is muted afterwards.
    const std::vector<AudioEvent> sfx = [&] {
        std::vector<AudioEvent> out;
        for (auto& e : audio.Events())
            if (e.Type == AudioEvent::Kind::Sfx) out.push_back(e);
        return out;
    }();
    ASSERT_EQ(sfx.size(), 2u);
    EXPECT_FLOAT_EQ(sfx[0].Gain, 1.0f) << "heard before muting";
    EXPECT_FLOAT_EQ(sfx[1].Gain, 0.0f) << "silent after";
}

TEST_F(SoundControlTest, WithoutItsPartsItDoesNothing) {
    auto& persistent = runtime.PersistentScene();
    auto* object = persistent.CreateObject("Bare");
    // The object stays inactive until Inject has run, so the profile is in place when the
    // component comes to life.
    object->SetActive(false);
    auto* bare = object->AddComponent<SoundControl>();
    Engine::DiContainer scope;
    scope.BindInstance(&profile);
    scope.Build();
    scope.Inject(*object);
    object->SetActive(true);
    // The object was given no sound manager, so the calls have nothing to play through; they must
    // return without recording an event.
    bare->UIClickFeedback();
    bare->RemovePlaceableFeedback();
    bare->MusicSwitch();
    bare->SoundsSwitch();
    EXPECT_TRUE(audio.Events().empty());
}

}  // namespace
