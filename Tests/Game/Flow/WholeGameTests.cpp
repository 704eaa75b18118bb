#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/TestKit/Process.h"
#include "Engine/TestKit/TempFolder.h"

namespace {

namespace fs = std::filesystem;

int RunGame(const std::vector<std::string>& args, const fs::path& output) {
    return Engine::RunProcess(ROOF_GAME_EXE, args, output);
}

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// The real executable, headless, played from launch to restart by an input script
// with the mouse: the loading scene behind the cover, the menu's play control,
// three cards dragged onto the board, the fight control after each wave, the
// results window's restart, and the loading scene again into the saved level. The
// opening holds the roof whatever the random generator deals, so every seed wins.
class WholeGame : public ::testing::TestWithParam<int> {};

TEST_P(WholeGame, PlaysALevelFromLaunchToRestartWithTheMouse) {
    Engine::TempFolder folder;
    const fs::path data = folder.Path() / "data";
    const fs::path log = folder.Path() / "log.txt";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const int code = RunGame({"--headless", "--frames", "8800", "--seed", std::to_string(GetParam()), "--data-dir", data.string(), "--log",
                              log.string(), "--script", std::string(ROOF_SOURCE_DIR) + "/Tests/Game/Flow/WholeGame.script"},
                             folder.Path() / "output.txt");
    ASSERT_EQ(code, 0);

    // The turret beside the generator held the roof: the win reward was paid and saved, and the
    // restart plays the next level.
    std::ifstream prefs(data / "prefs.json");
    ASSERT_TRUE(prefs.good());
    const nlohmann::json store = nlohmann::json::parse(prefs);
    EXPECT_EQ(store.at("SavedData").get<std::string>(),
              R"({"Location":0,"Level":1,"Coins":40,"IsSounds":true,"IsMusic":true,"IsVibration":true,)"
              R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":-1},{"Type":1,"Unlocked":false,"Level":-1},)"
              R"({"Type":2,"Unlocked":false,"Level":-1}]})");

    EXPECT_EQ(Lines(data / "analytics.jsonl"),
              (std::vector<std::string>{
                  R"({"event":"level_started","level":"Location: 1, Level: 1"})",
                  R"({"event":"currency_given","currency":"Coins","amount":40,"item_type":"Win","item_id":"WinReward"})",
                  R"({"event":"level_finished","level":"Location: 1, Level: 1","completed":true,"score":1})",
                  R"({"event":"level_started","level":"Location: 1, Level: 2"})",
              }));

    // The log tells the same story in order, and nothing went wrong.
    const std::vector<std::string> expected = {
        "Menu",
        "[LevelInitSystem] Init Location=0, SubLevel=0, BuildingPrefab=BuildingSuburbs",
        "[WaveEndWatcher] Wave 1 / 2 finished -> Build",
        "[WaveEndWatcher] Level complete -> Win",
        "Menu",
        "[LevelInitSystem] Init Location=0, SubLevel=1, BuildingPrefab=BuildingSuburbs",
    };
    const std::vector<std::string> lines = Lines(log);
    auto at = lines.begin();
    for (const std::string& want : expected) {
        at = std::find(at, lines.end(), want);
        ASSERT_NE(at, lines.end()) << "missing, or out of order: " << want;
        ++at;
    }
    // The echo on standard error carries each line's level.
    for (const std::string& line : Lines(folder.Path() / "output.txt")) {
        EXPECT_EQ(line.rfind("[Error]", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("[Warning]", 0), std::string::npos) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGame, ::testing::Range(1, 9));

}  // namespace
