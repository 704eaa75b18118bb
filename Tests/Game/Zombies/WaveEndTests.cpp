/*
 * Plays small levels through the real spawn, movement, attack and wave-end systems and checks what
 * the end of a wave does to the phase, the header, the coins and the saved progress. Tests
 * describe their waves first, start the fixture, request Combat and then alternate frames with
 * killing blows, since a kill made between two frames is only acted on by the next one. The
 * parameterised suite repeats a win at four saved positions and also looks at the victory window.
 * The last test needs no scene or world: it builds a bare container and calls the progress step
 * directly.
 */
#include "Code/Views/UI/ResultsWindow.h"
#include "Code/Views/UI/RewardCardUI.h"
#include "Engine/Tasks/TaskScheduler.h"
#include "Tests/Game/FieldWriter.h"
#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

// Even with no delay between spawns the zombies don't arrive together: for a count of 3, one frame
// leaves one alive and two to come, so tests run a few frames before they rely on the whole wave.
WaveData Wave(int count) {
    return WaveData({.BetweenSpawns = 0.0f,
                     .Entries = {WaveEntry{.Zombie = ZombiesData{.ZombiePrefab = "Z", .Income = 1}, .Count = count}}});
}

class WaveEndTest : public ZombieFixture {
public:
    // Call it once, before any frame. Start copies Levels into the config that the systems read,
    // so waves changed after this call would have no effect.
    void Begin(std::vector<std::optional<WaveData>> waves) {
        Building();
        ZombieTemplate("Z");
        // One location with one level makes any win here a win at the last position, which is why
        // the watcher is expected to log that progress is at its maximum.
        Levels = {.Locations = {LocationData({.Levels = {LevelData({.WinRewardCoins = 10, .Waves = waves})}})}};
        Session.TotalWaves = static_cast<int>(waves.size());  // as level set-up leaves it
        Start();
    }
    // Starts the current wave and kills each zombie as it appears, until the wave is over.
    void PlayWave() {
        // The fixture's listener sets Session.Phase during this call, so the loop below already
        // sees Combat at its first check.
        RequestPhase(GamePhase::Combat);
        // The cap of 120 frames is 2 s of game time. A wave that doesn't end by then leaves the
        // phase at Combat without an error here, and the caller's own phase check fails.
        for (int f = 0; f < 120 && Session.Phase == GamePhase::Combat; ++f) {
            Frame();
            // The template has 10 health, so one blow of 100 kills. It lands after the frame, and
            // the systems count it in the next one.
            for (ZombieBehaviour* z : LiveZombies()) z->ApplyDamage(100, Vec3(0, 0, 1));
        }
    }
    // Callers compare the whole list, so a missing, repeated or misplaced line fails the test as
    // well as a wrong one.
    std::vector<std::string> WatcherLines() { return log.WithPrefix("[WaveEndWatcher]"); }
};

TEST_F(WaveEndTest, ThreeWavesGoBackToBuildTwiceThenWin) {
    Begin({Wave(1), Wave(2), Wave(1)});
    EXPECT_EQ(battle->WavesProgressText->GetText(), "Wave: 1/3");
    // The maximum is 1 + 2 + 1 = 4, fixed before the first wave starts.
    EXPECT_FLOAT_EQ(battle->WavesProgressSlider->MaxValue(), 4.0f) << "every zombie of the level";
    PlayWave();
    EXPECT_EQ(Session.Phase, GamePhase::Build);
    EXPECT_EQ(battle->WavesProgressText->GetText(), "Wave: 2/3");
    PlayWave();
    EXPECT_EQ(battle->WavesProgressText->GetText(), "Wave: 3/3");
    PlayWave();
    EXPECT_EQ(Session.Phase, GamePhase::Win);
    // The third wave logs no "finished -> Build" line: the last wave goes straight to the progress
    // line and the win.
    EXPECT_EQ(WatcherLines(), (std::vector<std::string>{
                                  "[WaveEndWatcher] Init OK",
                                  "[WaveEndWatcher] Wave 1 / 3 finished -> Build",
                                  "[WaveEndWatcher] Wave 2 / 3 finished -> Build",
                                  "[WaveEndWatcher] Progress at max (last location & level).",
                                  "[WaveEndWatcher] Level complete -> Win",
                              }));
    EXPECT_EQ(saved->Coins, 10) << "the win paid";
    EXPECT_FALSE(Session.WaveActive);
}

