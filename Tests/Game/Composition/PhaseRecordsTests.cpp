/*
 * Checks the phase machine from two sides: the ECS controller that reacts to tag entities, and the
 * static PhaseService used when a level is configured. For the controller, a table pairs a
 * starting phase record and one tag with the record expected afterwards, and each row gets its own
 * container, world and system group, so nothing carries over between rows. The session is optional
 * there, and the rows show which wave total counts with and without one. The static types keep
 * their values between tests, so the service is reset around each test and the level selection is
 * put back by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Code/Data/SessionData.h"
#include "Code/ECS/Components/GamePhase/GamePhaseComponent.h"
#include "Code/ECS/Components/GamePhase/ReturnToMenuRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/StartCombatRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/StartGameFromMenuRequestTagComponent.h"
#include "Code/ECS/Components/GamePhase/WaveCompletedEventTagComponent.h"
#include "Code/ECS/Systems/PhaseControllerSystem.h"
#include "Code/Statics/PhaseService.h"
#include "Code/Statics/RuntimeLevelSelection.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {

enum class Tag { StartGame, StartCombat, WaveCompleted, ReturnToMenu };

const char* TagName(Tag tag) {
    switch (tag) {
        case Tag::StartGame: return "StartGameFromMenu";
        case Tag::StartCombat: return "StartCombat";
        case Tag::WaveCompleted: return "WaveCompleted";
        case Tag::ReturnToMenu: return "ReturnToMenu";
    }
    // Reached only by a value outside the four enumerators, since each case returns. Leaving out a
    // default label lets compilers warn when a new enumerator is not handled.
    return "?";
}

// Puts the tag on an entity of its own and returns the id, so the test can later ask whether the
// controller deleted that entity.
int AddTag(Engine::Ecs::World& world, Tag tag) {
    int e = world.NewEntity();
    switch (tag) {
        case Tag::StartGame: world.GetPool<StartGameFromMenuRequestTagComponent>().Add(e); break;
        case Tag::StartCombat: world.GetPool<StartCombatRequestTagComponent>().Add(e); break;
        case Tag::WaveCompleted: world.GetPool<WaveCompletedEventTagComponent>().Add(e); break;
        case Tag::ReturnToMenu: world.GetPool<ReturnToMenuRequestTagComponent>().Add(e); break;
    }
    return e;
}

// One row of the table. The records list phase, current wave index, total waves and the
// had-zombies flag in that order, so {Menu, 2, 9, true} is the menu at wave index 2 of 9 with the
// flag set.
struct TagCase {
    Tag Request;
    bool WithSession;
    GamePhaseComponent Before;
    GamePhaseComponent Expected;
};

// The session holds 3 waves; the phase entity holds its own count where it matters.
constexpr int SessionWaves = 3;

TEST(PhaseControllerSystem, EachTagMovesThePhaseOnlyFromItsOwnPhase) {
    using P = GamePhase;
    // The stored total of 9 differs from the session's 3 to show which one is used. A completed
    // wave at index 2 gives 3: with a session that reaches 3 and wins, while the stored total
    // stays 9; without one, 3 is below 9 and the phase returns to Build.
    std::vector<TagCase> cases = {
        // Menu -> Build restarts the wave count and takes the session's total.
        {Tag::StartGame, true, {P::Menu, 2, 9, true}, {P::Build, 0, SessionWaves, false}},
        {Tag::StartGame, false, {P::Menu, 2, 9, true}, {P::Build, 0, 0, false}},
        // Build -> Combat keeps the wave index; without a session the total stays.
        {Tag::StartCombat, true, {P::Build, 1, 9, true}, {P::Combat, 1, SessionWaves, false}},
        {Tag::StartCombat, false, {P::Build, 1, 9, true}, {P::Combat, 1, 9, false}},
        // Combat -> Build, or Win once the next index reaches the total.
        {Tag::WaveCompleted, true, {P::Combat, 0, 9, true}, {P::Build, 1, 9, false}},
        {Tag::WaveCompleted, true, {P::Combat, 2, 9, true}, {P::Win, 3, 9, false}},
        {Tag::WaveCompleted, false, {P::Combat, 2, 9, true}, {P::Build, 3, 9, false}},
        {Tag::WaveCompleted, false, {P::Combat, 8, 9, true}, {P::Win, 9, 9, false}},
        // GameOver or Win -> Menu.
        {Tag::ReturnToMenu, true, {P::GameOver, 2, 9, true}, {P::Menu, 0, SessionWaves, false}},
        {Tag::ReturnToMenu, true, {P::Win, 3, 9, true}, {P::Menu, 0, SessionWaves, false}},
        {Tag::ReturnToMenu, false, {P::Win, 3, 9, true}, {P::Menu, 0, 0, false}},
    };
    // From every other phase a tag changes nothing.
    const std::pair<Tag, std::vector<P>> others[] = {
        {Tag::StartGame, {P::Build, P::Combat, P::GameOver, P::Win}},
        {Tag::StartCombat, {P::Menu, P::Combat, P::GameOver, P::Win}},
        {Tag::WaveCompleted, {P::Menu, P::Build, P::GameOver, P::Win}},
        {Tag::ReturnToMenu, {P::Menu, P::Build, P::Combat}},
    };
    // Adds 4 + 4 + 4 + 3 = 15 rows whose expected record equals the starting one. Since the total
    // stays 9 and the flag stays true, they also show that an ignored tag copies nothing from the
    // session.
    for (const auto& [tag, phases] : others)
        for (P before : phases) cases.push_back({tag, true, {before, 2, 9, true}, {before, 2, 9, true}});

    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << TagName(c.Request) << " from " << ToString(c.Before.Value)
                                        << (c.WithSession ? " with" : " without") << " a session");
        Engine::DiContainer container;
        // Bindings go in before Build, and the session is resolved only after it.
        if (c.WithSession) container.Bind<SessionData>();
        container.Build();
        if (c.WithSession) container.Resolve<SessionData>()->TotalWaves = SessionWaves;
        Engine::Ecs::World world;
        Engine::Ecs::Systems group(world);
        // Create lets the container hand the session to the system; the default-constructed system
        // has to work without one.
        if (c.WithSession)
            group.Add(container.Create<PhaseControllerSystem>());
        else
            group.Add(std::make_unique<PhaseControllerSystem>());
        // Init has to run before the filter is read, because it is what adds the phase entity.
        group.Init();

        auto& phases = world.GetPool<GamePhaseComponent>();
        auto& phaseFilter = world.Filter<GamePhaseComponent>().End(512);
        ASSERT_EQ(phaseFilter.GetEntitiesCount(), 1) << "init creates the one phase entity";
        auto& phase = phases.Get(phaseFilter.GetFirst());
        // Overwrites what Init stored, through a reference into the pool. The same reference shows
        // the result after Run, so the record has to stay on this entity.
        phase = c.Before;

        int tag = AddTag(world, c.Request);
        group.Run();

        EXPECT_EQ(phase.Value, c.Expected.Value);
        EXPECT_EQ(phase.CurrentWaveIndex, c.Expected.CurrentWaveIndex);
        EXPECT_EQ(phase.TotalWaves, c.Expected.TotalWaves);
        EXPECT_EQ(phase.HadZombiesThisWave, c.Expected.HadZombiesThisWave);
        EXPECT_FALSE(world.IsAlive(tag)) << "the tag entity is deleted whether or not it changed anything";
        group.Destroy();
    }
}

TEST(PhaseControllerSystem, InitCreatesAMenuEntityWithTheSessionsWaveCount) {
    Engine::DiContainer container;
    container.Bind<SessionData>();
    container.Build();
    // Set before Init, which copies the total into the new phase record; no Run follows that could
    // bring it in later.
    container.Resolve<SessionData>()->TotalWaves = 5;
    Engine::Ecs::World world;
    Engine::Ecs::Systems group(world);
    group.Add(container.Create<PhaseControllerSystem>());
    group.Init();

    auto& filter = world.Filter<GamePhaseComponent>().End(512);
    ASSERT_EQ(filter.GetEntitiesCount(), 1);
    const auto& phase = world.GetPool<GamePhaseComponent>().Get(filter.GetFirst());
    EXPECT_EQ(phase.Value, GamePhase::Menu);
    EXPECT_EQ(phase.CurrentWaveIndex, 0);
    EXPECT_EQ(phase.TotalWaves, 5);
    EXPECT_FALSE(phase.HadZombiesThisWave);
    group.Destroy();
}

// PhaseService is static, so a reset before each test removes what earlier ones left, and a reset
// after it keeps this state from leaking out.
struct PhaseServiceTest : ::testing::Test {
    void SetUp() override { PhaseService::ResetForTests(); }
    void TearDown() override { PhaseService::ResetForTests(); }
};

TEST_F(PhaseServiceTest, ConfigureLevelClampsTheWaveCountAndEntersBuild) {
    struct Case {
        int Requested;
        int Expected;
    };
    // Wave counts are held between 1 and 64: 0 and -5 become 1, 100 becomes 64, and both limits
    // pass unchanged.
    for (Case c : {Case{0, 1}, Case{-5, 1}, Case{1, 1}, Case{7, 7}, Case{64, 64}, Case{100, 64}}) {
        SCOPED_TRACE(c.Requested);
        // Each field starts away from its configured value, so a reset that is skipped shows up.
        // This happens before subscribing, which keeps the change to Combat out of the recorded
        // phases.
        PhaseService::SetCurrent(GamePhase::Combat);
        PhaseService::SetCurrentWaveIndex(4);
        PhaseService::SetHadZombiesThisWave(true);
        std::vector<GamePhase> raised;
        auto handle = PhaseService::OnPhaseChanged().Add([&](GamePhase p) { raised.push_back(p); });

        PhaseService::ConfigureLevel(c.Requested);

        EXPECT_EQ(PhaseService::TotalWaves(), c.Expected);
        EXPECT_EQ(PhaseService::CurrentWaveIndex(), 0);
        EXPECT_FALSE(PhaseService::HadZombiesThisWave());
        EXPECT_EQ(PhaseService::Current(), GamePhase::Build);
        // Comparing the whole list also fails if the event is raised twice.
        EXPECT_EQ(raised, std::vector<GamePhase>{GamePhase::Build});
        // The handler refers to this iteration's local vector, while the event outlives the
        // iteration, so it has to be removed here.
        PhaseService::OnPhaseChanged().Remove(handle);
    }
}

TEST(RuntimeLevelSelection, ClearDropsTheFlagAndKeepsTheIndices) {
    RuntimeLevelSelection::Set(2, 5);
    EXPECT_TRUE(RuntimeLevelSelection::HasSelection);
    RuntimeLevelSelection::Clear();
    EXPECT_FALSE(RuntimeLevelSelection::HasSelection);
    EXPECT_EQ(RuntimeLevelSelection::LocationIndex, 2);
    EXPECT_EQ(RuntimeLevelSelection::SubLevelIndex, 5);
    // Clear keeps the indices, so they are set to zero first to leave no trace of 2 and 5 for
    // other tests.
    RuntimeLevelSelection::Set(0, 0);
    RuntimeLevelSelection::Clear();
}

}  // namespace
