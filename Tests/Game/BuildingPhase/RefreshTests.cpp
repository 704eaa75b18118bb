#include <string>

#include "BuildingPhaseFixture.h"

namespace BuildingPhaseTests {
namespace {

struct RefreshCase {
    const char* Name;
    int Cost;
    int Coins;
    GamePhase Phase;
    bool Deals;
    int CoinsAfter;
    int PriceAfter;
    bool InteractableAfter;
};

// Before each refresh the control is shown as for 100 coins, so a denied
// refresh, which leaves the control alone, keeps that state.
const RefreshCase RefreshCases[] = {
    {"exactly the price: paid, nothing left, the control goes off", 5, 5, GamePhase::Build, true, 0, 5, false},
    {"more than the price: paid, the control stays on", 5, 12, GamePhase::Build, true, 7, 5, true},
    {"one coin too few: denied, nothing changes", 5, 4, GamePhase::Build, false, 4, 5, true},
    {"negative price: shown as 0 and free", -3, 0, GamePhase::Build, true, 0, 0, true},
    {"zero price: free", 0, 0, GamePhase::Build, true, 0, 0, true},
    {"outside the build phase: nothing", 5, 10, GamePhase::Combat, false, 10, 5, false},
};

TEST_F(BuildingPhaseFixture, RefreshPaysOrIsDenied) {
    for (const auto& c : RefreshCases) {
        SCOPED_TRACE(c.Name);
        Puzzle = PuzzleConfig::Values{.ItemsPerBuildRound = 3, .RefreshCost = c.Cost};
        Start();
        // The phase as the bridge would have recorded it, with no hand dealt yet:
        // any deal shows as a full hand.
        session->Phase = c.Phase;
        session->CurrentWaveIndex = 1;
        session->CombatCoins = 100;
        system->UpdateRefreshButtonAndPrice();
        session->CombatCoins = c.Coins;

        Engine::Random::Seed(5);
        const float firstDraw = Engine::Random::Value();
        Engine::Random::Seed(5);
        log.Clear();
        events->RefreshBuildHandRequested.Invoke();

        EXPECT_EQ(system->CurrentHand().size(), c.Deals ? 3u : 0u);
        if (!c.Deals) {
            EXPECT_EQ(Engine::Random::Value(), firstDraw) << "no draw, so no deal";
        }
        EXPECT_EQ(session->CombatCoins, c.CoinsAfter);
        EXPECT_EQ(system->RefreshPrice(), c.PriceAfter);
        EXPECT_EQ(system->IsRefreshInteractable(), c.InteractableAfter);
        EXPECT_TRUE(SystemLog().empty()) << "a refresh logs nothing";

        group->Destroy();
        group.reset();
    }
}

TEST_F(BuildingPhaseFixture, RefreshInTheFirstBuildPhaseUsesTheLaterDealRule) {
    // A single unlocked turret of weight 0: the first hand always starts with it
    // (a one-record pool needs no draw), the later rule never draws it.
    Puzzle = PuzzleConfig::Values{.ItemsPerBuildRound = 3, .RefreshCost = 5};
    Items = PlaceableItemsConfig::Values{.Items = {Item(Type::Turret1, 0), Item(Type::SolarPanel), Item(Type::Wire)}};
    Start([](SessionData& s) { s.CombatCoins = 100; });
    for (int seed = 1; seed <= 20; ++seed) {
        Engine::Random::Seed(static_cast<std::uint64_t>(seed));
        session->InitialBuildHandDealt = false;
        events->PhaseRequested.Invoke(GamePhase::Build);
        ASSERT_EQ(HandTypes().front(), Type::Turret1) << "seed " << seed;

        events->RefreshBuildHandRequested.Invoke();
        ASSERT_EQ(system->CurrentHand().size(), 3u);
        for (Type t : HandTypes()) EXPECT_NE(t, Type::Turret1) << "seed " << seed;
        EXPECT_EQ(session->CurrentWaveIndex, 0);
    }
    EXPECT_EQ(session->CombatCoins, 0) << "twenty paid refreshes of 5";
}

struct ControlCase {
    const char* Name;
    GamePhase Before;
    GamePhase Request;
    int Coins;
    bool HandDealt;
    bool Interactable;
};

const ControlCase ControlCases[] = {
    {"build with enough coins", GamePhase::Menu, GamePhase::Build, 5, true, true},
    {"build with too few coins", GamePhase::Menu, GamePhase::Build, 4, true, false},
    {"combat", GamePhase::Build, GamePhase::Combat, 50, false, false},
    // The request deals even when it is refused: after a game over the phase stays put.
    {"build refused after game over", GamePhase::GameOver, GamePhase::Build, 50, true, false},
};

TEST_F(BuildingPhaseFixture, PhaseRequestsSetTheRefreshControlFromTheRecordedPhase) {
    for (const auto& c : ControlCases) {
        SCOPED_TRACE(c.Name);
        Start();
        session->Phase = c.Before;
        session->CombatCoins = c.Coins;
        events->PhaseRequested.Invoke(c.Request);
        EXPECT_EQ(system->CurrentHand().empty(), !c.HandDealt);
        EXPECT_EQ(system->RefreshPrice(), 5);
        EXPECT_EQ(system->IsRefreshInteractable(), c.Interactable);
        group->Destroy();
        group.reset();
    }
}

TEST_F(BuildingPhaseFixture, CoinsSpentBetweenRequestsLeaveTheControlStaleAndTheRefreshDenied) {
    Start([](SessionData& s) { s.CombatCoins = 10; });
    events->PhaseRequested.Invoke(GamePhase::Build);
    const auto hand = system->CurrentHand();
    ASSERT_TRUE(system->IsRefreshInteractable());

    session->CombatCoins = 3;  // a placement paid in between
    EXPECT_TRUE(system->IsRefreshInteractable()) << "only requests and refreshes recompute the control";
    events->RefreshBuildHandRequested.Invoke();
    EXPECT_EQ(session->CombatCoins, 3);
    EXPECT_EQ(system->CurrentHand(), hand);
    EXPECT_TRUE(system->IsRefreshInteractable());
}

}  // namespace
}  // namespace BuildingPhaseTests