TEST_F(WaveEndTest, TheWaveEndsOnlyWhenSpawningIsOverAndNoZombieIsLeft) {
    Begin({Wave(3), Wave(1)});
    RequestPhase(GamePhase::Combat);
    Frame();
    EXPECT_EQ(Session.ZombiesRemainingInWave, 3) << "one alive, two still to come";
    EXPECT_EQ(battle->ZombiesCount->GetText(), "3");
    // Five more frames are enough for the two outstanding zombies, and the phase must still be
    // Combat because they are alive.
    Frames(5);
    // Both checks are fatal because the blows below index into the list of live zombies.
    ASSERT_TRUE(Session.SpawningFinished);
    ASSERT_EQ(LiveZombies().size(), 3u);
    EXPECT_EQ(Session.Phase, GamePhase::Combat);
    for (ZombieBehaviour* z : LiveZombies()) z->GetTransform().SetPosition({30, 0, 0});  // keep them away
    // The list is fetched anew for each blow. Whether or not the first victim has already left it,
    // index 1 is a different zombie, so two separate ones are hit.
    LiveZombies()[0]->ApplyDamage(100, Vec3(0, 0, 1));
    LiveZombies()[1]->ApplyDamage(100, Vec3(0, 0, 1));
    Frame();
    EXPECT_EQ(Session.ZombiesRemainingInWave, 1);
    EXPECT_EQ(Session.Phase, GamePhase::Combat);
    // The frame above has cleared the dead away, so index 0 is now the one survivor.
    LiveZombies()[0]->ApplyDamage(100, Vec3(0, 0, 1));
    Frame();
    EXPECT_EQ(Session.Phase, GamePhase::Build);
    // The index counts from 0, so 1 means the second wave is next.
    EXPECT_EQ(Session.CurrentWaveIndex, 1);
}

// Timing at 1/60 s a frame: the first zombie appears in frame 1, frame 31 is about 0.52 s in and
// still waits for the second, and frame 71 at about 1.18 s is past the 1 s delay.
TEST_F(WaveEndTest, TheProgressBarWaitsForTheEndOfSpawningThenFollowsTheLevelsKills) {
    Begin({WaveData({.BetweenSpawns = 1.0f,
                     .Entries = {WaveEntry{.Zombie = ZombiesData{.ZombiePrefab = "Z"}, .Count = 2}}}),
           Wave(1)});
    RequestPhase(GamePhase::Combat);
    Frame();
    // Killing the first zombie during spawning gives the bar something it could show; it must
    // still read 0 half a second later.
    LiveZombies()[0]->ApplyDamage(100, Vec3(0, 0, 1));
    Frames(30);
    EXPECT_FLOAT_EQ(battle->WavesProgressSlider->Value(), 0.0f) << "still spawning";
    Frames(40);
    ASSERT_TRUE(Session.SpawningFinished);
    // Forty frames are about 0.67 s, time for the bar to come within 0.01 of the one kill.
    Frames(40);
    EXPECT_NEAR(battle->WavesProgressSlider->Value(), 1.0f, 0.01f) << "closing in on the kills, frame by frame";
    for (ZombieBehaviour* z : LiveZombies()) z->ApplyDamage(100, Vec3(0, 0, 1));
    Frame();
    PlayWave();
    Frames(40);
    // The value is 2 kills from the first wave plus 1 from the second; a bar reset at each wave
    // would read 1.
    EXPECT_NEAR(battle->WavesProgressSlider->Value(), 3.0f, 0.01f) << "the kills of the level, not of the wave";
}

