/*
 * Announces deaths on the event hub and checks what the income handler makes of them: coins for
 * the session and a kill count for the level. The handler finds the income by comparing the dead
 * object's name with the template names, in the current wave first and then across the level.
 * Coins are paid in the Combat phase alone, while the kill count rises in the other phases too.
 */
#include "Tests/Game/Zombies/ZombieFixture.h"

namespace ZombieTests {
namespace {

// Count plays no part in the payout; the tests here vary the name and the income.
WaveEntry Entry(const std::string& zombie, int count, int income) {
    return WaveEntry{.Zombie = ZombiesData{.ZombiePrefab = zombie, .Income = income}, .Count = count};
}

class IncomeTest : public ZombieFixture {
public:
    void SetUp() override {
        ZombieFixture::SetUp();
        Building();
        // The waves overlap on purpose: Runner is worth 5 in the first and 3 in the second, while
        // Brute is listed in the third alone, so the amount paid tells which entry was found.
        Levels = {.Locations = {LocationData({.Levels = {LevelData({.Waves = {
            WaveData({.Entries = {Entry("Runner", 1, 5), Entry("Brut", 1, 9), Entry("Zombies/Walker", 1, 6)}}),
            WaveData({.Entries = {Entry("Runner", 1, 3), Entry("Twin", 1, 4), Entry("Twin", 1, 7),
                                  Entry("Cheap", 1, -2)}}),
            WaveData({.Entries = {Entry("Brut", 1, 1), Entry("Brute", 1, 8)}}),
        }})}})}};
        Start();
        Session.Phase = GamePhase::Combat;
    }
    // A dying zombie object of that name, announced as a zombie's death does.
    int Kill(const std::string& name) {
        // A bare object with a name is enough, because the payout goes by the name and needs no
        // zombie component.
        SceneObject* object = scene->CreateObject(name);
        // Returning the difference keeps the cases independent of the coins earned before them.
        const int before = Session.CombatCoins;
        Events.OnEnemyDied.Invoke(object);
        return Session.CombatCoins - before;
    }
};

TEST_F(IncomeTest, KillsPayTheirWavesIncomeByTemplateNameWithTheLevelWideFallback) {
    const struct {
        int Wave;
        const char* Name;
        int Coins;
        const char* Why;
    } cases[] = {
        {1, "Runner(Clone)", 3, "the second wave's own income"},
        {0, "Runner(Clone)", 5, "the first wave's"},
        {2, "Runner(Clone)", 5, "not in the third wave: the level's first occurrence"},
        {1, "Twin(Clone)", 4, "listed twice in a wave: the first wins"},
        {1, "Cheap(Clone)", 0, "a negative income pays nothing"},
        {0, "Brute(Clone)", 8, "Brut does not prefix Brute: fallback to Brute's own entry"},
        {2, "Brute(Clone)", 8, "exact template before a shorter prefix"},
        {2, "Brut(Clone)", 1, "the third wave's Brut"},
        {2, "Brut", 1, "an object named exactly like the template"},
        {0, "Brutal(Clone)", 0, "a name without the bracket after the template's"},
        {0, "Nobody(Clone)", 0, "in no wave"},
        {0, "Walker(Clone)", 6, "a template in a sub-folder: its copies carry its own name"},
        {1, "Walker(Clone)", 6, "the same, by the level-wide fallback"},
        {0, "Zombies/Walker(Clone)", 0, "the reference is not the name"},
        {-3, "Runner(Clone)", 5, "a negative wave index reads the first wave"},
    };
    for (const auto& c : cases) {
        Session.CurrentWaveIndex = c.Wave;
        EXPECT_EQ(Kill(c.Name), c.Coins) << c.Name << " in wave " << c.Wave << ": " << c.Why;
    }
    // Cases that paid 0 count as kills too.
    EXPECT_EQ(Session.TotalLevelKills, static_cast<int>(std::size(cases)));
}

TEST_F(IncomeTest, EveryDeathCountsButOnlyCombatPays) {
    Session.Phase = GamePhase::GameOver;
    EXPECT_EQ(Kill("Runner(Clone)"), 0);
    Session.Phase = GamePhase::Build;
    EXPECT_EQ(Kill("Runner(Clone)"), 0);
    Session.Phase = GamePhase::Combat;
    EXPECT_EQ(Kill("Runner(Clone)"), 5);
    // The two unpaid kills are in the total.
    EXPECT_EQ(Session.TotalLevelKills, 3);
}

TEST_F(IncomeTest, CoinsNearTheLargestIntStopThere) {
    Session.CurrentWaveIndex = 0;
    const struct {
        int Before;
        int After;
    } cases[] = {
        {2147483647, 2147483647}, {2147483645, 2147483647}, {2147483642, 2147483647}, {2147483641, 2147483646}};
    // With 5 paid, 2147483641 ends one below the limit and 2147483642 lands exactly on it; the two
    // higher starts would overflow and are held there.
    for (const auto& c : cases) {
        Session.CombatCoins = c.Before;
        Kill("Runner(Clone)");  // pays 5
        EXPECT_EQ(Session.CombatCoins, c.After) << c.Before;
    }
}

TEST_F(IncomeTest, TheHeaderShowsTheNewTotalAfterEachPayingKill) {
    // The total reaches the screen through a chain, from the game UI to the header, its battle
    // content and the text. All of it has to be linked before the kill.
    auto* header = scene->CreateObject("Header")->AddComponent<HeaderUI>();
    auto* content = header->Owner().AddChild(std::make_unique<SceneObject>("Battle"))->AddComponent<BattleContentHeaderUI>();
    content->ScrewsCount = content->Owner().AddChild(std::make_unique<SceneObject>("Screws"))->AddComponent<Engine::Text>();
    header->GameContent = content;
    gameUI->HeaderUI = header;
    Session.CombatCoins = 10;
    Kill("Runner(Clone)");
    EXPECT_EQ(content->ScrewsCount->GetText(), "15");
}

TEST_F(IncomeTest, TheHandlerLeavesTheHubAtTeardown) {
    // Other listeners may be on the event as well, so the test compares counts before and after
    // and expects exactly one to go.
    const std::size_t handlers = Events.OnEnemyDied.Count();
    EXPECT_GE(handlers, 1u);
    initGroup->Destroy();
    initGroup.reset();
    EXPECT_EQ(Events.OnEnemyDied.Count(), handlers - 1);
}

}  // namespace
}  // namespace ZombieTests
