#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

namespace M = Engine::Math;

// A 4 x 6 x 4 building at the origin (walls at x, z = +-2, roof at 6) with the
// survivors on the roof; one zombie placed on the ground in Approach.
class MovementTest : public ZombieFixture {
public:
    ZombieBehaviour* zombie = nullptr;

    // The half sizes {2, 3, 2} give the 4 x 6 x 4 building. The survivors have to be created
    // before the zombie, which takes their transform as its target.
    void Begin(ZombieValues v, Vec3 at, Vec3 facing, Vec3 half = {2, 3, 2}, bool blocks = true,
               int mask = BuildingMask) {
        Building(half, blocks, mask);
        Start();
        Survivors(5);
        zombie = PlaceZombie(*ZombieTemplate("Z", v), at, ZombieState::Approach, &survivors->GetTransform());
        zombie->GetTransform().SetRotation(M::LookRotation(facing));
        Session.Phase = GamePhase::Combat;
    }
    ZombieComponent& Z() { return ComponentOf(zombie); }
    Vec3 Position() { return zombie->GetTransform().Position(); }

    // Frames until the zombie leaves `state`; -1 when it never does within `max`.
    int FramesIn(ZombieState state, int max) {
        for (int f = 1; f <= max; ++f) {
            Frame();
            // The frame in which the state changes is counted too, so the smallest result is 1.
            if (Z().State != state) return f;
        }
        return -1;
    }
};

TEST_F(MovementTest, ApproachWalksAtGroundSpeedToTheFootOfTheWallItFaces) {
    Begin({.MoveSpeed = 1.0f}, {0.5f, 0.0f, -8.0f}, {0, 0, 1});
    Frame();
    // One frame at 20 units a second covers 20 / 60 = 0.333 units.
    EXPECT_NEAR(M::Distance(Position(), Vec3(0.5f, 0.0f, -8.0f)), 20.0f / 60.0f, 1e-3f)
        << "20 units a second whatever its MoveSpeed";
    EXPECT_TRUE(Z().HasWallLock);
    // Coming from -z the zombie meets the face at z = -2, whose normal points back at it.
    EXPECT_NEAR(Z().WallPoint.z, -2.0f, 1e-4f);
    EXPECT_NEAR(Z().WallNormal.z, -1.0f, 1e-4f);
    EXPECT_EQ(zombie->CurrentAnimationState(), ZombieAnimationState::Run);

    // The 6 units to the wall take about 0.3 s, so 120 frames are ample and a zombie that gets
    // stuck still ends the test.
    ASSERT_GT(FramesIn(ZombieState::Approach, 120), 0);
    const Vec3 p = Position();
    EXPECT_EQ(Z().State, ZombieState::Climb);
    EXPECT_LE(std::abs(p.z + 2.0f), 0.12f) << "within reach of the wall plane";
    EXPECT_LE(std::abs(p.x - 0.5f), 0.3f) << "near the foot point";
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    EXPECT_FLOAT_EQ(Z().TargetY, 6.0f) << "the survivors' height";
}

TEST_F(MovementTest, ClimbStartsOnlyOnceTheZombieFacesTheWall) {
    // At the foot of the wall already, but facing away and turning slowly.
    Begin({.TurnSpeed = 90.0f}, {0.0f, 0.0f, -2.06f}, {0, 0, -1});
    // Climbing is allowed from 30 degrees off the wall's direction, so 180 - 30 = 150 degrees have
    // to be turned first.
    int frames = 0;
    while (Z().State == ZombieState::Approach && frames < 240) {
        Frame();
        ++frames;
        // Goes on to the check just in the frame that left Approach, while the facing is still the
        // one that allowed the climb.
        if (Z().State == ZombieState::Approach) continue;
        EXPECT_LE(ZombiesMovementSystem::CalculateAngleXZ(zombie->GetTransform().Forward(), Vec3(0, 0, 1)), 30.0f);
    }
    EXPECT_EQ(Z().State, ZombieState::Climb);
    // Two turns of 90 degrees a second add up to 180, so 150 degrees take 0.83 s or 50 frames; 45
    // leaves some slack.
    EXPECT_GE(frames, 45) << "150 degrees, turned at 90 degrees a second by the approach and again by the step";
}

// At the foot of the -z wall, turned by `Off` degrees from facing into it and not
// turning at all; each step along its facing keeps it beside its foot point.
struct FacingCase {
    float Off;
    bool Climbs;
};
class ClimbFacing : public MovementTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(ClimbFacing, AClimbStartsWithinThirtyDegreesOfFacingTheWall) {
    const float rad = GetParam().Off * 3.14159265f / 180.0f;
    Begin({.TurnSpeed = 0.0f}, {0.0f, 0.0f, -2.06f}, {std::sin(rad), 0.0f, std::cos(rad)});
    Frames(10);
    EXPECT_EQ(Z().State, GetParam().Climbs ? ZombieState::Climb : ZombieState::Approach);
}

