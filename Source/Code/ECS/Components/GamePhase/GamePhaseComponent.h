#pragma once
#include "Code/Enums/GamePhase.h"

// The phase record kept by the phase controller's single entity.
struct GamePhaseComponent {
    GamePhase Value = GamePhase::Menu;
    int CurrentWaveIndex = 0;
    int TotalWaves = 0;
    bool HadZombiesThisWave = false;
};
