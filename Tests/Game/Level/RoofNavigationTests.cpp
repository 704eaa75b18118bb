#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMesh.h"
#include "Engine/Navigation/NavMeshAgent.h"
#include "Engine/Navigation/NavMeshSurface.h"
#include "Engine/Navigation/NavigationWorld.h"
#include "Tests/Game/Level/GameLevel.h"

namespace {

using Engine::Vec3;

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// Every location's building bakes its roof when the level is set up: an agent
// stepping over a roof edge lands on it and walks to the survivors.
TEST(RoofNavigation, EachBuildingsRoofIsWalkableFromItsEdgeToTheSurvivors) {
    const struct {
        int Location;
        const char* Building;
    } cases[] = {{0, "BuildingSuburbs(Clone)"}, {1, "BuildingDocks(Clone)"}, {2, "BuildingDowntown(Clone)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Building);
        GameTests::GameLevel game(c.Location, 0);
        ASSERT_TRUE(game.booted);
        auto surfaces = game.test.GetRuntime().FindObjectsOfType<Engine::NavMeshSurface>();
        ASSERT_EQ(surfaces.size(), 1u);
        Engine::NavMeshSurface* surface = surfaces[0];
        EXPECT_EQ(surface->Owner().Name(), c.Building);
        ASSERT_TRUE(surface->HasNavMesh());
        EXPECT_EQ(surface->BakeCount(), 1);
        for (const std::string& e : game.Errors()) EXPECT_EQ(e.rfind("[NavMeshSurface]", 0), std::string::npos) << e;

        const Vec3 centre = game.Building().Transform()->Position();
        const float roof = game.GridY();
        // The ground around the building is not part of the mesh.
        Engine::NavMeshHit hit;
        EXPECT_FALSE(Engine::NavMesh::SamplePosition(centre + Vec3(8, 0, 0), hit, 1.5f));

        // Where a climber ends: 0.8 in from the wall face, 0.15 under the top.
        Engine::SceneObject* zombie = game.test.GetRuntime().ActiveScene()->CreateObject("Walker");
        zombie->GetTransform().SetPosition(centre + Vec3(-4.5f + 0.8f, roof - 0.15f, 2.5f));
        auto* agent = zombie->AddComponent<Engine::NavMeshAgent>();
        ASSERT_TRUE(agent->IsOnNavMesh());
        EXPECT_EQ(agent->Surface(), surface);
        EXPECT_NEAR(zombie->GetTransform().Position().y, roof, 0.03f);
        agent->SetSpeed(3.0f);
        agent->SetAcceleration(6.0f);
        agent->SetAngularSpeed(360.0f);

        Engine::Transform* survivors = game.Session().SurvivorsTransform.Get();
        ASSERT_NE(survivors, nullptr);
        ASSERT_TRUE(agent->SetDestination(survivors->Position()));
        const bool reached = game.test.StepUntil(
            [&] { return FlatDistance(zombie->GetTransform().Position(), survivors->Position()) < 0.05f; }, 60 * 6);
        EXPECT_TRUE(reached) << zombie->GetTransform().Position().x << ", " << zombie->GetTransform().Position().z;
        EXPECT_NEAR(zombie->GetTransform().Position().y, roof, 0.03f);
        // It faces where it went: from the west edge toward the middle.
        EXPECT_GT(zombie->GetTransform().Forward().x, 0.5f);
    }
}

// The chimney on the suburban roof is carved out of the mesh.
TEST(RoofNavigation, RoofObstaclesAreCarvedOut) {
    GameTests::GameLevel game(0, 0);
    ASSERT_TRUE(game.booted);
    Engine::Transform* building = game.Building().Transform().Get();
    Engine::Transform* chimney = building->Find("Details/Chimney");
    ASSERT_NE(chimney, nullptr);
    const Vec3 at = chimney->Position();
    Engine::NavMeshHit hit;
    ASSERT_TRUE(Engine::NavMesh::SamplePosition(Vec3(at.x, game.GridY(), at.z), hit, 1.5f));
    // The chimney is 0.6 wide: the nearest walkable point is past its side by about the radius.
    const float out = std::max(std::abs(hit.Position.x - at.x), std::abs(hit.Position.z - at.z));
    EXPECT_GE(out, 0.3f + 0.35f - 0.05f);
}

}  // namespace
