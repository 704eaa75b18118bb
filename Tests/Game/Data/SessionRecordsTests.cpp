/*
 * Pins down the plain data that a running game shares: the session with its request queues, the
 * energy networks, saved turret levels, the reward payload and the event hub. Most of it concerns
 * starting values, since other code relies on them as the state before a game begins. The
 * remaining tests check that queued requests keep their order and their object pointers, that
 * clearing restarts numbering, and that events call their handlers in order until they are
 * cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Code/Data/EnergyRuntime.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/MoveRequest.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/RewardPayload.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SellRequest.h"
#include "Code/Data/SessionData.h"
#include "Engine/Core/SceneObject.h"

namespace {

TEST(SessionData, StartsInTheMenuWithEmptyQueuesAndAFreshEnergyRuntime) {
    SessionData session;
    EXPECT_EQ(session.Phase, GamePhase::Menu);
    EXPECT_FALSE(session.SurvivorsTransform);
    EXPECT_EQ(session.SurvivorsHealth, 0);
    EXPECT_FALSE(session.IsAnyDragActive);
    EXPECT_EQ(session.LocationNLevelString, "");
    EXPECT_TRUE(session.DefenseTargets.empty());
    EXPECT_TRUE(session.BuildPhaseItems.empty());
    EXPECT_TRUE(session.AvailableItems.empty());
    EXPECT_TRUE(session.PendingRequests.empty());
    EXPECT_TRUE(session.PendingMoves.empty());
    EXPECT_TRUE(session.PendingSells.empty());
    EXPECT_EQ(session.CurrentWaveIndex, 0);
    EXPECT_EQ(session.TotalWaves, 0);
    EXPECT_EQ(session.TotalLevelKills, 0);
    EXPECT_FALSE(session.HadZombiesThisWave);
    EXPECT_FALSE(session.WaveActive);
    EXPECT_FALSE(session.SpawningFinished);
    EXPECT_TRUE(session.EnergyRuntime.Networks.empty());
    // Numbering begins at 1, so 0 is not handed out as a network id.
    EXPECT_EQ(session.EnergyRuntime.NextNetworkId, 1);
    EXPECT_EQ(session.ZombiesTotalInWave, 0);
    EXPECT_EQ(session.ZombiesSpawnedInWave, 0);
    EXPECT_EQ(session.ZombiesRemainingInWave, 0);
    EXPECT_EQ(session.CombatCoins, 0);
    EXPECT_FALSE(session.InitialBuildHandDealt);
}

TEST(SessionData, QueuedRequestsKeepTheirOrderAndTheirObjects) {
    SessionData session;
    // The requests refer to these objects by pointer and the checks compare addresses, so the
    // objects have to live until the end of the test.
    Engine::SceneObject preview("Preview");
    Engine::SceneObject item("Item");
    const Engine::SceneObject prefab("Wire");
    session.PendingRequests.emplace_back(PlaceableObjectType::Wire, Engine::Vec3(1, 0, 2), &prefab, &preview);
    // A request may come without a preview object; the null is kept and reads as false below.
    session.PendingRequests.emplace_back(PlaceableObjectType::SolarPanel, Engine::Vec3(3, 0, 4), &prefab, nullptr);
    // The arguments are the object, its new position, the target cell index and the old position.
    // The two vectors have the same type, so swapping them would still compile.
    session.PendingMoves.emplace_back(&item, Engine::Vec3(5, 0, 6), -1, Engine::Vec3(1, 0, 2));
    session.PendingSells.emplace_back(7, &item);

    ASSERT_EQ(session.PendingRequests.size(), 2u);
    const PlaceRequest& first = session.PendingRequests[0];
    EXPECT_EQ(first.ObjectType, PlaceableObjectType::Wire);
    EXPECT_EQ(first.WorldPosition, Engine::Vec3(1, 0, 2));
    EXPECT_EQ(first.Prefab, &prefab);
    EXPECT_EQ(first.PreviewInstance, &preview);
    EXPECT_EQ(session.PendingRequests[1].ObjectType, PlaceableObjectType::SolarPanel);
    EXPECT_FALSE(session.PendingRequests[1].PreviewInstance);
    EXPECT_EQ(session.PendingMoves.at(0).TargetObject, &item);
    EXPECT_EQ(session.PendingSells.at(0).TargetObject, &item);
}

// The constructor takes no entity id and leaves it at -1, so whoever handles the request has to
// look the entity up from TargetObject.
TEST(MoveRequest, LeavesTheEntityToBeFoundFromTheObject) {
    Engine::SceneObject item("Item");
    const MoveRequest request(&item, Engine::Vec3(1, 0, -1), 4, Engine::Vec3(-2, 0, 3));
    EXPECT_EQ(request.EntityId, -1);
    EXPECT_EQ(request.TargetObject, &item);
    EXPECT_EQ(request.WorldPosition, Engine::Vec3(1, 0, -1));
    EXPECT_EQ(request.TargetCellIndex, 4);
    EXPECT_EQ(request.OldWorldPosition, Engine::Vec3(-2, 0, 3));
}

// The type is an optional last argument. An untyped request cannot be told apart from one that
// names Turret1, so the type alone does not prove what is being sold.
TEST(SellRequest, WithoutATypeRecordsTheFirstTurret) {
    Engine::SceneObject item("Item");
    const SellRequest untyped(12, &item);
    EXPECT_EQ(untyped.EntityId, 12);
    EXPECT_EQ(untyped.TargetObject, &item);
    EXPECT_EQ(untyped.Type, PlaceableObjectType::Turret1);

    // An entity id of -1 is stored as given.
    const SellRequest typed(-1, &item, PlaceableObjectType::Multiplier);
    EXPECT_EQ(typed.EntityId, -1);
    EXPECT_EQ(typed.Type, PlaceableObjectType::Multiplier);
}

TEST(EnergyRuntime, ClearForgetsTheNetworksAndRestartsNumbering) {
    EnergyRuntime runtime;
    const auto* networks = &runtime.Networks;
    // The post-increment uses the current id as the key and then moves on, so the networks get ids
    // 1 and 2 and the next id is 3.
    runtime.Networks[runtime.NextNetworkId++] = {3.0f, 2.0f, 0.0f};
    runtime.Networks[runtime.NextNetworkId++] = {1.5f, 1.0f, 0.0f};
    ASSERT_EQ(runtime.NextNetworkId, 3);

    runtime.Clear();
    EXPECT_TRUE(runtime.Networks.empty());
    EXPECT_EQ(runtime.NextNetworkId, 1);
    EXPECT_EQ(&runtime.Networks, networks) << "holders of the map keep seeing the live one";
    // Shows the restart in use: the first network added after Clear gets key 1 again.
    runtime.Networks[runtime.NextNetworkId] = {};
    EXPECT_EQ(runtime.Networks.begin()->first, 1);
}

// The level turret damage and the upgrade popup both read.
TEST(SavedData, ATurretsLevelIsItsFirstStatesCountedAsZeroWhenNegativeOrAbsent) {
    SavedData saved;
    // Turret2 appears twice with levels 3 and 5, and the first match has to win. Turret1 has a
    // stored level of -1 and Turret3 has no state; both count as level 0, so callers never see a
    // negative level.
    saved.TurretUpgrades = {{PlaceableObjectType::Turret2, true, 3},
                            {PlaceableObjectType::Turret1, true, -1},
                            {PlaceableObjectType::Turret2, true, 5}};
    const struct {
        PlaceableObjectType Type;
        int Level;
    } cases[] = {
        {PlaceableObjectType::Turret2, 3},  // the first of two states
        {PlaceableObjectType::Turret1, 0},  // nothing bought yet
        {PlaceableObjectType::Turret3, 0},  // no state
    };
    for (const auto& c : cases) EXPECT_EQ(saved.TurretLevel(c.Type), c.Level) << ToString(c.Type);
}

// A payload that nobody fills in reads as a defeat with no coins, so a victory has to be set
// explicitly.
TEST(RewardPayload, StartsAsAnEmptyDefeat) {
    const RewardPayload payload;
    EXPECT_FALSE(payload.IsVictory);
    EXPECT_EQ(payload.Coins, 0);
    EXPECT_TRUE(payload.UnlockedTurrets.empty());
}

// Code may raise an event before a listener has subscribed, so an event without handlers has to be
// a quiet no-op.
TEST(GameEvents, RaisingWithoutHandlersDoesNothing) {
    GameEvents events;
    Engine::SceneObject zombie("Zombie");
    EXPECT_NO_THROW({
        events.PhaseRequested.Invoke(GamePhase::Build);
        events.OnEnemyDied.Invoke(&zombie);
        events.OnPlaceRequest.Invoke(PlaceRequest(PlaceableObjectType::Turret2, {}, nullptr, nullptr));
        events.RefreshBuildHandRequested.Invoke();
        events.CoinsChanged.Invoke(10);
    });
}

TEST(GameEvents, HandlersRunInSubscriptionOrderUntilEveryEventIsCleared) {
    GameEvents events;
    std::vector<std::string> calls;
    // PhaseRequested gets two handlers with different prefixes, because only a second handler on
    // the same event can show the calling order.
    events.PhaseRequested.Add([&](GamePhase p) { calls.push_back("view " + ToString(p)); });
    events.PhaseRequested.Add([&](GamePhase p) { calls.push_back("bridge " + ToString(p)); });
    events.OnEnemyDied.Add([&](Engine::SceneObject* o) { calls.push_back("died " + o->Name()); });
    events.OnPlaceRequest.Add([&](PlaceRequest r) { calls.push_back("place " + ToString(r.ObjectType)); });
    events.RefreshBuildHandRequested.Add([&] { calls.push_back("refresh"); });
    events.CoinsChanged.Add([&](int coins) { calls.push_back("coins " + std::to_string(coins)); });

    Engine::SceneObject zombie("Zombie");
    // Kept as one lambda so that the round after clearing raises exactly the same events as the
    // first.
    auto raiseAll = [&] {
        events.PhaseRequested.Invoke(GamePhase::Combat);
        events.OnEnemyDied.Invoke(&zombie);
        events.OnPlaceRequest.Invoke(PlaceRequest(PlaceableObjectType::Wire, {}, nullptr, nullptr));
        events.RefreshBuildHandRequested.Invoke();
        events.CoinsChanged.Invoke(42);
    };
    raiseAll();
    // Five events give six entries, since PhaseRequested calls both of its handlers, the view one
    // first because it was added first.
    EXPECT_EQ(calls, (std::vector<std::string>{"view Combat", "bridge Combat", "died Zombie", "place Wire", "refresh",
                                               "coins 42"}));

    events.ClearAllEvents();
    // Empties the record of the first round, so that an entry found afterwards can only come from
    // a handler that survived ClearAllEvents.
    calls.clear();
    raiseAll();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
