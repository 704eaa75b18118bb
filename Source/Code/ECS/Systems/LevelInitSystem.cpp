/*
 * Turns one configured level into session state, scene objects and board entities in a single pass
 * of Init. The level data chosen first feeds the steps after it, and a step that cannot go on logs
 * an error and returns, which leaves the steps after it undone. The building comes before the
 * survivors and the board because its transform and height offset place both. The board lives in
 * one array of cell entities, indexed x + y * width and shared by the grid entity and the local
 * grid handed from step to step. Code that needs the entity behind a fresh spawn compares the
 * world before and after it.
 */
#include "Code/ECS/Systems/LevelInitSystem.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/PuzzleConfig.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyConsumerComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/Puzzle/TransformerComponent.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Code/Statics/EnergyTopology.h"
#include "Code/Views/UI/GameUI.h"
#include "Code/Views/GameCameraController.h"
#include "Code/Views/UI/HeaderUI.h"
#include "Code/Views/UI/MenuUI.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Convert/EntityConverter.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Platform/IAnalytics.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/UI/Text.h"

namespace {

constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// A level element left empty in the data reads as a level with nothing set;
// without a building template set-up then stops at the building.
const LevelData& EmptyLevel() {
    // A function-local static lives until the program ends, so the pointer Init keeps in _level
    // stays valid after Init returns.
    static const LevelData empty;
    return empty;
}

}  // namespace

// The game UI, the camera and the levels config are tested for null wherever they are used. The
// grid config, puzzle config and session are dereferenced directly, so they must be bound before
// Init runs.
void LevelInitSystem::InjectFields(Engine::Injector& in) {
    in(_saved);
    in.Optional(_gameUI);
    in.Optional(_camera);
    _cfg = in.Container().TryResolve<LevelsConfig>();
    in(_gridCfg)(_puzzleCfg)(_session)(_di);
}

