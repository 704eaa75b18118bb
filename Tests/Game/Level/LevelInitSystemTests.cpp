/*
 * Drives LevelInitSystem through the fixture and judges it by what it leaves behind: session data,
 * log lines, analytics events, entities and scene objects. The first group covers which level is
 * chosen, how the session is reset and where a failure stops set-up; the second covers the spawned
 * building, the board's height and the survivors. Tests with a table call Fresh, arrange the
 * inputs and then Run, in that order, for each case. Several tests compare the system's whole list
 * of log lines, so an added, dropped or reordered message fails them.
 */
#include "LevelFixture.h"

namespace LevelTests {
namespace {

using Engine::AnalyticsEvent;

// The waves are default ones, since only their number is checked here.
LevelData::Values LevelWithWaves(int waves, int coins) {
    LevelData::Values v{
        .GridSize = 3, .BuildingPrefab = BuildingName, .SurvivorsPrefab = SurvivorsName, .StartingCombatCoins = coins};
    for (int i = 0; i < waves; ++i) v.Waves.emplace_back(WaveData());
    return v;
}

// Three locations of two levels each, told apart by their wave counts and coins.
LevelsConfig::Values ThreeLocations() {
    // Wave counts run from 1 to 6 without repeats and the coins differ too, so a wrong pick shows
    // up: location 2, level 1 has 6 waves and 121 coins.
    LevelsConfig::Values config;
    for (int loc = 0; loc < 3; ++loc) {
        LocationData::Values location{.LocationName = "L" + std::to_string(loc)};
        for (int level = 0; level < 2; ++level)
            location.Levels.emplace_back(LevelData(LevelWithWaves(loc * 2 + level + 1, 100 + loc * 10 + level)));
        config.Locations.emplace_back(LocationData(location));
    }
    return config;
}

using LevelChoiceTest = LevelFixture;

// The saved indices are clamped into the configured range; labels are one-based.
TEST_F(LevelChoiceTest, SavedIndicesAreClampedAndNamedOneBased) {
    // Saved 7/-4 becomes location 2, level 0, which gives "Location: 3, Level: 1", 5 waves and 120
    // coins. Saved -3/9 becomes location 0, level 1, with 2 waves and 101 coins.
    const struct {
        int SavedLocation, SavedLevel;
        int Loc, Sub;
    } cases[] = {
        {7, -4, 2, 0},
        {1, 1, 1, 1},
        {-3, 9, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.SavedLocation << "/" << c.SavedLevel);
        Fresh();
        Levels = ThreeLocations();
        Saved.Location = c.SavedLocation;
        Saved.Level = c.SavedLevel;
        Run();

        const std::string label = "Location: " + std::to_string(c.Loc + 1) + ", Level: " + std::to_string(c.Sub + 1);
        EXPECT_EQ(Session.LocationNLevelString, label);
        // An assertion rather than an expectation, because the next lines index the first event.
        ASSERT_EQ(analytics.Events.size(), 1u);
        EXPECT_EQ(analytics.Events[0].Type, AnalyticsEvent::Kind::LevelStarted);
        EXPECT_EQ(analytics.Events[0].Level, label);
        const int waves = c.Loc * 2 + c.Sub + 1;
        EXPECT_EQ(Session.TotalWaves, waves);
        EXPECT_EQ(Session.CombatCoins, 100 + c.Loc * 10 + c.Sub);
        // The log keeps zero-based indices while the label counts from one, so the same level
        // reads as Location=2 here and "Location: 3" there.
        const std::vector<std::string> expected = {
            "[LevelInitSystem] Init Location=" + std::to_string(c.Loc) + ", SubLevel=" + std::to_string(c.Sub) +
                ", BuildingPrefab=" + BuildingName,
            "[LevelInitSystem] Waves: " + std::to_string(waves) + " (loc=" + std::to_string(c.Loc) +
                ", level=" + std::to_string(c.Sub) + ")",
        };
        EXPECT_EQ(Lines(), expected) << "nothing else is reported";
    }
}

TEST_F(LevelChoiceTest, SessionCountersAreResetForTheNewLevel) {
    // Each counter starts at a value other than the one expected, so a field that set-up forgets
    // to reset fails the test.
    Session.CurrentWaveIndex = 4;
    Session.TotalWaves = 9;
    Session.WaveActive = true;
    Session.SpawningFinished = true;
    Session.ZombiesTotalInWave = 5;
    Session.ZombiesSpawnedInWave = 3;
    Session.ZombiesRemainingInWave = 2;
    // With no waves in the level, the total must drop from 9 to 0 and the wave line must still be
    // logged.
    Level.Waves.clear();
    Run();
    EXPECT_EQ(Session.CurrentWaveIndex, 0);
    EXPECT_EQ(Session.TotalWaves, 0);
    EXPECT_FALSE(Session.WaveActive);
    EXPECT_FALSE(Session.SpawningFinished);
    EXPECT_EQ(Session.ZombiesTotalInWave, 0);
    EXPECT_EQ(Session.ZombiesSpawnedInWave, 0);
    EXPECT_EQ(Session.ZombiesRemainingInWave, 0);
    EXPECT_TRUE(log.Contains("[LevelInitSystem] Waves: 0 (loc=0, level=0)"));
}

TEST_F(LevelChoiceTest, StartingCoinsAreNeverNegative) {
    // A negative amount becomes 0, while 0 and positive amounts pass through unchanged.
    const struct { int Authored, Expected; } cases[] = {{-5, 0}, {0, 0}, {31, 31}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Authored);
        Fresh();
        Level.StartingCombatCoins = c.Authored;
        Run();
        EXPECT_EQ(Session.CombatCoins, c.Expected);
    }
}

// Failures before the board: which errors are logged, and how far set-up gets.
TEST_F(LevelChoiceTest, FailuresStopSetUpWhereTheyOccur) {
    // Nothing means no label, no event and no init line. Labels adds those but stops before coins
    // and board. Everything means that both of these were reached as well.
    enum class Reach { Nothing, Labels, Everything };
    struct Case {
        const char* Name;
        // Called after the defaults are restored and before Run, so it changes only what its case
        // is about.
        std::function<void(LevelChoiceTest&)> Arrange;
        std::string Building;               // as the init line names it
        std::vector<std::string> Failures;  // the errors, in order
        Reach Reached;
    };
    const std::vector<Case> cases = {
        {"no levels asset",
         [](LevelChoiceTest& t) { t.BindLevels = false; },
         "",
         {"[LevelInitSystem] LevelsConfig is empty."},
         Reach::Nothing},
        {"no locations",
         [](LevelChoiceTest& t) { t.Levels = LevelsConfig::Values{}; },
         "",
         {"[LevelInitSystem] LevelsConfig is empty."},
         Reach::Nothing},
        {"a location without levels",
         [](LevelChoiceTest& t) {
             // Both locations are empty and the saved index is 1, so the message has to name the
             // chosen location and not simply the first.
             t.Levels = LevelsConfig::Values{.Locations = {LocationData(), LocationData()}};
             t.Saved.Location = 1;
         },
         "",
         {"[LevelInitSystem] Location 1 has no Levels."},
         Reach::Nothing},
        {"a location left empty in the data",
         [](LevelChoiceTest& t) { t.Levels = LevelsConfig::Values{.Locations = {std::nullopt}}; },
         "",
         {"[LevelInitSystem] Location 0 has no Levels."},
         Reach::Nothing},
        {"no building template",
         [](LevelChoiceTest& t) { t.Level.BuildingPrefab.clear(); },
         "null",
         {"[LevelInitSystem] LevelData.BuildingPrefab is null."},
         Reach::Labels},
        {"a building template without an authoring container",
         [](LevelChoiceTest& t) {
             // A bare object without ConvertToEntity gives two errors: one from the failed
             // instantiation, then one from the step that asked for the building.
             t.Register(std::make_unique<SceneObject>("Shed"));
             t.Level.BuildingPrefab = "Shed";
         },
         "Shed",
         {"[LevelInitSystem] Converter instantiate failed (required): Template 'Shed' has no ConvertToEntity on its "
          "root.",
          "[LevelInitSystem] Failed to spawn BuildingPrefab with converter."},
         Reach::Labels},
        {"a converted building without its component",
         [](LevelChoiceTest& t) {
             // This one converts without trouble but brings no BuildingComponent, so the failure
             // appears only when the component is looked up after the spawn.
             auto hut = std::make_unique<SceneObject>("Hut");
             hut->AddComponent<Engine::ConvertToEntity>();
             t.Register(std::move(hut));
             t.Level.BuildingPrefab = "Hut";
         },
         "Hut",
         {"[LevelInitSystem] BuildingComponent not found after building spawn."},
         Reach::Labels},
        {"a building entity already in the world",
         [](LevelChoiceTest& t) {
             // Added to the world directly, with no scene object behind it. Set-up has to accept
             // this entity and spawn no building of its own.
             const int e = t.world->NewEntity();
             t.world->GetPool<BuildingComponent>().Add(e);
         },
         BuildingName,
         {},
         Reach::Everything},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh();
        // Fresh leaves these inputs alone, so they are set again here; otherwise a case would
        // inherit the changes of the one before it.
        Level = LevelData::Values{
            .GridSize = 3, .BuildingPrefab = BuildingName, .SurvivorsPrefab = SurvivorsName, .StartingCombatCoins = 12};
        Puzzle.GeneratorPrefab.clear();  // the board reports its own failures elsewhere
        Levels.reset();
        BindLevels = true;
        // Set-up never stores a negative amount, so a -1 that survives shows that the coins were
        // not reached.
        Session.CombatCoins = -1;
        c.Arrange(*this);
        Run();

        // Built in the order set-up logs: the init line, the waves, the note about an existing
        // building, the case's own failures and last the missing generator.
        std::vector<std::string> expected;
        if (c.Reached != Reach::Nothing) {
            expected.push_back("[LevelInitSystem] Init Location=0, SubLevel=0, BuildingPrefab=" + c.Building);
            expected.push_back("[LevelInitSystem] Waves: 0 (loc=0, level=0)");
        }
        if (c.Reached == Reach::Everything)
            expected.push_back("[LevelInitSystem] Building already present in scene. Using it.");
        expected.insert(expected.end(), c.Failures.begin(), c.Failures.end());
        if (c.Reached == Reach::Everything)
            expected.push_back("[LevelInitSystem] PuzzleConfig.GeneratorPrefab is null.");
        EXPECT_EQ(Lines(), expected);
        std::vector<std::string> failures = c.Failures;
        // The generator template was cleared above, so a run that reaches the board ends with this
        // one error.
        if (c.Reached == Reach::Everything)
            failures.push_back("[LevelInitSystem] PuzzleConfig.GeneratorPrefab is null.");
        EXPECT_EQ(Errors(), failures) << "the failures are errors, the rest is not";

        const bool labels = c.Reached != Reach::Nothing;
        EXPECT_EQ(Session.LocationNLevelString.empty(), !labels);
        EXPECT_EQ(analytics.Events.size(), labels ? 1u : 0u);
        EXPECT_EQ(Session.CombatCoins, c.Reached == Reach::Everything ? 12 : -1);
        EXPECT_EQ(HasGrid(), c.Reached == Reach::Everything);
        if (c.Reached == Reach::Everything) {
            EXPECT_TRUE(RootsNamed(BuildingName).empty()) << "no second building";
        }
    }
}

using BuildingAndSurvivorsTest = LevelFixture;

TEST_F(BuildingAndSurvivorsTest, BoardAndSurvivorsSitOnTheRoof) {
    // Base 10 and offset 3 put the roof at 13. The shift in X and Z and the quarter turn below
    // make it visible which results follow the building and which do not.
    auto building = BuildingTemplate("TallBuilding", 10.0f, 3.0f);
    building->GetTransform().SetLocalPosition({2.0f, 10.0f, -1.0f});
    building->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    Register(std::move(building));
    Level.BuildingPrefab = "TallBuilding";
    Level.GridSize = 3;
    Run();

    auto buildings = RootsNamed("TallBuilding");
    ASSERT_EQ(buildings.size(), 1u);
    SceneObject* spawned = buildings[0];
    EXPECT_EQ(spawned->GetTransform().Position(), Engine::Vec3(2.0f, 10.0f, -1.0f)) << "the template's own pose";
    ASSERT_EQ(EntitiesWith<BuildingComponent>().size(), 1u);
    const BuildingComponent& component = world->GetPool<BuildingComponent>().Get(EntitiesWith<BuildingComponent>()[0]);
    EXPECT_EQ(component.Transform().Get(), &spawned->GetTransform()) << "the copy's transform, not the template's";

    // The board is centred on the origin whatever the building's X and Z, at the roof's height.
    const CellComponent& corner = Cell(0, 0);
    // A 3 by 3 board with cells of size 1 reaches one cell to each side of its centre, so the
    // corner is at -1 in both X and Z.
    ASSERT_TRUE(corner.View);
    const Engine::Vec3 p = corner.View->GetTransform().Position();
    EXPECT_FLOAT_EQ(p.x, -1.0f);
    EXPECT_FLOAT_EQ(p.y, 13.0f);
    EXPECT_FLOAT_EQ(p.z, -1.0f);

    ASSERT_EQ(spawned->ChildCount(), 1);
    SceneObject* survivors = spawned->Child(0);
    EXPECT_EQ(survivors->Name(), SurvivorsName + "(Clone)");
    // Unlike the board, the survivors follow the building's X and Z as well as the roof's height:
    // (2, 13, -1).
    const Engine::Vec3 s = survivors->GetTransform().Position();
    EXPECT_NEAR(s.x, 2.0f, 1e-5f);
    EXPECT_NEAR(s.y, 13.0f, 1e-5f);
    EXPECT_NEAR(s.z, -1.0f, 1e-5f);
    EXPECT_NEAR(Engine::Math::Angle(survivors->GetTransform().Rotation(), spawned->GetTransform().Rotation()), 0.0f,
                1e-3f);
    EXPECT_EQ(Session.SurvivorsTransform.Get(), &survivors->GetTransform());
    EXPECT_TRUE(survivors->GetComponent<InjectionProbe>()->SessionAtCreate)
        << "made through the container, so injected before its create step";
    // The message is evaluated only when the check fails, so the list has a first element whenever
    // it is indexed.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(BuildingAndSurvivorsTest, WithoutSurvivorsTheCoinsAndBoardStillFollow) {
    Level.SurvivorsPrefab.clear();
    Level.StartingCombatCoins = 17;
    // A leftover transform from an earlier level, so that the check below can tell clearing from
    // never having been set.
    Session.SurvivorsTransform = &scene->CreateObject("Stale")->GetTransform();
    Run();
    // The missing template is reported as an error but does not end set-up: coins, grid and
    // generator are still expected.
    EXPECT_EQ(Errors(), std::vector<std::string>{"[LevelInitSystem] SurvivorsPrefab is null in LevelData."});
    EXPECT_FALSE(Session.SurvivorsTransform) << "cleared before the template is looked at";
    EXPECT_EQ(Session.CombatCoins, 17);
    ASSERT_TRUE(HasGrid());
    EXPECT_EQ(GridOf().Width, 5);
    EXPECT_TRUE(GeneratorCell().has_value());
}

}  // namespace
}  // namespace LevelTests
