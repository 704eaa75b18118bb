#pragma once
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsInitSystem.h"

class GameCameraController;
class GameUI;
class GridConfig;
class LevelData;
class LevelsConfig;
class PuzzleConfig;
class SavedData;
class SessionData;
namespace Engine {
class DiContainer;
class Injector;
class SceneObject;
class TemplateLibrary;
namespace Ecs {
class World;
}
}  // namespace Engine

// Builds the level once per load of the game scene, before any scene object
// becomes an entity: picks the saved location and level, resets the session's
// wave counters, reports the level start, spawns the building and the
// survivors, sets the starting coins, then lays out the board (grid and cells,
// the reserved centre, the generator, blocked cells).
class LevelInitSystem : public Engine::Ecs::IEcsInitSystem {
public:
    // The entities that held any placement or energy component at one moment.
    // The converter does not say which entity it made, so spawns are found by
    // comparing two of these.
    struct SnapshotIds {
        explicit SnapshotIds(std::unordered_set<int> all) : All(std::move(all)) {}
        std::unordered_set<int> All;
    };

    void InjectFields(Engine::Injector& in);
    void Init(Engine::Ecs::Systems& systems) override;

private:
    void UpdateMissionLabel(int loc, int sub);
    bool TryGetBuilding(BuildingComponent& building);
    Engine::SceneObject* SafeInstantiateWithConverter(const Engine::SceneObject& tmpl, bool requireConverter);
    void SpawnSurvivorsViaDI(const LevelData& level, const BuildingComponent& building);

    void CreateGridAndCells(int w, int h, float gridY, int cx, int cy, GridComponent& grid);
    std::unordered_set<int> TakeCellSnapshot();
    int ResolveNewCellEntity(const std::unordered_set<int>& before);
    void ReserveCenter(const GridComponent& grid, int cx, int cy);
    std::optional<GridCell> PlaceGenerator(const GridComponent& grid, float gridY, int cx, int cy);
    void ApplyBlocks(const GridComponent& grid, int cx, int cy, const std::optional<GridCell>& generatorCell);

    static bool Inside(const GridComponent& grid, int x, int y);
    static Engine::Vec3 CellToWorld(const GridComponent& grid, int x, int y, float gridY);
    int CellEntityAt(const GridComponent& grid, int x, int y) const;
    bool IsCellFreeForGenerator(const GridComponent& grid, const GridCell& xy);
    std::vector<GridCell> CollectAllFreeCellsForGenerator(const GridComponent& grid, int cx, int cy);
    std::vector<GridCell> CollectAllFreeCellsForBlocking(const GridComponent& grid, int cx, int cy,
                                                         const std::optional<GridCell>& generatorCell);
    void InstantiateGeneratorAt(const GridComponent& grid, const GridCell& xy, float gridY,
                                const Engine::SceneObject& tmpl);
    void BlockCell(int cellEntity);
    SnapshotIds TakeSnapshot();
    int ResolveNewEntityAfterSpawn(const SnapshotIds& before);

    // The template of that name; null for an empty name or a template that cannot be found.
    const Engine::SceneObject* FindTemplate(const std::string& name) const;
    int GridCellLayer() const;

    Engine::Ecs::World* _world = nullptr;
    SavedData* _saved = nullptr;
    GameUI* _gameUI = nullptr;
    LevelsConfig* _cfg = nullptr;  // may be absent; the level choice reports it
    GridConfig* _gridCfg = nullptr;
    PuzzleConfig* _puzzleCfg = nullptr;
    SessionData* _session = nullptr;
    Engine::DiContainer* _di = nullptr;
    GameCameraController* _camera = nullptr;  // may be absent
    const LevelData* _level = nullptr;
    BuildingComponent _building;
    // Config records name their templates; the library behind the container turns names into templates.
    Engine::TemplateLibrary* _templates = nullptr;
};