void LevelInitSystem::Init(Engine::Ecs::Systems& systems) {
    _world = &systems.GetWorld();
    // With no library every template lookup gives null and no cell layer is found, so the steps
    // below report missing templates one by one.
    _templates = _di ? _di->TryResolve<Engine::TemplateLibrary>() : nullptr;

    // Level choice; the saved indices are clamped into the configured range.
    if (!_cfg || _cfg->Locations().empty()) {
        Engine::Log::Error("[LevelInitSystem] LevelsConfig is empty.");
        return;
    }
    // Both indices count from zero and are shown to the player plus one: location 0 and level 2
    // read as "Location: 1, Level: 3". A negative level index means the location has no levels to
    // choose from.
    const LevelsConfig::Choice choice = _cfg->SavedChoice(_saved);
    const int loc = choice.LocationIndex;
    if (choice.LevelIndex < 0) {
        Engine::Log::Error(Engine::Format("[LevelInitSystem] Location {0} has no Levels.", loc));
        return;
    }
    const int sub = choice.LevelIndex;
    _level = choice.Level ? choice.Level : &EmptyLevel();
    const LevelData& level = *_level;

    if (_gameUI && _gameUI->HeaderUI && _gameUI->HeaderUI->Level)
        _gameUI->HeaderUI->Level->SetText(Engine::Format("Level {0}", sub + 1));

    _session->LocationNLevelString = Engine::Format("Location: {0}, Level: {1}", loc + 1, sub + 1);
    if (auto* analytics = Engine::PlatformServices::Analytics())
        analytics->LevelStarted(_session->LocationNLevelString);

    // Looked up before the scene is searched so that the log can name it. A null result is an
    // error only when the scene holds no building of its own.
    const Engine::SceneObject* buildingTemplate = FindTemplate(level.BuildingPrefab());
    Engine::Log::Info(Engine::Format("[LevelInitSystem] Init Location={0}, SubLevel={1}, BuildingPrefab={2}", loc, sub,
                                     buildingTemplate ? level.BuildingPrefab() : std::string("null")));

    // Reset ahead of the spawning steps, so the session carries no wave progress over from an
    // earlier level even when one of those steps ends Init early.
    _session->CurrentWaveIndex = 0;
    _session->TotalWaves = static_cast<int>(level.Waves().size());
    _session->WaveActive = false;
    _session->SpawningFinished = false;
    _session->ZombiesTotalInWave = 0;
    _session->ZombiesSpawnedInWave = 0;
    _session->ZombiesRemainingInWave = 0;
    Engine::Log::Info(
        Engine::Format("[LevelInitSystem] Waves: {0} (loc={1}, level={2})", _session->TotalWaves, loc, sub));

    UpdateMissionLabel(loc, sub);

    // A building already in the world wins over the template, so a second one is not spawned
    // beside it.
    if (TryGetBuilding(_building)) {
        Engine::Log::Info("[LevelInitSystem] Building already present in scene. Using it.");
    } else {
        if (!buildingTemplate) {
            Engine::Log::Error("[LevelInitSystem] LevelData.BuildingPrefab is null.");
            return;
        }
        // The building keeps the pose authored on its template.
        if (!SafeInstantiateWithConverter(*buildingTemplate, true)) {
            Engine::Log::Error("[LevelInitSystem] Failed to spawn BuildingPrefab with converter.");
            return;
        }
        // The spawn returns a scene object, not the component, so the world is searched again. A
        // template that converts without a BuildingComponent is caught here, before anything is
        // placed relative to it.
        if (!TryGetBuilding(_building)) {
            Engine::Log::Error("[LevelInitSystem] BuildingComponent not found after building spawn.");
            return;
        }
    }

    SpawnSurvivorsViaDI(level, _building);

    // A negative amount in the level data starts the level with 0 coins.
    _session->CombatCoins = std::max(level.StartingCombatCoins(), 0);
    if (auto* label = GameUI::CombatCoinsLabel(_gameUI)) label->SetText(Engine::ToPlainInt(_session->CombatCoins));

    // The board is square and has at least one cell. At size 1 that cell is the centre, so neither
    // a generator nor a block finds room.
    const int n = std::max(level.GridSize(), 1);
    const Engine::Transform* buildingTransform = _building.Transform().Get();
    // The board lies at the building's height plus its offset: a building at height 2 with offset
    // 0.5 gives 2.5. Without a transform the offset alone counts. The survivors are placed at the
    // same height.
    const float gridY = (buildingTransform ? buildingTransform->Position().y : 0.0f) + _building.GridYOffset();
    // Integer division gives the exact middle for odd sizes, 5 giving 2, and the upper of the two
    // middle cells for even sizes, 4 also giving 2.
    const int c = n / 2;
    GridComponent grid;
    CreateGridAndCells(n, n, gridY, c, c, grid);
    // The order of these steps matters. The centre is reserved before the generator looks for a
    // free cell, and the generator goes before the blocks, so blocks cannot take the cell a manual
    // level asks for.
    ReserveCenter(grid, c, c);
    const std::optional<GridCell> generatorCell = PlaceGenerator(grid, gridY, c, c);
    ApplyBlocks(grid, c, c, generatorCell);

    // GridComponent::DirtyTopology stays false: no network exists before the first board change.
    EnergyTopology::MarkDirty();
}

// Fills the argument with a copy of the first building found, so later changes to the component in
// the pool do not show in it. On a miss the argument is reset, so no stale building is left
// behind.
bool LevelInitSystem::TryGetBuilding(BuildingComponent& building) {
    auto& filter = _world->Filter<BuildingComponent>().End(FilterCapacity);
    const int first = filter.GetFirst();
    if (first < 0) {
        building = BuildingComponent();
        return false;
    }
    building = _world->GetPool<BuildingComponent>().Get(first);
    return true;
}

