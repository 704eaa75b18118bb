/*
 * Boots a whole test host on a temporary assets folder to check that navigation components
 * authored in JSON load and work together. The fixture writes layers, templates and a scene, then
 * boots and steps once, so each test begins with the yard scene live. One test reads the templates
 * directly, comparing authored values with defaults. The other follows the scene itself, from the
 * baked roof through mesh queries to a walker that joins the mesh and crosses it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Content/TemplateLibrary.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Engine/TestKit/TempFolder.h"
#include "Engine/TestKit/TestHost.h"

namespace NavigationTests {
namespace {

using namespace Engine;

// A game folder of its own: a roof of colliders with a round obstacle, a
// walker, and a scene that lists the walker before the roof it stands on.
struct NavigationContent : ::testing::Test {
    // Members are destroyed in reverse order, so the host goes down while the log capture and the
    // folder still exist. The log also has to be in place before the host boots to catch messages
    // from loading.
    TempFolder assets{"roof-navigation"};
    LogCapture log;
    std::unique_ptr<TestHost> test;

    void SetUp() override {
        // Building is at index 2, so the roof's _layerMask of 4 (1 << 2) selects that layer alone.
        assets.Write("Layers.json", R"(["Default", "", "Building"])");
        // The slab is centred at 3.9 and 2.2 high, so its top is at 3.9 + 1.1 = 5, the height the
        // tests expect. The tank and the sign both stand on that top; the sign names no layer,
        // which keeps it off the mask. The tests' numbers depend on these positions, so change
        // them together.
        assets.Write("Templates/Roof.json", R"({
            "components": [
                {"type": "NavMeshSurface", "_agentRadius": 0.3, "_agentHeight": 1.6, "_agentMaxClimb": 0.3,
                 "_agentMaxSlope": 40, "_cellSize": 0.1, "_cellHeight": 0.05, "_layerMask": 4,
                 "_useGeometry": "PhysicsColliders", "_volumeCenter": [0, 5, 0], "_volumeSize": [12, 6, 12]}
            ],
            "children": [
                {"name": "Slab", "layer": "Building", "position": [0, 3.9, 0],
                 "components": [{"type": "BoxCollider", "_size": [10, 2.2, 10]}]},
                {"name": "Tank", "layer": "Building", "position": [2, 6, 0],
                 "components": [{"type": "CapsuleCollider", "_radius": 0.5, "_height": 2, "_direction": 1}]},
                {"name": "Sign", "position": [-2, 5.5, 0],
                 "components": [{"type": "BoxCollider", "_size": [1, 1, 1]}]}
            ]
        })");
        // Every value here differs from the component's default, so a field that failed to load
        // would show up in the first test.
        assets.Write("Templates/Walker.json", R"({
            "components": [
                {"type": "NavMeshAgent", "_speed": 2, "_angularSpeed": 240, "_acceleration": 4,
                 "_stoppingDistance": 0.5, "_autoBraking": false, "_updateRotation": false}
            ]
        })");
        // No fields are given, so the getters return the components' own defaults.
        assets.Write("Templates/Plain.json", R"({
            "components": [{"type": "NavMeshSurface"}, {"type": "NavMeshAgent"}]
        })");
        assets.Write("Scenes/BuildList.json", R"(["Scenes/Yard.json"])");
        // The roof's offset of 10 puts the tank at world x = 12 and the sign at x = 8. The walker
        // starts 0.2 above the slab's top.
        assets.Write("Scenes/Yard.json", R"({"name": "Yard", "objects": [
            {"template": "Walker", "name": "Walker", "position": [14, 5.2, -3]},
            {"template": "Roof", "name": "Roof", "position": [10, 0, 0]}
        ]})");
        TestHostOptions options;
        options.AssetsDir = assets.Path();
        options.ProjectContextTemplate = "";
        test = std::make_unique<TestHost>(options);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the host
        // without checking it again.
        ASSERT_TRUE(test->Boot());
        test->Step();  // the scene goes live at the end of the frame
    }
};

TEST_F(NavigationContent, AuthoredFieldsAndDefaults) {
    const SceneObject* plain = test->Host().Templates().Get("Plain");
    ASSERT_NE(plain, nullptr);
    auto* surface = plain->GetComponent<NavMeshSurface>();
    auto* agent = plain->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(surface && agent);
    EXPECT_FLOAT_EQ(surface->AgentRadius(), 0.35f);
    EXPECT_FLOAT_EQ(surface->AgentHeight(), 1.8f);
    EXPECT_FLOAT_EQ(surface->AgentMaxClimb(), 0.4f);
    EXPECT_FLOAT_EQ(surface->AgentMaxSlope(), 45.0f);
    EXPECT_FLOAT_EQ(surface->CellSize(), 0.1f);
    EXPECT_FLOAT_EQ(surface->CellHeight(), 0.02f);
    EXPECT_EQ(surface->LayerMaskValue(), AllLayers);
    EXPECT_EQ(surface->GeometrySource(), NavMeshGeometrySource::RenderMeshes);
    EXPECT_EQ(surface->VolumeSize(), Vec3(0.0f));
    EXPECT_FALSE(surface->HasNavMesh()) << "templates never bake";
    EXPECT_FLOAT_EQ(agent->Speed(), 3.5f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 120.0f);
    EXPECT_FLOAT_EQ(agent->Acceleration(), 8.0f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.0f);
    EXPECT_TRUE(agent->AutoBraking());
    EXPECT_TRUE(agent->UpdateRotation());
    // The template's agent belongs to no world, since it was never placed in a scene.
    EXPECT_EQ(agent->World(), nullptr);

    const SceneObject* roof = test->Host().Templates().Get("Roof");
    const SceneObject* walker = test->Host().Templates().Get("Walker");
    ASSERT_TRUE(roof && walker);
    surface = roof->GetComponent<NavMeshSurface>();
    EXPECT_FLOAT_EQ(surface->AgentRadius(), 0.3f);
    EXPECT_FLOAT_EQ(surface->AgentHeight(), 1.6f);
    EXPECT_FLOAT_EQ(surface->AgentMaxClimb(), 0.3f);
    EXPECT_FLOAT_EQ(surface->AgentMaxSlope(), 40.0f);
    EXPECT_FLOAT_EQ(surface->CellHeight(), 0.05f);
    EXPECT_EQ(surface->LayerMaskValue(), 4);
    EXPECT_EQ(surface->GeometrySource(), NavMeshGeometrySource::PhysicsColliders);
    EXPECT_EQ(surface->VolumeCenter(), Vec3(0, 5, 0));
    EXPECT_EQ(surface->VolumeSize(), Vec3(12, 6, 12));
    agent = walker->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->Speed(), 2.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 240.0f);
    EXPECT_FLOAT_EQ(agent->Acceleration(), 4.0f);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5f);
    EXPECT_FALSE(agent->AutoBraking());
    EXPECT_FALSE(agent->UpdateRotation());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty log when the test passes.
    EXPECT_TRUE(log.Entries().empty()) << log.Texts().front();
}

TEST_F(NavigationContent, TheSceneBakesItsRoofAndTheWalkerFindsIt) {
    NavigationWorld& world = test->Host().GetNavigation();
    // The NavMesh queries below take no world argument, so the host's world has to be the current
    // one.
    EXPECT_EQ(NavigationWorld::Current(), &world);
    ASSERT_EQ(world.Surfaces().size(), 1u);
    NavMeshSurface* surface = world.Surfaces()[0];
    EXPECT_EQ(surface->Owner().Name(), "Roof");
    ASSERT_TRUE(surface->HasNavMesh());

    // The tank (on the mask) is carved out; the sign (off the mask) is not baked.
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(12, 5, 0.1f), hit, 1.5f));
    // The sample lies inside the tank, so the nearest walkable point is outside its radius plus
    // the agent's: 0.5 + 0.3 = 0.8, less half a 0.1 cell for voxel rounding.
    EXPECT_GE(glm::length(glm::vec2(hit.Position.x - 12, hit.Position.z)), 0.5f + 0.3f - 0.05f);
    // This is the middle of the sign's footprint. Had the sign been baked, the nearest roof point
    // would be at least 0.5 + 0.3 = 0.8 away, well beyond the 0.2 reach.
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(8, 5, 0), hit, 0.2f));
    EXPECT_NEAR(hit.Position.y, 5.0f, 0.06f);

    SceneObject* walker = test->GetRuntime().ActiveScene()->Find("Walker");
    ASSERT_NE(walker, nullptr);
    auto* agent = walker->GetComponent<NavMeshAgent>();
    // Enabled before the roof baked: off the mesh until the next navigation step.
    EXPECT_FALSE(agent->IsOnNavMesh());
    test->Step();
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Surface(), surface);
    // Joining the mesh also moved the object down from 5.2 to the roof, within about one 0.05 cell
    // height.
    EXPECT_NEAR(walker->GetTransform().Position().y, 5.0f, 0.06f);

    // Across the roof past the tank; braking, it stops half a unit short, without turning.
    agent->SetAutoBraking(true);
    // The template turns rotation updates off, so this heading must survive the whole walk.
    const Quat heading = walker->GetTransform().Rotation();
    const Vec3 goal(8, 5, 3);
    // The straight line from (14, -3) to (8, 3) passes about 0.71 from the tank's axis, inside the
    // 0.8 kept clear, so the path has to bend.
    ASSERT_TRUE(agent->SetDestination(goal));
    ASSERT_TRUE(test->StepUntil([&] { return agent->RemainingDistance() <= 0.5f; }, 60 * 10));
    // The wait above ends on distance alone, when the agent may still be moving; these steps let
    // it come to rest before its velocity and position are checked.
    test->Step(120);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    const Vec3 p = walker->GetTransform().Position();
    EXPECT_NEAR(glm::length(glm::vec2(p.x - goal.x, p.z - goal.z)), 0.5f, 0.15f);
    EXPECT_EQ(walker->GetTransform().Rotation(), heading);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

}  // namespace
}  // namespace NavigationTests
