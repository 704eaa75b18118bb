#pragma once
// Damaged copies of the real content and a saved profile that must survive them.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/TempFolder.h"

namespace RobustnessTests {

namespace fs = std::filesystem;

// The golden profile: what a player has saved before the content or the command line goes wrong.
// Its location is the first, so the loading scene goes on into Scenes/Location1.json, the scene
// the damaged-content cases damage; the other values differ from a new profile's.
inline const std::string& SavedProfile() {
    static const std::string text =
        R"({"Location":0,"Level":1,"Coins":340,"IsSounds":false,"IsMusic":true,"IsVibration":false,)"
        R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":3}]})";
    return text;
}

inline void WriteSavedProfile(const fs::path& dataDir) {
    fs::create_directories(dataDir);
    Engine::TempFolder::WriteFile(dataDir / Engine::PreferenceStore::FileName,
                                  nlohmann::json{{"SavedData", SavedProfile()}}.dump(2) + "\n");
}

// The profile in the data folder still says what the player saved (the game may
// have written it again, in its own form, with the same values).
inline void ExpectSavedProfileKept(const fs::path& dataDir) {
    const fs::path file = dataDir / Engine::PreferenceStore::FileName;
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << file;
    auto prefs = nlohmann::json::parse(Engine::TempFolder::ReadFile(file), nullptr, false);
    ASSERT_TRUE(prefs.is_object() && prefs.contains("SavedData")) << Engine::TempFolder::ReadFile(file);
    auto profile = nlohmann::json::parse(prefs["SavedData"].get<std::string>(), nullptr, false);
    auto golden = nlohmann::json::parse(SavedProfile());
    for (const char* key : {"Location", "Level", "Coins", "IsSounds", "IsMusic", "IsVibration"})
        EXPECT_EQ(profile[key], golden[key]) << key;
    // The game may add the states of turrets not yet seen; the bought one stays as it was.
    ASSERT_TRUE(profile["TurretUpgrades"].is_array() && !profile["TurretUpgrades"].empty());
    EXPECT_EQ(profile["TurretUpgrades"][0], golden["TurretUpgrades"][0]);
}

// A copy of the real Assets folder to damage.
class AssetsCopy {
public:
    AssetsCopy() { fs::copy(ROOF_ASSETS_DIR, Root(), fs::copy_options::recursive); }
    fs::path Root() const { return _folder.Path() / "Assets"; }
    const Engine::TempFolder& Folder() const { return _folder; }

    std::string Read(const std::string& relative) const { return Engine::TempFolder::ReadFile(Root() / relative); }
    void Write(const std::string& relative, const std::string& text) const {
        Engine::TempFolder::WriteFile(Root() / relative, text);
    }
    // Replaces the first `from` in the file; the case is wrong when it is not there.
    void Replace(const std::string& relative, const std::string& from, const std::string& to) const {
        std::string text = Read(relative);
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << relative << " has no " << from;
        Write(relative, text.replace(at, from.size(), to));
    }

private:
    Engine::TempFolder _folder{"roof-robust"};
};

}  // namespace RobustnessTests
