#pragma once
#include <optional>
#include <vector>

#include "Code/Enums/PlaceableObjectType.h"

class GameEvents;
class LevelsConfig;
class SavedData;
class SavingExtension;
class TurretUpgradesConfig;

// Pays the end of a level in permanent coins and lists the turrets that the
// next location unlocks. One instance for the whole run; it keeps no state.
class RewardService {
public:
    enum class RewardKind : int {
        Coins = 0,
        TurretUnlock = 1,
    };

    // One card of the results windows.
    class RewardItem {
    public:
        RewardKind Kind = RewardKind::Coins;
        int Coins = 0;                                 // set for Coins, 0 otherwise
        std::optional<PlaceableObjectType> TurretType;  // set for TurretUnlock, absent otherwise
    };

    // Any collaborator may be null; the missing parts then pay or list nothing.
    RewardService(LevelsConfig* levels, TurretUpgradesConfig* turrets, SavedData* saved, SavingExtension* saving,
                  GameEvents* gameEvents);

    // Applies the rewards of the level that just ended, the saved level being the
    // one played: pays, saves, reports and announces the coins, then lists the
    // turrets unlocked when a location's last level was won. Always saves at the end.
    std::vector<RewardItem> BuildAndApplyRewards(bool isWin, int completedLocationIndex,
                                                 bool completedWasLastLevelInLocation);
    // The coins of one level end; indices are clamped to the configured ones. A
    // defeat withholds DefeatRewardPercentage of the win amount, rounded half to even.
    int CalcCoins(bool isWin, int locIndex, int lvlIndex) const;

private:
    const LevelsConfig* _levels;
    const TurretUpgradesConfig* _turrets;
    SavedData* _saved;
    SavingExtension* _saving;
    GameEvents* _gameEvents;
};
