#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Systems/BuildingPhaseSystem.h"
#include "Code/ECS/Systems/StartCombatBridgeSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace BuildingPhaseTests {

using Type = PlaceableObjectType;

inline std::optional<PlaceableItemData> Item(Type type, int weight = 1, bool placeable = true) {
    return PlaceableItemData({.Type = type, .Weight = weight, .PlaceableByPlayer = placeable});
}

inline std::optional<TurretUpgradeData> Entry(Type type, int unlockAt, std::vector<TurretLevelData> levels = {}) {
    TurretUpgradeData entry;
    entry.TurretType = type;
    entry.UnlockAtLocationIndex = unlockAt;
    entry.Levels = std::move(levels);
    return entry;
}

// The hand-dealing system over records made in code, behind the phase bridge
// as in the game's update group, so a phase request is recorded before the
// system sees it.
class BuildingPhaseFixture : public ::testing::Test {
protected:
    Engine::LogCapture log;

    // What Start hands the system; tests change these first. A missing value
    // leaves that record unbound.
    std::optional<PuzzleConfig::Values> Puzzle = PuzzleConfig::Values{.ItemsPerBuildRound = 4, .RefreshCost = 5};
    std::optional<PlaceableItemsConfig::Values> Items =
        PlaceableItemsConfig::Values{.Items = {Item(Type::Turret1), Item(Type::SolarPanel), Item(Type::Wire)}};
    // Turret1 has no entry on purpose: it is unlocked without one.
    std::optional<TurretUpgradesConfig::Values> Turrets =
        TurretUpgradesConfig::Values{.Entries = {Entry(Type::Turret2, 1)}};
    SavedData Saved;

    std::unique_ptr<PuzzleConfig> puzzleConfig;
    std::unique_ptr<PlaceableItemsConfig> itemsConfig;
    std::unique_ptr<TurretUpgradesConfig> turretsConfig;
    std::unique_ptr<Engine::DiContainer> container;
    Engine::Ecs::World world;
    std::unique_ptr<Engine::Ecs::Systems> group;
    GameEvents* events = nullptr;
    SessionData* session = nullptr;
    BuildingPhaseSystem* system = nullptr;

    void SetUp() override { Engine::Random::Seed(11); }

    void TearDown() override {
        if (group) group->Destroy();
    }

    // Builds the container and initialises the group; `beforeInit` may set up
    // the fresh session first.
    void Start(const std::function<void(SessionData&)>& beforeInit = {}) {
        container = std::make_unique<Engine::DiContainer>();
        container->Bind<GameEvents>();
        container->Bind<SessionData>();
        container->BindInstance<SavedData>(&Saved);
        if (Puzzle)
            container->BindInstance<PuzzleConfig>((puzzleConfig = std::make_unique<PuzzleConfig>(*Puzzle)).get());
        if (Items)
            container->BindInstance<PlaceableItemsConfig>(
                (itemsConfig = std::make_unique<PlaceableItemsConfig>(*Items)).get());
        if (Turrets)
            container->BindInstance<TurretUpgradesConfig>(
                (turretsConfig = std::make_unique<TurretUpgradesConfig>(*Turrets)).get());
        container->Build();
        events = container->Resolve<GameEvents>();
        session = container->Resolve<SessionData>();
        if (beforeInit) beforeInit(*session);

        group = std::make_unique<Engine::Ecs::Systems>(world);
        group->Add(container->Create<StartCombatBridgeSystem>());
        auto made = container->Create<BuildingPhaseSystem>();
        system = made.get();
        group->Add(std::move(made));
        group->Init();
    }

    std::vector<Type> HandTypes() const {
        std::vector<Type> types;
        for (const auto* item : system->CurrentHand()) types.push_back(item->Type());
        return types;
    }

    // Whether every card of the hand is one of the configured records itself, not a copy.
    bool HandPointsIntoConfig() const {
        for (const auto* card : system->CurrentHand()) {
            bool found = false;
            for (const auto& item : itemsConfig->Items())
                if (item && &*item == card) found = true;
            if (!found) return false;
        }
        return true;
    }

    std::vector<Engine::LogEntry> SystemLog() const {
        std::vector<Engine::LogEntry> lines;
        for (const auto& entry : log.Entries())
            if (entry.Text.rfind("[BuildingPhaseSystem]", 0) == 0) lines.push_back(entry);
        return lines;
    }
};

}  // namespace BuildingPhaseTests
