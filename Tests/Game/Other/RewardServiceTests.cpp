/*
 * Checks what RewardService pays at the end of a level, what it records and in which order. Each
 * test builds small configs with the helpers, hands them to Rewards, which wires a real service to
 * recording collaborators, and then calls CalcCoins for the bare amount or BuildAndApplyRewards
 * for the full effect. The results are read from the returned list, the saved data, the preference
 * store, the recorded analytics and the announced totals. Rounding, index clamping and the limits
 * of int have cases of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Code/Configs/LevelsConfig.h"
#include "Code/Configs/TurretUpgradesConfig.h"
#include "Code/Data/GameEvents.h"
#include "Code/Data/SavedData.h"
#include "Code/Data/SavingExtension.h"
#include "Code/Other/RewardService.h"
#include "Engine/Di/DiContainer.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Platform/PreferenceStore.h"
#include "Engine/Platform/RecordingAnalytics.h"

using Kind = RewardService::RewardKind;
using Engine::AnalyticsEvent;

namespace {

LevelData Level(int win, int defeatPercentage = 30) {
    return LevelData({.WinRewardCoins = win, .DefeatRewardPercentage = defeatPercentage});
}

// The entries are optional so that a test can put a missing level among real ones.
LevelsConfig OneLocation(std::vector<std::optional<LevelData>> levels) {
    return LevelsConfig({.Locations = {LocationData({.Levels = std::move(levels)})}});
}

TurretUpgradeData Turret(PlaceableObjectType type, int unlockAt) {
    return TurretUpgradeData{.TurretType = type, .UnlockAtLocationIndex = unlockAt};
}

// The service wired as the application scope wires it, over an in-memory store,
// with the analytics calls and the coin announcements recorded.
struct Rewards {
    // The service and the callback below hold pointers into this object. It can be neither copied
    // nor moved, because of its unique_ptr and its own destructor, so those pointers stay valid.
    LevelsConfig Levels;
    TurretUpgradesConfig Turrets;
    Engine::PreferenceStore Store;
    std::shared_ptr<SavedData> Saved = std::make_shared<SavedData>();
    SavingExtension Saving{Store};
    GameEvents Events;
    Engine::RecordingAnalytics Analytics;
    std::vector<int> CoinsAnnounced;
    std::vector<std::string> StoredAtAnnouncement;
    Engine::DiContainer Container;
    std::unique_ptr<RewardService> Service;

    explicit Rewards(LevelsConfig levels, TurretUpgradesConfig turrets = {})
        : Levels(std::move(levels)), Turrets(std::move(turrets)) {
        Container.BindInstance(Saved);
        Container.Build();
        // Injection comes after Build and gives the saving helper its dependencies from the
        // container, where the SavedData bound is the one the service changes.
        Container.Inject(Saving);
        Events.CoinsChanged.Add([this](int coins) {
            CoinsAnnounced.push_back(coins);
            // Captures the store as it is at the moment of the announcement, which lets a test
            // prove that the save came first. Both lists grow together, one entry per event.
            StoredAtAnnouncement.push_back(Store.GetString("SavedData"));
        });
        Engine::PlatformServices::SetAnalytics(&Analytics);
        Service = std::make_unique<RewardService>(&Levels, &Turrets, Saved.get(), &Saving, &Events);
    }
    // The platform service would otherwise keep pointing at this object's recorder after it is
    // gone.
    ~Rewards() { Engine::PlatformServices::SetAnalytics(nullptr); }
};

// The share paid is what gets rounded: 15 at 30% is 10.5 and goes to the even 10, while 25 at 30%
// is 17.5 and goes to 18. For 5 at 90%, 1 - 0.9 in floats is slightly above 0.1, so the result
// lies just over 0.5 and becomes 1, where an exact tie would give 0. Percentages act as if held
// within 0 to 100: -5 pays all of 10, and 150 pays nothing.
TEST(RewardServiceTest, DefeatWithholdsItsPercentageRoundedHalfToEvenInSinglePrecision) {
    const struct {
        int Win;
        int Percentage;
        int Expected;
    } cases[] = {
        {100, 30, 70}, {15, 30, 10}, {25, 30, 18}, {7, 50, 4}, {5, 90, 1},
        {10, -5, 10},  {10, 150, 0}, {0, 30, 0},   {-8, 0, 0}, {3, 50, 2},
    };
    for (const auto& c : cases) {
        Rewards r(OneLocation({Level(c.Win, c.Percentage)}));
        EXPECT_EQ(r.Service->CalcCoins(false, 0, 0), c.Expected) << c.Win << " at " << c.Percentage << "%";
        // A win ignores the percentage, and a negative reward such as -8 counts as 0.
        EXPECT_EQ(r.Service->CalcCoins(true, 0, 0), std::max(c.Win, 0)) << c.Win;
    }
}

TEST(RewardServiceTest, IndicesAreClampedAndMissingRecordsPayNothing) {
    // By index: 0 has two levels, 1 is missing, 2 has no levels, and 3 holds a single missing
    // level. Location 99 therefore ends on 3, and level 9 of location 0 ends on its level 1.
    Rewards r(LevelsConfig({.Locations = {LocationData({.Levels = {Level(10), Level(20)}}), std::nullopt,
                                          LocationData(LocationData::Values{}), LocationData({.Levels = {std::nullopt}})}}));
    EXPECT_EQ(r.Service->CalcCoins(true, -4, 0), 10);
    EXPECT_EQ(r.Service->CalcCoins(true, 0, 9), 20);
    EXPECT_EQ(r.Service->CalcCoins(true, 1, 0), 0) << "missing location";
    EXPECT_EQ(r.Service->CalcCoins(true, 2, 0), 0) << "no levels";
    EXPECT_EQ(r.Service->CalcCoins(true, 99, 0), 0) << "clamped onto a missing level";
    Rewards empty{LevelsConfig{}};
    EXPECT_EQ(empty.Service->CalcCoins(true, 0, 0), 0);
    // With every dependency null, the service still answers: zero coins and an empty list.
    RewardService unwired(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(unwired.CalcCoins(true, 0, 0), 0);
    EXPECT_TRUE(unwired.BuildAndApplyRewards(true, 0, true).empty());
}

TEST(RewardServiceTest, WinPaysSavesReportsThenAnnouncesTheNewTotal) {
    Rewards r(OneLocation({Level(40), Level(100)}));
    // The level is taken from the saved data, not from an argument, so the second entry pays: 5 +
    // 100 = 105.
    r.Saved->Level = 1;
    r.Saved->Coins = 5;
    auto rewards = r.Service->BuildAndApplyRewards(true, 0, false);
    ASSERT_EQ(rewards.size(), 1u) << "not the location's last level: no turrets";
    EXPECT_EQ(rewards[0].Kind, Kind::Coins);
    EXPECT_EQ(rewards[0].Coins, 100);
    EXPECT_FALSE(rewards[0].TurretType.has_value());
    EXPECT_EQ(r.Saved->Coins, 105);
    EXPECT_EQ(r.CoinsAnnounced, std::vector<int>{105});
    ASSERT_EQ(r.StoredAtAnnouncement.size(), 1u);
    EXPECT_NE(r.StoredAtAnnouncement[0].find("\"Coins\":105"), std::string::npos) << "saved before the event";
    AnalyticsEvent expected;
    expected.Type = AnalyticsEvent::Kind::CurrencyGiven;
    expected.Currency = "Coins";
    expected.Amount = 100;
    expected.ItemType = "Win";
    expected.ItemId = "WinReward";
    // Comparing the whole list also shows that exactly one event was sent.
    EXPECT_EQ(r.Analytics.Events, std::vector<AnalyticsEvent>{expected});
}

TEST(RewardServiceTest, DefeatPaysItsShareAndANegativeTotalCountsAsNone) {
    Rewards r(OneLocation({Level(100)}));
    // The negative balance is treated as 0 before the reward is added, so the total is 70 and not
    // 67.
    r.Saved->Coins = -3;
    auto rewards = r.Service->BuildAndApplyRewards(false, 0, true);
    ASSERT_EQ(rewards.size(), 1u) << "a defeat lists no turrets";
    EXPECT_EQ(rewards[0].Coins, 70);
    EXPECT_EQ(r.Saved->Coins, 70);
    EXPECT_EQ(r.CoinsAnnounced, std::vector<int>{70});
    ASSERT_EQ(r.Analytics.Events.size(), 1u);
    EXPECT_EQ(r.Analytics.Events[0].ItemType, "Defeat");
    EXPECT_EQ(r.Analytics.Events[0].ItemId, "DefeatReward");
}

TEST(RewardServiceTest, WinOfALocationsLastLevelListsTheTurretsOfTheNextLocationInOrder) {
    // Winning location 0 looks for turrets with unlock index 1. That matches the second and the
    // last entry, listed in config order; the missing entry is skipped, and indices 0 and 2 do not
    // match.
    Rewards r(OneLocation({Level(10)}),
              TurretUpgradesConfig({.Entries = {Turret(PlaceableObjectType::Turret1, 0),
                                                Turret(PlaceableObjectType::Turret3, 1), std::nullopt,
                                                Turret(PlaceableObjectType::Turret2, 2),
                                                Turret(PlaceableObjectType::Turret2, 1)}}));
    auto rewards = r.Service->BuildAndApplyRewards(true, 0, true);
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].Kind, Kind::Coins);
    EXPECT_EQ(rewards[1].Kind, Kind::TurretUnlock);
    EXPECT_EQ(rewards[1].TurretType, PlaceableObjectType::Turret3);
    EXPECT_EQ(rewards[1].Coins, 0);
    EXPECT_EQ(rewards[2].TurretType, PlaceableObjectType::Turret2);

    // Announced even though no location 2 is configured; the service unlocks nothing itself.
    auto second = r.Service->BuildAndApplyRewards(true, 1, true);
    // Coins still come from the only location, by clamping, but the turret search uses the index
    // as given: 1 + 1 = 2 finds one entry. A clamped index would have found the two entries for
    // location 1.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].TurretType, PlaceableObjectType::Turret2);
    EXPECT_TRUE(r.Saved->TurretUpgrades.empty());
}

TEST(RewardServiceTest, NothingToPayStillListsTurretsAndSaves) {
    Rewards r(OneLocation({Level(0)}), TurretUpgradesConfig({.Entries = {Turret(PlaceableObjectType::Turret2, 1)}}));
    r.Saved->Coins = 12;
    // Shows that wiring the service stores nothing, so the key found at the end comes from the
    // call.
    ASSERT_FALSE(r.Store.HasKey("SavedData"));
    auto rewards = r.Service->BuildAndApplyRewards(true, 0, true);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Kind, Kind::TurretUnlock);
    EXPECT_EQ(r.Saved->Coins, 12);
    EXPECT_TRUE(r.Analytics.Events.empty());
    EXPECT_TRUE(r.CoinsAnnounced.empty());
    EXPECT_TRUE(r.Store.HasKey("SavedData")) << "the final save happens anyway";
}

}  // namespace

// The edges of int: a balance and a reward that together pass the largest int stop
// there, and the largest reward still rounds into an int when a share of it is paid.
TEST(RewardServiceTest, ABalanceNearTheLargestIntStopsThereAndIsSavedSo) {
    // The payment is listed in full even when the balance cannot take it all: from kMax - 10, a
    // reward of 40 would overshoot by 30, yet 40 is reported and the balance stops at kMax. From
    // kMax - 40 it lands exactly on the limit. The 70% share is 1503238528 because of float
    // precision; exact arithmetic would give about 1503238553.
    constexpr int kMax = 2147483647;
    const struct {
        int Saved;
        int Win;
        bool IsWin;
        int ExpectedPaid;
        int ExpectedBalance;
    } cases[] = {
        {kMax, 40, true, 40, kMax},   {kMax - 10, 40, true, 40, kMax},          {kMax - 40, 40, true, 40, kMax},
        {40, kMax, true, kMax, kMax}, {0, kMax, false, 1503238528, 1503238528},  // 70 % in single precision
        {0, kMax, true, kMax, kMax},
    };
    for (const auto& c : cases) {
        Rewards r(OneLocation({Level(c.Win)}));
        r.Saved->Coins = c.Saved;
        auto rewards = r.Service->BuildAndApplyRewards(c.IsWin, 0, false);
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0].Coins, c.ExpectedPaid) << c.Saved << " + " << c.Win;
        EXPECT_EQ(r.Saved->Coins, c.ExpectedBalance) << c.Saved << " + " << c.Win;
        EXPECT_NE(r.Store.GetString("SavedData").find("\"Coins\":" + std::to_string(c.ExpectedBalance)),
                  std::string::npos);
    }
    // As a float, kMax becomes 2147483648, one more than an int can hold, so even an undiminished
    // share has to be limited on the way back.
    Rewards zeroPercent(OneLocation({Level(kMax, 0)}));
    EXPECT_EQ(zeroPercent.Service->CalcCoins(false, 0, 0), kMax) << "all of the largest reward, not past it";
}

TEST(RewardServiceTest, TheLastLocationIndexUnlocksNothingBeyondIt) {
    // The entry's index is the smallest int, which is where 2147483647 + 1 would land if it
    // wrapped around; an empty list shows that no such match is made. The level pays 0, so no coin
    // entry appears either. The value is written as a subtraction because 2147483648 does not fit
    // an int literal.
    Rewards r(OneLocation({Level(0)}),
              TurretUpgradesConfig({.Entries = {Turret(PlaceableObjectType::Turret2, -2147483647 - 1)}}));
    EXPECT_TRUE(r.Service->BuildAndApplyRewards(true, 2147483647, true).empty());
}