// Each frame of a wave whose spawning is over starts a new 0.5 s tween from
// where the bar stands, so the gap to the kill count shrinks by the same factor
// every frame; one tween left to run its course would close it along its curve.
TEST_F(WaveEndTest, EveryFrameAfterSpawningStartsANewTweenFromWhereTheBarStands) {
    Begin({Wave(2), Wave(1)});
    RequestPhase(GamePhase::Combat);
    Frames(3);
    ASSERT_TRUE(Session.SpawningFinished);
    ASSERT_EQ(LiveZombies().size(), 2u);
    // Neither zombie may die or end the wave by itself, or the kill count the gap is measured
    // against would move during the loop.
    for (ZombieBehaviour* z : LiveZombies()) z->GetTransform().SetPosition({30, 0, 0});  // keep them away
    LiveZombies()[0]->ApplyDamage(100, Vec3(0, 0, 1));
    Frame();
    ASSERT_EQ(Session.TotalLevelKills, 1);
    // The target is the single kill, so the gap is 1 minus the bar's value. It must be above 0, as
    // the loop divides by it.
    float gap = 1.0f - battle->WavesProgressSlider->Value();
    ASSERT_GT(gap, 0.0f);
    float firstRatio = 0.0f;
    for (int f = 1; f <= 20; ++f) {
        Frame();
        const float next = 1.0f - battle->WavesProgressSlider->Value();
        // A constant ratio means geometric shrinking: at 0.9, a gap of 0.50 would go to 0.45 and
        // then 0.405.
        const float ratio = next / gap;
        // The first frame sets the reference, so its own comparison is trivially true; the other
        // 19 frames are the real test.
        if (f == 1) firstRatio = ratio;
        // The two bounds catch what a constant ratio alone would let through: a bar that stands
        // still gives 1, and one that jumps to its target gives 0.
        EXPECT_GT(ratio, 0.5f) << "frame " << f;
        EXPECT_LT(ratio, 1.0f) << "frame " << f;
        EXPECT_NEAR(ratio, firstRatio, 1e-3f) << "frame " << f;
        gap = next;
    }
    // The second zombie keeps the wave open, so the measured frames all belong to the state under
    // test.
    EXPECT_EQ(Session.Phase, GamePhase::Combat);
}

// With nothing to fight, the first combat request wins the level as a last wave
// would, once; combat does not go on for ever.
TEST_F(WaveEndTest, ALevelWithoutWavesIsWonWhenCombatStarts) {
    Begin({});
    // The header shows the wave index plus one over the total, and with no waves that is 0 + 1
    // over 0.
    EXPECT_EQ(battle->WavesProgressText->GetText(), "Wave: 1/0");
    RequestPhase(GamePhase::Combat);
    Frame();
    EXPECT_EQ(Session.Phase, GamePhase::Win);
    EXPECT_FALSE(Session.WaveActive);
    EXPECT_FALSE(Session.SpawningFinished);
    EXPECT_EQ(saved->Coins, 10) << "the win paid";
    // Further frames in the Win phase would show a reward that is paid again.
    Frames(3);
    EXPECT_EQ(saved->Coins, 10) << "paid once";
    EXPECT_EQ(log.WithPrefix("[ZombieSpawnSystem]"),
              std::vector<std::string>{"[ZombieSpawnSystem] StartCombat: No waves configured for this level."});
    EXPECT_EQ(WatcherLines(), (std::vector<std::string>{
                                  "[WaveEndWatcher] Init OK",
                                  "[WaveEndWatcher] Progress at max (last location & level).",
                                  "[WaveEndWatcher] Level complete -> Win",
                              }));
}

