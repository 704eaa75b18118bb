#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Navigation/NavMeshBuilder.h"
#include "Engine/Navigation/NavMeshData.h"
#include "Tests/Engine/Navigation/NavigationTestScene.h"

namespace NavigationTests {
namespace {

using NavMeshSurfaceTest = NavigationScene;

TEST_F(NavMeshSurfaceTest, BakesTheRoofWhenCreatedAndLeavesTheGroundOut) {
    SceneObject* building = Building("Building", Vec3(0.0f));
    NavMeshSurface* surface = AddSurface(building);
    ASSERT_TRUE(surface->HasNavMesh());
    EXPECT_EQ(surface->BakeCount(), 1);
    EXPECT_GT(surface->PolygonCount(), 0);
    ASSERT_EQ(world.Surfaces().size(), 1u);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(1, 5.5f, -2), hit, 1.0f));
    EXPECT_NEAR(hit.Position.y, 5.0f, 0.03f);
    EXPECT_NEAR(hit.Position.x, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.Position.z, -2.0f, 1e-3f);
    EXPECT_EQ(hit.Surface, surface);
    // The ground plane under the building lies outside the bake volume.
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(12, 0.0f, 0), hit, 1.0f));
    EXPECT_FALSE(hit.Hit);
}

TEST_F(NavMeshSurfaceTest, KeepsTheAgentRadiusFromEdgesAndObstacles) {
    SceneObject* building = Building("Building", Vec3(0.0f));
    // A chimney 1 high, well over the climb, standing on the roof.
    Block("Chimney", Vec3(2, 5.5f, 2), Vec3(1, 1, 1), building);
    NavMeshSurface* surface = AddSurface(building);
    ASSERT_TRUE(surface->HasNavMesh());

    NavMeshHit hit;
    // Over the chimney, nearer its +Z face: the nearest walkable point is
    // straight out of that face, past it by about the radius (voxels of 0.1).
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(2, 5.0f, 2.3f), hit, 1.5f));
    EXPECT_NEAR(hit.Position.x, 2.0f, 0.11f);
    EXPECT_GE(hit.Position.z, 2.5f + 0.35f - 0.05f);
    EXPECT_LE(hit.Position.z, 2.5f + 0.35f + 0.25f);
    // Near the roof's edge (x = 5), likewise.
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(4.9f, 5.0f, -3), hit, 1.0f));
    EXPECT_LE(hit.Position.x, 5.0f - 0.35f + 0.11f);
    EXPECT_GE(hit.Position.x, 5.0f - 0.35f - 0.25f);
}

TEST_F(NavMeshSurfaceTest, SampleReachIsASphereAroundThePoint) {
    NavMeshSurface* surface = AddSurface(Building("Building", Vec3(0.0f)));
    ASSERT_TRUE(surface->HasNavMesh());
    struct Case {
        Vec3 From;
        float Reach;
        bool Found;
    };
    // The walkable roof ends about 0.35 inside its edge at x = 5, at height 5.
    const Case cases[] = {
        {Vec3(0, 6.4f, 0), 1.5f, true},           // 1.4 above
        {Vec3(0, 6.6f, 0), 1.5f, false},          // 1.6 above
        {Vec3(5.6f, 5.0f, 0), 1.5f, true},        // about 0.95 beside the edge
        {Vec3(6.4f, 5.0f, 0), 1.5f, false},       // about 1.75 beside
        {Vec3(5.6f, 6.0f, 0), 1.5f, true},        // sqrt(0.95^2 + 1) < 1.5
        {Vec3(5.9f, 6.2f, 0), 1.5f, false},       // sqrt(1.25^2 + 1.2^2) > 1.5
        {Vec3(0, 5.1f, 0), 0.15f, true},          // just above
        {Vec3(0, 5.0f, 0), -1.0f, false},         // no reach at all
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.From, hit, c.Reach);
        EXPECT_EQ(found, c.Found) << c.From.x << ", " << c.From.y << " reach " << c.Reach;
        if (found) {
            EXPECT_LE(hit.Distance, c.Reach + 0.03f);
        }
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 1.0f, 0)) << "an area mask without the walkable area";
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 1.0f, 1 << NavMesh::WalkableArea));
}

TEST_F(NavMeshSurfaceTest, LayerMaskAndGeometrySourceChooseWhatIsBaked) {
    SceneObject* building = Building("Building", Vec3(0.0f));
    building->SetActive(false);
    auto* surface = building->AddComponent<NavMeshSurface>();
    // Without a volume everything under the object bakes, the ground too.
    building->SetActive(true);
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(15, 0, 0), hit, 0.5f));

    // Only layer 3: the roof alone.
    building->FindChild("Roof")->SetLayer(3);
    surface->SetLayerMask(1 << 3);
    ASSERT_TRUE(surface->Bake());
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(15, 0, 0), hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));

    // Colliders instead of renderers: there are none, so nothing bakes.
    LogCapture log;
    surface->SetGeometrySource(NavMeshGeometrySource::PhysicsColliders);
    EXPECT_FALSE(surface->Bake());
    EXPECT_FALSE(surface->HasNavMesh());
    EXPECT_TRUE(world.Surfaces().empty());
    EXPECT_TRUE(log.Contains("[NavMeshSurface] Building: the navigation mesh was not baked: no geometry to bake."));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));
}

TEST_F(NavMeshSurfaceTest, JoinsTheMeshesOnlyWhileEnabled) {
    NavMeshSurface* surface = AddSurface(Building("Building", Vec3(0.0f)));
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));
    surface->SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));
    EXPECT_TRUE(surface->HasNavMesh()) << "disabling keeps the baked mesh";
    surface->SetEnabled(true);
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));
    runtime.DestroyImmediate(&surface->Owner());
    EXPECT_TRUE(world.Surfaces().empty());
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0, 5, 0), hit, 0.5f));
}

TEST(NavMeshBuilderTest, ReportsWhatCannotBeBaked) {
    NavMeshBuildSettings settings;
    std::string error;
    NavMeshGeometry empty;
    EXPECT_EQ(NavMeshBuilder::Build(empty, settings, std::nullopt, error), nullptr);
    EXPECT_EQ(error, "no geometry to bake");

    // A wall only: nothing to stand on.
    NavMeshGeometry wall;
    wall.AddTriangle(Vec3(0, 0, 0), Vec3(0, 3, 0), Vec3(3, 0, 0));
    wall.AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 3), Vec3(0, 3, 0));
    EXPECT_EQ(NavMeshBuilder::Build(wall, settings, std::nullopt, error), nullptr);
    EXPECT_EQ(error, "nothing walkable in the geometry");

    NavMeshGeometry floor;
    floor.AddTriangle(Vec3(0, 0, 0), Vec3(0, 0, 4), Vec3(4, 0, 0));
    settings.CellSize = 0.0f;
    EXPECT_EQ(NavMeshBuilder::Build(floor, settings, std::nullopt, error), nullptr);
    EXPECT_EQ(error, "cell sizes and agent height must be positive, radius and climb not negative");
    settings.CellSize = 0.1f;
    // A floor wound clockwise from above faces down: not walkable.
    NavMeshGeometry under;
    under.AddTriangle(Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(0, 0, 4));
    EXPECT_EQ(NavMeshBuilder::Build(under, settings, std::nullopt, error), nullptr);
    EXPECT_NE(NavMeshBuilder::Build(floor, settings, std::nullopt, error), nullptr);
}

}  // namespace
}  // namespace NavigationTests
