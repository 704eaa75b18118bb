#pragma once
#include "Code/Configs/GridCell.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Ecs/IEcsRunSystem.h"

class GridConfig;
class MoveRequest;
class PlaceableBehaviour;
class SessionData;
struct CellComponent;
struct GridComponent;
struct PlaceableObjectComponent;
namespace Engine {
class Injector;
namespace Ecs {
class World;
template <class T>
class Pool;
}  // namespace Ecs
}  // namespace Engine

// Carries out the placed items dropped on another cell in the build phase:
// moves the item's occupancy, object and grid index to a free cell. A request
// that cannot be carried out is skipped silently and changes nothing.
class ObjectMoveSystem : public Engine::Ecs::IEcsRunSystem {
public:
    void InjectFields(Engine::Injector& in);
    void Run(Engine::Ecs::Systems& systems) override;

    // The first entity whose PlaceableObjectComponent refers to `behaviour`; -1 when none does.
    static int FindEntityByBehaviour(Engine::Ecs::World& world, const PlaceableBehaviour* behaviour,
                                     Engine::Ecs::Pool<PlaceableObjectComponent>& placeables);
    // The cell whose view lies nearest to `worldPosition`, without range limit;
    // false only when no cell has a view.
    static bool TrySnapToCell(const Engine::Vec3& worldPosition, const GridComponent& grid,
                              Engine::Ecs::Pool<CellComponent>& cells, int& cellEntity);
    // The computed centre of a cell at height 0.
    static Engine::Vec3 CellCenterWorld(const GridCell& cell, const GridComponent& grid, const GridConfig& config);

private:
    void Move(Engine::Ecs::World& world, const MoveRequest& request, GridComponent& grid);

    SessionData* _session = nullptr;
    GridConfig* _gridConfig = nullptr;
};