// The last wave won at each level of two locations of two levels. The victory
// window shows the coins, and on a location's last level the turrets that the next
// location unlocks (Turret2 at 1; Turret3 and Turret1 at 2); the progress moves on.
struct WinCase {
    std::string Name;
    int Location, Level;
    // The coin card is always there, plus one for each turret whose unlock index equals the
    // location after the current one. Winning the last level of location 1 looks for index 2,
    // although no such location exists, and gives 1 + 2 = 3 cards.
    int Cards;
    int SavedLocation, SavedLevel;
};

class WinAtTheWatcher : public WaveEndTest, public ::testing::WithParamInterface<WinCase> {
public:
    std::vector<RewardCardUI*> Cards(const SceneObject& content) {
        std::vector<RewardCardUI*> out;
        // Only active direct children count. The card that serves as the pattern stands outside
        // the content and is inactive, so it can't be counted by mistake.
        for (const auto& child : content.Children())
            if (child->ActiveSelf())
                if (auto* card = child->GetComponent<RewardCardUI>()) out.push_back(card);
        return out;
    }
};

TEST_P(WinAtTheWatcher, PaysTheLevelsRewardsAndSavesTheNextLevel) {
    const WinCase& c = GetParam();
    Building();
    ZombieTemplate("Z");
    const LevelData level({.WinRewardCoins = 10, .Waves = {Wave(1)}});
    const LocationData location({.Levels = {level, level}});
    // Both locations and their levels are identical, so the saved position alone decides the
    // differences between the cases.
    Levels = {.Locations = {location, location}};
    auto entry = [](PlaceableObjectType type, int at) {
        return TurretUpgradeData{.TurretType = type, .UnlockAtLocationIndex = at};
    };
    Turrets = {.Entries = {entry(PlaceableObjectType::Turret2, 1), entry(PlaceableObjectType::Turret3, 2),
                           entry(PlaceableObjectType::Turret1, 2)}};
    // Start copies Saved into the object that the systems work on, so the position has to be set
    // before it.
    Saved.Location = c.Location;
    Saved.Level = c.Level;
    Session.TotalWaves = 1;
    Start();

    // The window pops its cards in one after another, as tasks.
    Engine::TaskScheduler tasks;
    // The scope must outlive the frame loop below, since the window's card tasks are still running
    // there.
    Engine::TaskScheduler::Scope current(tasks);
    SceneObject* victory = scene->CreateObject("Victory");
    auto* window = victory->AddComponent<ResultsWindow>();
    SceneObject* content = victory->AddChild(std::make_unique<SceneObject>("Content"));
    SceneObject* card = scene->CreateObject("Card");
    card->AddComponent<RewardCardUI>();
    card->SetActive(false);
    // The fields are reached by name, so renaming them in the window breaks this test only when it
    // runs.
    TestFields::SetField(*window, "_rewardContent", &content->GetTransform());
    TestFields::SetField(*window, "_rewardCardUI", card->GetComponent<RewardCardUI>());
    // Start creates gameUI, so the window can be attached only after it, and it must be in place
    // before the win.
    gameUI->VictoryWindow = window;

    PlayWave();
    ASSERT_EQ(Session.Phase, GamePhase::Win);
    for (int i = 0; i < 150; ++i) {  // until every card has popped in
        Frame();
        // The scheduler is advanced by hand after the frame, with the clock that the frame has
        // just moved on.
        tasks.Advance(Engine::Time::TimeSinceStart(), Engine::Time::RealTimeSinceStart());
    }
    EXPECT_EQ(Cards(*content).size(), static_cast<std::size_t>(c.Cards));
    EXPECT_EQ(saved->Coins, 10);
    EXPECT_EQ(saved->Location, c.SavedLocation);
    EXPECT_EQ(saved->Level, c.SavedLevel);
    // The checks on the object above would pass without a save; these read the text that was
    // written to the store.
    const std::string stored = store.GetString("SavedData");
    EXPECT_NE(stored.find("\"Location\":" + std::to_string(c.SavedLocation)), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"Level\":" + std::to_string(c.SavedLevel)), std::string::npos) << stored;
}

