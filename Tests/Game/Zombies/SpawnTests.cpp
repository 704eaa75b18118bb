/*
 * Runs waves through the spawn system frame by frame and checks when zombies appear, which
 * template they come from, where they stand and which way they face. A test sets up the building,
 * the templates and the levels first, then starts the systems, and only then asks for combat.
 * Timing tests enter combat with a phase request. Placement tests keep the session in Build and
 * start the spawner by hand, so the zombies are still at their spawn points when they are
 * measured.
 */
#include <cmath>

#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

// Income defaults to 1 because no test here looks at it.
WaveEntry Entry(const std::string& zombie, int count, int income = 1) {
    return WaveEntry{.Zombie = ZombiesData{.ZombiePrefab = zombie, .Income = income}, .Count = count};
}

// Wraps the waves in a single level of a single location. An empty list gives a level without
// waves, and an empty optional stands for a wave that is not set.
LevelsConfig::Values OneLevel(std::vector<std::optional<WaveData>> waves) {
    return {.Locations = {LocationData({.Levels = {LevelData({.Waves = std::move(waves)})}})}};
}

class SpawnTest : public ZombieFixture {
public:
    // Frames until the zombie count changes, with the names of the new ones.
    struct SpawnAt {
        int Frame;
        std::string Name;
    };
    // Steps the game and records each zombie in the frame it first shows up. The list of known
    // zombies starts empty on every call, so any that were alive beforehand are reported as new in
    // frame 1. It also checks on the way that no frame brings more than one.
    std::vector<SpawnAt> RunFrames(int frames) {
        std::vector<SpawnAt> out;
        std::vector<const ZombieBehaviour*> seen;
        for (int f = 1; f <= frames; ++f) {
            Frame();
            int newOnes = 0;
            for (ZombieBehaviour* z : LiveZombies()) {
                if (std::find(seen.begin(), seen.end(), z) != seen.end()) continue;
                seen.push_back(z);
                out.push_back({f, z->Owner().Name()});
                ++newOnes;
            }
            EXPECT_LE(newOnes, 1) << "two spawns in frame " << f;
        }
        return out;
    }
};

TEST_F(SpawnTest, WaveStartsAfterItsDelayAndSpawnsItsEntriesInOrderOnTheTimer) {
    Building();
    ZombieTemplate("A");
    ZombieTemplate("B");
    // With a delay of 2 s and two gaps of 0.5 s, the last of the three zombies is due after about
    // 3 s; the 240 frames run below are 4 s.
    Levels = OneLevel({WaveData({.StartDelay = 2.0f, .BetweenSpawns = 0.5f, .Entries = {Entry("A", 2), Entry("B", 1)}})});
    Start();
    RequestPhase(GamePhase::Combat);
    EXPECT_TRUE(Session.WaveActive);
    EXPECT_EQ(Session.ZombiesTotalInWave, 3);
    EXPECT_EQ(Session.ZombiesRemainingInWave, 3);

    const auto spawns = RunFrames(240);
    ASSERT_EQ(spawns.size(), 3u);
    // The frame whose step takes the 2 s delay to 0 or below, counted in the timer's
    // float steps; the first zombie comes in the frame after it.
    int delayRunsOut = 0;
    // The loop repeats the subtraction instead of assuming 120 frames, because rounding in 1/60
    // can leave a sliver above 0 after 120 steps and cost one more.
    for (float left = 2.0f; left > 0.0f; left -= 1.0f / 60.0f) ++delayRunsOut;
    EXPECT_EQ(spawns[0].Frame, delayRunsOut + 1) << "not in the frame in which the delay runs out";
    for (std::size_t i = 1; i < 3; ++i) {
        // 0.5 s is 30 frames at 60 a second, and the same rounding can make it 31.
        EXPECT_GE(spawns[i].Frame - spawns[i - 1].Frame, 30);
        EXPECT_LE(spawns[i].Frame - spawns[i - 1].Frame, 31);
    }
    // Finding the text at position 0 makes this a prefix test. The bracket that follows the
    // template's name in a copy rules out longer names that merely begin with A.
    EXPECT_EQ(spawns[0].Name.rfind("A(", 0), 0u) << spawns[0].Name;
    EXPECT_EQ(spawns[1].Name.rfind("A(", 0), 0u) << spawns[1].Name;
    EXPECT_EQ(spawns[2].Name.rfind("B(", 0), 0u) << spawns[2].Name;
    EXPECT_EQ(Session.ZombiesSpawnedInWave, 3);
    EXPECT_TRUE(Session.SpawningFinished);

    for (ZombieBehaviour* z : LiveZombies()) {
        const ZombieComponent& c = ComponentOf(z);
        EXPECT_EQ(c.CurrentTarget.Get(), &building->GetTransform()) << "no survivors: the building is the target";
        auto* agent = z->GetComponent<Engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        // The agent is there from the spawn on but may be enabled only in Chase; in the other
        // states the zombie is moved by steps of its own.
        EXPECT_FALSE(agent->Enabled() && c.State != ZombieState::Chase);
        auto* body = z->GetComponent<Engine::KinematicBody>();
        ASSERT_NE(body, nullptr);
        // Kinematic and without gravity, the body leaves the zombie's position to the movement
        // code.
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->UseGravity());
    }
}

