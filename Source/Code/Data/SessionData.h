#pragma once
#include <string>
#include <vector>

#include "Code/Configs/PlaceableItemData.h"
#include "Code/Data/EnergyRuntime.h"
#include "Code/Data/MoveRequest.h"
#include "Code/Data/PlaceRequest.h"
#include "Code/Data/SellRequest.h"
#include "Code/Enums/GamePhase.h"
#include "Code/Enums/PlaceableObjectType.h"
#include "Engine/Core/Object.h"
#include "Engine/Core/Transform.h"

// The state of one visit to a game scene: made fresh with each scene load and
// dropped with it. Level set-up then writes the chosen level's values.
class SessionData {
public:
    Engine::Ref<Engine::Transform> SurvivorsTransform;
    int SurvivorsHealth = 0;           // a copy for the labels; the survivors own the real value
    bool IsAnyDragActive = false;      // lets only one placed item be dragged at a time
    std::string LocationNLevelString;  // the level label of the analytics calls
    std::vector<Engine::Ref<Engine::Transform>> DefenseTargets;
    std::vector<PlaceableObjectType> BuildPhaseItems;
    std::vector<const PlaceableItemData*> AvailableItems;  // configuration records, not owned
    // Board requests wait here until their system drains them in the build phase.
    std::vector<PlaceRequest> PendingRequests;
    std::vector<MoveRequest> PendingMoves;
    std::vector<SellRequest> PendingSells;
    GamePhase Phase = GamePhase::Menu;
    int CurrentWaveIndex = 0;  // zero-based
    int TotalWaves = 0;
    int TotalLevelKills = 0;
    bool HadZombiesThisWave = false;
    bool WaveActive = false;
    bool SpawningFinished = false;
    ::EnergyRuntime EnergyRuntime;
    int ZombiesTotalInWave = 0;
    int ZombiesSpawnedInWave = 0;
    int ZombiesRemainingInWave = 0;
    int CombatCoins = 0;  // the level's own currency
    bool InitialBuildHandDealt = false;
};
