#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Transform.h"
#include "Tests/Engine/Navigation/NavigationTestScene.h"

namespace NavigationTests {
namespace {

struct NavMeshAgentTest : NavigationScene {
    SceneObject* building = nullptr;
    NavMeshSurface* surface = nullptr;

    void SetUp() override {
        NavigationScene::SetUp();
        building = Building("Building", Vec3(0.0f));
        // A wall across the middle of the roof, open at both ends.
        Block("Wall", Vec3(0, 5.5f, 0), Vec3(1, 1, 6), building);
        surface = AddSurface(building);
        ASSERT_TRUE(surface->HasNavMesh());
    }
};

TEST_F(NavMeshAgentTest, WalksAroundTheObstacleToTheGoal) {
    NavMeshAgent* agent = Agent(Vec3(-3, 5, 0));
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Surface(), surface);
    agent->SetSpeed(3.0f);
    agent->SetAcceleration(6.0f);
    const Vec3 goal(3, 5, 0);
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->HasPath());
    // Around the wall's end: longer than the straight line.
    EXPECT_GT(agent->RemainingDistance(), 6.0f + 1.0f);

    Transform& t = agent->GetTransform();
    float closest = 100.0f;
    const bool arrived = StepUntil(
        [&] {
            const Vec3 p = t.Position();
            // Distance from the wall's footprint (|x| <= 0.5, |z| <= 3).
            const float dx = std::max(std::abs(p.x) - 0.5f, 0.0f);
            const float dz = std::max(std::abs(p.z) - 3.0f, 0.0f);
            closest = std::min(closest, std::sqrt(dx * dx + dz * dz));
            return FlatDistance(p, goal) < 1e-3f;
        },
        60 * 10);
    ASSERT_TRUE(arrived) << t.Position().x << ", " << t.Position().z;
    EXPECT_GE(closest, 0.35f - 0.11f) << "kept the radius from the wall";
    EXPECT_NEAR(t.Position().y, 5.0f, 0.03f);
    EXPECT_NEAR(agent->RemainingDistance(), 0.0f, 1e-3f);
    Step(5);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f)) << "stopped on the goal";
    EXPECT_LT(FlatDistance(t.Position(), goal), 1e-3f);
}

TEST_F(NavMeshAgentTest, WarpsOnlyOntoAMeshInReach) {
    // Beside the roof, below its edge: off the mesh.
    NavMeshAgent* agent = Agent(Vec3(6.0f, 4.85f, 1));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(Vec3(0, 5, 3)));
    Step(10);
    EXPECT_EQ(agent->GetTransform().Position(), Vec3(6.0f, 4.85f, 1)) << "an agent off the mesh does not move";

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(agent->GetTransform().Position(), hit, 1.5f, NavMesh::AllAreas));
    EXPECT_LT(hit.Distance, 1.5f);
    ASSERT_TRUE(agent->Warp(hit.Position));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().x, hit.Position.x, 1e-4f);
    EXPECT_TRUE(agent->SetDestination(Vec3(0, 5, 3)));

    // Farther than 1.5 from every mesh: no point, and a warp there is refused.
    NavMeshAgent* far = Agent(Vec3(7.5f, 4.85f, 1), "Far");
    EXPECT_FALSE(NavMesh::SamplePosition(far->GetTransform().Position(), hit, 1.5f));
    EXPECT_FALSE(far->Warp(far->GetTransform().Position()));
    EXPECT_FALSE(far->IsOnNavMesh());
    EXPECT_EQ(far->GetTransform().Position(), Vec3(7.5f, 4.85f, 1));
    // A failed warp of an agent on the mesh leaves it where it was.
    const Vec3 before = agent->GetTransform().Position();
    EXPECT_FALSE(agent->Warp(Vec3(20, 0, 0)));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->GetTransform().Position(), before);
}

TEST_F(NavMeshAgentTest, EnablingJustUnderTheRoofPlacesTheAgentOnIt) {
    // As a climber steps over the edge: a little inward and 0.15 below the top.
    SceneObject* climber = Make("Climber", Vec3(-4.2f, 4.85f, 2));
    auto* agent = climber->AddComponent<NavMeshAgent>();
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    agent->SetEnabled(true);
    ASSERT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(climber->GetTransform().Position().y, 5.0f, 0.03f);
    EXPECT_TRUE(agent->SetDestination(Vec3(-2, 5, 2)));
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    EXPECT_TRUE(world.Agents().empty()) << "only enabled agents are moved";
    EXPECT_FALSE(agent->SetDestination(Vec3(-2, 5, 2)));
}

TEST_F(NavMeshAgentTest, StopsAndResumes) {
    NavMeshAgent* agent = Agent(Vec3(-3, 5, -4));
    agent->SetSpeed(2.0f);
    agent->SetAcceleration(4.0f);
    const Vec3 goal(-3, 5, 4);  // straight along the free side of the wall
    ASSERT_TRUE(agent->SetDestination(goal));
    Step(60);
    const float moving = Math::Length(agent->Velocity());
    EXPECT_NEAR(moving, 2.0f, 1e-3f);

    agent->SetIsStopped(true);
    // Brakes at the acceleration: 2 / 4 = 0.5 s.
    Step(29);
    EXPECT_GT(Math::Length(agent->Velocity()), 0.0f);
    Step(2);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    const Vec3 held = agent->GetTransform().Position();
    Step(60);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_TRUE(agent->HasPath()) << "a stopped agent keeps its path";

    agent->SetIsStopped(false);
    ASSERT_TRUE(StepUntil([&] { return FlatDistance(agent->GetTransform().Position(), goal) < 1e-3f; }, 60 * 8));
}

