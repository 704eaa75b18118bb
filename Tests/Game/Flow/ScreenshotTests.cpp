/*
 * Draws the settings window and the two results windows off screen at 720 by 1280, and compares
 * the centre pixel of each picture with the menu picture taken first. All steps share one booted
 * game, so each window is switched off again before the next is drawn. If that first off-screen
 * drawing throws a runtime error, the test is skipped instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Other/RewardService.h"
#include "Engine/Render/Image.h"
#include "Engine/UI/Button.h"
#include "Tests/Game/Flow/FlowGame.h"

namespace GameTests {
namespace {

// Written to ROOF_SCREENSHOT_DIR when it is set (the README's pictures).
void Keep(const Engine::Image& image, const char* name) {
    // Without the variable nothing is written, while the pixel checks of the test still run.
    if (const char* dir = std::getenv("ROOF_SCREENSHOT_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(Engine::WritePng(image, (std::filesystem::path(dir) / name).string()));
    }
}

// Two rewards of different kinds, so that the victory window has both coins and a turret to show.
std::vector<RewardService::RewardItem> WinRewards() {
    RewardService::RewardItem coins;
    coins.Kind = RewardService::RewardKind::Coins;
    coins.Coins = 70;
    RewardService::RewardItem turret;
    turret.Kind = RewardService::RewardKind::TurretUnlock;
    turret.TurretType = PlaceableObjectType::Turret2;
    return {coins, turret};
}

// The settings window opened from the header's gear, and both results windows
// at the end of their card sequence: each is drawn over the menu it covers.
TEST(ScreenPictures, SettingsVictoryAndGameOverWindowsAreDrawnOverTheMenu) {
    FlowGame game;
    ASSERT_TRUE(game.booted);
    Engine::Image menu;
    try {
        menu = game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    const Engine::Vec2 centre(360, 640);

    Engine::Button* gear = game.Ui().HeaderUI->Owner().FindChild("SettingsButton")->GetComponent<Engine::Button>();
    game.Click(*gear);
    game.test.Step(40);  // past the pop
    ASSERT_TRUE(game.Ui().HeaderUI->SettingsWindow->Owner().ActiveSelf());
    const Engine::Image settings = game.test.RenderOffscreen(720, 1280);
    Keep(settings, "settings.png");
    EXPECT_NE(settings.At(centre), menu.At(centre));
    // Hidden again, or it could still lie over the menu in the next pictures and make their centre
    // pixel differ by itself.
    game.Ui().HeaderUI->SettingsWindow->Owner().SetActive(false);

    struct Case {
        ResultsWindow* Window;
        std::vector<RewardService::RewardItem> Rewards;
        const char* File;
    };
    RewardService::RewardItem consolation;
    consolation.Kind = RewardService::RewardKind::Coins;
    consolation.Coins = 28;
    const Case cases[] = {{game.Ui().VictoryWindow.Get(), WinRewards(), "victory.png"},
                          {game.Ui().GameOverWindow.Get(), {consolation}, "game-over.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_NE(c.Window, nullptr);
        c.Window->Show(c.Rewards);
        // The restart button becomes usable only once the cards have been shown, so a picture
        // taken before that could catch the window half way.
        game.test.StepUntil([&] { return c.Window->RestartButton()->Interactable(); }, 600);
        const Engine::Image image = game.test.RenderOffscreen(720, 1280);
        Keep(image, c.File);
        EXPECT_NE(image.At(centre), menu.At(centre));
        c.Window->Owner().SetActive(false);
    }
}

}  // namespace
}  // namespace GameTests