// The generator turns Name into part of the test name, so names must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Levels, WinAtTheWatcher,
                         ::testing::Values(WinCase{"FirstLevel", 0, 0, 1, 0, 1},
                                           WinCase{"LastLevelOfTheFirstLocation", 0, 1, 2, 1, 0},
                                           WinCase{"FirstLevelOfTheLastLocation", 1, 0, 1, 1, 1},
                                           WinCase{"LastLevelOfTheLastLocation", 1, 1, 3, 1, 1}),
                         [](const auto& testInfo) { return testInfo.param.Name; });

// Winning moves the saved progress: next level, next location, or stays at the last.
TEST(WaveEndProgress, WinningAdvancesTheSavedLevelOrLocation) {
    // With 2 locations of 3 levels, (0, 0) moves to (0, 1), (0, 2) wraps to (1, 0) and (1, 2)
    // stays. The out-of-range (5, 9) is brought back to the last valid position, (1, 2).
    const struct {
        int Locations, Levels, Location, Level;
        int ExpectLocation, ExpectLevel;
        const char* Line;
    } cases[] = {
        {2, 3, 0, 0, 0, 1, "[WaveEndWatcher] Progress -> Location=0, Level=1"},
        {2, 3, 0, 2, 1, 0, "[WaveEndWatcher] Progress -> Next Location=1, Level=0"},
        {2, 3, 1, 2, 1, 2, "[WaveEndWatcher] Progress at max (last location & level)."},
        {2, 3, 5, 9, 1, 2, "[WaveEndWatcher] Progress at max (last location & level)."},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case matters because the last two expect the same line; a
        // shared one would let the earlier case satisfy the later.
        Engine::LogCapture log;
        std::vector<std::optional<LocationData>> locations;
        for (int l = 0; l < c.Locations; ++l)
            locations.push_back(LocationData({.Levels = std::vector<std::optional<LevelData>>(
                                                  static_cast<std::size_t>(c.Levels), LevelData(LevelData::Values{}))}));
        LevelsConfig levels({.Locations = locations});
        SavedData saved;
        saved.Location = c.Location;
        saved.Level = c.Level;
        SessionData session;
        GameEvents events;
        Engine::PreferenceStore store;
        Engine::PlatformServices::SetPreferences(&store);
        Engine::DiContainer container;
        // The container gets bare pointers to these locals. They are declared before it, so they
        // are destroyed after it.
        container.BindInstance(&session);
        container.BindInstance(&events);
        container.BindInstance(&levels);
        container.BindInstance(&saved);
        container.Bind<SavingExtension>();
        container.Bind<VibrationManager>();
        container.BindInstance(std::make_shared<TurretUpgradesConfig>());
        container.BindWithConstructor<RewardService, LevelsConfig*, TurretUpgradesConfig*, SavedData*,
                                      SavingExtension*, GameEvents*>();
        container.Build();
        auto watcher = container.Create<WaveEndWatcherSystem>();
        // The step needs only the injected objects, so the watcher is neither added to a system
        // group nor initialised.
        watcher->AdvanceProgressToNextLevelOrLocation();
        // The service holds a pointer to this iteration's store, which must be withdrawn before
        // the store goes out of scope. The store itself can still be read below.
        Engine::PlatformServices::SetPreferences(nullptr);
        EXPECT_EQ(saved.Location, c.ExpectLocation) << c.Line;
        EXPECT_EQ(saved.Level, c.ExpectLevel) << c.Line;
        EXPECT_TRUE(log.Contains(c.Line)) << c.Line;
        EXPECT_NE(store.GetString("SavedData").find("\"Level\":" + std::to_string(c.ExpectLevel)), std::string::npos);
    }
}

}  // namespace
}  // namespace ZombieTests
