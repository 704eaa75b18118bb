/*
 * Boots the whole game inside a test host and gives typed access to what came out of it. The
 * constructor does all the work in a fixed order: register the game's services, store the profile,
 * look up the scene, boot it and step two frames. The accessors then look things up afresh on each
 * call, from the start-up object down to the ECS world, its pools and the containers. Callers
 * check booted first, because most accessors dereference what they find.
 */
#pragma once
// The real game with the real Assets, started in a location's scene with a saved
// profile; shared by the whole-game tests of several folders.
#include <string>
#include <vector>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Core/Log.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Ecs/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/TestHost.h"

namespace GameTests {

// Both indices count from zero, so (1, 1) is what the game displays as "Location: 2, Level: 2".
inline std::string Profile(int location, int level) {
    return "{\"Location\":" + std::to_string(location) + ",\"Level\":" + std::to_string(level) +
           ",\"Coins\":0,\"IsSounds\":true,\"IsMusic\":true,\"IsVibration\":true,\"TurretUpgrades\":[]}";
}

class GameLevel {
public:
    Engine::TestHost test;

    GameLevel(int location, int level) {
        GameSetup::Register(test.Host());
        // Stored before Boot, so that the profile is already there when the scene starts up.
        test.Host().Preferences().SetString("SavedData", Profile(location, level));
        // Straight into the location's own scene, by the build index its record names.
        auto levels = test.Host().Assets().Get<LevelsConfig>("LevelsConfig");
        // A missing config or record leaves booted false without trying to boot.
        const LocationData* record = levels ? levels->LocationAt(location) : nullptr;
        booted = record && test.Boot(record->SceneIndex());
        test.Step(2);  // the scene goes live at the end of the first frame; its start-up runs in the next
    }

    bool booted = false;

    EcsGameStartUp* StartUp() { return test.GetRuntime().FindObjectOfType<EcsGameStartUp>(); }
    Engine::Ecs::World& World() { return *StartUp()->GetWorld(); }
    Engine::DiContainer& App() { return test.Host().Project().Container(); }
    Engine::DiContainer& Scene() { return *Engine::SceneContext::Find(*test.GetRuntime().ActiveScene())->Container(); }
    SessionData& Session() { return *Scene().Resolve<SessionData>(); }
    const LevelData& Level(int location, int level) {
        return *App().Resolve<LevelsConfig>()->LocationAt(location)->LevelAt(level);
    }

    template <class T>
    std::vector<int> EntitiesWith() {
        // A snapshot of the ids: entities created or removed later do not change the returned
        // list.
        std::vector<int> out;
        for (int e : World().Filter<T>().End()) out.push_back(e);
        return out;
    }
    // at(0) throws std::out_of_range when no grid entity exists.
    GridComponent& Grid() { return World().GetPool<GridComponent>().Get(EntitiesWith<GridComponent>().at(0)); }
    CellComponent& Cell(int x, int y) {
        GridComponent& grid = Grid();
        // Cells lie row by row: with a width of 5, cell (2, 1) is entry 7. Both coordinates must
        // be on the board.
        return World().GetPool<CellComponent>().Get((*grid.CellEntities)[static_cast<std::size_t>(x + y * grid.Width)]);
    }
    const BuildingComponent& Building() {
        return World().GetPool<BuildingComponent>().Get(EntitiesWith<BuildingComponent>().at(0));
    }
    // World height of the board's surface.
    float GridY() { return Building().Transform()->Position().y + Building().GridYOffset(); }

    std::vector<std::string> Errors() { return test.Log().Texts(Engine::LogLevel::Error); }
};

}  // namespace GameTests
