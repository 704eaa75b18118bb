/*
 * Checks how the combat system picks targets, turns turrets, times their shots and sets bullet
 * damage. A test prepares Pulse, Upgrades or Saved, calls Start to build the system, then makes
 * turrets and zombies and steps frames. Results are read back from the shots the recording shooter
 * kept, from the yaw of the turret object and from TryGetNextShotAt. Target search, the aim test
 * and one damage lookup are also called directly, without stepping a frame. Throughout, +Z is
 * straight ahead at yaw 0, +X lies at yaw 90 and Y is height.
 */
#include <cmath>

#include "TurretFixture.h"

namespace TurretTests {
namespace {

using Combat = TurretFixture;

// Drops the height from the facing before measuring, so a tilt does not count. The sign follows a
// turn to the right: facing +X gives 90, facing -X gives -90.
float Yaw(const Engine::Transform& t) {
    return Engine::Math::SignedAngle(Engine::Math::Forward(), Engine::Math::Flat(t.Forward()), Engine::Math::Up());
}

// ---- Target choice ----

TEST_F(Combat, RangeIsInclusiveAndTiesGoToTheLaterZombie) {
    Start(false);
    IAttackable* atk = nullptr;

    // The zombie stands exactly 12 away with a range of 12, so a strict less-than would miss it.
    auto atRange = MakeZombie({12.0f, 0.0f, 0.0f});
    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), &atRange.Object->GetTransform());
    EXPECT_EQ(atk, atRange.Behaviour);

    auto sameDistance = MakeZombie({0.0f, 0.0f, -12.0f});
    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), &sameDistance.Object->GetTransform())
        << "of two at the same distance the later one wins";

    // Deleting the entities is enough: the scene objects stay where they stood, but the search
    // follows the zombie entities.
    world->DelEntity(atRange.Entity);
    world->DelEntity(sameDistance.Entity);
    MakeZombie({12.01f, 0.0f, 0.0f});
    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), nullptr) << "just beyond the range";
    // The pointer still held the last zombie found, so a search without a result has to clear it.
    EXPECT_EQ(atk, nullptr);
}

// The zombies to be skipped stand at 0.2, 0.5 and 1, all nearer than the valid one at 5, so
// leaving out a state or health check changes the answer.
TEST_F(Combat, OnlyLiveZombiesOnTheRoofAreTargets) {
    Start(false);
    IAttackable* atk = nullptr;
    auto climbing = MakeZombie({1.0f, 0.0f, 0.0f}, ZombieState::Climb);
    MakeZombie({0.5f, 0.0f, 0.0f}, ZombieState::Approach);
    auto dead = MakeZombie({0.2f, 0.0f, 0.0f});
    // Only the behaviour's health changes here. The component still says Chase, so a check of the
    // state alone would accept this zombie.
    dead.Behaviour->SetCurrentHealth(0);
    auto far = MakeZombie({5.0f, 0.0f, 0.0f});

    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), &far.Object->GetTransform())
        << "climbing, approaching and dead zombies are passed over";
    EXPECT_EQ(atk, far.Behaviour);

    SetState(climbing, ZombieState::Chase);
    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), &climbing.Object->GetTransform())
        << "a climber becomes a target once it chases on the roof";

    // The entity and its Chase component remain, now referring to a destroyed behaviour. A search
    // that looked only at the component would still pick the zombie at 1.
    Engine::DestroyImmediate(climbing.Object);
    EXPECT_EQ(combat->FindNearestRoofZombie(Vec3(0.0f), 12.0f, atk), &far.Object->GetTransform())
        << "a zombie whose behaviour is gone is passed over";
}

// ---- Powered test ----

struct PoweredCase {
    const char* Name;
    // No value means no consumer component, and such a turret counts as powered.
    std::optional<float> NeedPerSec;
    // No value on a turret with a consumer means the available component is absent, which counts
    // as unpowered.
    std::optional<float> Factor;
    bool Acts;
};

class PoweredTest : public TurretFixture, public ::testing::WithParamInterface<PoweredCase> {};

// Sixty frames are one second, twice the 0.5 s that a 90 degree turn takes at 180 degrees per
// second, so a powered turret has both finished turning and fired by the time it is checked.
TEST_P(PoweredTest, AnUnpoweredTurretNeitherTurnsNorFires) {
    const PoweredCase& c = GetParam();
    Start(false);
    Turret t = MakeTurret({.NeedPerSec = c.NeedPerSec, .Factor = c.Factor});
    MakeZombie({5.0f, 0.0f, 0.0f});
    Frame(60);
    EXPECT_EQ(!t.Shooter->Shots.empty(), c.Acts);
    EXPECT_NEAR(Yaw(t.Object->GetTransform()), c.Acts ? 90.0f : 0.0f, 0.01f);
}