// With requireConverter set, a failed conversion gives null. Without it the template is
// instantiated plainly, so the caller may get an object that has no entity. An exception from that
// fallback is not caught here and reaches the caller.
Engine::SceneObject* LevelInitSystem::SafeInstantiateWithConverter(const Engine::SceneObject& tmpl,
                                                                   bool requireConverter) {
    try {
        return Engine::EntityConverter::InstantiateAndConvert(tmpl, *_world);
    } catch (const std::exception& e) {
        if (requireConverter) {
            Engine::Log::Error(std::string("[LevelInitSystem] Converter instantiate failed (required): ") + e.what());
            return nullptr;
        }
        Engine::Log::Warning(std::string("[LevelInitSystem] Converter instantiate failed, fallback to Instantiate: ") +
                             e.what());
        return Engine::Instantiate(tmpl);
    }
}

void LevelInitSystem::SpawnSurvivorsViaDI(const LevelData& level, const BuildingComponent& building) {
    // Cleared first, so a missing template or a failed spawn leaves null rather than the survivors
    // of an earlier level. The camera is told the same value on either path.
    _session->SurvivorsTransform = nullptr;
    const Engine::SceneObject* survivorsTemplate = FindTemplate(level.SurvivorsPrefab());
    if (!survivorsTemplate) {
        Engine::Log::Error("[LevelInitSystem] SurvivorsPrefab is null in LevelData.");
        if (_camera) _camera->SetSurvivors(nullptr);
        return;
    }
    // Without a building transform the survivors stand at the world origin, raised by the offset
    // and unrotated.
    Engine::Transform* parent = building.Transform().Get();
    Engine::Vec3 position(0.0f, building.GridYOffset(), 0.0f);
    Engine::Quat rotation = Engine::Math::Identity();
    if (parent) {
        position = parent->Position() + Engine::Vec3(0.0f, building.GridYOffset(), 0.0f);
        rotation = parent->Rotation();
    }
    Engine::SceneObject* survivors = _di->InstantiateInjected(*survivorsTemplate, position, rotation, parent);
    if (survivors) _session->SurvivorsTransform = &survivors->GetTransform();
    if (_camera) _camera->SetSurvivors(_session->SurvivorsTransform.Get());
}

// The menu's mission, progress, reward and location labels. A label that cannot
// be written ends the step quietly; set-up goes on.
void LevelInitSystem::UpdateMissionLabel(int loc, int sub) {
    try {
        MenuUI* menu = _gameUI ? _gameUI->Menu.Get() : nullptr;
        // The mission text is the gate for the whole step: without it the progress, reward and
        // location labels are left alone too.
        if (!menu || !menu->LevelText) return;
        const LocationData* location = _cfg ? _cfg->LocationAt(loc) : nullptr;
        const int count = location ? static_cast<int>(location->Levels().size()) : 0;
        // Clamped so the number never passes the level count: index 4 of 3 levels reads "Mission
        // 3/3". A location with no levels gives mission 1 of 0.
        const int mission = sub < 0 ? 1 : std::min(sub, std::max(count - 1, 0)) + 1;
        menu->LevelText->SetText(Engine::Format("Mission {0}/{1}", mission, std::max(count, 0)));
        if (menu->LocationProgress) {
            menu->LocationProgress->SetRange(menu->LocationProgress->MinValue(), static_cast<float>(count));
            menu->LocationProgress->SetValueWithoutNotify(static_cast<float>(mission));
        }
        if (menu->LevelReward && _level) menu->LevelReward->SetText(Engine::ToPlainInt(_level->WinRewardCoins()));
        if (menu->LocationName && location) menu->LocationName->SetText(location->LocationName());
    } catch (const std::exception&) {
        // A label that cannot be written is not worth stopping the level for.
    }
}

// ---- Board ----

