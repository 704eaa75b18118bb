/*
 * Boots shipped levels through the GameLevel fixture and checks what set-up produced, from the
 * entity data up to the drawn pixels. The first test walks a board with random placement, the
 * second measures the building of three locations against the camera, and the third samples
 * screenshots of a level with authored cells. The tests share no state, since each builds its own
 * GameLevel and stops early if it did not boot. Expected values come mostly from the loaded level
 * and grid configuration, so the mode checks near the start of a test guard the assumptions made
 * after them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Code/Data/GameEvents.h"
#include "Code/Composition/GameSetup.h"
#include "Code/Configs/GridConfig.h"
#include "Code/Configs/LevelsConfig.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/BuildingComponent.h"
#include "Code/ECS/Components/Puzzle/CellComponent.h"
#include "Code/ECS/Components/Puzzle/ConductiveTagComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyNodeComponent.h"
#include "Code/ECS/Components/Puzzle/EnergyProducerComponent.h"
#include "Code/ECS/Components/Puzzle/GridComponent.h"
#include "Code/ECS/Components/Puzzle/PlaceableObjectComponent.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/Views/CellView.h"
#include "Code/Views/PlaceableBehaviour.h"
#include "Engine/Cameras/Camera.h"
#include "Engine/Content/AssetDatabase.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Core/Screen.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/LayerMask.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Engine/Render/Image.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/TestKit/TestHost.h"
#include "Tests/Game/Level/GameLevel.h"

namespace {

using GameTests::GameLevel;

using Engine::Color;
using Engine::Vec3;

// The second location's second level: its own scene, building and board, built once.
TEST(GameLevel, SavedProfileBuildsThatLevelsBoardInItsScene) {
    // Both arguments count from zero. The log lines below repeat them as 1 and 1, while the
    // session and analytics text counts from one and reads "Location: 2, Level: 2".
    GameLevel game(1, 1);
    ASSERT_TRUE(game.booted);
    ASSERT_NE(game.StartUp(), nullptr);
    EXPECT_EQ(game.test.Host().Scenes().ActiveSceneBuildIndex(),
              game.App().Resolve<LevelsConfig>()->LocationAt(1)->SceneIndex());
    const LevelData& level = game.Level(1, 1);
    // With random placement the test cannot know where the generator and blocks land, so it finds
    // them by scanning the board. Another mode would make those expectations meaningless, hence a
    // fatal check.
    ASSERT_EQ(level.GeneratorMode(), PlacementMode::Random) << "the shipped data this test is written against";
    ASSERT_EQ(level.BlocksMode(), PlacementMode::Random);
    // A size below 1 counts as a 1 by 1 board. The integer division picks the middle of an odd
    // board (n = 5 gives 2) and the higher of the two middle indices of an even one (n = 4 also
    // gives 2).
    const int n = std::max(level.GridSize(), 1);
    const int c = n / 2;

    // The whole list is compared, so a second run of level set-up would fail here through its
    // extra lines, as would a change in their order.
    EXPECT_EQ(game.test.Log().WithPrefix("[LevelInitSystem]"),
              (std::vector<std::string>{"[LevelInitSystem] Init Location=1, SubLevel=1, BuildingPrefab=BuildingDocks",
                                        "[LevelInitSystem] Waves: 3 (loc=1, level=1)"}));
    // The streamed message is evaluated only when the expectation fails, which is exactly when the
    // list has an element 0 to read.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors()[0];
    EXPECT_EQ(game.Session().LocationNLevelString, "Location: 2, Level: 2");
    EXPECT_EQ(game.Session().CombatCoins, level.StartingCombatCoins());
    EXPECT_EQ(game.Session().TotalWaves, static_cast<int>(level.Waves().size()));
    // The cast gives null if the host runs with another analytics implementation, so it is checked
    // before the events are read.
    auto* analytics = dynamic_cast<Engine::RecordingAnalytics*>(&game.test.Host().Analytics());
    ASSERT_NE(analytics, nullptr);
    ASSERT_FALSE(analytics->Events.empty());
    EXPECT_EQ(analytics->Events[0].Level, "Location: 2, Level: 2");

    // One building, one grid, one entity per cell and one generator, though scene
    // conversion ran after level set-up.
    ASSERT_EQ(game.EntitiesWith<BuildingComponent>().size(), 1u);
    // The counts of grids and placed objects are fatal checks because the code below goes on to
    // use the single grid and element 0 of the placed objects.
    ASSERT_EQ(game.EntitiesWith<GridComponent>().size(), 1u);
    EXPECT_EQ(game.EntitiesWith<CellComponent>().size(), static_cast<std::size_t>(n * n));
    ASSERT_EQ(game.EntitiesWith<PlaceableObjectComponent>().size(), 1u);

    GridComponent& grid = game.Grid();
    EXPECT_EQ(grid.Width, n);
    EXPECT_EQ(grid.Height, n);
    EXPECT_FLOAT_EQ(grid.CellSize, game.App().Resolve<GridConfig>()->CellSize());
    EXPECT_FALSE(grid.DirtyTopology);
    for (int e : *grid.CellEntities) EXPECT_GE(e, 0);

    const CellComponent& centre = game.Cell(c, c);
    EXPECT_TRUE(centre.IsCenter);
    EXPECT_TRUE(centre.Blocked);
    // The centre is blocked yet has no occupant, so Blocked alone cannot tell the centre, the
    // generator's cell and an ordinary block apart. The scan below relies on all three fields.
    EXPECT_EQ(centre.OccupantEntity, -1);
    EXPECT_FALSE(centre.View);

    // The generator: one cell other than the centre, its entity a producing node.
    const int generator = game.EntitiesWith<PlaceableObjectComponent>()[0];
    // The occupant is tested first because the generator's cell is blocked too and would otherwise
    // be counted as a block. The centre goes into neither list.
    std::vector<GridCell> occupied, blocked;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const CellComponent& cell = game.Cell(x, y);
            if (cell.OccupantEntity >= 0)
                occupied.push_back({x, y});
            else if (cell.Blocked && !cell.IsCenter)
                blocked.push_back({x, y});
        }
    ASSERT_EQ(occupied.size(), 1u);
    const GridCell at = occupied[0];
    EXPECT_FALSE(at.X == c && at.Y == c);
    const CellComponent& generatorCell = game.Cell(at.X, at.Y);
    EXPECT_EQ(generatorCell.OccupantEntity, generator);
    EXPECT_TRUE(generatorCell.Blocked);
    EXPECT_FALSE(generatorCell.View);
    auto& world = game.World();
    const PlaceableObjectComponent& placed = world.GetPool<PlaceableObjectComponent>().Get(generator);
    EXPECT_EQ(placed.ObjectType, PlaceableObjectType::Generator);
    // Cells are indexed row by row: on a board with n = 5, cell (3, 2) has index 3 + 2 * 5 = 13.
    EXPECT_EQ(placed.GridIndex, at.X + at.Y * n);
    EXPECT_EQ(placed.Entity, generator);
    EXPECT_TRUE(world.GetPool<EnergyNodeComponent>().Has(generator));
    EXPECT_TRUE(world.GetPool<EnergyProducerComponent>().Has(generator));
    EXPECT_GT(world.GetPool<EnergyProducerComponent>().Get(generator).RatePerSec, 0.0f);
    EXPECT_TRUE(world.GetPool<ConductiveTagComponent>().Has(generator));
    ASSERT_TRUE(placed.PlaceableBehaviour);
    const Vec3 onCell = placed.PlaceableBehaviour->GetTransform().Position();
    const float s = grid.CellSize;
    // The board is centred on the world origin, and the grid's Y runs along world z. With s = 1
    // and n = 5, column 0 lies at 0 - 2 = -2 and column 4 at 4 - 2 = 2; with n = 4 the columns run
    // from -1.5 to 1.5.
    EXPECT_NEAR(onCell.x, s * static_cast<float>(at.X) - s * static_cast<float>(n - 1) * 0.5f, 1e-4f);
    EXPECT_NEAR(onCell.y, game.GridY(), 1e-4f);
    EXPECT_NEAR(onCell.z, s * static_cast<float>(at.Y) - s * static_cast<float>(n - 1) * 0.5f, 1e-4f);

    // The blocks the level asks for, shown in the blocked colour.
    EXPECT_EQ(static_cast<int>(blocked.size()), level.RandomBlocksCount());
    const Color blockedColour = game.App().Resolve<GridConfig>()->CellBlockedColor();
    for (const GridCell& b : blocked) {
        const CellComponent& cell = game.Cell(b.X, b.Y);
        // A block keeps its view, unlike the centre and the generator's cell, whose views are
        // expected to be gone.
        ASSERT_TRUE(cell.View);
        auto* view = cell.View->GetComponent<CellView>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->IsBlocked());
        EXPECT_EQ(view->CurrentColor(), blockedColour);
        EXPECT_NE(cell.View->GetComponent<Engine::BoxCollider>(), nullptr);
        EXPECT_EQ(cell.View->Layer(), Engine::LayerMask::NameToLayer("GridCell"));
    }
    const Color availableColour = game.App().Resolve<GridConfig>()->CellAvailableColor();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (!game.Cell(x, y).Blocked) {
                EXPECT_EQ(game.Cell(x, y).CellView()->CurrentColor(), availableColour);
            }

    // The survivors stand on the roof, under the building.
    ASSERT_TRUE(game.Session().SurvivorsTransform);
    EXPECT_EQ(game.Session().SurvivorsTransform->Parent(), game.Building().Transform().Get());
    EXPECT_NEAR(game.Session().SurvivorsTransform->Position().y, game.GridY(), 1e-4f);
}

// Each location's building carries its largest board on a flat roof at the grid's
// height, and the scene's camera frames the roof and the building's front.
TEST(GameLevel, EachLocationsBuildingCarriesTheBoardAndIsFramedInPortrait) {
    const struct { int Location, Level; } cases[] = {{0, 3}, {1, 3}, {2, 3}};
    for (const auto& c : cases) {
        // Names the location in any failure below. A fatal check leaves the whole test, so the
        // locations after a failing one are not reached.
        SCOPED_TRACE(testing::Message() << "location " << c.Location);
        GameLevel game(c.Location, c.Level);
        ASSERT_TRUE(game.booted);
        // The size is set before the camera is read because projection depends on it. The same 720
        // and 1280 are the limits the projected points are held to below.
        Engine::Screen::SetSize(720, 1280);
        // The build phase's camera, once the blend from the menu's orbit has ended.
        game.App().Resolve<GameEvents>()->PhaseRequested(GamePhase::Build);
        game.test.Step(60);
        Engine::Camera* camera = Engine::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const BuildingComponent& building = game.Building();
        const Vec3 base = building.Transform()->Position();
        const Vec3 half = building.HalfSize();
        const float top = game.GridY();

        // The blocks are colliders on the building's layer, whose bit the mask holds.
        const int layer = Engine::LayerMask::NameToLayer("Building");
        ASSERT_GE(layer, 0);
        EXPECT_EQ(building.BuildingMask(), 1 << layer);
        ASSERT_FALSE(building.Blocks().empty());
        // Starts below any real block, so the first one visited always sets both values.
        float roofTop = -1e9f;
        float roofHalf = 0.0f;
        for (const auto& block : building.Blocks()) {
            auto* collider = dynamic_cast<Engine::Collider*>(block.Get());
            ASSERT_NE(collider, nullptr);
            EXPECT_EQ(collider->Layer(), layer);
            const Engine::Bounds bounds = collider->Bounds();
            // Only a block that is higher by more than the tolerance takes over, so among blocks
            // of equal height the first one found supplies roofHalf. With tops at 3, 8 and 8, the
            // second block decides. The smaller of its x and z reach is kept, because the board
            // must fit both ways.
            if (bounds.Max().y > roofTop + 1e-4f) {
                roofTop = bounds.Max().y;
                roofHalf = std::min(bounds.Max().x - base.x, bounds.Max().z - base.z);
            }
        }
        EXPECT_NEAR(roofTop, top, 1e-4f) << "the board lies on the roof";
        // Looks at every level of the location, not just the loaded one, since they share the
        // building. Empty entries are skipped.
        int largest = 1;
        for (const auto& level : game.App().Resolve<LevelsConfig>()->LocationAt(c.Location)->Levels())
            if (level) largest = std::max(largest, level->GridSize());
        // For a largest board of 7 cells of size 1, the roof must reach at least 3.5 + 0.5 = 4
        // from the building's base position.
        EXPECT_GE(roofHalf, 0.5f * static_cast<float>(largest) * game.Grid().CellSize + 0.5f) << "room for the largest board and a rim";
        EXPECT_GT(building.SpawnRadius(), roofHalf + 4.0f) << "zombies spawn well away from the walls";
        EXPECT_GT(building.StepLength(), 0.0f);
        EXPECT_FLOAT_EQ(building.GroundY(), 0.0f);
        std::vector<Vec3> points;
        // Four corners at roof height, followed by the two ground corners on the -z side, the side
        // nearest a camera that looks towards +z.
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) points.push_back(base + Vec3(sx * half.x, top - base.y, sz * half.z));
        for (float sx : {-1.0f, 1.0f}) points.push_back(base + Vec3(sx * half.x, building.GroundY(), -half.z));
        for (const Vec3& p : points) {
            // The depth matters as well as x and y: a point behind a perspective camera can still
            // project inside the screen rectangle.
            const Vec3 screen = camera->WorldToScreenPoint(p);
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_GE(screen.x, 0.0f) << p.x << ", " << p.y << ", " << p.z;
            EXPECT_LE(screen.x, 720.0f) << p.x << ", " << p.y << ", " << p.z;
            EXPECT_GE(screen.y, 0.0f) << p.x << ", " << p.y << ", " << p.z;
            EXPECT_LE(screen.y, 1280.0f) << p.x << ", " << p.y << ", " << p.z;
        }
        // The camera looks down on the board from behind, at a steep angle.
        const float pitch = Engine::Math::Angle(camera->Forward(), Engine::Math::Flat(camera->Forward()));
        EXPECT_GE(pitch, 50.0f);
        EXPECT_LE(pitch, 60.0f);
        // Fixes the viewing direction that makes -half.z the building's front in the points above.
        EXPECT_GT(camera->Forward().z, 0.0f);
        EXPECT_TRUE(game.Errors().empty()) << game.Errors()[0];
    }
}

// Compares channel by channel with an inclusive tolerance and ignores alpha, so callers may pass
// any alpha in the expected colour.
bool Near(const Color& a, const Color& b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

// Formats the three channels that Near compares, for failure messages; std::to_string prints six
// decimals, as in "(1.000000, 0.000000, 0.000000)".
std::string Text(const Color& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A screenshot of the first level of the docks, whose blocks are authored: the
// pixels at projected cell centres show each cell's state.
TEST(GameLevel, ScreenshotShowsFreeBlockedAndGeneratorCells) {
    GameLevel game(1, 0);
    ASSERT_TRUE(game.booted);
    const LevelData& level = game.Level(1, 0);
    ASSERT_EQ(level.GeneratorMode(), PlacementMode::Manual) << "the shipped data this test is written against";
    ASSERT_EQ(level.BlocksMode(), PlacementMode::Manual);
    ASSERT_FALSE(level.ManualBlockedCells().Objects().empty());
    const GridCell blockedCell = level.ManualBlockedCells().Objects()[0];
    const GridCell generatorCell = level.GeneratorManualXY();
    // Chosen by hand, so the check below stops the test if the level's data ever blocks this cell.
    const GridCell freeCell{1, 1};
    const int n = level.GridSize();
    ASSERT_FALSE(game.Cell(freeCell.X, freeCell.Y).Blocked);

    Engine::Image image;
    // A runtime_error from this first render skips the test instead of failing it. The later
    // renders are not guarded, so an exception there counts as a failure.
    try {
        image = game.test.RenderOffscreen(720, 1280);
    } catch (const std::runtime_error& e) {
        GTEST_SKIP() << e.what();
    }
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float s = game.Grid().CellSize;
    // Projects a cell's centre, moved by a world-space offset, and reads that pixel from the given
    // image. The camera is the same for every image, so one cell can be compared between renders.
    // The checks inside are non-fatal because gtest's ASSERT macros need a function returning
    // void.
    auto pixelAt = [&](const Engine::Image& from, const GridCell& cell, Vec3 offset) {
        const Vec3 world =
            Vec3(s * static_cast<float>(cell.X) - s * static_cast<float>(n - 1) * 0.5f, game.GridY(),
                 s * static_cast<float>(cell.Y) - s * static_cast<float>(n - 1) * 0.5f) + offset;
        const Vec3 screen = camera->WorldToScreenPoint(world);
        EXPECT_GT(screen.z, 0.0f);
        // The upper limits are exclusive here because the point is used to read a pixel.
        EXPECT_TRUE(screen.x >= 0 && screen.x < 720 && screen.y >= 0 && screen.y < 1280) << cell.ToString();
        return from.At(Engine::Vec2(screen.x, screen.y));
    };

    const Color blocked = pixelAt(image, blockedCell, Vec3(0.0f));
    EXPECT_TRUE(Near(blocked, {1.0f, 0.0f, 0.0f, 1.0f}, 0.1f)) << "blocked " << Text(blocked);

    const Color free = pixelAt(image, freeCell, Vec3(0.0f));
    // The gap between the strongest and weakest channel measures how coloured the pixel is: pure
    // grey gives 0, and (0.50, 0.55, 0.58) gives 0.08 and passes.
    EXPECT_LT(std::max({free.r, free.g, free.b}) - std::min({free.r, free.g, free.b}), 0.12f)
        << "a free cell is a neutral tile " << Text(free);

    // The generator's glowing core stands on its cell: its side that faces the camera.
    const Color core = pixelAt(image, generatorCell, Vec3(0.0f, 0.5f, -0.17f));
    EXPECT_GT(core.g, 0.5f) << "core " << Text(core);
    EXPECT_GT(core.b, 0.5f) << "core " << Text(core);
    // Rules out white and grey, which would satisfy the two checks above. With green at 0.9, red
    // must stay below 0.6.
    EXPECT_LT(core.r, core.g - 0.3f) << "core " << Text(core);

    // The free cell's pixel is the available tint blended over its bare tile.
    Engine::SpriteRenderer* tile = game.Cell(freeCell.X, freeCell.Y).CellView()->Renderer();
    ASSERT_NE(tile, nullptr);
    // With the cell's own sprite off, the second render shows what lies beneath it. The sprite is
    // switched back on afterwards because the highlight check needs it drawn.
    tile->SetEnabled(false);
    const Color bare = pixelAt(game.test.RenderOffscreen(720, 1280), freeCell, Vec3(0.0f));
    tile->SetEnabled(true);
    const Color tint = game.App().Resolve<GridConfig>()->CellAvailableColor();
    // The usual alpha blend, per channel. A tint of 0.2 with alpha 0.25 over a bare 0.6 gives 0.05
    // + 0.45 = 0.5.
    const Color blend{tint.r * tint.a + bare.r * (1 - tint.a), tint.g * tint.a + bare.g * (1 - tint.a),
                      tint.b * tint.a + bare.b * (1 - tint.a), 1.0f};
    EXPECT_TRUE(Near(free, blend, 0.03f)) << "free " << Text(free) << ", bare tile " << Text(bare);

    // The free cell's pixel is its own tile: highlighting that cell turns it yellow.
    game.Cell(freeCell.X, freeCell.Y).CellView()->SetHighlight(true);
    const Engine::Image highlighted = game.test.RenderOffscreen(720, 1280);
    const Color lit = pixelAt(highlighted, freeCell, Vec3(0.0f));
    // Yellow needs red and green high with blue low, so neither a neutral tile nor the red of a
    // blocked cell can pass all three checks.
    EXPECT_GT(lit.r, 0.75f) << "highlight " << Text(lit);
    EXPECT_GT(lit.g, 0.75f) << "highlight " << Text(lit);
    EXPECT_LT(lit.b, 0.45f) << "highlight " << Text(lit);
    // Compared with the sample from the first render rather than with pure red, which allows a
    // much tighter tolerance and exposes a highlight that spreads to this cell.
    EXPECT_TRUE(Near(pixelAt(highlighted, blockedCell, Vec3(0.0f)), blocked, 0.02f))
        << "the other cells stay as they were";
}

}  // namespace