INSTANTIATE_TEST_SUITE_P(OffTheWall, ClimbFacing,
                         ::testing::Values(FacingCase{0.0f, true}, FacingCase{25.0f, true}, FacingCase{29.0f, true},
                                           FacingCase{31.0f, false}, FacingCase{45.0f, false}),
                         [](const auto& testInfo) { return "Deg" + std::to_string(int(testInfo.param.Off)); });

TEST_F(MovementTest, WithoutATargetTheClimbEndsAtTheBuildingsHalfHeight) {
    Begin({}, {0.0f, 0.0f, -2.1f}, {0, 0, 1});
    Z().CurrentTarget = nullptr;
    ASSERT_EQ(FramesIn(ZombieState::Approach, 10), 1);
    EXPECT_FLOAT_EQ(Z().TargetY, 3.0f) << "the building's y plus its half height";
}

TEST_F(MovementTest, TheClimbEndsWhenItsComputedTargetReachesTheTop) {
    // One unit a frame: the targets are 1, 1.9, 2.8, ... while the zombie keeps 0.9 of
    // each step; in the seventh frame the target is the top (6) and the zombie is at 5.94.
    Begin({.ClimbSpeed = 60.0f}, {0.0f, 0.0f, -2.1f}, {0, 0, 1});
    ASSERT_EQ(FramesIn(ZombieState::Approach, 10), 1);
    EXPECT_EQ(FramesIn(ZombieState::Climb, 60), 7);
}

// A zombie climbing the -z wall at x = 0 with posts standing out of the wall beside
// it (not among the building's blocks): its side probes step it away from the nearer.
struct SideStepCase {
    std::string Name;
    std::vector<float> Posts;  // the near face's x of each post
    float Sign;                // of the zombie's x after one climbing frame
};
class SideStep : public MovementTest, public ::testing::WithParamInterface<SideStepCase> {};

TEST_P(SideStep, TheSideStepMovesAwayFromTheNearerObstacle) {
    Begin({.ClimbSpeed = 2.0f}, {0.0f, 1.0f, -2.05f}, {0, 0, 1});
    for (float face : GetParam().Posts) {
        SceneObject* post = scene->CreateObject("Post");
        post->SetLayer(BuildingLayer);
        const float centre = face + (face > 0.0f ? 0.05f : -0.05f);
        post->GetTransform().SetPosition({centre, 1.0f, -2.15f});
        post->AddComponent<Engine::BoxCollider>()->SetSize({0.1f, 2.0f, 0.3f});
    }
    Z().State = ZombieState::Climb;
    Z().HasWallLock = true;
    Z().WallPoint = {0.0f, 0.0f, -2.0f};
    Z().WallNormal = {0.0f, 0.0f, -1.0f};
    Z().TargetY = 6.0f;
    Frame();
    ASSERT_EQ(Z().State, ZombieState::Climb);
    EXPECT_GT(Position().x * GetParam().Sign, 0.05f) << Position().x;
}

