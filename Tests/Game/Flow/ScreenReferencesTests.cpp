// The screen registry and the header with one reference missing, damaged or of
// the wrong type: the phase view and the header report what is missing (where a
// step depends on it), skip that step and let the others follow every phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/Views/UI/BuildingPhaseUI.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuUI.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Host/GameHost.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/Process.h"
#include "Engine/TestKit/TestHost.h"
#include "Tests/Game/Level/GameLevel.h"
#include "Tests/Game/Robustness/RobustnessKit.h"

namespace GameTests {
namespace {

namespace fs = std::filesystem;
using RobustnessTests::AssetsCopy;

const std::string kScreens = "Templates/GameScreens.json";
const std::string kNoHeader = "[PhaseViewController] GameUI.HeaderUI is missing: the header's panel is not switched.";
const std::string kNoMenu = "[PhaseViewController] GameUI.Menu is missing: the menu is not shown or hidden.";
const std::string kNoMenuPanel =
    "[PhaseViewController] HeaderUI.MenuContent is missing: the header's panel is not switched.";
const std::string kNoGamePanel =
    "[PhaseViewController] HeaderUI.GameContent is missing: the header's panel is not switched.";

enum class Damage { Removed, Empty, BadPath, WrongType };

// Rewrites the member `key` of the file's first object that has it.
void DamageMember(const AssetsCopy& assets, const std::string& key, Damage damage, const std::string& wrongType) {
    std::string text = assets.Read(kScreens);
    const std::string head = "\"" + key + "\": \"";
    const auto at = text.find(head);
    ASSERT_NE(at, std::string::npos) << key;
    const auto valueEnd = text.find('"', at + head.size());
    switch (damage) {
        case Damage::Removed: {
            // With the comma before it, so the object stays well formed.
            const auto comma = text.rfind(',', at);
            text.erase(comma, valueEnd + 1 - comma);
            break;
        }
        case Damage::Empty: text.replace(at, valueEnd + 1 - at, head + "\""); break;
        case Damage::BadPath: text.replace(at, valueEnd + 1 - at, head + "Nowhere/Missing\""); break;
        case Damage::WrongType: text.replace(at, valueEnd + 1 - at, head + wrongType + "\""); break;
    }
    assets.Write(kScreens, text);
}

struct Case {
    const char* Key;
    Damage How;
    std::vector<std::string> Reported;  // each logged once by the game itself
};

void PrintTo(const Case& c, std::ostream* out) {
    static const char* const hows[] = {"removed", "empty", "bad path", "wrong type"};
    *out << c.Key << " " << hows[static_cast<int>(c.How)];
}

// A reference of the right syntax to an object that has no component of the member's type.
const char* WrongTypeFor(const std::string& key) {
    if (key == "HeaderUI") return "Menu#MenuUI";
    if (key == "Menu") return "Header#HeaderUI";
    if (key == "MenuContent" || key == "GameContent") return "Header/LevelText#Text";
    return "Header#HeaderUI";
}

const Case kCases[] = {
    {"HeaderUI", Damage::Removed, {kNoHeader}},
    {"HeaderUI", Damage::Empty, {kNoHeader}},
    {"HeaderUI", Damage::BadPath, {kNoHeader}},
    {"HeaderUI", Damage::WrongType, {kNoHeader}},
    {"Menu", Damage::Removed, {kNoMenu}},
    {"Menu", Damage::Empty, {kNoMenu}},
    {"Menu", Damage::BadPath, {kNoMenu}},
    {"Menu", Damage::WrongType, {kNoMenu}},
    {"MenuContent", Damage::Removed, {kNoMenuPanel}},
    {"GameContent", Damage::Removed, {kNoGamePanel}},
    {"MenuContent", Damage::WrongType, {kNoMenuPanel}},
    // Parts of the screens that their users skip silently when missing.
    {"BuildingPhaseUI", Damage::Removed, {}},
    {"GameOverWindow", Damage::Removed, {}},
    {"VictoryWindow", Damage::Removed, {}},
    {"GameContainerUI", Damage::Removed, {}},
    {"SettingsWindow", Damage::Removed, {}},
    {"_coins", Damage::Removed, {}},
    {"Level", Damage::Removed, {}},
    {"_settingsButton", Damage::Removed, {}},
};

class ScreenReferences : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenReferences, AreReportedAndSkippedWhileThePhasesGoOn) {
    const Case& c = GetParam();
    AssetsCopy assets;
    DamageMember(assets, c.Key, c.How, WrongTypeFor(c.Key));
    if (HasFatalFailure()) return;

