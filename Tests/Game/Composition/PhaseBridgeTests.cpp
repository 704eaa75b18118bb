/*
 * Drives StartCombatBridgeSystem through pairs of an earlier phase and a requested one, and checks
 * the phase and the wave flag it leaves in the session. Each case gets its own container, world
 * and system group, so no state passes from one to the next. The group is initialised before the
 * request is sent, and destroying it must end the subscription.
 */
#include <gtest/gtest.h>

#include "Code/Data/GameEvents.h"
#include "Code/Data/SessionData.h"
#include "Code/ECS/Systems/StartCombatBridgeSystem.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Ecs/Systems.h"
#include "Engine/Ecs/World.h"

namespace {

struct BridgeCase {
    GamePhase Before;
    GamePhase Request;
    GamePhase Expected;
};

TEST(StartCombatBridgeSystem, RecordsRequestsUnderTheGameOverRule) {
    const GamePhase all[] = {GamePhase::Menu, GamePhase::Build, GamePhase::Combat, GamePhase::GameOver, GamePhase::Win};
    std::vector<BridgeCase> cases;
    for (GamePhase before : all) {
        for (GamePhase request : all) {
            // The request normally becomes the new phase, so Build followed by Combat gives
            // Combat. Only an earlier GameOver holds, so GameOver followed by Win stays GameOver.
            GamePhase expected = request;
            if (request != GamePhase::GameOver && before == GamePhase::GameOver) expected = GamePhase::GameOver;
            cases.push_back({before, request, expected});
        }
    }
    // Spelled out where the rule bites: GameOver sticks, except for the view's Menu, which
    // the view writes first (so the bridge sees Menu before it, not GameOver).
    cases.push_back({GamePhase::Combat, GamePhase::GameOver, GamePhase::GameOver});
    cases.push_back({GamePhase::GameOver, GamePhase::Win, GamePhase::GameOver});
    cases.push_back({GamePhase::Build, GamePhase::Build, GamePhase::Build});

    for (const auto& c : cases) {
        Engine::DiContainer container;
        container.Bind<GameEvents>();
        container.Bind<SessionData>();
        container.Build();
        auto* events = container.Resolve<GameEvents>();
        auto* session = container.Resolve<SessionData>();
        Engine::Ecs::World world;
        Engine::Ecs::Systems group(world);
        group.Add(container.Create<StartCombatBridgeSystem>());
        group.Init();

        // Both values are set after Init, so nothing done there can overwrite them. The flag
        // starts true because a recorded Combat request clears it, while Combat after GameOver
        // must leave it true.
        session->Phase = c.Before;
        session->HadZombiesThisWave = true;
        events->PhaseRequested.Invoke(c.Request);
        EXPECT_EQ(session->Phase, c.Expected) << ToString(c.Before) << " + " << ToString(c.Request);
        bool combatRecorded = c.Request == GamePhase::Combat && c.Before != GamePhase::GameOver;
        EXPECT_EQ(session->HadZombiesThisWave, !combatRecorded) << ToString(c.Before) << " + " << ToString(c.Request);

        group.Destroy();
        EXPECT_TRUE(events->PhaseRequested.Empty()) << "the bridge leaves the hub at its destroy step";
    }
}

}  // namespace