void LevelInitSystem::CreateGridAndCells(int w, int h, float gridY, int cx, int cy, GridComponent& grid) {
    const int gridEntity = _world->NewEntity();
    GridComponent& made = _world->GetPool<GridComponent>().Add(gridEntity);
    made.Width = w;
    made.Height = h;
    made.CellSize = _gridCfg->CellSize();
    // Every slot starts at -1, meaning no cell there, and a slot whose spawn fails keeps it. The
    // array must exist before the component is copied below, or the copy would not share it.
    made.CellEntities =
        std::make_shared<std::vector<int>>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), -1);
    grid = made;  // shares the cell array with the grid entity

    const int layer = GridCellLayer();
    // Holds the cells that existed before the board, so none of them is taken for a new one. Each
    // resolved cell is added in turn, which lets the next spawn be told apart from it.
    std::unordered_set<int> before = TakeCellSnapshot();
    const Engine::SceneObject* cellTemplate = FindTemplate(_gridCfg->CellPrefab());
    if (!cellTemplate) {
        Engine::Log::Error("[LevelInitSystem] GridConfig.CellPrefab is null.");
        return;
    }
    auto& cells = _world->GetPool<CellComponent>();
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            Engine::SceneObject* object = nullptr;
            try {
                object = Engine::EntityConverter::InstantiateAndConvert(*cellTemplate, *_world);
            } catch (const std::exception& e) {
                // Every further copy of the template would fail the same way.
                Engine::Log::Error(std::string("[LevelInitSystem] Cell instantiate failed: ") + e.what());
                // Cells made so far stay in place, and the remaining slots keep -1, which the
                // later steps read as no cell.
                return;
            }
            if (!object) continue;
            object->SetName(Engine::Format("Cell_{0}_{1}", x, y));
            object->GetTransform().SetPosition(CellToWorld(grid, x, y, gridY));

            const int entity = ResolveNewCellEntity(before);
            if (entity < 0) {
                // Without a cell entity the object could not be reached through the board, so it
                // is removed and its slot stays -1.
                Engine::DestroyImmediate(object);
                continue;
            }
            before.insert(entity);
            // Rows lie one after another although the loops create column by column: on a board 5
            // wide, x 3 and y 2 give 13. The index therefore does not follow the order of
            // creation.
            const int index = x + y * w;
            (*grid.CellEntities)[static_cast<std::size_t>(index)] = entity;
            CellComponent& cell = cells.Get(entity);
            cell.Blocked = false;
            cell.Position = GridCell{x, y};
            cell.GridIndex = index;
            cell.OccupantEntity = -1;
            cell.IsCenter = x == cx && y == cy;

            if (cell.IsCenter) {
                // The survivors stand here: no tile, no collider, no colour.
                if (CellView* view = cell.CellView().Get()) view->Owner().SetActive(false);
                // The entity stays in the array, so the centre can still be looked up; only its
                // link to a visible object is dropped.
                cell.View = nullptr;
                continue;
            }
            cell.View = object;
            // A negative layer means the name could not be resolved, and the object then keeps the
            // layer from its template.
            if (layer >= 0) object->SetLayer(layer);
            // Drags find the cell under the pointer by this collider.
            if (!object->GetComponent<Engine::Collider>()) {
                // A collider authored on the template is kept as it is. The added one is slightly
                // smaller than the cell: at cell size 2 it measures 1.9 by 1.9, leaving a gap of
                // 0.1 between neighbours on an unscaled object.
                const float s = _gridCfg->CellSize();
                object->AddComponent<Engine::BoxCollider>()->SetSize({0.95f * s, 0.1f, 0.95f * s});
            }
            CellView* view = cell.CellView().Get();
            if (!view) view = object->GetComponent<CellView>();
            if (view) view->Initialize(*_gridCfg, false);
        }
    }
}

std::unordered_set<int> LevelInitSystem::TakeCellSnapshot() {
    std::unordered_set<int> ids;
    for (int e : _world->Filter<CellComponent>().End(FilterCapacity)) ids.insert(e);
    return ids;
}

