// The stress frame of turret combat: the real game on a 15 x 15 board built up
// through the placement system with 40 powered turrets (the rest solar panels),
// 200 zombies chasing on the roof, in the combat phase. It is timed beside the
// same game with the same board size left empty (the generator only), in the
// same run, in thread CPU time. The wave's own spawns come on top. Reported: the whole engine frame and the update group alone, each
// as a share of a 60 Hz frame, and the stress frame's ratio to the empty one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Code/Composition/GameSetup.h"
#include "Code/Configs/PlaceableItemsConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyAvailableComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/TurretComponent.h"
#include "Code/ECS/Components/ZombieComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/Views/SurvivorsHealth.h"
#include "Code/Views/ZombieBehaviour.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/TestKit/TempFolder.h"
#include "Engine/TestKit/TestHost.h"
#include "BenchKit.h"

namespace {

constexpr int BoardSize = 15;
constexpr int Turrets = 40;
constexpr int Zombies = 200;
constexpr double FrameBudgetNs = 1e9 / 60.0;

// The shipped content with the first level's board made 15 x 15.
struct BigBoardAssets {
    Engine::TempFolder folder{"roof-bench"};
    BigBoardAssets() {
        const std::filesystem::path out = folder.Path() / "Assets";
        std::filesystem::copy(ROOF_ASSETS_DIR, out, std::filesystem::copy_options::recursive);
        const auto levelsPath = out / "Config" / "LevelsConfig.json";
        nlohmann::json levels = nlohmann::json::parse(Engine::TempFolder::ReadFile(levelsPath));
        levels["Locations"][0]["Levels"][0]["GridSize"] = BoardSize;
        Engine::TempFolder::WriteFile(levelsPath, levels.dump(2));
    }
    std::filesystem::path Path() const { return folder.Path() / "Assets"; }
};

class Game : public BenchKit::BenchGame {
public:
    explicit Game(const std::filesystem::path& assets, bool stress) {
        Engine::TestHostOptions options;
        options.AssetsDir = assets;
        test = std::make_unique<Engine::TestHost>(options);
        ok = BenchKit::StartFirstLevel(*test);
        if (!ok) return;
        Events().PhaseRequested(GamePhase::Build);
        test->Step(2);
        if (stress) BuildUp();
        Events().PhaseRequested(GamePhase::Combat);
        if (stress) {
            AddZombies();
            // Whatever reaches them, the survivors hold out for the whole run.
            if (auto* survivors = test->GetRuntime().FindObjectOfType<SurvivorsHealth>()) {
                survivors->SetMaxHealth(1 << 30);
                survivors->RestoreToFull();
            }
        }
        test->Step(120);  // bullets in flight, displays and pulses settled
    }

    // Every free cell gets an item through the placement system: turrets on
    // every other row of every third column, solar panels around them.
    void BuildUp() {
        auto& world = World();
        const int gridEntity = world.Filter<GridComponent>().End().GetFirst();
        const GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
        auto items = test->Host().Assets().Get<PlaceableItemsConfig>("PlaceableItemsConfig");
        auto prefab = [&](PlaceableObjectType type) -> const Engine::SceneObject* {
            const PlaceableItemData* item = nullptr;
            return items && items->TryGet(type, item) ? test->Host().Templates().Get(item->Prefab3D()) : nullptr;
        };
        const Engine::SceneObject* turret = prefab(PlaceableObjectType::Turret1);
        const Engine::SceneObject* panel = prefab(PlaceableObjectType::SolarPanel);
        int turrets = 0;
        Session().CombatCoins = 1000000;
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x) {
                const int cellEntity = (*grid.CellEntities)[static_cast<std::size_t>(x + y * grid.Width)];
                const CellComponent& cell = world.GetPool<CellComponent>().Get(cellEntity);
                if (cell.Blocked || cell.IsCenter || cell.OccupantEntity != -1 || !cell.View) continue;
                const bool isTurret = turrets < Turrets && x % 3 == 1 && y % 2 == 0;
                turrets += isTurret;
                Session().PendingRequests.emplace_back(
                    isTurret ? PlaceableObjectType::Turret1 : PlaceableObjectType::SolarPanel,
                    cell.View->GetTransform().Position(), isTurret ? turret : panel, nullptr);
            }
        test->Step(3);
        placedTurrets = world.Filter<TurretComponent>().End().GetEntitiesCount();
        powered = 0;
        auto& available = world.GetPool<EnergyAvailableComponent>();
        for (int e : world.Filter<TurretComponent>().End())
            powered += available.Has(e) && available.Get(e).Factor >= 1.0f;
    }