TEST_F(SpawnTest, EmptyEntriesPassInTheSameFrameAndAnEntryWithoutTemplateCostsOneFrame) {
    Building();
    ZombieTemplate("A");
    // Only positive counts add to the total: 3 + 1 + 2 = 6. Frame 1 passes the first three entries
    // and is spent on Missing, whose count of 3 is dropped in one go. Frame 2 goes to the next
    // entry without a template, and frames 3 and 4 bring the two copies of A.
    Levels = OneLevel({WaveData({.StartDelay = 0.0f,
                                 .BetweenSpawns = 0.0f,
                                 .Entries = {Entry("A", 0), Entry("A", -2), std::nullopt, Entry("Missing", 3),
                                             Entry("", 1), Entry("A", 2)}})});
    Start();
    RequestPhase(GamePhase::Combat);
    EXPECT_EQ(Session.ZombiesTotalInWave, 6) << "the entries without a template still count";
    const auto spawns = RunFrames(10);
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].Frame, 3) << "one frame for each entry that names no usable template";
    EXPECT_EQ(spawns[1].Frame, 4) << "BetweenSpawns 0: one every frame";
}

TEST_F(SpawnTest, AnUnreadableZombieTemplateIsReportedOnceUnderTheSystemsTag) {
    Building();
    ZombieTemplate("A");
    WaveData wave({.BetweenSpawns = 0.0f, .Entries = {Entry("Zombies/Missing", 1), Entry("A", 1)}});
    // Both waves name the missing template, so a report made once per wave would appear twice.
    Levels = OneLevel({wave, wave});
    Start();
    // Cleared after the start, so the check at the end sees just what the two combats log.
    log.Clear();
    for (int w = 0; w < 2; ++w) {
        RequestPhase(GamePhase::Combat);
        Frames(3);
        // Three frames cover the skipped entry and the one zombie. Going back to Build removes
        // nobody, so the second round counts 2.
        ASSERT_EQ(LiveZombies().size(), static_cast<std::size_t>(w + 1));
        RequestPhase(GamePhase::Build);
        Session.CurrentWaveIndex = 1;
    }
    EXPECT_EQ(log.Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"[ZombieSpawnSystem] Zombie template 'Zombies/Missing' skipped: "
                                        "Assets/Templates/Zombies/Missing.json: file not found"}));
}

TEST_F(SpawnTest, LevelWithoutWavesAndWaveIndexPastTheEndReportSpawningOverAtOnce) {
    Building();
    // The level exists but its list of waves is empty, which is a different case from an index
    // past the last wave and has its own message.
    Levels = OneLevel({});
    Start();
    RequestPhase(GamePhase::Combat);
    EXPECT_FALSE(Session.WaveActive);
    // With nothing to spawn, the wave counts as finished without ever having been active.
    EXPECT_TRUE(Session.SpawningFinished);
    EXPECT_EQ(log.WithPrefix("[ZombieSpawnSystem]"),
              std::vector<std::string>{"[ZombieSpawnSystem] StartCombat: No waves configured for this level."});
    EXPECT_EQ(log.Texts(Engine::LogLevel::Warning).size(), 1u);

}

TEST_F(SpawnTest, AWaveIndexPastTheLastWaveSpawnsNothing) {
    Building();
    ZombieTemplate("A");
    Levels = OneLevel({WaveData({.Entries = {Entry("A", 1)}})});
    Start();
    // Indices start at 0, so with one wave 1 is the first index out of range.
    Session.CurrentWaveIndex = 1;
    RequestPhase(GamePhase::Combat);
    EXPECT_FALSE(Session.WaveActive);
    EXPECT_TRUE(Session.SpawningFinished);
    EXPECT_TRUE(log.Contains("[ZombieSpawnSystem] StartCombat: No more waves."));
    Frames(5);
    EXPECT_TRUE(LiveZombies().empty());
}

TEST_F(SpawnTest, BuildRequestStopsSpawningAndLeavesTheSpawnedZombies) {
    Building();
    ZombieTemplate("A");
    Levels = OneLevel({WaveData({.BetweenSpawns = 0.0f, .Entries = {Entry("A", 5)}})});
    Start();
    RequestPhase(GamePhase::Combat);
    // The default start delay holds nothing back and the gap is 0, so two frames bring two of the
    // five zombies.
    Frames(2);
    ASSERT_EQ(LiveZombies().size(), 2u);
    RequestPhase(GamePhase::Build);
    EXPECT_FALSE(Session.WaveActive);
    // Stopping is not finishing: three zombies of the wave were still to come.
    EXPECT_FALSE(Session.SpawningFinished);
    // At one zombie a frame, five frames would have brought the other three had the spawner kept
    // going.
    Frames(5);
    EXPECT_EQ(LiveZombies().size(), 2u);
}