TEST_F(NavMeshAgentTest, ResetPathBrakesToAStopAndForgetsTheGoal) {
    NavMeshAgent* agent = Agent(Vec3(-3, 5, -4));
    ASSERT_TRUE(agent->SetDestination(Vec3(-3, 5, 4)));
    Step(30);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    Step(120);
    EXPECT_EQ(agent->Velocity(), Vec3(0.0f));
    const Vec3 held = agent->GetTransform().Position();
    Step(30);
    EXPECT_EQ(agent->GetTransform().Position(), held);
    EXPECT_LT(held.z, 4.0f - 1.0f);
}

TEST_F(NavMeshAgentTest, SpeedAndAccelerationShapeTheRun) {
    struct Case {
        float Speed;
        float Acceleration;
    };
    const Case cases[] = {{2.0f, 4.0f}, {3.0f, 6.0f}, {1.0f, 100.0f}};
    for (const Case& c : cases) {
        NavMeshAgent* agent = Agent(Vec3(-3, 5, -4));
        agent->SetSpeed(c.Speed);
        agent->SetAcceleration(c.Acceleration);
        ASSERT_TRUE(agent->SetDestination(Vec3(-3, 5, 4)));
        float top = 0.0f;
        for (int frame = 1; frame <= 90; ++frame) {
            Step();
            const float v = Math::Length(agent->Velocity());
            top = std::max(top, v);
            // From rest the speed grows by the acceleration, up to the top speed.
            EXPECT_NEAR(v, std::min(c.Acceleration * static_cast<float>(frame) * Frame, c.Speed), 1e-3f)
                << c.Speed << "/" << c.Acceleration << " frame " << frame;
            if (v >= c.Speed - 1e-4f) break;
        }
        EXPECT_NEAR(top, c.Speed, 1e-3f);
        agent->SetEnabled(false);
    }
}

TEST_F(NavMeshAgentTest, TurnsItsObjectAtTheAngularSpeed) {
    NavMeshAgent* agent = Agent(Vec3(-3, 5, -4));
    Transform& t = agent->GetTransform();
    t.SetRotation(Math::LookRotation(Vec3(-1, 0, 0)));  // facing away from the path to the side
    agent->SetAngularSpeed(90.0f);
    agent->SetAcceleration(1000.0f);
    ASSERT_TRUE(agent->SetDestination(Vec3(-3, 5, 4)));  // along +Z
    Step(30);
    // Half a second at 90 degrees per second: 45 of the 90 degrees turned.
    EXPECT_NEAR(Math::Angle(t.Forward(), Vec3(0, 0, 1)), 45.0f, 2.0f);
    Step(40);
    EXPECT_NEAR(Math::Angle(t.Forward(), Vec3(0, 0, 1)), 0.0f, 0.5f);

    // Without rotation updates the object keeps its heading.
    agent->SetUpdateRotation(false);
    const Quat held = t.Rotation();
    ASSERT_TRUE(agent->SetDestination(Vec3(-3, 5, -4)));
    Step(30);
    EXPECT_EQ(t.Rotation(), held);
}

TEST_F(NavMeshAgentTest, FollowsItsObjectWhenMovedAndTheMeshWhenRebaked) {
    NavMeshAgent* agent = Agent(Vec3(-3, 5, -4));
    ASSERT_TRUE(agent->SetDestination(Vec3(-3, 5, 4)));
    // Moved by hand across the roof: the path starts from there.
    agent->GetTransform().SetPosition(Vec3(3, 5, -4));
    Step();
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_GT(agent->RemainingDistance(), 8.0f) << "around the wall now";
    // Moved off the roof: off the mesh.
    agent->GetTransform().SetPosition(Vec3(20, 0, 0));
    Step();
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->HasPath());
    agent->GetTransform().SetPosition(Vec3(-3, 5, -4));
    Step();
    EXPECT_TRUE(agent->IsOnNavMesh());

    // The wall gone and the roof baked again: the agent stays on it and goes straight.
    ASSERT_TRUE(agent->SetDestination(Vec3(3, 5, -1)));
    building->FindChild("Wall")->SetActive(false);
    ASSERT_TRUE(surface->Bake());
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_NEAR(agent->RemainingDistance(), Math::Length(Vec3(6, 0, 3)), 0.05f);
}

TEST_F(NavMeshAgentTest, EachAgentUsesTheMeshItIsOn) {
    SceneObject* other = Building("Other", Vec3(30, 0, 0), 8.0f);
    NavMeshSurface* second = AddSurface(other, 8.0f);
    ASSERT_TRUE(second->HasNavMesh());
    NavMeshAgent* a = Agent(Vec3(-3, 5, -4), "A");
    NavMeshAgent* b = Agent(Vec3(28, 8, 2), "B");
    EXPECT_EQ(a->Surface(), surface);
    EXPECT_EQ(b->Surface(), second);
    ASSERT_TRUE(b->SetDestination(Vec3(33, 8, -3)));
    // A target on another building is out of reach of this agent's mesh.
    EXPECT_FALSE(a->SetDestination(Vec3(30, 8, 0)));
    ASSERT_TRUE(StepUntil([&] { return FlatDistance(b->GetTransform().Position(), Vec3(33, 8, -3)) < 1e-3f; }, 600));
    EXPECT_NEAR(b->GetTransform().Position().y, 8.0f, 0.03f);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(30, 8.5f, 0), hit, 1.0f));
    EXPECT_EQ(hit.Surface, second);
}

}  // namespace
}  // namespace NavigationTests
