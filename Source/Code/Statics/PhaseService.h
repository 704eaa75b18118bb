#pragma once
#include "Code/Enums/GamePhase.h"
#include "Engine/Core/Event.h"

// A static phase record kept for the whole run. Nothing in play reads it.
class PhaseService {
public:
    static GamePhase Current();
    static void SetCurrent(GamePhase value);
    static int CurrentWaveIndex();
    static void SetCurrentWaveIndex(int value);
    static int TotalWaves();
    static void SetTotalWaves(int value);
    static bool HadZombiesThisWave();
    static void SetHadZombiesThisWave(bool value);
    static Engine::Event<GamePhase>& OnPhaseChanged();

    static void SetPhase(GamePhase phase);
    // TotalWaves clamped to 1..64, wave 0, then the build phase.
    static void ConfigureLevel(int totalWaves);
    static void NextWaveOrGameOver();
    // Back to the initial values (for tests; the game never resets it).
    static void ResetForTests();
};