    // Walkers from the shipped template chasing on the roof round the board.
    // They are kept in play for the whole run: health no bullet gets through,
    // and no reach, so none strikes the survivors and falls by itself.
    void AddZombies() {
        auto& world = World();
        const Engine::SceneObject* walker = test->Host().Templates().Get("ZombieWalker");
        if (!walker) return;
        const int gridEntity = world.Filter<GridComponent>().End().GetFirst();
        const GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
        const int anyCell = (*grid.CellEntities)[0];
        const float y = world.GetPool<CellComponent>().Get(anyCell).View->GetTransform().Position().y;
        auto& zombies = world.GetPool<ZombieComponent>();
        for (int i = 0; i < Zombies; ++i) {
            Engine::SceneObject* o = Engine::EntityConverter::InstantiateAndConvert(*walker, world);
            if (!o) continue;
            SceneScope().Inject(*o);
            const float a = static_cast<float>(i) * 0.0314159f * 2.0f;
            const float r = 1.5f + static_cast<float>(i % 5);
            o->GetTransform().SetPosition({r * std::cos(a), y, r * std::sin(a)});
            auto* behaviour = o->GetComponent<ZombieBehaviour>();
            behaviour->SetCurrentHealth(1 << 30);
            for (int e : world.Filter<ZombieComponent>().End()) {
                ZombieComponent& z = zombies.Get(e);
                if (z.ZombieBehaviour().Get() != behaviour) continue;
                ZombieComponent::Values values{behaviour, z.MoveSpeed(), z.ClimbSpeed(), z.TurnSpeed(), -1.0f,
                                               z.DamageOnHit()};
                ZombieComponent kept(values);
                kept.State = ZombieState::Chase;
                kept.CurrentTarget = Session().SurvivorsTransform;
                kept.AttackDamage = z.AttackDamage;
                kept.AttackRate = z.AttackRate;
                kept.DieAfterAttack = z.DieAfterAttack;
                z = kept;
            }
        }
    }

    int placedTurrets = 0;
    int powered = 0;
};

void BM_TurretCombatStressFrame(benchmark::State& state) {
    static BigBoardAssets assets;
    Game empty(assets.Path(), false);
    Game stress(assets.Path(), true);
    if (!empty.ok || !stress.ok) {
        state.SkipWithError("the game did not start");
        return;
    }
    const BenchKit::PairedFrameTimes t = BenchKit::TimePairedFrames(
        state, *stress.test, *stress.StartUp()->UpdateSystems(), *empty.test, *empty.StartUp()->UpdateSystems());
    state.counters["turrets"] = stress.placedTurrets;
    state.counters["powered_turrets"] = stress.powered;
    state.counters["still_in_combat"] = stress.Session().Phase == GamePhase::Combat;
    state.counters["zombies_in_play"] = stress.World().Filter<ZombieComponent>().End().GetEntitiesCount();
    state.counters["frame_us"] = t.FrameNs / 1000.0;
    state.counters["empty_frame_us"] = t.ReferenceFrameNs / 1000.0;
    state.counters["update_group_us"] = t.GroupNs / 1000.0;
    state.counters["frame_share_of_60hz_pct"] = 100.0 * t.FrameNs / FrameBudgetNs;
    state.counters["update_group_share_of_60hz_pct"] = 100.0 * t.GroupNs / FrameBudgetNs;
    state.counters["frame_ratio_vs_empty"] = t.ReferenceFrameNs > 0 ? t.FrameNs / t.ReferenceFrameNs : 0.0;
    state.counters["update_group_ratio_vs_empty"] = t.ReferenceGroupNs > 0 ? t.GroupNs / t.ReferenceGroupNs : 0.0;
}
BENCHMARK(BM_TurretCombatStressFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
