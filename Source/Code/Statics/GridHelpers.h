#pragma once
#include <vector>

#include "Code/Configs/GridCell.h"
#include "Engine/Core/MathUtil.h"

struct CellComponent;
struct GridComponent;
namespace Engine::Ecs {
template <class T>
class Pool;
}

// World-to-cell conversions for a width x height board of square cells centred
// on the world origin in the X/Z plane. Heights are ignored.
class GridHelpers {
public:
    // The centre of the cell at height 0.
    static Engine::Vec3 GetWorldPosFromGridCoords(const GridCell& gridPos, int width, int height, float cellSize);
    // Whether the point lies over a cell of the board.
    static bool IsInsideGrid(const Engine::Vec3& worldPos, int width, int height, float cellSize);
    // The entry of `cellEntities` for the cell under the point (itself -1 where a
    // cell has no entity); -1 off the board.
    static int GetCellEntityFromWorldPos(const Engine::Vec3& worldPos, int width, int height, float cellSize,
                                         const std::vector<int>& cellEntities);

    // The cell under the point: the nearest cell coordinates, halfway values going
    // to the even one. May lie outside the board.
    static GridCell WorldToCell(const Engine::Vec3& worldPos, int width, int height, float cellSize);

    // The cell entity whose view lies nearest to the point (the first such cell
    // on a tie); false when no cell of the grid has a view.
    static bool NearestCellWithView(const Engine::Vec3& worldPos, const GridComponent& grid,
                                    Engine::Ecs::Pool<CellComponent>& cells, int& cellEntity);
};