// Relies on the set holding every earlier cell, since the backward walk stops at the first known
// one. With 4 and 5 known and the filter holding 4, 5, 9, 10, it meets 10, then 9, stops at 5 and
// returns 9. The result is -1 when nothing new exists.
int LevelInitSystem::ResolveNewCellEntity(const std::unordered_set<int>& before) {
    // Entities join a filter at its end, so a cell's new entities are the last ones: the
    // earliest of them is found without walking every cell made before (which made level
    // set-up quadratic in the cells). Something older that joined after them is not expected;
    // then the whole filter is walked.
    Engine::Ecs::Filter& filter = _world->Filter<CellComponent>().End(FilterCapacity);
    int earliest = -1;
    filter.VisitFromLast([&](int e) {
        if (before.count(e)) return false;
        earliest = e;
        return true;
    });
    if (earliest >= 0) return earliest;
    for (int e : filter)
        if (!before.count(e)) return e;
    return -1;
}

// Marks the centre as blocked in the data only, since its tile is already hidden. A centre whose
// cell was never made is skipped.
void LevelInitSystem::ReserveCenter(const GridComponent& grid, int cx, int cy) {
    const int entity = CellEntityAt(grid, cx, cy);
    if (entity < 0) return;
    CellComponent& cell = _world->GetPool<CellComponent>().Get(entity);
    cell.Blocked = true;
    cell.OccupantEntity = -1;
}

// Returns the cell that was chosen, or nothing when no cell qualified. The spawn itself reports no
// result, so the cell is returned even if that step logged an error, and the blocks then still
// leave it out.
std::optional<GridCell> LevelInitSystem::PlaceGenerator(const GridComponent& grid, float gridY, int cx, int cy) {
    const Engine::SceneObject* generatorTemplate = FindTemplate(_puzzleCfg->GeneratorPrefab());
    if (!generatorTemplate) {
        Engine::Log::Error("[LevelInitSystem] PuzzleConfig.GeneratorPrefab is null.");
        return std::nullopt;
    }
    switch (_level->GeneratorMode()) {
        case PlacementMode::Random: {
            const std::vector<GridCell> free = CollectAllFreeCellsForGenerator(grid, cx, cy);
            if (free.empty()) {
                Engine::Log::Error("[LevelInitSystem] No free cells for Random Generator.");
                return std::nullopt;
            }
            // The upper bound must be exclusive, because the size of the list is not a valid index
            // into it.
            const GridCell chosen =
                free[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(free.size())))];
            InstantiateGeneratorAt(grid, chosen, gridY, *generatorTemplate);
            return chosen;
        }
        case PlacementMode::Manual: {
            const GridCell xy = _level->GeneratorManualXY();
            if (!Inside(grid, xy.X, xy.Y)) {
                Engine::Log::Error(Engine::Format("[LevelInitSystem] Generator out of grid: {0}", xy.ToString()));
                return std::nullopt;
            }
            // The free-cell test below would refuse the centre as well; testing it here gives the
            // level designer a more exact message.
            if (xy.X == cx && xy.Y == cy) {
                Engine::Log::Error("[LevelInitSystem] Generator cannot be placed at center.");
                return std::nullopt;
            }
            if (!IsCellFreeForGenerator(grid, xy)) {
                Engine::Log::Error(
                    Engine::Format("[LevelInitSystem] Generator cell occupied/blocked at {0}", xy.ToString()));
                return std::nullopt;
            }
            InstantiateGeneratorAt(grid, xy, gridY, *generatorTemplate);
            return xy;
        }
    }
    return std::nullopt;  // an unknown mode places no generator
}

