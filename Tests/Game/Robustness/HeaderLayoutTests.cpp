// The header's title (or the battle's screws), level and coin counter stay apart
// and on screen at every supported size, down to the smallest phone screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Code/Views/UI/BattleContentHeaderUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderContentUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Screen.h"
#include "Engine/TestKit/TestHost.h"
#include "Engine/UI/AlignmentAnchor.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text.h"
#include "Tests/Game/Flow/FlowGame.h"
#include "Tests/Game/Robustness/ScreenSizes.h"

namespace RobustnessTests {
namespace {

using Engine::Rect;

// Where a label's line is drawn on the screen: its width from the font at the
// size it is drawn, placed by its alignment.
Rect DrawnLine(const Engine::Text& text, const Engine::FontAtlas& font) {
    const auto* rt = text.Owner().GetComponent<Engine::RectTransform>();
    const Rect area = rt->ScreenRect();
    const float size = static_cast<float>(text.FontSize()) * rt->GetCanvas()->ScaleFactor();
    const float width = font.LineWidth(text.GetText(), size), height = font.LineHeight(size);
    const Engine::Vec2 align = Engine::AlignmentFraction(text.Alignment());
    return {area.X + (area.Width - width) * align.x, area.Y + (area.Height - height) * align.y, width, height};
}

Rect Box(const Engine::SceneObject& object) { return object.GetComponent<Engine::RectTransform>()->ScreenRect(); }

// The comparisons are strict, so boxes that only share an edge do not overlap: one ending at X 100
// and another starting at 100 pass.
bool Overlap(const Rect& a, const Rect& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

class HeaderLayout : public ::testing::TestWithParam<ScreenSizeParam> {};

TEST_P(HeaderLayout, TitleLevelAndCoinsDoNotMeet) {
    const auto [width, height] = GetParam();
    ScreenSize size(GetParam());
    // The real first game scene with its menu header, as the loading scene hands it over.
    GameTests::GameLevel game(0, 0);
    ASSERT_TRUE(game.booted);
    Engine::TestHost& test = game.test;
    ASSERT_EQ(test.Host().Scenes().ActiveSceneBuildIndex(), GameTests::FirstLocationScene);
    test.Step();
    auto* ui = test.GetRuntime().FindObjectOfType<GameUI>(true);
    ASSERT_NE(ui, nullptr);
    HeaderUI& header = *ui->HeaderUI;
    auto font = Engine::FontAtlas::Default();
    ASSERT_TRUE(font);

    // The longest texts the header shows in play.
    auto label = [](const Engine::SceneObject* root, const char* path) {
        const Engine::SceneObject* o = root ? root->FindChild(path) : nullptr;
        return o ? o->GetComponent<Engine::Text>() : nullptr;
    };
    Engine::Text* title = label(&header.MenuContent->Owner(), "Title");
    Engine::Text* screws = label(&header.GameContent->Owner(), "Screws/ScrewsText");
    Engine::Text* coins = label(&header.Owner(), "Coins/CoinsText");
    ASSERT_TRUE(title && screws && coins && header.Level);
    header.Level->SetText("Level 10");
    coins->SetText("99999");
    screws->SetText("999");

    const std::vector<std::pair<std::string, Rect>> left = {
        {"title", DrawnLine(*title, *font)},
        {"screws", Box(*header.GameContent->Owner().FindChild("Screws"))},
        {"screws text", DrawnLine(*screws, *font)},
    };
    const std::vector<std::pair<std::string, Rect>> others = {
        {"level", DrawnLine(*header.Level, *font)},
        {"coins", Box(*header.Owner().FindChild("Coins"))},
        {"coins text", DrawnLine(*coins, *font)},
    };
    for (auto& [name, r] : left)
        for (auto& [otherName, o] : others)
            EXPECT_FALSE(Overlap(r, o)) << name << " meets " << otherName << " at " << width << "x" << height;
    EXPECT_FALSE(Overlap(others[0].second, others[1].second)) << "level meets coins";
    for (auto& group : {left, others})
        for (auto& [name, r] : group) {
            EXPECT_GE(r.X, 0.0f) << name;
            EXPECT_LE(r.X + r.Width, static_cast<float>(width)) << name;
            EXPECT_GE(r.Y, 0.0f) << name;
            EXPECT_LE(r.Y + r.Height, static_cast<float>(height)) << name;
        }
    // The coins' text stays inside its box.
    EXPECT_LE(others[2].second.X + others[2].second.Width, others[1].second.X + others[1].second.Width);
}

INSTANTIATE_TEST_SUITE_P(SupportedSizes, HeaderLayout, SupportedScreenSizes(), ScreenSizeName);

}  // namespace
}  // namespace RobustnessTests
