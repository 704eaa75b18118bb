/*
 * Turns the result of a level into a coin payment and a list of reward cards. BuildAndApplyRewards
 * gets the amount from CalcCoins, adds it to the saved balance, and asks for a save before
 * analytics and the CoinsChanged listeners hear of it. Turret unlocks are only listed: no unlocked
 * flag is written here. Each call pays again, so a level end must lead to one call.
 */
#include "Code/Other/RewardService.h"

#include <algorithm>
#include <cmath>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Platform/IAnalytics.h"
#include "Engine/Platform/PlatformServices.h"

namespace {

// Nearest whole number, halves to the even neighbour, without leaving single precision.
int RoundHalfToEven(float value) {
    // The fraction is taken against the floor, so 2.5 gives lower 2 and stays at 2, while 3.5
    // gives lower 3, which is odd, and goes up to 4.
    const float lower = std::floor(value);
    const float fraction = value - lower;
    float result = lower;
    if (fraction > 0.5f) result = lower + 1.0f;
    else if (fraction == 0.5f) result = std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
    // The largest win reward rounds to 2^31 in single precision, one past what an int holds.
    return result >= 2147483648.0f ? 2147483647 : static_cast<int>(result);
}

}  // namespace

RewardService::RewardService(LevelsConfig* levels, TurretUpgradesConfig* turrets, SavedData* saved,
                             SavingExtension* saving, GameEvents* gameEvents)
    : _levels(levels), _turrets(turrets), _saved(saved), _saving(saving), _gameEvents(gameEvents) {}

int RewardService::CalcCoins(bool isWin, int locIndex, int lvlIndex) const {
    const LevelData* level = _levels ? _levels->Clamped(locIndex, lvlIndex).Level : nullptr;
    if (!level) return 0;

    // A negative configured reward counts as 0, so neither a win nor a defeat can take coins away.
    const int win = std::max(level->WinRewardCoins(), 0);
    if (isWin) return win;
    // Kept in single precision in this order: 5 coins at 90 % withheld must pay 1.
    const float withheld = static_cast<float>(std::clamp(level->DefeatRewardPercentage(), 0, 100));
    // For 90 this gives slightly more than 0.1 in single precision, so 5 coins become just over
    // 0.5 and round up to 1. An exact 0.5 would round to the even 0.
    const float share = withheld / -100.0f + 1.0f;
    const float paid = share * static_cast<float>(win);
    return RoundHalfToEven(paid);
}

std::vector<RewardService::RewardItem> RewardService::BuildAndApplyRewards(bool isWin, int completedLocationIndex,
                                                                            bool completedWasLastLevelInLocation) {
    std::vector<RewardItem> rewards;
    // Without a profile the amount is that of level index 0, and the card is still listed though
    // no balance changes.
    const int amount = CalcCoins(isWin, completedLocationIndex, _saved ? _saved->Level : 0);
    if (amount > 0) {
        RewardItem coins;
        coins.Kind = RewardKind::Coins;
        coins.Coins = amount;
        rewards.push_back(coins);
        // A negative balance counts as 0 before the payment: -20 plus 50 gives 50.
        if (_saved) _saved->Coins = Engine::Math::AddSaturated(std::max(_saved->Coins, 0), amount);
        if (_saving) _saving->Save();
        if (auto* analytics = Engine::PlatformServices::Analytics())
            analytics->CurrencyGiven("Coins", amount, isWin ? "Win" : "Defeat", isWin ? "WinReward" : "DefeatReward");
        // Listeners receive the new total, not the amount just paid.
        if (_gameEvents && _saved) _gameEvents->CoinsChanged.Invoke(_saved->Coins);
    }

    if (isWin && completedWasLastLevelInLocation && _turrets) {
        for (const auto& entry : _turrets->Entries()) {
            // Widened: the last location index has no next one.
            if (!entry || entry->UnlockAtLocationIndex != static_cast<long long>(completedLocationIndex) + 1) continue;
            RewardItem unlock;
            unlock.Kind = RewardKind::TurretUnlock;
            unlock.TurretType = entry->TurretType;
            rewards.push_back(unlock);
        }
    }

    if (_saving) _saving->Save();
    return rewards;
}
