#include <gtest/gtest.h>

#include <vector>

#include "Code/Statics/GridHelpers.h"

namespace {

using Engine::Vec3;

TEST(GridHelpers, CellCentresAreCentredOnTheOrigin) {
    const struct {
        int N;
        float CellSize;
        GridCell Cell;
        Vec3 Expected;
    } cases[] = {
        {1, 1.0f, {0, 0}, {0, 0, 0}},       {4, 1.0f, {0, 0}, {-1.5f, 0, -1.5f}}, {4, 1.0f, {3, 3}, {1.5f, 0, 1.5f}},
        {4, 1.0f, {2, 2}, {0.5f, 0, 0.5f}},  // an even board's centre cell
        {5, 2.0f, {2, 2}, {0, 0, 0}},       {5, 2.0f, {4, 0}, {4, 0, -4}},        {3, 1.5f, {0, 2}, {-1.5f, 0, 1.5f}},
    };
    for (const auto& c : cases) {
        const Vec3 p = GridHelpers::GetWorldPosFromGridCoords(c.Cell, c.N, c.N, c.CellSize);
        EXPECT_EQ(p, c.Expected) << c.N << "x" << c.N << " " << c.Cell.ToString();
    }
    // Width and height are separate.
    EXPECT_EQ(GridHelpers::GetWorldPosFromGridCoords({0, 0}, 2, 4, 1.0f), Vec3(-0.5f, 0, -1.5f));
}

// World X and Z go to the nearest cell, halfway values to the even one; Y is ignored.
TEST(GridHelpers, WorldPointsMapToTheNearestCell) {
    const struct {
        int N;
        float CellSize;
        Vec3 World;
        GridCell Expected;
    } cases[] = {
        {4, 1.0f, {0.0f, 0, 0.0f}, {2, 2}},                                          // 1.5 -> 2
        {4, 1.0f, {-1.0f, 0, -1.0f}, {0, 0}},                                        // 0.5 -> 0
        {4, 1.0f, {-0.9f, 7, 1.4f}, {1, 3}},   {4, 1.0f, {1.0f, 0, 2.0f}, {2, 4}},   // 2.5 -> 2, 3.5 -> 4
        {5, 2.0f, {-4.0f, -3, 4.0f}, {0, 4}},  {5, 2.0f, {1.0f, 0, -1.0f}, {2, 2}},  // 2.5 -> 2, 1.5 -> 2
        {1, 1.0f, {0.49f, 0, -0.49f}, {0, 0}},
    };
    for (const auto& c : cases) {
        const GridCell cell = GridHelpers::WorldToCell(c.World, c.N, c.N, c.CellSize);
        EXPECT_EQ(cell, c.Expected) << c.World.x << ", " << c.World.z << " -> " << cell.ToString();
    }
}

// The same conversion decides inside and the entity; halfway points go to the even cell.
TEST(GridHelpers, InsideTestAndCellEntityLookUp) {
    // A 4 x 4 board of cell size 1 whose cell (1, 0) has no entity.
    std::vector<int> entities(16);
    for (int i = 0; i < 16; ++i) entities[static_cast<std::size_t>(i)] = 100 + i;
    entities[1] = -1;
    const struct {
        Vec3 World;
        bool Inside;
        int Entity;
    } cases[] = {
        {{0.0f, 0, 0.0f}, true, 110},    // (2, 2)
        {{-1.0f, 0, -1.0f}, true, 100},  // (0, 0)
        {{-0.5f, 0, -1.5f}, true, -1},   // (1, 0): a cell without entity
        {{1.5f, 9, 1.5f}, true, 115},    // (3, 3); the height does not matter
        {{1.0f, 0, 1.0f}, true, 110},    // 2.5 -> 2
        {{-2.0f, 0, 0.0f}, true, 108},   // -0.5 -> 0: still on the board
        {{2.0f, 0, 0.0f}, false, -1},    // 3.5 -> 4: off the board
        {{-2.1f, 0, 0.0f}, false, -1},   // -0.6 -> -1
        {{0.0f, 0, 2.5f}, false, -1},    // 4.0
        {{0.0f, 0, -2.6f}, false, -1},   // -1.1 -> -1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.World.x << ", " << c.World.z);
        EXPECT_EQ(GridHelpers::IsInsideGrid(c.World, 4, 4, 1.0f), c.Inside);
        EXPECT_EQ(GridHelpers::GetCellEntityFromWorldPos(c.World, 4, 4, 1.0f, entities), c.Entity);
    }
    // A cell array shorter than the board gives no entity for the missing cells.
    const std::vector<int> shortList{7, 8};
    EXPECT_EQ(GridHelpers::GetCellEntityFromWorldPos({-0.5f, 0, -1.5f}, 4, 4, 1.0f, shortList), 8);
    EXPECT_EQ(GridHelpers::GetCellEntityFromWorldPos({1.5f, 0, 1.5f}, 4, 4, 1.0f, shortList), -1);
    // A zero cell size puts every point off the board rather than anywhere.
    EXPECT_FALSE(GridHelpers::IsInsideGrid({0.3f, 0, 0.3f}, 4, 4, 0.0f));
    EXPECT_FALSE(GridHelpers::IsInsideGrid({1e30f, 0, 0.0f}, 4, 4, 1.0f));
}

}  // namespace
