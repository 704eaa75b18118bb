#pragma once
#include <vector>

#include "Code/Configs/TurretUpgradeData.h"

// A level-end reward as one record. The reward service reports its own items
// instead, so nothing fills this.
class RewardPayload {
public:
    bool IsVictory = false;
    int Coins = 0;
    std::vector<const TurretUpgradeData*> UnlockedTurrets;  // configuration records, not owned
};
