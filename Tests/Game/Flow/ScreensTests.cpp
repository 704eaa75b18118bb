/*
 * Drives the menu, header, settings window and results window as a player would, with pointer
 * clicks and stepped frames, and reads the outcome from labels, sprites, recorded sounds and the
 * saved profile. The Settings and Results fixtures each build a fresh game per test and find their
 * window in SetUp, so changes to the profile or the bindings do not leak between tests. Animation
 * checks turn durations into frame counts at 60 frames per second, so a changed duration in the
 * game means new numbers here. Some tests work on objects they create themselves, so that only one
 * animation is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Code/Configs/LinksConfig.h"
#include "Code/Views/UI/GlowingTextAnimation.h"
#include "Code/Views/UI/MenuTab.h"
#include "Code/Views/UI/RewardCardUI.h"
#include "Engine/Platform/RecordingUrlOpener.h"
#include "Engine/UI/Button.h"
#include "Engine/UI/Text.h"
#include "Engine/UI/UiImage.h"
#include "Tests/Game/Flow/FlowGame.h"

namespace GameTests {
namespace {

// Gives null both when the path finds no object and when the object has no button. Most callers
// dereference the result directly, so their paths must exist in the screen templates.
Engine::Button* ButtonAt(Engine::SceneObject& root, const std::string& path) {
    Engine::SceneObject* o = root.FindChild(path);
    return o ? o->GetComponent<Engine::Button>() : nullptr;
}

TEST(MainMenu, FillsTheMissionLabelsAndPlayAsksForOneBuildPhasePerPress) {
    FlowGame game(0, 2);
    ASSERT_TRUE(game.booted);
    MenuUI& menu = *game.Ui().Menu;
    const auto& location = *game.App().Resolve<LevelsConfig>()->LocationAt(0);
    // Fixes the level count that the literal 4 below stands for. The saved level counts from zero,
    // so level 2 shows as mission 3 of 4.
    ASSERT_EQ(location.Levels().size(), 4u);
    EXPECT_EQ(menu.LevelText->GetText(), "Mission 3/4");
    EXPECT_FLOAT_EQ(menu.LocationProgress->MaxValue(), 4.0f);
    EXPECT_FLOAT_EQ(menu.LocationProgress->Value(), 3.0f);
    EXPECT_EQ(menu.LocationName->GetText(), location.LocationName());
    // The reward is looked up with the zero-based level 2, not with the displayed mission number
    // 3.
    EXPECT_EQ(menu.LevelReward->GetText(), std::to_string(location.LevelAt(2)->WinRewardCoins()));

    int requests = 0;
    // Only build requests are counted, so another phase requested by the same press would not
    // disturb the count.
    game.Events().PhaseRequested.Add([&](GamePhase p) { requests += p == GamePhase::Build; });
    const int clicks = game.ClicksHeard(false);
    game.Click(*menu.PlayButton());
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(game.ClicksHeard(false), clicks + 1);
    EXPECT_EQ(game.Session().Phase, GamePhase::Build);
    EXPECT_FALSE(menu.Owner().ActiveSelf()) << "the build phase hides the menu";
}

TEST(MainMenu, TheInventoryTabShowsTheEquipmentAreaAndTheGameTabHidesIt) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    MenuUI& menu = *game.Ui().Menu;
    ASSERT_NE(menu.EquipmentWindow(), nullptr);
    EXPECT_EQ(menu.CurrentTab(), menu.GameTab());
    EXPECT_TRUE(menu.GameTab()->IsSelected());
    EXPECT_FALSE(menu.InventoryTab()->IsSelected());
    EXPECT_FALSE(menu.EquipmentWindow()->ActiveSelf());

    // Each tab is selected through the button of its inactive state, so the click goes to the tab
    // that is not current.
    game.Click(*menu.InventoryTab()->InactiveButton());
    EXPECT_EQ(menu.CurrentTab(), menu.InventoryTab());
    EXPECT_TRUE(menu.InventoryTab()->IsSelected());
    EXPECT_FALSE(menu.GameTab()->IsSelected());
    // Stronger than ActiveSelf: the area's parents must be active as well, so the window can
    // really be seen.
    EXPECT_TRUE(menu.EquipmentWindow()->ActiveInHierarchy());

    game.Click(*menu.GameTab()->InactiveButton());
    EXPECT_TRUE(menu.GameTab()->IsSelected());
    EXPECT_FALSE(menu.EquipmentWindow()->ActiveSelf());
}

TEST(Header, ShowsTheSavedCoinTotalFromItsCreation) {
    Engine::TestHost test;
    GameSetup::Register(test.Host());
    // A total other than zero tells the saved value apart from an untouched default.
    test.Host().Preferences().SetString(
        "SavedData", R"({"Location":0,"Level":0,"Coins":340,"IsSounds":true,"IsMusic":true,"IsVibration":true})");
    ASSERT_TRUE(test.Boot(FirstLocationScene));
    test.Step(2);
    GameUI& ui = *test.GetRuntime().FindObjectOfType<GameUI>(true);
    EXPECT_EQ(ui.HeaderUI->Owner().FindChild("Coins/CoinsText")->GetComponent<Engine::Text>()->GetText(), "340");
}

// A fatal failure in SetUp keeps the test body from running, so the tests use the window and the
// settings button without checking them again.
struct Settings : ::testing::Test {
    FlowGame game;
    SettingsWindow* window = nullptr;
    Engine::Button* settingsButton = nullptr;
    void SetUp() override {
        ASSERT_TRUE(game.booted);
        window = game.Ui().HeaderUI->SettingsWindow.Get();
        ASSERT_NE(window, nullptr);
        settingsButton = ButtonAt(game.Ui().HeaderUI->Owner(), "SettingsButton");
        ASSERT_NE(settingsButton, nullptr);
    }
    Engine::Button& Switch(const char* row) {
        // The row name is used twice: Music gives Window/MusicRow/MusicSwitch.
        return *ButtonAt(window->Owner(), std::string("Window/") + row + "Row/" + row + "Switch");
    }
    // The image must sit on the button's own object, not on a child of it.
    std::string SpriteOf(Engine::Button& b) { return b.Owner().GetComponent<Engine::UiImage>()->GetSprite().Name(); }
    void Open() {
        game.Click(*settingsButton);
        // Twenty frames give the opening pop a third of a second before anything inside the window
        // is clicked.
        game.test.Step(20);
    }
};

TEST_F(Settings, OpensWithAPopEveryTimeAndClosesFromTheButtonAndTheBackdrop) {
    EXPECT_FALSE(window->Owner().ActiveSelf()) << "closed from the start";
    // The second round opens the window after it has been closed once, which shows that the pop
    // plays again and does not stay at full size.
    for (const char* closer : {"Window/CloseButton", "Backdrop"}) {
        SCOPED_TRACE(closer);
        game.Click(*settingsButton);
        EXPECT_TRUE(window->Owner().ActiveSelf());
        game.test.Step(9);  // 0.15 s into the pop's growth
        // A scale above 1 shows that the pop overshoots; growth that stopped at full size would
        // fail here.
        EXPECT_GT(window->GetTransform().LocalScale().x, 1.05f);
        game.test.Step(20);
        EXPECT_FLOAT_EQ(window->GetTransform().LocalScale().x, 1.0f);
        // The backdrop shows round the window: it is pressed near the screen's corner.
        Engine::Button& button = *ButtonAt(window->Owner(), closer);
        const Engine::Vec2 at = std::string(closer) == "Backdrop" ? Engine::Vec2(12, 12) : FlowGame::CentreOf(button);
        game.test.PointerDown(at);
        game.test.PointerUp(at);
        game.test.Step();
        EXPECT_FALSE(window->Owner().ActiveSelf());
    }
}

TEST_F(Settings, EachSwitchFlipsItsFlagSavesTheProfileAndSoundsTwoClicks) {
    Open();
    // The whole profile as saved, with the turret unlock states the build phase keeps in step.
    auto profile = [](const char* switches) {
        // The saved text is compared as a whole, so key order and the absence of spaces matter,
        // and a field added to the profile has to be added here too.
        return std::string(R"({"Location":0,"Level":0,"Coins":0,)") + switches +
               R"(,"TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":-1},{"Type":1,"Unlocked":false,"Level":-1},)"
               R"({"Type":2,"Unlocked":false,"Level":-1}]})";
    };
    EXPECT_EQ(SpriteOf(Switch("Music")), "Switch_On");
    const int before = game.ClicksHeard(false);
    game.Click(Switch("Music"));
    EXPECT_FALSE(game.Saved().IsMusic);
    EXPECT_EQ(SpriteOf(Switch("Music")), "Switch_Off");
    EXPECT_EQ(game.ClicksHeard(false), before + 2) << "one cue before the change and one after";
    EXPECT_EQ(game.SavedText(), profile(R"("IsSounds":true,"IsMusic":false,"IsVibration":true)"));
    EXPECT_FALSE(game.test.Host().Audio().IsMusicPlaying());
    game.Click(Switch("Music"));
    EXPECT_TRUE(game.Saved().IsMusic);
    EXPECT_TRUE(game.test.Host().Audio().IsMusicPlaying()) << "the theme starts again";

    game.Click(Switch("Vibration"));
    // Music has been flipped twice and vibration once, so only the vibration flag differs from the
    // starting profile.
    const std::string noVibration = profile(R"("IsSounds":true,"IsMusic":true,"IsVibration":false)");
    EXPECT_EQ(game.SavedText(), noVibration);

    // Passing true counts only the cues that are not muted, while false counts muted ones as well.
    // A flip of the sound switch therefore adds two to the one count and one to the other.
    const int audible = game.ClicksHeard(true);
    game.Click(Switch("Sounds"));
    EXPECT_FALSE(game.Saved().IsSounds);
    EXPECT_EQ(SpriteOf(Switch("Sounds")), "Switch_Off");
    EXPECT_EQ(game.ClicksHeard(true), audible + 1) << "turning effects off is heard once, before muting";
    game.Click(Switch("Sounds"));
    EXPECT_EQ(game.ClicksHeard(true), audible + 2) << "and turning them on once, after unmuting";
    EXPECT_EQ(game.SavedText(), noVibration) << "sounds off and on again";
}

TEST_F(Settings, TheOpeningPopPeaksAtOnePointTwo) {
    game.Click(*settingsButton);
    // Sampling begins right after the click and covers half a second of frames. The highest frame
    // may fall just beside the true peak, which is why the check below allows 0.005.
    float peak = window->GetTransform().LocalScale().x;
    for (int f = 0; f < 30; ++f) {
        game.test.Step();
        peak = std::max(peak, window->GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.005f);
    EXPECT_FLOAT_EQ(window->GetTransform().LocalScale().x, 1.0f);
}

// Each switch sounds its second cue after the change and saves the new value.
TEST_F(Settings, EverySwitchCuesAgainAfterItsChangeAndSavesTheNewValue) {
    Open();
    const struct {
        const char* Row;
        const char* Key;
        // A pointer to member lets one loop read a different flag of the live profile for each
        // row.
        bool SavedData::*Flag;
    } switches[] = {{"Vibration", "IsVibration", &SavedData::IsVibration},
                    {"Music", "IsMusic", &SavedData::IsMusic},
                    {"Sounds", "IsSounds", &SavedData::IsSounds}};
    for (const auto& sw : switches) {
        SCOPED_TRACE(sw.Row);
        const bool before = game.Saved().*sw.Flag;
        // Muted cues have to be included, since the second cue of the sound switch comes after
        // effects are turned off.
        const int cues = game.ClicksHeard(false);
        game.Click(Switch(sw.Row));
        EXPECT_EQ(game.Saved().*sw.Flag, !before);
        EXPECT_EQ(game.ClicksHeard(false), cues + 2) << "one cue before the change, one after";
        // The text holds the flipped value: if IsMusic was true, the search is for
        // "IsMusic":false.
        const std::string saved = std::string("\"") + sw.Key + "\":" + (before ? "false" : "true");
        EXPECT_NE(game.SavedText().find(saved), std::string::npos) << game.SavedText();
    }
}

TEST_F(Settings, ThePrivacyControlHandsTheConfiguredLinkToTheOpener) {
    Open();
    game.Click(*ButtonAt(window->Owner(), "Window/PrivacyButton"));
    // The cast relies on the test host supplying the recording opener, which notes each address
    // instead of opening it.
    const auto& opened = static_cast<Engine::RecordingUrlOpener&>(game.test.Host().UrlOpener()).Opened;
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], game.App().Resolve<LinksConfig>()->PrivacyPolicy());
}

// Without an address the privacy control opens nothing and says why: a copy of
// the window made without injection has no links configuration at all; the
// game's own binds an empty record when the content names none.
TEST_F(Settings, ThePrivacyControlWithoutAnAddressOpensNothingAndSaysWhy) {
    // A reference to the live list, so the check inside the loop also sees anything opened after
    // this point.
    const auto& opened = static_cast<Engine::RecordingUrlOpener&>(game.test.Host().UrlOpener()).Opened;
    struct Case {
        const char* Name;
        bool Unbound;
        const char* Line;
    };
    // The order matters: the second case overwrites the links record shared through the container,
    // and it stays empty for the rest of the test.
    const Case cases[] = {
        {"no links configuration", true,
         "[SettingsWindow] No LinksConfig is bound: the privacy policy link is not opened."},
        {"an empty address", false,
         "[SettingsWindow] LinksConfig.PrivacyPolicy is empty: the privacy policy link is not opened."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SettingsWindow* target = window;
        if (c.Unbound) {
            Engine::InstantiateOptions options;
            options.Parent = window->Owner().Parent() ? &window->Owner().Parent()->GetTransform() : nullptr;
            // Plain instantiation injects nothing, so the copy has no links record even though the
            // game's container has one.
            target = Engine::Instantiate(window->Owner(), options)->GetComponent<SettingsWindow>();
            target->Init();
            target->Owner().SetActive(true);
            game.test.Step(20);
        } else {
            *game.App().Resolve<LinksConfig>() = LinksConfig();
            Open();
        }
        // Lines from opening the window are dropped, so the comparison below sees only what the
        // press logs.
        game.test.Log().Clear();
        game.Click(*ButtonAt(target->Owner(), "Window/PrivacyButton"));
        EXPECT_TRUE(opened.empty());
        // Comparing whole lists demands exactly one line from the window, so a repeated message or
        // a second one fails too.
        EXPECT_EQ(game.test.Log().WithPrefix("[SettingsWindow]"), std::vector<std::string>{c.Line});
        // Closes the copy before the next case opens the game's own window, so the two are not up
        // together.
        target->CloseWindow();
    }
}

// ---- Results windows ----

struct Results : ::testing::Test {
    FlowGame game;
    ResultsWindow* window = nullptr;
    void SetUp() override {
        ASSERT_TRUE(game.booted);
        window = game.Ui().VictoryWindow.Get();
        ASSERT_NE(window, nullptr);
    }
    std::vector<RewardCardUI*> Cards() {
        std::vector<RewardCardUI*> out;
        // Only direct, active children that carry a card component count, so a card object kept
        // hidden in the content does not change the totals.
        for (const auto& child : window->RewardContent()->Owner().Children())
            if (child->ActiveSelf())
                if (auto* card = child->GetComponent<RewardCardUI>()) out.push_back(card);
        return out;
    }
    // Frames until the restart can be pressed.
    int FramesUntilRestart() {
        // Gives 0 if the button can already be pressed and 600 if it never can; the tests with an
        // upper bound turn the latter into a failure.
        int frames = 0;
        while (!window->RestartButton()->Interactable() && frames < 600) {
            game.test.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(Results, CardsPopInOneAfterAnotherBeforeTheRestartIsPossible) {
    RewardService::RewardItem coins;
    coins.Kind = RewardService::RewardKind::Coins;
    coins.Coins = 70;
    RewardService::RewardItem turret;
    turret.Kind = RewardService::RewardKind::TurretUnlock;
    turret.TurretType = PlaceableObjectType::Turret2;
    window->Show({coins, turret});
    EXPECT_TRUE(window->Owner().ActiveSelf());
    EXPECT_FALSE(window->RestartButton()->Interactable());
    EXPECT_FALSE(window->TapToContinue()->ActiveSelf());
    ASSERT_EQ(Cards().size(), 1u) << "the second card waits for the first one's pop";
    // The first card is already growing when Show returns, so its scale is below full size before
    // a single frame is stepped.
    EXPECT_LT(Cards()[0]->GetTransform().LocalScale().x, 1.0f);
    const int frames = FramesUntilRestart();
    // 2 x (0.18 s pop + 0.12 s pause) + 0.5 s = 1.1 s, at 60 frames per second.
    EXPECT_GE(frames, 64);
    // 1.1 s is 66 frames, but each timed part ends on a whole frame. With 10.8 frames rounded up
    // to 11 and 7.2 to 8, the sum is 2 x 19 + 30 = 68, still within the range.
    EXPECT_LE(frames, 70);
    EXPECT_TRUE(window->TapToContinue()->ActiveSelf());
    // Gathered again because the second card did not exist when the first list was taken.
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FLOAT_EQ(cards[0]->GetTransform().LocalScale().x, 1.0f);
    EXPECT_EQ(cards[0]->Count()->GetText(), "70");
    EXPECT_EQ(cards[0]->Icon()->GetSprite().Name(), "Coin");
    EXPECT_FALSE(cards[1]->Count()->Owner().ActiveSelf()) << "a turret card has no count";
    EXPECT_EQ(cards[1]->Icon()->GetSprite().Name(), "Icon_Turret2");
}

TEST_F(Results, AnEmptyListOpensTheWindowAndAllowsTheRestartHalfASecondLater) {
    window->Show(std::vector<RewardService::RewardItem>{});
    const int frames = FramesUntilRestart();
    // With no cards only the closing half second is left, 30 frames, with up to two more for the
    // sequence's own steps.
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_TRUE(Cards().empty());
}

TEST_F(Results, ATurretWithoutAConfigurationEntryKeepsTheTemplatesIcon) {
    RewardService::RewardItem turret;
    turret.Kind = RewardService::RewardKind::TurretUnlock;
    // A value with no turret entry behind it. The icon falls back to the coin, but the count stays
    // hidden because that depends on the reward's kind, not on the icon lookup.
    turret.TurretType = static_cast<PlaceableObjectType>(77);
    window->Show({turret});
    FramesUntilRestart();
    ASSERT_EQ(Cards().size(), 1u);
    EXPECT_EQ(Cards()[0]->Icon()->GetSprite().Name(), "Coin");
    EXPECT_FALSE(Cards()[0]->Count()->Owner().ActiveSelf());
}

TEST_F(Results, PressingRestartBeforeTheSequenceEndsDoesNothing) {
    window->Show(std::vector<RewardService::RewardItem>{});
    game.test.Step(5);
    // The window is open but the button is not yet interactable, so a full click on it must have
    // no effect.
    game.Click(*window->RestartButton());
    game.test.Step(3);
    // Both checks are needed: one rules out a load still waiting, the other a load that has
    // already finished.
    EXPECT_FALSE(game.test.Host().Scenes().HasPendingLoad());
    EXPECT_EQ(game.ActiveScene(), FirstLocationScene);
    FramesUntilRestart();
    game.Click(*window->RestartButton());
    game.test.Step(2);
    EXPECT_EQ(game.ActiveScene(), ReloadingScene) << "without a cover the restart loads at once";
}

TEST_F(Results, APopInEasesOutQuadratically) {
    Engine::SceneObject* card = game.test.GetRuntime().ActiveScene()->CreateObject("Card");
    card->GetTransform().SetLocalScale(Engine::Vec3(0.6f));
    // 0.2 s at 60 frames a second: the call takes the first step, five frames later half the time has run.
    ResultsWindow::PopIn(card->GetTransform(), 0.2f);
    game.test.Step(5);
    // Six of twelve frames make t = 0.5, and the eased share is 1 - 0.5 x 0.5 = 0.75. From 0.6
    // that gives 0.6 + 0.4 x 0.75 = 0.9, where linear growth would give 0.8.
    EXPECT_NEAR(card->GetTransform().LocalScale().x, 0.6f + 0.4f * (1.0f - 0.5f * 0.5f), 1e-4f);
    // Seven more frames go one past the twelve of the full duration, so the end value is set even
    // if the last step falls a frame late.
    game.test.Step(7);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(Results, APopInOfNoDurationIsFullAtItsFirstStepAndEndsAFrameLater) {
    Engine::SceneObject* card = game.test.GetRuntime().ActiveScene()->CreateObject("Card");
    card->GetTransform().SetLocalScale(Engine::Vec3(0.6f));
    // The task is kept so that its end can be checked. The call itself runs the first step, which
    // is why the scale is already full on the next line.
    Engine::Task pop = ResultsWindow::PopIn(card->GetTransform(), 0.0f);
    EXPECT_FLOAT_EQ(card->GetTransform().LocalScale().x, 1.0f);
    // The pop still waits for one frame after its last step, so code awaiting it goes on a frame
    // later even when the duration is zero.
    EXPECT_FALSE(pop.IsCompleted());
    game.test.Step();
    EXPECT_TRUE(pop.IsCompleted());
}

// A glowing label fades in over a second from clear to its own colour, out over
// the next, and so on while it is shown.
TEST(GlowingText, FadesInAndOutOverASecondEachWayEndlessly) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    Engine::SceneObject* object = game.test.GetRuntime().ActiveScene()->CreateObject("Glow");
    // Kept inactive while it is put together, so the label and its colour are in place when the
    // animation is first enabled.
    object->SetActive(false);
    auto* label = object->AddComponent<Engine::Text>();
    label->SetColor({1.0f, 0.8f, 0.2f, 0.9f});
    object->AddComponent<GlowingTextAnimation>();
    object->SetActive(true);
    EXPECT_FLOAT_EQ(label->GetColor().a, 0.0f) << "clear when shown";
    const struct {
        int Frames;
        float Alpha;
    } samples[] = {{60, 0.9f}, {60, 0.0f}, {60, 0.9f}};
    int at = 0;
    for (const auto& sample : samples) {
        game.test.Step(sample.Frames);
        at += sample.Frames;
        EXPECT_NEAR(label->GetColor().a, sample.Alpha, 1e-3f) << at << " frames";
        EXPECT_FLOAT_EQ(label->GetColor().g, 0.8f) << "the colour itself stays";
    }
}

}  // namespace
}  // namespace GameTests
