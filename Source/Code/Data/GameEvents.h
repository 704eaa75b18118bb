#pragma once
#include "Code/Data/PlaceRequest.h"
#include "Code/Enums/GamePhase.h"
#include "Engine/Core/Event.h"
#include "Engine/Core/SceneObject.h"

// The application-wide event hub. It outlives every scene, so scene objects and
// systems must remove their handlers when they go away.
class GameEvents {
public:
    Engine::Event<GamePhase> PhaseRequested;
    Engine::Event<Engine::SceneObject*> OnEnemyDied;  // the dying zombie, still alive during the raise
    Engine::Event<PlaceRequest> OnPlaceRequest;
    Engine::Event<> RefreshBuildHandRequested;
    Engine::Event<int> CoinsChanged;  // the new permanent-coin total

    GameEvents() = default;
    // One hub per run: a copy would split the handlers between two hubs.
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    // Drops every handler of all five events.
    void ClearAllEvents();
};