void LevelInitSystem::InstantiateGeneratorAt(const GridComponent& grid, const GridCell& xy, float gridY,
                                             const Engine::SceneObject& tmpl) {
    const Engine::Vec3 position = CellToWorld(grid, xy.X, xy.Y, gridY);
    // Must be taken right before the spawn: any placement or energy entity that appears between
    // the two looks would count as part of the generator.
    const SnapshotIds before = TakeSnapshot();
    Engine::SceneObject* object = nullptr;
    try {
        object = SafeInstantiateWithConverter(tmpl, false);
    } catch (...) {
        // The plain instantiation used as a fallback can throw too, so everything is caught here
        // and handled as a failed spawn.
        object = nullptr;
    }
    if (!object) {
        Engine::Log::Error("[LevelInitSystem] Failed to spawn GeneratorPrefab.");
        return;
    }
    object->GetTransform().SetPosition(position);

    const int cellEntity = CellEntityAt(grid, xy.X, xy.Y);
    if (cellEntity < 0) {
        Engine::Log::Error("[LevelInitSystem] Generator cellEntity < 0.");
        return;
    }
    CellComponent& cell = _world->GetPool<CellComponent>().Get(cellEntity);
    // The generator takes the place of the tile, so the tile is hidden and the cell forgets it.
    // Later code that reads the view finds null and leaves the hidden object alone.
    if (Engine::SceneObject* view = cell.View.Get()) {
        view->SetActive(false);
        cell.View = nullptr;
    }
    // Set before the entity is looked up, so the cell stays closed to other pieces even when that
    // lookup fails.
    cell.Blocked = true;

    const int entity = ResolveNewEntityAfterSpawn(before);
    if (entity < 0) {
        Engine::Log::Error("[LevelInitSystem] Converter entity for generator not found.");
        return;
    }
    const int index = xy.X + xy.Y * grid.Width;
    auto* behaviour = object->GetComponent<PlaceableBehaviour>();
    auto& placeables = _world->GetPool<PlaceableObjectComponent>();
    // The converter may already have added this component from the template. Then its authored
    // level and any behaviour it names are kept, and only the type, index and entity are
    // overwritten. A newly added one starts at level 1.
    if (!placeables.Has(entity)) {
        PlaceableObjectComponent& added = placeables.Add(entity);
        added.ObjectType = PlaceableObjectType::Generator;
        added.PlaceableBehaviour = behaviour;
        added.GridIndex = index;
        added.Level = 1;
        added.Entity = entity;
    } else {
        PlaceableObjectComponent& authored = placeables.Get(entity);
        authored.ObjectType = PlaceableObjectType::Generator;
        if (!authored.PlaceableBehaviour) authored.PlaceableBehaviour = behaviour;
        authored.GridIndex = index;
        authored.Entity = entity;
    }
    cell.OccupantEntity = entity;
}

