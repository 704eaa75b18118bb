/*
 * Checks when the building phase system deals a hand and when it stops reacting to the event hub.
 * Two tests run the system through the fixture, whose Start takes a callback that sets up the
 * session first. The last boots the whole game and raises the same phase request on the game's own
 * hub. There the saved data and the hub come from the project container, while the session and
 * puzzle settings come from the active scene's container.
 */
#include "BuildingPhaseFixture.h"
#include "Code/Composition/GameSetup.h"
#include "Code/ECS/EcsStartUps/EcsGameStartUp.h"
#include "Code/ECS/Systems/PhaseControllerSystem.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Di/ProjectContext.h"
#include "Engine/Di/SceneContext.h"
#include "Engine/TestKit/TestHost.h"

namespace BuildingPhaseTests {
namespace {

// No phase request is raised here, so the hand can only come from Start itself. With 5 coins
// against a price of 5, the refresh is just affordable.
TEST_F(BuildingPhaseFixture, AStartInTheBuildPhaseDealsAtInit) {
    Start([](SessionData& s) {
        s.Phase = GamePhase::Build;
        s.CombatCoins = 5;
    });
    EXPECT_EQ(system->CurrentHand().size(), 4u);
    EXPECT_EQ(HandTypes().front(), Type::Turret1);
    EXPECT_TRUE(session->InitialBuildHandDealt);
    EXPECT_EQ(system->RefreshPrice(), 5);
    EXPECT_TRUE(system->IsRefreshInteractable());
}

TEST_F(BuildingPhaseFixture, DestroyRemovesBothHandlersFromTheHub) {
    Start([](SessionData& s) { s.CombatCoins = 100; });
    events->PhaseRequested.Invoke(GamePhase::Build);
    ASSERT_EQ(events->RefreshBuildHandRequested.Count(), 1u);
    ASSERT_EQ(events->PhaseRequested.Count(), 2u) << "the bridge and this system";
    // Taken by value, so the comparison after Destroy is against a snapshot and not the live hand.
    const auto hand = system->CurrentHand();

    group->Destroy();
    EXPECT_TRUE(events->PhaseRequested.Empty());
    EXPECT_TRUE(events->RefreshBuildHandRequested.Empty());

    // The hub outlives the scene: later raises must not reach the torn-down system.
    events->RefreshBuildHandRequested.Invoke();
    events->PhaseRequested.Invoke(GamePhase::Combat);
    // 100 coins would cover a refresh at this price, so a handler that was still attached would
    // show up as fewer coins or another hand.
    EXPECT_EQ(session->CombatCoins, 100);
    EXPECT_EQ(system->CurrentHand(), hand);
    // Released last, because the checks above still read the system after Destroy.
    group.reset();
}

// The whole game, as the menu's play control starts the first build phase.
TEST(BuildingPhaseInGame, ThePlayRequestDealsTheFirstHand) {
    Engine::TestHost test;
    // The game has to be registered with the host before Boot loads its scenes.
    GameSetup::Register(test.Host());
    ASSERT_TRUE(test.Boot(2));  // the first location's game scene, after the two loading scenes
    test.Step(2);  // the scene goes live, then its start-up builds the world

    auto* startUp = test.GetRuntime().FindObjectOfType<EcsGameStartUp>();
    ASSERT_NE(startUp, nullptr);
    const auto& systems = startUp->UpdateSystems()->GetAllSystems();
    // Keeps the three index accesses below in range.
    ASSERT_GE(systems.size(), 3u);
    EXPECT_NE(dynamic_cast<StartCombatBridgeSystem*>(systems[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<PhaseControllerSystem*>(systems[1].get()), nullptr);
    // The cast gives null if another system stands at this place, and the assert then ends the
    // test before the pointer is used.
    auto* building = dynamic_cast<BuildingPhaseSystem*>(systems[2].get());
    ASSERT_NE(building, nullptr) << "third in the update group";
    EXPECT_TRUE(building->CurrentHand().empty()) << "the scene starts in the menu";

    auto& app = test.Host().Project().Container();
    auto* saved = app.Resolve<SavedData>();
    ASSERT_EQ(saved->Location, 0);
    ASSERT_GE(saved->TurretUpgrades.size(), 1u);
    EXPECT_EQ(saved->TurretUpgrades.front().Type, Type::Turret1);
    EXPECT_TRUE(saved->TurretUpgrades.front().Unlocked);
    // Starts at 1 because the first record was just checked to be the open one.
    for (std::size_t i = 1; i < saved->TurretUpgrades.size(); ++i)
        EXPECT_FALSE(saved->TurretUpgrades[i].Unlocked) << "later turrets wait for their location";

    app.Resolve<GameEvents>()->PhaseRequested.Invoke(GamePhase::Build);
    test.Step();

    auto& scene = *Engine::SceneContext::Find(*test.GetRuntime().ActiveScene())->Container();
    auto* session = scene.Resolve<SessionData>();
    EXPECT_EQ(session->Phase, GamePhase::Build);
    EXPECT_TRUE(session->InitialBuildHandDealt);
    auto* puzzle = scene.Resolve<PuzzleConfig>();
    const auto& hand = building->CurrentHand();
    // The size is compared with the loaded settings, so changing the authored hand size doesn't
    // break this test.
    ASSERT_EQ(static_cast<int>(hand.size()), puzzle->ItemsPerBuildRound());
    // At the first location only the first turret is open: it leads, the rest are other items.
    EXPECT_EQ(hand.front()->Type(), Type::Turret1);
    for (std::size_t i = 1; i < hand.size(); ++i) EXPECT_FALSE(hand[i]->IsTurret()) << "card " << i;
    EXPECT_TRUE(test.Log().WithPrefix("[BuildingPhaseSystem]").empty());
}

}  // namespace
}  // namespace BuildingPhaseTests