INSTANTIATE_TEST_SUITE_P(Posts, SideStep,
                         ::testing::Values(SideStepCase{"OnPlusX", {0.2f}, -1.0f},
                                           SideStepCase{"OnMinusX", {-0.2f}, 1.0f},
                                           SideStepCase{"PlusXNearer", {0.2f, -0.28f}, -1.0f},
                                           SideStepCase{"MinusXNearer", {-0.2f, 0.28f}, 1.0f}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

TEST_F(MovementTest, ClimbAtTwoUnitsASecondUpSixTakesAboutThreeAndAThirdSecondsThenChases) {
    Begin({.MoveSpeed = 3.0f, .ClimbSpeed = 2.0f, .TurnSpeed = 720.0f}, {0.0f, 0.0f, -2.1f}, {0, 0, 1});
    // At z = -2.1 and facing the wall, the zombie meets the conditions for climbing in its first
    // frame.
    ASSERT_EQ(FramesIn(ZombieState::Approach, 10), 1);
    const int climbFrames = FramesIn(ZombieState::Climb, 600);
    // 6 units at 2 a second would be 180 frames. The limits are 186 and 216, so the climb has to
    // come out slightly slower than that.
    EXPECT_GE(climbFrames, 60 * 3.1);
    EXPECT_LE(climbFrames, 60 * 3.6);
    EXPECT_EQ(Z().State, ZombieState::Chase);
    Engine::NavMeshAgent* agent = zombie->NavMeshAgent();
    ASSERT_NE(agent, nullptr);
    EXPECT_TRUE(agent->Enabled());
    EXPECT_FLOAT_EQ(agent->Speed(), 3.0f);
    EXPECT_FLOAT_EQ(agent->AngularSpeed(), 720.0f);
    EXPECT_FLOAT_EQ(agent->Acceleration(), 6.0f);
    EXPECT_TRUE(agent->IsOnNavMesh()) << "stepped over the edge onto the roof";
    EXPECT_GT(Position().z, -2.0f) << "inside the roof's edge";
    EXPECT_NEAR(Position().y, 6.0f, 0.2f);

    // On the roof the agent takes it to the survivors.
    const float before = M::Distance(Position(), survivors->GetTransform().Position());
    // The zombie may destroy itself by striking during the loop. Position reads through the plain
    // pointer, so this reference has to be checked before each use.
    Engine::Ref<ZombieBehaviour> alive(zombie);
    float closest = before;
    for (int i = 0; i < 30 && alive; ++i) {
        Frame();
        // One that reached the survivors has struck and destroyed itself.
        closest = alive ? std::min(closest, M::Distance(Position(), survivors->GetTransform().Position())) : 0.0f;
    }
    EXPECT_LT(closest, before - 0.5f);
}

TEST_F(MovementTest, AMaskOfZeroClimbsStraightUpTheLockedWallPlane) {
    // The last argument is the mask of 0. Blocks are present all the same, and the path has to
    // keep to the plane locked during the approach.
    Begin({.ClimbSpeed = 3.0f}, {0.7f, 0.0f, -5.0f}, {0, 0, 1}, {2, 3, 2}, true, 0);
    ASSERT_GT(FramesIn(ZombieState::Approach, 120), 0);
    const Vec3 start = Position();
    Frames(60);
    // At 3 units a second, 60 frames cover at most 3 of the 6 units, so the climb cannot be over
    // yet.
    ASSERT_EQ(Z().State, ZombieState::Climb);
    EXPECT_GT(Position().y, 1.0f);
    EXPECT_NEAR(Position().x, start.x, 1e-3f);
    EXPECT_NEAR(Position().z, -2.0f - ZombiesMovementSystem::_planeEpsilon, 1e-3f) << "0.05 in front of the plane";
}

TEST_F(MovementTest, WithoutBlocksOrCollidersTheZombieMakesForTheBoxFaceItLooksAt) {
    // Mostly in front of the -z face, a little to the side: the z axis is the more aligned one.
    Begin({}, {3.0f, 0.0f, -9.0f}, {0, 0, 1}, {2, 3, 2}, false);
    // From (3, -9) the way to the centre is 9 along z and 3 along x, so the -z face is chosen,
    // with its point at ground height.
    Frame();
    EXPECT_TRUE(Z().HasWallLock);
    EXPECT_NEAR(Z().WallNormal.z, -1.0f, 1e-4f);
    EXPECT_NEAR(Z().WallPoint.z, -2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Z().WallPoint.y, 0.0f);
}

TEST_F(MovementTest, NothingMovesOutsideCombatAndAChaseWithoutTargetStops) {
    Begin({}, {0.0f, 0.0f, -8.0f}, {0, 0, 1});
    for (GamePhase phase : {GamePhase::Build, GamePhase::GameOver, GamePhase::Win}) {
        Session.Phase = phase;
        Frames(5);
        EXPECT_EQ(Position(), Vec3(0.0f, 0.0f, -8.0f)) << ToString(phase);
    }
    Session.Phase = GamePhase::Combat;
    ASSERT_GT(FramesIn(ZombieState::Approach, 120), 0);
    ASSERT_GT(FramesIn(ZombieState::Climb, 600), 0);
    Frames(10);
    // Destroyed at once and not at the end of the frame, so the next frame already finds the chase
    // without a target.
    Engine::DestroyImmediate(&survivors->Owner());
    Frame();
    Engine::NavMeshAgent* agent = zombie->NavMeshAgent();
    EXPECT_TRUE(agent->IsStopped());
    EXPECT_FALSE(agent->HasPath());
}

TEST(MovementGeometry, PlaneClampAndFlatAngle) {
    const Vec3 n(0, 0, -1);
    const Vec3 plane(0, 0, -2);
    // The normal points to -z, so outside means a smaller z. A z of -1 is behind the plane and
    // becomes -2 - 0.05 = -2.05, while -3 is already further out and stays. The height of 4 is
    // untouched.
    EXPECT_EQ(ZombiesMovementSystem::ClampToPlaneXZReturn({1, 4, -1}, plane, n, 0.05f), Vec3(1, 4, -2.05f))
        << "behind the plane: pushed out to the offset";
    EXPECT_EQ(ZombiesMovementSystem::ClampToPlaneXZReturn({1, 4, -3}, plane, n, 0.05f), Vec3(1, 4, -3));
    // A vector that points straight up has no direction on the ground. The answer is then 180, the
    // largest angle, so it can never pass as facing something.
    EXPECT_FLOAT_EQ(ZombiesMovementSystem::CalculateAngleXZ({0, 5, 0}, {0, 0, 1}), 180.0f);
    // Heights are dropped before measuring, which leaves the x axis against the z axis.
    EXPECT_NEAR(ZombiesMovementSystem::CalculateAngleXZ({1, 3, 0}, {0, -2, 1}), 90.0f, 1e-4f);
}

}  // namespace
}  // namespace ZombieTests