void LevelInitSystem::ApplyBlocks(const GridComponent& grid, int cx, int cy,
                                  const std::optional<GridCell>& generatorCell) {
    switch (_level->BlocksMode()) {
        case PlacementMode::Manual: {
            const std::vector<GridCell>& entries = _level->ManualBlockedCells().Objects();
            if (entries.empty()) return;
            // The whole list is checked before a single cell is blocked, so a centre entry
            // anywhere in it leaves the board untouched. Entries outside the grid are only logged
            // here and passed over in the second loop.
            for (const GridCell& entry : entries) {
                if (!Inside(grid, entry.X, entry.Y)) {
                    Engine::Log::Error(
                        Engine::Format("[LevelInitSystem][Blocks Manual] Out of grid: {0}", entry.ToString()));
                    continue;
                }
                if (entry.X == cx && entry.Y == cy) {
                    // A list that names the centre is taken as a mistake as a whole.
                    Engine::Log::Error(
                        "[LevelInitSystem][Blocks Manual] Center specified \xE2\x80\x94 skip all manual blocks.");
                    return;
                }
            }
            for (const GridCell& entry : entries) {
                if (!Inside(grid, entry.X, entry.Y)) continue;
                // An entry that names the generator's cell is dropped without a message. A
                // duplicate entry merely sets the same flags again.
                if (generatorCell && *generatorCell == entry) continue;
                const int entity = CellEntityAt(grid, entry.X, entry.Y);
                if (entity < 0) continue;
                if (_world->GetPool<CellComponent>().Get(entity).OccupantEntity >= 0) continue;
                BlockCell(entity);
            }
            return;
        }
        case PlacementMode::Random: {
            const int count = _level->RandomBlocksCount();
            if (count <= 0) return;
            std::vector<GridCell> candidates = CollectAllFreeCellsForBlocking(grid, cx, cy, generatorCell);
            // All or nothing: with 10 blocks wanted and 8 cells free, none is blocked. Passing
            // this test also guarantees that the list below cannot run empty.
            if (static_cast<int>(candidates.size()) < count) {
                Engine::Log::Error(Engine::Format(
                    "[LevelInitSystem][Blocks Random] Not enough free cells: need={0}, have={1}. Skip all.", count,
                    static_cast<int>(candidates.size())));
                return;
            }
            for (int i = 0; i < count; ++i) {
                const int pick = Engine::Random::Range(0, static_cast<int>(candidates.size()));
                const GridCell cell = candidates[static_cast<std::size_t>(pick)];
                // Removing the pick keeps a cell from being drawn twice. With 8 candidates and 3
                // blocks the draws are made from 8, 7 and 6 cells.
                candidates.erase(candidates.begin() + pick);
                BlockCell(CellEntityAt(grid, cell.X, cell.Y));
            }
            return;
        }
    }
}

// Expects a valid cell entity; callers filter out -1 first. The flag is set even if the cell has
// no view to show it.
void LevelInitSystem::BlockCell(int cellEntity) {
    CellComponent& cell = _world->GetPool<CellComponent>().Get(cellEntity);
    cell.Blocked = true;
    if (Engine::SceneObject* view = cell.View.Get())
        if (auto* cellView = view->GetComponent<CellView>()) cellView->SetBlocked(true);
}

bool LevelInitSystem::Inside(const GridComponent& grid, int x, int y) {
    return x >= 0 && x < grid.Width && y >= 0 && y < grid.Height;
}

// Centres the board on the world origin, with the cell's y running along world z. For 5 cells of
// size 2, x 0, 2 and 4 land at -4, 0 and 4. For 4 cells the middle falls between two cells, so x 2
// lands at 1. The building contributes only the height.
Engine::Vec3 LevelInitSystem::CellToWorld(const GridComponent& grid, int x, int y, float gridY) {
    const float s = grid.CellSize;
    return {s * static_cast<float>(x) - s * static_cast<float>(grid.Width - 1) * 0.5f, gridY,
            s * static_cast<float>(y) - s * static_cast<float>(grid.Height - 1) * 0.5f};
}

int LevelInitSystem::CellEntityAt(const GridComponent& grid, int x, int y) const {
    // The bounds test has to come before the index is computed: on a board 5 wide, x 5 in row 0
    // would give index 5, which is x 0 of row 1.
    if (!Inside(grid, x, y) || !grid.CellEntities) return -1;
    const auto index = static_cast<std::size_t>(x + y * grid.Width);
    return index < grid.CellEntities->size() ? (*grid.CellEntities)[index] : -1;
}

// A slot without a cell counts as not free, so the generator is never sent to a position where no
// tile was made.
bool LevelInitSystem::IsCellFreeForGenerator(const GridComponent& grid, const GridCell& xy) {
    const int entity = CellEntityAt(grid, xy.X, xy.Y);
    if (entity < 0) return false;
    const CellComponent& cell = _world->GetPool<CellComponent>().Get(entity);
    return !cell.IsCenter && !cell.Blocked && cell.OccupantEntity < 0;
}

std::vector<GridCell> LevelInitSystem::CollectAllFreeCellsForGenerator(const GridComponent& grid, int cx, int cy) {
    std::vector<GridCell> free;
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x) {
            if (x == cx && y == cy) continue;
            if (IsCellFreeForGenerator(grid, GridCell{x, y})) free.push_back(GridCell{x, y});
        }
    return free;
}

