/*
 * Converts between world points and cells of a board centred on the origin. WorldToCell is the
 * inverse of GetWorldPosFromGridCoords, and both the inside test and the entity lookup go through
 * it before checking bounds, so they agree about the border. NearestCellWithView works
 * differently: it computes no cell and measures the distance to each placed view.
 */
#include "Code/Statics/GridHelpers.h"

#include <limits>

#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Ecs/Pool.h"

#include <climits>
#include <cmath>

#include "Engine/Core/Format.h"

namespace {
// A coordinate that cannot be an int (a zero cell size, a point far away) lands off the board.
int ToCoordinate(double value) {
    const double rounded = Engine::RoundHalfEven(value);
    // The range is tested before the cast because converting a NaN or out-of-range double to int
    // is undefined behaviour.
    if (!std::isfinite(rounded) || rounded < static_cast<double>(INT_MIN) || rounded > static_cast<double>(INT_MAX))
        return INT_MIN;
    return static_cast<int>(rounded);
}
}  // namespace

Engine::Vec3 GridHelpers::GetWorldPosFromGridCoords(const GridCell& gridPos, int width, int height, float cellSize) {
    // With width 4 and cellSize 2, column 0 lands at 0 - 3 = -3 and column 3 at 6 - 3 = 3,
    // symmetric about the origin.
    const float x = cellSize * static_cast<float>(gridPos.X) - cellSize * static_cast<float>(width - 1) * 0.5f;
    const float z = cellSize * static_cast<float>(gridPos.Y) - cellSize * static_cast<float>(height - 1) * 0.5f;
    return {x, 0.0f, z};
}

GridCell GridHelpers::WorldToCell(const Engine::Vec3& worldPos, int width, int height, float cellSize) {
    // Adds back the half extent before dividing: with width 4 and cellSize 2, x = -1.2 gives (-1.2
    // + 3) / 2 = 0.9, which rounds to column 1.
    const float fx = (worldPos.x + static_cast<float>(width - 1) * cellSize * 0.5f) / cellSize;
    const float fy = (worldPos.z + static_cast<float>(height - 1) * cellSize * 0.5f) / cellSize;
    return {ToCoordinate(fx), ToCoordinate(fy)};
}

bool GridHelpers::IsInsideGrid(const Engine::Vec3& worldPos, int width, int height, float cellSize) {
    const GridCell cell = WorldToCell(worldPos, width, height, cellSize);
    return cell.X >= 0 && cell.X < width && cell.Y >= 0 && cell.Y < height;
}

int GridHelpers::GetCellEntityFromWorldPos(const Engine::Vec3& worldPos, int width, int height, float cellSize,
                                           const std::vector<int>& cellEntities) {
    const GridCell cell = WorldToCell(worldPos, width, height, cellSize);
    if (cell.X < 0 || cell.X >= width || cell.Y < 0 || cell.Y >= height) return -1;
    // Cells are stored row by row, so cell (2, 1) on a board 4 wide has index 6. The sum is done
    // in long long so that a large board does not overflow int.
    const long long index = static_cast<long long>(cell.X) + static_cast<long long>(cell.Y) * width;
    // A board whose array is shorter than its size has no entity for the missing cells.
    if (index >= static_cast<long long>(cellEntities.size())) return -1;
    return cellEntities[static_cast<std::size_t>(index)];
}

bool GridHelpers::NearestCellWithView(const Engine::Vec3& worldPos, const GridComponent& grid,
                                      Engine::Ecs::Pool<CellComponent>& cells, int& cellEntity) {
    cellEntity = -1;
    if (!grid.CellEntities) return false;
    float bestDistance = std::numeric_limits<float>::max();
    for (int e : *grid.CellEntities) {
        if (e == -1 || !cells.Has(e)) continue;
        const Engine::SceneObject* view = cells.Get(e).View.Get();
        if (!view) continue;
        // All three axes count here, so a view's height matters. The squared length is enough for
        // comparing and saves the root.
        const Engine::Vec3 d = view->GetTransform().Position() - worldPos;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // The first cell with a view always counts, so even an overflowing distance snaps somewhere.
        if (cellEntity == -1 || distance < bestDistance) {
            bestDistance = distance;
            cellEntity = e;
        }
    }
    return cellEntity != -1;
}