TEST_F(SpawnTest, SquareOfRadiusZeroHugsTheCentreAndZombiesFaceTheBuilding) {
    Building({0.0f, 3.0f, 0.0f}, false, BuildingMask, 0.0f);  // no footprint, no blocks
    SceneObject* target = scene->CreateObject("Survivors");
    // Set before the wave starts, because a zombie is given its target when it spawns; without
    // survivors it would be the building.
    Session.SurvivorsTransform = &target->GetTransform();
    ZombieTemplate("A");
    Levels = OneLevel({WaveData({.BetweenSpawns = 0.0f, .Entries = {Entry("A", 20)}})});
    Start();
    Session.Phase = GamePhase::Build;  // spawned, but nothing moves them
    // Called directly, since a combat request would also set the phase in which zombies move.
    // Spawning itself runs in Build as well.
    spawn->StartCombat();
    Frames(20);
    const auto zombies = LiveZombies();
    ASSERT_EQ(zombies.size(), 20u);
    for (ZombieBehaviour* z : zombies) {
        const Vec3 p = z->GetTransform().Position();
        // Even with a radius of 0 the square keeps a reach of 0.1 around the centre.
        EXPECT_LE(std::abs(p.x), 0.1f);
        EXPECT_LE(std::abs(p.z), 0.1f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_EQ(ComponentOf(z).CurrentTarget.Get(), &target->GetTransform());
        // The building stands at the origin, so the way to it is -p, flattened to ignore height. A
        // dot product above 0.999 allows about 2.5 degrees of error.
        const Vec3 toBuilding = Engine::Math::Normalized(Engine::Math::Flat(-p));
        EXPECT_GT(Engine::Math::Dot(z->GetTransform().Forward(), toBuilding), 0.999f);
        EXPECT_EQ(ComponentOf(z).State, ZombieState::Approach);
    }
}

TEST_F(SpawnTest, ASpawnPointOnTheCentreFacesTheBuildingsBackward) {
    // Ten million units out a float holds no offset of the square's 0.1: every draw
    // lands on the building's centre. Turned by 90 degrees, the building faces +X.
    Building({0.0f, 3.0f, 0.0f}, false, BuildingMask, 0.0f);
    // Between 2^23 and 2^24 neighbouring floats are 1 apart, so adding at most 0.1 to 1.0e7 rounds
    // back to 1.0e7.
    building->GetTransform().SetPosition({1.0e7f, 0.0f, 1.0e7f});
    building->GetTransform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    ZombieTemplate("A");
    Levels = OneLevel({WaveData({.BetweenSpawns = 0.0f, .Entries = {Entry("A", 3)}})});
    Start();
    Session.Phase = GamePhase::Build;  // spawned, but nothing moves them
    spawn->StartCombat();
    Frames(3);
    const auto zombies = LiveZombies();
    ASSERT_EQ(zombies.size(), 3u);
    for (ZombieBehaviour* z : zombies) {
        const Vec3 p = z->GetTransform().Position();
        // Exact equality is intended: with any offset left there would be a direction to the
        // building, and the fallback would not be reached.
        ASSERT_EQ(p.x, 1.0e7f);
        ASSERT_EQ(p.z, 1.0e7f);
        const Vec3 forward = z->GetTransform().Forward();
        // The building faces +X, so its backward is -X.
        EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
        EXPECT_NEAR(forward.y, 0.0f, 1e-4f);
        EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    }
}

TEST_F(SpawnTest, PointsInsideTheFootprintAreMovedOutThroughTheNearestWall) {
    // The footprint reaches 2 from the centre and the spawn square 3, so the footprint takes 16 of
    // the square's 36 square units. A batch of 40 makes it likely that some draws fall inside.
    Building({2.0f, 3.0f, 2.0f}, true, BuildingMask, 3.0f);
    ZombieTemplate("A");
    Levels = OneLevel({WaveData({.BetweenSpawns = 0.0f, .Entries = {Entry("A", 40)}})});
    Start();
    Session.Phase = GamePhase::Build;  // they stay where they appear
    spawn->StartCombat();
    Frames(40);
    for (ZombieBehaviour* z : LiveZombies()) {
        const Vec3 p = z->GetTransform().Position();
        // Being outside takes only one axis at 2 or more: (2, 0.5) passes, while (1.9, 1.9) is
        // still within the walls.
        EXPECT_GE(std::max(std::abs(p.x), std::abs(p.z)), 2.0f) << p.x << ", " << p.z;
        // A point is moved to the wall, not thrown beyond the square; the small margin is for
        // rounding.
        EXPECT_LE(std::max(std::abs(p.x), std::abs(p.z)), 3.0f + 1e-4f) << "still in the square";
    }
}

}  // namespace
}  // namespace ZombieTests