    Engine::TestHostOptions options;
    options.AssetsDir = assets.Root();
    Engine::TestHost test(options);
    GameSetup::Register(test.Host());
    test.Host().Preferences().SetString("SavedData", Profile(0, 0));
    auto levels = test.Host().Assets().Get<LevelsConfig>("LevelsConfig");
    ASSERT_TRUE(levels && levels->LocationAt(0));
    ASSERT_TRUE(test.Boot(levels->LocationAt(0)->SceneIndex()));
    test.Step(2);
    ASSERT_FALSE(test.Host().Stopped()) << test.Host().StopReason();

    Engine::DiContainer& app = test.Host().Project().Container();
    GameEvents& events = *app.Resolve<GameEvents>();
    SessionData& session =
        *Engine::SceneContext::Find(*test.GetRuntime().ActiveScene())->Container()->Resolve<SessionData>();
    GameUI& ui = *test.GetRuntime().FindObjectOfType<GameUI>(true);

    // Every phase a level passes through, and the menu again from the defeat.
    const GamePhase phases[] = {GamePhase::Build, GamePhase::Combat, GamePhase::GameOver,
                                GamePhase::Menu,  GamePhase::Build,  GamePhase::Win};
    for (GamePhase phase : phases) {
        events.PhaseRequested(phase);
        test.Step(70);
        ASSERT_FALSE(test.Host().Stopped()) << test.Host().StopReason();
        EXPECT_EQ(session.Phase, phase);
        // What is present still follows the phase.
        if (ui.Menu) {
            EXPECT_EQ(ui.Menu->Owner().ActiveSelf(), phase == GamePhase::Menu) << Engine::EnumName(phase);
        }
        if (ui.BuildingPhaseUI) {
            EXPECT_EQ(ui.BuildingPhaseUI->Owner().ActiveSelf(), phase == GamePhase::Build) << Engine::EnumName(phase);
        }
        if (ui.HeaderUI && ui.HeaderUI->MenuContent && ui.HeaderUI->GameContent) {
            EXPECT_EQ(ui.HeaderUI->CurrentContent(), phase == GamePhase::Menu
                                                         ? ui.HeaderUI->MenuContent.Get()
                                                         : static_cast<HeaderContentUI*>(ui.HeaderUI->GameContent.Get()))
                << Engine::EnumName(phase);
        }
    }

    // The game's own reports, once each; any other error is the content reader's, naming the file.
    const std::vector<std::string> errors = test.Log().Texts(Engine::LogLevel::Error);
    for (const std::string& line : c.Reported)
        EXPECT_EQ(std::count(errors.begin(), errors.end(), line), 1) << line << "\n" << ::testing::PrintToString(errors);
    for (const std::string& line : errors) {
        const bool expected = std::find(c.Reported.begin(), c.Reported.end(), line) != c.Reported.end();
        EXPECT_TRUE(expected || line.rfind("Assets/" + kScreens + ":", 0) == 0) << line;
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    static const char* const hows[] = {"Removed", "Empty", "BadPath", "WrongType"};
    std::string name;
    for (const char* p = info.param.Key; *p; ++p)
        if (*p != '_') name += *p;
    return name + hows[static_cast<int>(info.param.How)];
}

INSTANTIATE_TEST_SUITE_P(Cases, ScreenReferences, ::testing::ValuesIn(kCases), CaseName);

// The real executable, from its loading scene into the menu and a build phase, with
// the header or the menu taken out of the registry: it says what is missing and
// plays on to the end of its frames.
TEST(ScreenReferencesGame, TheGameWithoutHeaderOrMenuSaysSoAndPlaysOn) {
    const struct {
        const char* Key;
        std::string Line;
    } cases[] = {{"HeaderUI", kNoHeader}, {"Menu", kNoMenu}};
    for (const auto& c : cases) {
        AssetsCopy assets;
        DamageMember(assets, c.Key, Damage::Removed, "");
        const fs::path data = assets.Folder().Path() / "data";
        const fs::path log = assets.Folder().Path() / "log.txt";
        const fs::path script = assets.Folder().Path() / "play.script";
        // Past the cover, then the menu's play control.
        std::ofstream(script) << "wait 60\npointer down 360 300\npointer up 360 300\nwait 80\n";
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const int code = Engine::RunProcess(ROOF_GAME_EXE,
                                            {"--headless", "--frames", "240", "--assets", assets.Root().string(),
                                             "--data-dir", data.string(), "--log", log.string(), "--script",
                                             script.string()},
                                            assets.Folder().Path() / "output.txt");
        EXPECT_EQ(code, 0) << c.Key;
        std::ifstream in(log);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        const auto mentions = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(c.Line) != std::string::npos;
        });
        EXPECT_EQ(mentions, 1) << c.Key << "\n" << ::testing::PrintToString(lines);
    }
}

}  // namespace
}  // namespace GameTests
