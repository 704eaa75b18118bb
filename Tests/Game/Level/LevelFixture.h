/*
 * Builds a level set-up run in code and reads its outcome back from the ECS world, the scene and
 * the log. SetUp makes a live scene and registers templates; a test then edits the input values
 * and calls Run, which turns them into configs, binds them in a new container and initialises
 * LevelInitSystem. The reading helpers look at what that left behind, and Fresh clears it away
 * between the cases of a table. Configs refer to templates by name, so a name in the inputs has to
 * match a registered one. Members depend on members declared above them, which makes declaration
 * order matter.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Providers/BuildingComponentProvider.h"
#include "Code/ECS/Providers/CellComponentProvider.h"
#include "Code/ECS/Providers/EnergyNodeComponentProvider.h"
#include "Code/ECS/Providers/EnergyProducerComponentProvider.h"
#include "Code/ECS/Systems/LevelInitSystem.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/ComponentRegistry.h"
#include "Engine/Physics/LayerTable.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/ConvertToEntity.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/IInjectable.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/TestKit/TempFolder.h"

namespace LevelTests {

using Engine::SceneObject;

// Names of the templates the fixture makes in code.
inline const std::string CellName = "TestCell";
inline const std::string GeneratorName = "TestGenerator";
inline const std::string BuildingName = "TestBuilding";
inline const std::string SurvivorsName = "TestSurvivors";

// Stands where the survivors' health will be: tells whether its fields were
// filled before its create step, as a copy made through the container has them.
class InjectionProbe : public Engine::Behaviour, public Engine::IInjectable {
    ENGINE_COMPONENT(InjectionProbe)
public:
    void InjectFields(Engine::Injector& in) override { in(_session); }
    // Written once, in the create step, so a session filled in later leaves it false. True
    // therefore shows the order of the two steps, not merely that injection took place.
    bool SessionAtCreate = false;

protected:
    void OnCreate() override { SessionAtCreate = _session != nullptr; }

private:
    SessionData* _session = nullptr;
};

// Level set-up against a world, a container and templates made in code, in a
// live scene, as the game scene's start-up runs it.
class LevelFixture : public ::testing::Test {
public:
    // Declared first so it goes last: template copies and the runtime go before it.
    Engine::TempFolder root{"roof-level"};
    // The initialiser reads the path of `root`, so `root` has to be constructed before it.
    std::unique_ptr<Engine::AssetDatabase> assets = std::make_unique<Engine::AssetDatabase>(root.Path());
    Engine::LayerTable layers;  // handed to the assets as the host hands the physics world's
    Engine::ComponentRegistry registry;
    // Built from the assets and the registry, so both stand above it; members are destroyed in
    // reverse, which removes the library before either of them.
    std::unique_ptr<Engine::TemplateLibrary> templates = std::make_unique<Engine::TemplateLibrary>(*assets, registry);
    Engine::Runtime runtime;
    Engine::Scene* scene = nullptr;
    // Held by pointer so that Fresh can swap in an empty world.
    std::unique_ptr<Engine::Ecs::World> world = std::make_unique<Engine::Ecs::World>();
    Engine::RecordingAnalytics analytics;
    Engine::LogCapture log;

    // What Run hands the system; tests change these first.
    GridConfig::Values Grid{.CellSize = 1.0f, .CellPrefab = CellName};
    PuzzleConfig::Values Puzzle{.GeneratorPrefab = GeneratorName};
    // With 5 cells a side the middle is (2, 2), so the manual generator cell (1, 2) is its
    // neighbour at lower x. The prefab names are the ones SetUp registers.
    LevelData::Values Level{.GridSize = 5,
                            .GeneratorMode = PlacementMode::Manual,
                            .GeneratorManualXY = {1, 2},
                            .BuildingPrefab = BuildingName,
                            .SurvivorsPrefab = SurvivorsName,
                            .StartingCombatCoins = 22};
    // When set, replaces the single location holding `Level`.
    std::optional<LevelsConfig::Values> Levels;
    // False leaves LevelsConfig out of the container, although Run still builds the object, so a
    // test can start the system without that one binding.
    bool BindLevels = true;
    // Run binds this and Session by address: a test can fill them beforehand and look at them
    // afterwards. Fresh assigns new values in place, so the addresses stay the same.
    SavedData Saved;
    SessionData Session;

    // The container receives only raw pointers to the three configs, so the fixture keeps them
    // alive for as long as the container and the system may use them.
    std::unique_ptr<GridConfig> gridConfig;
    std::unique_ptr<LevelsConfig> levelsConfig;
    std::unique_ptr<PuzzleConfig> puzzleConfig;
    std::unique_ptr<Engine::DiContainer> container;
    // Declared last and so destroyed first, ahead of the container, the configs and the world it
    // was made on.
    std::unique_ptr<Engine::Ecs::Systems> group;

    void SetUp() override {
        scene = &runtime.CreateScene("Game", 1);
        scene->SetLive(true);
        runtime.SetActiveScene(scene);
        layers.SetName(3, "GridCell");
        // The lambda asks `layers` at each lookup instead of copying the names, so a layer that a
        // test names later is found too.
        assets->SetLayerNames([this](std::string_view name) { return layers.NameToLayer(name); });
        Engine::PlatformServices::SetAnalytics(&analytics);
        // Each test starts from the same random sequence. Fresh does not seed again, so later
        // cases of a table carry on from where the previous one stopped.
        Engine::Random::Seed(7);
        RegisterCell();
        RegisterGenerator();
        RegisterBuilding(0.0f, 2.0f);
        RegisterSurvivors();
    }

    void TearDown() override {
        // The recorder is a member of this fixture, so the service must let go of its pointer
        // before the fixture is gone.
        Engine::PlatformServices::SetAnalytics(nullptr);
        // Still null in a test that never called Run.
        if (group) group->Destroy();
    }

    // ---- Templates ----

    const SceneObject* Register(std::unique_ptr<SceneObject> tmpl) {
        // The name is copied out first because the order in which arguments are evaluated is not
        // fixed: `tmpl` could already be emptied by the move when its name is read.
        const std::string name = tmpl->Name();
        return templates->Register(name, std::move(tmpl));
    }

    static std::unique_ptr<SceneObject> CellTemplate(const std::string& name = CellName) {
        auto cell = std::make_unique<SceneObject>(name);
        cell->AddComponent<Engine::ConvertToEntity>();
        cell->AddComponent<Engine::SpriteRenderer>();
        // The view is added before the provider because the provider's value points at this very
        // component.
        auto* view = cell->AddComponent<CellView>();
        cell->AddComponent<CellComponentProvider>()->Value = CellComponent(view);
        return cell;
    }
    void RegisterCell() { Register(CellTemplate()); }

    // A producing node with its placeable behaviour, as the shipped generator is.
    static std::unique_ptr<SceneObject> GeneratorTemplate(const std::string& name = GeneratorName) {
        auto generator = std::make_unique<SceneObject>(name);
        generator->AddComponent<Engine::ConvertToEntity>();
        generator->AddComponent<PlaceableBehaviour>();
        generator->AddComponent<EnergyNodeComponentProvider>();
        generator->AddComponent<EnergyProducerComponentProvider>()->Value.RatePerSec = 2.0f;
        return generator;
    }
    void RegisterGenerator() { Register(GeneratorTemplate()); }

    static std::unique_ptr<SceneObject> BuildingTemplate(const std::string& name, float y, float gridYOffset) {
        auto building = std::make_unique<SceneObject>(name);
        building->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
        building->AddComponent<Engine::ConvertToEntity>();
        BuildingComponent::Values values;
        // The address belongs to the heap object, so it stays valid when the unique_ptr is moved
        // into the library.
        values.Transform = &building->GetTransform();
        values.GridYOffset = gridYOffset;
        // Half extents: the building measures 8 by 2 by 8, wide enough for the default board of 5
        // cells of size 1.
        values.HalfSize = {4.0f, 1.0f, 4.0f};
        building->AddComponent<BuildingComponentProvider>()->Value = BuildingComponent(values);
        return building;
    }
    void RegisterBuilding(float y, float gridYOffset) { Register(BuildingTemplate(BuildingName, y, gridYOffset)); }

    void RegisterSurvivors() {
        auto survivors = std::make_unique<SceneObject>(SurvivorsName);
        survivors->AddComponent<InjectionProbe>();
        Register(std::move(survivors));
    }

    // ---- Running ----

    // Back to an empty world and scene with the default inputs, for the next case of a table.
    void Fresh() {
        // The group was made on the current world, so it is shut down and released before that
        // world is replaced.
        if (group) group->Destroy();
        group.reset();
        world = std::make_unique<Engine::Ecs::World>();
        // The roots are gathered into a separate list first, so the loop that destroys them does
        // not walk the container that owns them.
        std::vector<SceneObject*> roots;
        for (auto& r : scene->Roots()) roots.push_back(r.get());
        for (auto* r : roots) Engine::DestroyImmediate(r);
        log.Clear();
        analytics.Events.clear();
        Saved = SavedData();
        Session = SessionData();
    }

    // Inputs are read here, so changes made to them after this call have no effect on the run. A
    // second run goes through Fresh first, since nothing here calls Destroy on an earlier group.
    void Run() {
        gridConfig = std::make_unique<GridConfig>(Grid);
        puzzleConfig = std::make_unique<PuzzleConfig>(Puzzle);
        if (Levels) {
            levelsConfig = std::make_unique<LevelsConfig>(*Levels);
        } else {
            // Wraps the single level in a single location, so both the location index and the
            // level index of `Level` are 0.
            LocationData::Values location{.LocationName = "Test", .Levels = {LevelData(Level)}};
            levelsConfig = std::make_unique<LevelsConfig>(LevelsConfig::Values{.Locations = {LocationData(location)}});
        }
        container = std::make_unique<Engine::DiContainer>();
        container->BindInstance<SavedData>(&Saved);
        if (BindLevels) container->BindInstance<LevelsConfig>(levelsConfig.get());
        container->BindInstance<GridConfig>(gridConfig.get());
        container->BindInstance<PuzzleConfig>(puzzleConfig.get());
        container->BindInstance<SessionData>(&Session);
        container->BindInstance<Engine::TemplateLibrary>(templates.get());
        container->Build();
        group = std::make_unique<Engine::Ecs::Systems>(*world);
        // Created through the container, after Build, so that the system gets its dependencies
        // from the bindings above; Init then runs the set-up.
        group->Add(container->Create<LevelInitSystem>());
        group->Init();
    }

    // ---- Reading the result ----

    std::vector<std::string> Lines() const { return log.WithPrefix("[LevelInitSystem]"); }
    // Takes errors from every source, not just those with the system's prefix that Lines picks
    // out.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.Entries())
            if (e.Level == Engine::LogLevel::Error) out.push_back(e.Text);
        return out;
    }

    template <class T>
    std::vector<int> EntitiesWith() {
        // Ids are copied out, so a test can count them or change the world without holding on to
        // the filter.
        std::vector<int> out;
        for (int e : world->Filter<T>().End()) out.push_back(e);
        return out;
    }

    // GetFirst gives a negative id when nothing matches. Unlike GridOf, this does not fail the
    // test, so it suits cases where no grid is expected.
    bool HasGrid() { return world->Filter<GridComponent>().End().GetFirst() >= 0; }
    GridComponent& GridOf() {
        const int e = world->Filter<GridComponent>().End().GetFirst();
        // An ASSERT macro needs a function returning void, so this one records the failure and
        // carries on; a grid must exist before the call.
        EXPECT_GE(e, 0) << "no grid entity";
        return world->GetPool<GridComponent>().Get(e);
    }
    int CellEntity(int x, int y) {
        GridComponent& grid = GridOf();
        // Cells are stored row by row: (1, 2) on a board 5 wide is 1 + 2 * 5 = 11. Both
        // coordinates must lie on the board, since x = 5, y = 0 would give index 5, which is the
        // cell (0, 1). A negative result means the cell has no entity.
        return (*grid.CellEntities)[static_cast<std::size_t>(x + y * grid.Width)];
    }
    CellComponent& Cell(int x, int y) { return world->GetPool<CellComponent>().Get(CellEntity(x, y)); }

    // Non-centre cells that are blocked and hold nothing: the level's blocks.
    std::vector<GridCell> BlockedCells() {
        std::vector<GridCell> out;
        GridComponent& grid = GridOf();
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x) {
                // Cell needs a real entity id, so cells without one are passed over before it is
                // called.
                if (CellEntity(x, y) < 0) continue;
                const CellComponent& cell = Cell(x, y);
                // The centre and any occupied cell are left out even when blocked, so the
                // generator's own cell is not counted as one of the level's blocks.
                if (cell.Blocked && !cell.IsCenter && cell.OccupantEntity < 0) out.push_back({x, y});
            }
        return out;
    }

    // The cell the generator stands on, if any.
    std::optional<GridCell> GeneratorCell() {
        // Searches row by row and returns the first cell with an occupant; it does not check what
        // that occupant is.
        GridComponent& grid = GridOf();
        for (int y = 0; y < grid.Height; ++y)
            for (int x = 0; x < grid.Width; ++x)
                if (CellEntity(x, y) >= 0 && Cell(x, y).OccupantEntity >= 0) return GridCell{x, y};
        return std::nullopt;
    }

    std::vector<SceneObject*> RootsNamed(const std::string& prefix) const {
        // Matches the start of the name, so "TestCell" also finds "TestCell(Clone)". Only roots
        // are searched, not their children, and objects already marked destroyed are skipped.
        std::vector<SceneObject*> out;
        for (auto& r : scene->Roots())
            if (r->Name().rfind(prefix, 0) == 0 && !r->IsDestroyed()) out.push_back(r.get());
        return out;
    }
};

}  // namespace LevelTests
