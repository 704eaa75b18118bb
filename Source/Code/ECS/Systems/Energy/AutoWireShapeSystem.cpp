/*
 * Picks a model and a yaw for wires from the occupied cells around them. Run leaves at once unless
 * the grid's topology flag is set; then it builds a four-bit mask for a wire, looks it up in
 * ShapeByMask and hands the result to the wire's behaviour. The flag is just read here:
 * EnergyNetworkSystem clears it at the end of its own Run, so this system has to see a change
 * first. Nothing is kept between frames, and the helpers work from their arguments.
 */
#include "Code/ECS/Systems/Energy/AutoWireShapeSystem.h"

#include <cstddef>

#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/Components/WireComponent.h"
#include "Code/Enums/WireShape.h"
#include "Code/Views/WireBehaviour.h"
#include "Engine/Core/TransformUtil.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {

constexpr int FilterCapacity = 512;  // a size hint; the filters grow as needed

struct ShapeTurn {
    WireShape Shape;
    float Angle;
};

// By neighbour mask (Up 1, Right 2, Down 4, Left 8). Every straight is the
// north-south model turned; the models are authored with Up at yaw 0.
constexpr ShapeTurn ShapeByMask[16] = {
    {WireShape::StraightNS, 0},   {WireShape::StraightNS, 0},   {WireShape::StraightNS, 90},
    {WireShape::CornerNE, 0},     {WireShape::StraightNS, 180}, {WireShape::StraightNS, 0},
    {WireShape::CornerSE, 90},    {WireShape::TeeE, 90},        {WireShape::StraightNS, 270},
    {WireShape::CornerNW, 270},   {WireShape::StraightNS, 90},  {WireShape::TeeN, 0},
    {WireShape::CornerSW, 180},   {WireShape::TeeW, 270},       {WireShape::TeeS, 180},
    {WireShape::Cross, 0},
};

}  // namespace

void AutoWireShapeSystem::Run(Engine::Ecs::Systems& systems) {
    Engine::Ecs::World& world = systems.GetWorld();
    const int gridEntity = world.Filter<GridComponent>().End(FilterCapacity).GetFirst();
    if (gridEntity < 0) return;
    const GridComponent& grid = world.GetPool<GridComponent>().Get(gridEntity);
    if (!grid.DirtyTopology || !grid.CellEntities) return;
    const std::vector<int>& cells = *grid.CellEntities;

    auto& cellPool = world.GetPool<CellComponent>();
    auto& placPool = world.GetPool<PlaceableObjectComponent>();
    for (int e : world.Filter<WireComponent>().Inc<PlaceableObjectComponent>().End(FilterCapacity)) {
        const PlaceableObjectComponent& placeable = placPool.Get(e);
        const int index = placeable.GridIndex;
        // An item with no place on the board, or with an index past the cell array, keeps the
        // shape it has.
        if (index < 0 || static_cast<std::size_t>(index) >= cells.size()) continue;
        auto* wire = dynamic_cast<WireBehaviour*>(placeable.PlaceableBehaviour.Get());
        if (!wire) continue;
        ApplyToBehaviour(*wire, BuildOccupancyMask(index, grid.Width, grid.Height, cells, cellPool));
    }
}

// With width 4 and height 3, index 5 is x 1, y 1: its Up neighbour is 9 and its Right neighbour 6,
// and if just these two are occupied the mask is 1 + 2 = 3. The x and y tests come first, so that
// a wire in the last column does not count the first cell of the next row.
int AutoWireShapeSystem::BuildOccupancyMask(int index, int width, int height, const std::vector<int>& cellEntities,
                                            Engine::Ecs::Pool<CellComponent>& cellPool) {
    // The modulo and the division below need a width above zero.
    if (width <= 0) return 0;
    const int x = index % width;
    const int y = index / width;
    int mask = 0;
    if (y + 1 < height && IsOccupiedCell(x + (y + 1) * width, cellEntities, cellPool)) mask |= 1;
    if (x + 1 < width && IsOccupiedCell(x + 1 + y * width, cellEntities, cellPool)) mask |= 2;
    if (y >= 1 && IsOccupiedCell(x + (y - 1) * width, cellEntities, cellPool)) mask |= 4;
    if (x >= 1 && IsOccupiedCell(x - 1 + y * width, cellEntities, cellPool)) mask |= 8;
    return mask;
}

bool AutoWireShapeSystem::IsOccupiedCell(int cellIndex, const std::vector<int>& cellEntities,
                                         Engine::Ecs::Pool<CellComponent>& cellPool) {
    if (cellIndex < 0 || static_cast<std::size_t>(cellIndex) >= cellEntities.size()) return false;
    const int cellEntity = cellEntities[static_cast<std::size_t>(cellIndex)];
    return cellPool.Has(cellEntity) && cellPool.Get(cellEntity).OccupantEntity != -1;
}

void AutoWireShapeSystem::ApplyToBehaviour(WireBehaviour& wb, int mask) {
    // Only the low four bits count, so the index stays within the 16 entries. Mask 6, Right and
    // Down, gives CornerSE at 90; mask 0, no neighbour, still shows a straight.
    const ShapeTurn& entry = ShapeByMask[mask & 15];
    wb.SetShape(entry.Shape, 0.0f);
    // The wire itself ends at the table's angle; a separate rotate root keeps its own turn on top.
    Engine::SetWorldYaw(wb.GetTransform(), SnapToRightAngle(entry.Angle));
}

float AutoWireShapeSystem::SnapToRightAngle(float y) { return WireBehaviour::SnapToRightAngle(y); }
