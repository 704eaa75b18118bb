/*
 * Relocates items that already stand on the board by draining the session's queue of move
 * requests. A request is resolved to an item entity, the cell it stands on and a target cell, and
 * every check comes before the first write. A granted move then brings the cells' occupant
 * entries, the scene object's position and the item's grid index into line. These must agree,
 * because later requests in the same batch read them to find their own start and a free target.
 */
#include "Code/ECS/Systems/ObjectMoveSystem.h"

#include "Code/Statics/GridHelpers.h"

#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "Code/Configs/GridConfig.h"
#include "Code/Data/MoveRequest.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/Injector.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {

constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

// The cell entity at a grid index, or -1 outside the array or where there is none.
int CellAt(const GridComponent& grid, int index) {
    if (!grid.CellEntities || index < 0 || static_cast<std::size_t>(index) >= grid.CellEntities->size()) return -1;
    return (*grid.CellEntities)[static_cast<std::size_t>(index)];
}

// Updates just the visual mark, and a cell without a view is passed over. Callers must write
// OccupantEntity themselves, since the rules for free cells read that field and not the view.
void MarkOccupied(CellComponent& cell, bool occupied) {
    if (CellView* view = cell.CellView().Get()) view->SetOccupied(occupied);
}

}  // namespace

// Must happen before the first Run, which dereferences the session without a null check.
void ObjectMoveSystem::InjectFields(Engine::Injector& in) { in(_session)(_gridConfig); }

void ObjectMoveSystem::Run(Engine::Ecs::Systems& systems) {
    // Outside the build phase requests wait in the queue.
    if (_session->Phase != GamePhase::Build || _session->PendingMoves.empty()) return;

    Engine::Ecs::World& world = systems.GetWorld();
    // The first grid found is the board for the whole batch. Without one, waiting moves are
    // dropped rather than kept for a later board.
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) {
        _session->PendingMoves.clear();
        return;
    }
    GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);

    // The batch is taken out of the session before any move runs. The clear that follows is needed
    // because a moved-from vector is not guaranteed to be empty.
    std::vector<MoveRequest> batch = std::move(_session->PendingMoves);
    _session->PendingMoves.clear();
    // In queue order: each move sees the occupancy the previous one left.
    for (const MoveRequest& request : batch) Move(world, request, grid);
}

void ObjectMoveSystem::Move(Engine::Ecs::World& world, const MoveRequest& request, GridComponent& grid) {
    auto& cells = world.GetPool<CellComponent>();
    auto& placeables = world.GetPool<PlaceableObjectComponent>();

    Engine::SceneObject* object = request.TargetObject.Get();
    PlaceableBehaviour* behaviour = object ? object->GetComponentInParent<PlaceableBehaviour>() : nullptr;
    // An id of -1 means the sender knew just the scene object, so the entity is looked up through
    // the behaviour on it or on one of its parents.
    int entity = request.EntityId;
    if (entity == -1) {
        if (!behaviour) return;
        entity = FindEntityByBehaviour(world, behaviour, placeables);
    }
    if (!placeables.Has(entity)) return;
    PlaceableObjectComponent& placeable = placeables.Get(entity);

    // The item must stand on a known cell; a grid index that leads to no cell entity ends the move
    // here.
    const int oldEntity = CellAt(grid, placeable.GridIndex);
    if (oldEntity == -1) return;

    // An index inside the array decides alone: if that slot holds no cell the move is dropped,
    // with no fallback to the position. An index outside it, such as -1, selects the cell nearest
    // to the drop point.
    int targetEntity = -1;
    if (request.TargetCellIndex >= 0 && grid.CellEntities &&
        static_cast<std::size_t>(request.TargetCellIndex) < grid.CellEntities->size())
        targetEntity = CellAt(grid, request.TargetCellIndex);
    else
        TrySnapToCell(request.WorldPosition, grid, cells, targetEntity);
    if (targetEntity == -1 || !cells.Has(targetEntity)) return;

    CellComponent& target = cells.Get(targetEntity);
    if (target.Blocked || target.IsCenter) return;
    // The item's own cell is exempt, as its occupant is normally the item itself. Dropping it
    // there puts the object back in place.
    if (targetEntity != oldEntity && target.OccupantEntity != -1) return;

    // A cell chosen by index may lack a view, so its centre is then computed from the grid size
    // and cell size.
    const Engine::SceneObject* view = target.View.Get();
    const Engine::Vec3 position =
        view ? view->GetTransform().Position() : CellCenterWorld(target.Position, grid, *_gridConfig);

    if (targetEntity != oldEntity) {
        if (cells.Has(oldEntity)) {
            CellComponent& old = cells.Get(oldEntity);
            // The old cell is released only if it still names this item, so another item's entry
            // is never wiped.
            if (old.OccupantEntity == entity) {
                old.OccupantEntity = -1;
                MarkOccupied(old, false);
            }
        }
        target.OccupantEntity = entity;
        MarkOccupied(target, true);
    }

    // The item's root carries the behaviour; the request may name one of its parts.
    if (behaviour)
        behaviour->Owner().GetTransform().SetPosition(position);
    else if (object)
        object->GetTransform().SetPosition(position);

    // The next move of this item starts from this index. After a move from cell 3 to cell 7, a
    // second request in the batch releases cell 7.
    placeable.GridIndex = target.GridIndex;
    // Also on its own cell: the object was set down again, so the networks are looked at afresh.
    grid.DirtyTopology = true;
}

int ObjectMoveSystem::FindEntityByBehaviour(Engine::Ecs::World& world, const PlaceableBehaviour* behaviour,
                                            Engine::Ecs::Pool<PlaceableObjectComponent>& placeables) {
    if (!behaviour) return -1;
    for (int e : world.Filter<PlaceableObjectComponent>().End(FilterCapacity))
        if (placeables.Get(e).PlaceableBehaviour.Get() == behaviour) return e;
    return -1;
}

bool ObjectMoveSystem::TrySnapToCell(const Engine::Vec3& worldPosition, const GridComponent& grid,
                                     Engine::Ecs::Pool<CellComponent>& cells, int& cellEntity) {
    return GridHelpers::NearestCellWithView(worldPosition, grid, cells, cellEntity);
}

Engine::Vec3 ObjectMoveSystem::CellCenterWorld(const GridCell& cell, const GridComponent& grid,
                                               const GridConfig& config) {
    return GridHelpers::GetWorldPosFromGridCoords(cell, grid.Width, grid.Height, config.CellSize());
}