// 0.99 against 1 pins the threshold: short of the full factor the turret stops altogether and does
// not merely slow down. A need of 0 acts even with a factor of 0, since there is nothing to
// supply.
INSTANTIATE_TEST_SUITE_P(Cases, PoweredTest,
                         ::testing::Values(PoweredCase{"Factor099", 2.0f, 0.99f, false},
                                           PoweredCase{"Factor1", 2.0f, 1.0f, true},
                                           PoweredCase{"ConsumerWithoutAvailable", 2.0f, std::nullopt, false},
                                           PoweredCase{"NoNeed", 0.0f, 0.0f, true},
                                           PoweredCase{"NoConsumer", std::nullopt, std::nullopt, true}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// ---- Rate ----

struct RateCase {
    const char* Name;
    float FireRate;
    // The speed factor is BaseSeg / Seg but at least 1, and production per second is (BaseSeg -
    // Seg) / SpeedK.
    float BaseSeg, Seg, SpeedK;
    float NeedPerShot;
    float Expected;  // shots per second
};

class RateTest : public TurretFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateTest, ShotsPerSecondFollowTheSpeedFactorAndProduction) {
    const RateCase& c = GetParam();
    // Has to be set before Start, which copies it into the runtime entity.
    Pulse = EnergyWaveRuntime{.BaseSeg = c.BaseSeg, .SpeedK = c.SpeedK, .Seg = c.Seg};
    Start(false);
    Turret t = MakeTurret({.FireRate = c.FireRate, .NeedPerSec = 1.0f, .NeedPerShot = c.NeedPerShot});
    MakeZombie({0.0f, 0.0f, 5.0f});  // straight ahead: aimed from the first frame

    Frame();
    ASSERT_EQ(t.Shooter->Shots.size(), 1u) << "the first shot needs no wait";
    double at = 0.0;
    ASSERT_TRUE(combat->TryGetNextShotAt(t.Entity, at));
    // The planned time is checked apart from the frames, where the exact interval can be seen: 6
    // shots a second must give 1/6 s.
    EXPECT_NEAR(at - t.Shooter->Shots[0].Time, 1.0f / c.Expected, 1e-4f);

    // Measured over ten seconds of frames, the cooldown waits for whole frames.
    Frame(600);
    // One less than the number of shots is the number of intervals. Waiting for whole frames can
    // only lengthen them: at 6 a second a shot is due after 10 frames, and slipping to 11 gives 60
    // / 11 = 5.45, still above the lower bound of 5.1.
    const float measured = static_cast<float>(t.Shooter->Shots.size() - 1) /
                           (t.Shooter->Shots.back().Time - t.Shooter->Shots.front().Time);
    EXPECT_LE(measured, c.Expected * 1.001f);
    EXPECT_GE(measured, c.Expected * 0.85f);
}

// SpeedFactor4 is 2 / 0.5 = 4, and 1.5 x 4 = 6. In CappedByProduction3, (2 - 0.5) / 0.5 = 3 a
// second at 1 per shot allows only 3 of those 6. With SpeedK 0.1 the cap rises to 15 and has no
// effect. In SpeedBelow1NeverSlows, 1 / 2 = 0.5 is raised to 1, which leaves 1.5. In the last case
// production is 0, but the shots cost nothing, so no cap applies.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateTest,
    ::testing::Values(RateCase{"SpeedFactor4", 1.5f, 2.0f, 0.5f, 0.1f, 0.0f, 6.0f},
                      RateCase{"CappedByProduction3", 1.5f, 2.0f, 0.5f, 0.5f, 1.0f, 3.0f},
                      RateCase{"CapAboveTheRateDoesNothing", 1.5f, 2.0f, 0.5f, 0.1f, 1.0f, 6.0f},
                      RateCase{"SpeedBelow1NeverSlows", 1.5f, 1.0f, 2.0f, 0.1f, 0.0f, 1.5f},
                      RateCase{"NoProductionYet", 1.5f, 2.0f, 2.0f, 0.1f, 0.0f, 1.5f}),
    [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// Production 0 at a cost of 1 per shot makes the rate 0, and that has to mean no shot at all, not
// even the first one that otherwise needs no wait. Turning depends only on the supply per second,
// which is there.
TEST_F(Combat, WithoutProductionAPerShotTurretTurnsButNeverFires) {
    Start(false);  // the runtime as created: Seg = BaseSeg, production 0
    Turret t = MakeTurret({.NeedPerSec = 1.5f, .NeedPerShot = 1.0f});
    MakeZombie({5.0f, 0.0f, 0.0f});
    Frame(60);
    EXPECT_TRUE(t.Shooter->Shots.empty());
    EXPECT_NEAR(Yaw(t.Object->GetTransform()), 90.0f, 0.01f);
}

// With no runtime entity the speed factor counts as 1 and production as 0. The free turret
// therefore plans its next shot 1 / 1.5 = 0.667 s ahead, while the costly one has nothing to pay
// with.
TEST_F(Combat, WithoutPulseRuntimeTurretsFireAtTheirBaseRateUnlessShotsCost) {
    Pulse.reset();
    Start(false);
    Turret free = MakeTurret({.NeedPerSec = 1.5f, .NeedPerShot = 0.0f});
    Turret costly = MakeTurret({.NeedPerSec = 1.5f, .NeedPerShot = 1.0f});
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    double at = 0.0;
    ASSERT_TRUE(combat->TryGetNextShotAt(free.Entity, at));
    EXPECT_NEAR(at - free.Shooter->Shots[0].Time, 1.0f / 1.5f, 1e-4f);
    Frame(60);
    EXPECT_TRUE(costly.Shooter->Shots.empty());
}

// ---- Aim ----

TEST_F(Combat, TurnsAtItsTurnSpeedAndFiresOnceWithinFourDegrees) {
    Start(false);
    Turret t = MakeTurret({.TurnSpeed = 180.0f});
    // A tilted root is levelled by the turn.
    t.Object->GetTransform().SetRotation(Engine::Math::Euler(10.0f, 0.0f, 0.0f));
    // The zombie is 1 higher than the turret's origin. The turn has to ignore that, or the root
    // would end up pitched instead of level.
    MakeZombie({5.0f, 1.0f, 0.0f});

    int firstShotFrame = -1;
    for (int frame = 1; frame <= 60 && firstShotFrame < 0; ++frame) {
        Frame();
        // The turn comes before the aim test within a frame. After 29 turns 87 degrees are done
        // and 3 are left; testing first would see 84 in that frame, 6 short, and the shot would
        // come on frame 30.
        if (!t.Shooter->Shots.empty()) firstShotFrame = frame;
        if (frame == 10) {
            EXPECT_NEAR(Yaw(t.Object->GetTransform()), 30.0f, 0.5f) << "3 degrees a frame";
        }
    }
    // 90 degrees at 3 a frame: 29 frames leave 3 degrees, inside the tolerance.
    EXPECT_EQ(firstShotFrame, 29);
    // Firing does not end the turn: the last 3 degrees are still made up, so the turret settles on
    // the target and not at the edge of the tolerance.
    Frame(10);
    EXPECT_NEAR(Yaw(t.Object->GetTransform()), 90.0f, 0.01f);
    EXPECT_NEAR(Engine::Math::Angle(t.Object->GetTransform().Up(), Engine::Math::Up()), 0.0f, 0.01f);
}

// A turret that cannot turn, with a zombie `Degrees` off its facing.
struct AimCase {
    const char* Name;
    float Degrees;
    bool Fires;
};

class AimTolerance : public TurretFixture, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AimTolerance, ATurretFiresOnlyWithinFourDegreesOfItsTarget) {
    Start(false);
    Turret t = MakeTurret({.TurnSpeed = 0.0f});
    const float rad = GetParam().Degrees * Engine::Math::Deg2Rad;
    // Sine on X and cosine on Z place the zombie 5 away at the given bearing, positive to the
    // right and well inside the range of 12, so the angle alone decides.
    MakeZombie({5.0f * std::sin(rad), 0.0f, 5.0f * std::cos(rad)});
    Frame(10);
    EXPECT_EQ(!t.Shooter->Shots.empty(), GetParam().Fires);
    EXPECT_NEAR(Yaw(t.Object->GetTransform()), 0.0f, 1e-4f) << "it did not turn";
}

// 3.9 and 4.1 sit on either side of the limit. Both signs are tried because the angle has to be
// compared by its size.
INSTANTIATE_TEST_SUITE_P(Cases, AimTolerance,
                         ::testing::Values(AimCase{"Ahead", 0.0f, true}, AimCase{"Right39", 3.9f, true},
                                           AimCase{"Left39", -3.9f, true}, AimCase{"Right41", 4.1f, false},
                                           AimCase{"Left41", -4.1f, false}, AimCase{"Right10", 10.0f, false}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// Two directions have no horizontal part, and they are treated differently: a target straight
// above or below counts as aimed at, while a root that faces straight down is never aimed.
TEST_F(Combat, AimTestTable) {
    Engine::SceneObject* o = scene->CreateObject("Root");
    Engine::Transform& root = o->GetTransform();
    EXPECT_TRUE(TurretCombatSystem::IsAimedHorizontally(&root, {0.0f, 10.0f, 0.0f}, 4.0f)) << "straight above";
    // The factor 0.999 keeps the angle just under 4 degrees, so rounding cannot push it over the
    // limit.
    EXPECT_TRUE(TurretCombatSystem::IsAimedHorizontally(&root, {std::tan(4.0f * Engine::Math::Deg2Rad) * 0.999f, 0.0f, 1.0f}, 4.0f));
    EXPECT_FALSE(TurretCombatSystem::IsAimedHorizontally(&root, {std::tan(4.1f * Engine::Math::Deg2Rad), 0.0f, 1.0f}, 4.0f));
    EXPECT_TRUE(TurretCombatSystem::IsAimedHorizontally(&root, {0.0f, -5.0f, 1.0f}, 4.0f)) << "height plays no part";
    EXPECT_FALSE(TurretCombatSystem::IsAimedHorizontally(nullptr, {0.0f, 0.0f, 1.0f}, 4.0f));
    root.SetRotation(Engine::Math::Euler(90.0f, 0.0f, 0.0f));
    EXPECT_FALSE(TurretCombatSystem::IsAimedHorizontally(&root, {0.0f, 0.0f, 1.0f}, 4.0f))
        << "a root facing straight down has no horizontal facing";
}

TEST_F(Combat, OutsideCombatTurretsKeepTheirFacingAndTimes) {
    Start(false);
    Turret t = MakeTurret();
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    ASSERT_EQ(t.Shooter->Shots.size(), 1u);
    double before = 0.0;
    ASSERT_TRUE(combat->TryGetNextShotAt(t.Entity, before));

    Session.Phase = GamePhase::Build;
    // At 3 this zombie is nearer than the first at 5 and lies 90 degrees aside, so any turning
    // would show. The 120 frames last 2 s, three times the 0.667 s cooldown, so a turret still at
    // work would also have fired again.
    MakeZombie({3.0f, 0.0f, 0.0f});
    Frame(120);
    EXPECT_EQ(t.Shooter->Shots.size(), 1u);
    EXPECT_NEAR(Yaw(t.Object->GetTransform()), 0.0f, 1e-4f);
    double after = 0.0;
    ASSERT_TRUE(combat->TryGetNextShotAt(t.Entity, after));
    // Compared exactly: time outside combat must neither shift nor recompute the stored value.
    EXPECT_EQ(before, after);

    Session.Phase = GamePhase::Combat;
    Frame();
    EXPECT_NE(Yaw(t.Object->GetTransform()), 0.0f) << "turns towards the nearer zombie again";
}

// ---- Cooldown bookkeeping ----

TEST_F(Combat, AShotThatLeftNoBulletStartsNoCooldown) {
    Start(false);
    Turret t = MakeTurret();
    // TryShoot still records the attempt but returns false, which tells the system that no bullet
    // left.
    t.Shooter->Leaves = false;
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame(3);
    EXPECT_EQ(t.Shooter->Shots.size(), 3u) << "tried again every frame";
    double at = 0.0;
    // No time is stored until a shot succeeds, so the lookup reports failure.
    EXPECT_FALSE(combat->TryGetNextShotAt(t.Entity, at));
}

TEST_F(Combat, TheNextShotsTimeKeepsTheClocksPrecisionAfterDaysOfPlay) {
    Engine::Time::State().Time = 72.0 * 3600.0;  // where a float holds time only to 1/64 s
    Start(false);
    Turret t = MakeTurret({.NeedPerSec = 1.5f, .NeedPerShot = 0.0f});
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    ASSERT_EQ(t.Shooter->Shots.size(), 1u);
    double at = 0.0;
    ASSERT_TRUE(combat->TryGetNextShotAt(t.Entity, at));
    // The clock is read again because the recorded shot keeps its time as a float. No frame has
    // run since the shot, so the clock still shows the moment it was fired.
    EXPECT_NEAR(at - Engine::Time::TimeSinceStart(), 1.0 / 1.5, 1e-6);
}

TEST_F(Combat, ARecycledTurretIdStartsReadyToFire) {
    Start(false);
    Turret sold = MakeTurret({.FireRate = 0.1f});
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    ASSERT_EQ(sold.Shooter->Shots.size(), 1u);

    // The entity has to go before the new turret is made, so that its id is free to be handed out
    // again. No frame runs in between, so the system gets no update in which the id is unused and
    // cannot rely on noticing a gap.
    world->DelEntity(sold.Entity);
    Engine::DestroyImmediate(sold.Object);
    Turret next = MakeTurret({.FireRate = 0.1f});
    ASSERT_EQ(next.Entity, sold.Entity) << "the world hands the sold id out again";
    Frame();
    EXPECT_EQ(next.Shooter->Shots.size(), 1u) << "the sold turret's ten-second cooldown is not inherited";
}

// ---- Damage ----

struct DamageCase {
    const char* Name;
    std::optional<int> SavedLevel;  // none: no saved state for the type
    std::vector<float> Levels;      // DamageAdd per level
    float Expected;
};

class DamageTest : public TurretFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTest, BulletDamageComesFromTheSavedUpgradeLevel) {
    const DamageCase& c = GetParam();
    TurretUpgradeData entry{.TurretType = PlaceableObjectType::Turret2};
    for (float d : c.Levels) entry.Levels.push_back({.Cost = 10, .DamageAdd = d});
    // The empty first entry has to be passed over without ending the search for the type.
    Upgrades = TurretUpgradesConfig({.Entries = {std::nullopt, entry}});
    if (c.SavedLevel) {
        // Only the second of these three may count. The first belongs to another type and the
        // third repeats the type at level 0; in FirstSavedStateCounts they would give 4 and 2
        // instead of 3. The one that counts is not unlocked, so that flag plays no part in the
        // damage.
        Saved.TurretUpgrades.push_back({.Type = PlaceableObjectType::Turret1, .Unlocked = true, .Level = 3});
        Saved.TurretUpgrades.push_back({.Type = PlaceableObjectType::Turret2, .Unlocked = false, .Level = *c.SavedLevel});
        Saved.TurretUpgrades.push_back({.Type = PlaceableObjectType::Turret2, .Unlocked = true, .Level = 0});
    }
    // Upgrades must be filled by now, because Start binds it only if it holds a value.
    Start(false);
    Turret t = MakeTurret({.Type = PlaceableObjectType::Turret2});
    MakeZombie({0.0f, 0.0f, 5.0f});
    Frame();
    ASSERT_EQ(t.Shooter->Shots.size(), 1u);
    EXPECT_FLOAT_EQ(t.Shooter->Shots[0].Damage, c.Expected);
}

// The level is an index kept within the list: no saved state and -1 both give index 0, and 7 gives
// the last, index 2. The result is then raised to at least 1, so 0.4 becomes 1, and an empty list
// gives 1 as well.
INSTANTIATE_TEST_SUITE_P(Cases, DamageTest,
                         ::testing::Values(DamageCase{"NoSavedState", std::nullopt, {2.0f, 3.0f, 4.0f}, 2.0f},
                                           DamageCase{"SavedMinus1", -1, {2.0f, 3.0f, 4.0f}, 2.0f},
                                           DamageCase{"FirstSavedStateCounts", 1, {2.0f, 3.0f, 4.0f}, 3.0f},
                                           DamageCase{"BeyondTheLast", 7, {2.0f, 3.0f, 4.0f}, 4.0f},
                                           DamageCase{"NeverBelow1", 0, {0.4f}, 1.0f},
                                           DamageCase{"NoLevels", 0, {}, 1.0f}),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

// Nothing binds an upgrade configuration here, so the container has to be able to create the
// system without one.
TEST_F(Combat, WithoutUpgradeConfigurationTheDamageIs1) {
    Start(false);
    EXPECT_FLOAT_EQ(combat->ResolveUpgradedDamage(PlaceableObjectType::Turret3, 1.0f), 1.0f);
}

}  // namespace
}  // namespace TurretTests