std::vector<GridCell> LevelInitSystem::CollectAllFreeCellsForBlocking(const GridComponent& grid, int cx, int cy,
                                                                      const std::optional<GridCell>& generatorCell) {
    std::vector<GridCell> free;
    auto& cells = _world->GetPool<CellComponent>();
    for (int y = 0; y < grid.Height; ++y)
        for (int x = 0; x < grid.Width; ++x) {
            if (x == cx && y == cy) continue;
            // Excluded by position and not only by its flags, because a generator whose spawn
            // failed may have left the cell unmarked.
            if (generatorCell && generatorCell->X == x && generatorCell->Y == y) continue;
            const int entity = CellEntityAt(grid, x, y);
            if (entity < 0) continue;
            const CellComponent& cell = cells.Get(entity);
            if (cell.Blocked || cell.OccupantEntity >= 0) continue;
            free.push_back(GridCell{x, y});
        }
    return free;
}

// ---- Finding what a spawn created ----

namespace {
// Walks the entities holding any placement or energy component, in a fixed
// filter order, each entity once at its first meeting.
template <class Visit>
void WalkEnergyEntities(Engine::Ecs::World& world, Visit&& visit) {
    // An entity usually sits in several of these filters; the set makes sure it is visited once.
    // The order of the walks below decides who comes first, which settles ties when scores are
    // compared.
    std::unordered_set<int> met;
    auto walk = [&](Engine::Ecs::Filter& filter) {
        for (int e : filter)
            if (met.insert(e).second) visit(e);
    };
    walk(world.Filter<PlaceableObjectComponent>().End(FilterCapacity));
    walk(world.Filter<EnergyNodeComponent>().End(FilterCapacity));
    walk(world.Filter<EnergyProducerComponent>().End(FilterCapacity));
    walk(world.Filter<EnergyConsumerComponent>().End(FilterCapacity));
    walk(world.Filter<TransformerComponent>().End(FilterCapacity));
}
}  // namespace

LevelInitSystem::SnapshotIds LevelInitSystem::TakeSnapshot() {
    std::unordered_set<int> all;
    WalkEnergyEntities(*_world, [&](int e) { all.insert(e); });
    return SnapshotIds(std::move(all));
}

// One template can convert into several entities, so the new ones are scored and the highest wins.
// A node that also produces gets 150 and beats a bare node at 100 or a placeable at 10. On a tie
// the first one met stays.
int LevelInitSystem::ResolveNewEntityAfterSpawn(const SnapshotIds& before) {
    auto& nodes = _world->GetPool<EnergyNodeComponent>();
    auto& producers = _world->GetPool<EnergyProducerComponent>();
    auto& placeables = _world->GetPool<PlaceableObjectComponent>();
    int best = -1;
    // Starts below zero so that a new entity scoring 0, such as one with only a consumer, is still
    // returned when nothing better appears. With no new entity the result stays -1.
    int bestScore = -1;
    WalkEnergyEntities(*_world, [&](int e) {
        if (before.All.count(e)) return;
        // The producing node is the generator proper; a bare placeable piece scores least.
        const int score = (nodes.Has(e) ? 100 : 0) + (producers.Has(e) ? 50 : 0) + (placeables.Has(e) ? 10 : 0);
        if (score > bestScore) {
            best = e;
            bestScore = score;
        }
    });
    return best;
}

// ---- Content ----

const Engine::SceneObject* LevelInitSystem::FindTemplate(const std::string& name) const {
    if (name.empty() || !_templates) return nullptr;
    return _templates->Get(name);
}

int LevelInitSystem::GridCellLayer() const {
    // Reports -1 like an unresolved layer, which tells the cell loop to leave layers alone.
    if (!_templates) return -1;
    return _templates->Assets().NameToLayer("GridCell");
}
