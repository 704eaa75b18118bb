/*
 * Plays the booted game from the play button to a win and to a loss, and checks session, header,
 * log, analytics and saved text along the way. A watcher steps the game and keeps a record for
 * each zombie it sees, so the route of a zombie can be checked after it has been destroyed.
 * Stepping through the watcher matters: frames stepped directly on the game are not recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Data/SavedData.h"
#include "Engine/Core/Log.h"
#include "Engine/Platform/RecordingAnalytics.h"
#include "Tests/Game/Zombies/ZombieGame.h"

using Engine::AnalyticsEvent;
using GameTests::ZombieGame;

namespace {

// What one zombie was seen doing, frame by frame.
struct Track {
    // A Ref reads as empty once the zombie is destroyed, which is how Look notices that it has
    // gone.
    Engine::Ref<ZombieBehaviour> Behaviour;
    // The position at the first look, after the step in which the zombie appeared, so it may
    // already have moved a little.
    Engine::Vec3 Spawn{0.0f};
    std::vector<ZombieState> States;  // each state once, in the order entered
    bool ClimbedAlongAWall = false;   // seen in Climb above the ground beside a wall
    bool ChasedOnTheRoof = false;     // seen in Chase at roof height
    bool Gone = false;
};

// Steps the game, following every zombie, until `done` or `maxFrames`.
class Watcher {
public:
    explicit Watcher(ZombieGame& game) : _game(game) {}
    // Records stay after their zombies are gone and add up over several StepUntil calls, so two
    // waves of 3 and 5 leave 8.
    std::vector<Track> Tracks;

    // The look comes before the condition, so the frame that ends the wait is recorded too. False
    // means the condition did not hold after any of the maxFrames steps.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            _game.test.Step();
            Look();
            if (done()) return true;
        }
        return false;
    }

private:
    void Look() {
        const float roofY = _game.GridY();
        for (int e : _game.Zombies()) {
            ZombieComponent& z = _game.Zombie(e);
            ZombieBehaviour* b = z.ZombieBehaviour().Get();
            // An entity can still be listed when its behaviour is already gone; there is nothing
            // to follow then.
            if (!b) continue;
            // Matching is by live pointer. A record whose zombie has died reads as null and can't
            // match, so a newcomer gets a record of its own.
            Track* track = nullptr;
            for (Track& t : Tracks)
                if (t.Behaviour.Get() == b) track = &t;
            if (!track) {
                Tracks.push_back({b, b->GetTransform().Position(), {}, false, false, false});
                // The pointer is taken after push_back, which may move the whole vector.
                track = &Tracks.back();
            }
            // A state is added only when it differs from the last one, so frames spent in one
            // state give one entry, while a return to an earlier state would show up as a further
            // entry.
            if (track->States.empty() || track->States.back() != z.State) track->States.push_back(z.State);
            const Engine::Vec3 p = b->GetTransform().Position();
            // The larger of the two distances measures against a square: (4.7, 1.0) gives 4.7 and
            // lies in the band beside a wall, while (3.0, 1.0) gives 3.0 and is inside the
            // building.
            const float outside = std::max(std::abs(p.x), std::abs(p.z));  // the building stands at the origin
            // The height limits leave out the foot of the wall and the last 0.2 below the roof, so
            // only a zombie partway up counts.
            if (z.State == ZombieState::Climb && p.y > 0.5f && p.y < roofY - 0.2f && outside > 4.4f &&
                outside < 5.0f)
                track->ClimbedAlongAWall = true;
            if (z.State == ZombieState::Chase && std::abs(p.y - roofY) < 0.2f) track->ChasedOnTheRoof = true;
        }
        // A separate pass over the records is needed, because the loop above no longer meets a
        // zombie whose entity has been removed.
        for (Track& t : Tracks)
            if (!t.Behaviour) t.Gone = true;
    }

    ZombieGame& _game;
};

std::vector<AnalyticsEvent> Analytics(ZombieGame& game) {
    // The cast to a reference throws if the host runs with another kind of analytics. The events
    // are returned as a copy, so later steps don't alter them.
    return dynamic_cast<Engine::RecordingAnalytics&>(game.test.Host().Analytics()).Events;
}

std::vector<std::string> WaveLines(ZombieGame& game) {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Spawn system lines are kept too, so an unexpected message from it breaks the
    // comparison.
    for (const std::string& line : game.test.Log().Texts())
        if (line.rfind("[WaveEndWatcher]", 0) == 0 || line.rfind("[ZombieSpawnSystem]", 0) == 0) out.push_back(line);
    return out;
}

// The first level, no turret placed: every zombie walks in, climbs, chases and
// strikes the survivors once. Its walkers outnumber the shipped survivors' health,
// so here the survivors get 10 and outlast the 3 + 5 strikes.
TEST(ZombieWholeGame, FirstLevelIsPlayedThroughItsWavesToAWinThatPaysAndSavesTheNextLevel) {
    ZombieGame game(0, 0);
    ASSERT_TRUE(game.booted);
    ASSERT_NE(game.Survivors(), nullptr);
    game.Survivors()->SetMaxHealth(10);
    game.Survivors()->RestoreToFull();
    game.StartBuild();
    ASSERT_NE(game.PlayButton(), nullptr);
    // Read after the build phase has begun, so the later checks measure only what the zombies add.
    const int startCoins = game.Session().CombatCoins;
    Watcher watch(game);

    game.PressPlay();
    EXPECT_EQ(game.Session().Phase, GamePhase::Combat);
    EXPECT_TRUE(game.Session().WaveActive);
    EXPECT_EQ(game.Session().ZombiesTotalInWave, 3);
    ASSERT_TRUE(watch.StepUntil([&] { return game.Session().Phase == GamePhase::Build; }, 60 * 60));
    EXPECT_EQ(game.Session().CurrentWaveIndex, 1);
    EXPECT_EQ(game.Session().TotalLevelKills, 3);
    // Three strikes of 1 take the health from 10 to 7. The walkers destroy themselves after
    // striking, yet they count as kills and pay.
    EXPECT_EQ(game.Session().SurvivorsHealth, 7);
    EXPECT_EQ(game.Session().CombatCoins, startCoins + 3 * 2) << "three walkers at 2 coins";
    EXPECT_EQ(game.Ui().GameContainerUI->WavesProgressText->GetText(), "Wave: 2/2");
    EXPECT_EQ(game.Ui().GameContainerUI->SurvivorsHealth->GetText(), "7");

    game.test.Step(70);  // the build phase's hand
    game.PressPlay();
    ASSERT_TRUE(watch.StepUntil([&] { return game.Session().Phase == GamePhase::Win; }, 60 * 90));
    EXPECT_EQ(game.Session().TotalLevelKills, 8);
    // The second wave's five strikes take the remaining 7 down to 2, enough to reach the win.
    EXPECT_EQ(game.Session().SurvivorsHealth, 2);

    ASSERT_EQ(watch.Tracks.size(), 8u);
    for (const Track& t : watch.Tracks) {
        // One spawned at the foot of a wall may start its climb in the frame it appears.
        const std::vector<ZombieState> all{ZombieState::Approach, ZombieState::Climb, ZombieState::Chase};
        const std::vector<ZombieState> fromClimb{ZombieState::Climb, ZombieState::Chase};
        EXPECT_TRUE(t.States == all || t.States == fromClimb);
        EXPECT_NEAR(t.Spawn.y, 0.0f, 1e-4f) << "first seen on the ground";
        EXPECT_LE(std::max(std::abs(t.Spawn.x), std::abs(t.Spawn.z)), 14.0f + 1e-3f) << "within the spawn square";
        EXPECT_GT(std::max(std::abs(t.Spawn.x), std::abs(t.Spawn.z)), 4.5f) << "outside the walls";
        EXPECT_TRUE(t.ClimbedAlongAWall);
        EXPECT_TRUE(t.ChasedOnTheRoof);
        EXPECT_TRUE(t.Gone) << "destroyed itself after its strike";
    }

    // The last wave has no "finished" line of its own, and the progress is moved before the win is
    // announced.
    EXPECT_EQ(WaveLines(game), (std::vector<std::string>{"[WaveEndWatcher] Init OK",
                                                         "[WaveEndWatcher] Wave 1 / 2 finished -> Build",
                                                         "[WaveEndWatcher] Progress -> Location=0, Level=1",
                                                         "[WaveEndWatcher] Level complete -> Win"}));
    AnalyticsEvent won;
    won.Type = AnalyticsEvent::Kind::LevelFinished;
    // Analytics counts locations and levels from 1, so the saved position (0, 0) appears as 1 and
    // 1. It names the level just won, although the saved level has already moved on.
    won.Level = "Location: 1, Level: 1";
    won.Completed = true;
    won.Score = 1;
    AnalyticsEvent paid;
    paid.Type = AnalyticsEvent::Kind::CurrencyGiven;
    paid.Currency = "Coins";
    paid.Amount = 40;
    paid.ItemType = "Win";
    paid.ItemId = "WinReward";
    const auto events = Analytics(game);
    // Fatal, because the next check reaches back from the end of the list.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[events.size() - 2], paid) << "the reward is paid before the progress moves";
    EXPECT_EQ(events.back(), won);

    // The text is compared as a whole, so the order of its fields matters as much as their values.
    EXPECT_EQ(game.test.Host().Preferences().GetString("SavedData"),
              R"({"Location":0,"Level":1,"Coins":40,"IsSounds":true,"IsMusic":true,"IsVibration":true,)"
              R"("TurretUpgrades":[{"Type":0,"Unlocked":true,"Level":-1},{"Type":1,"Unlocked":false,"Level":-1},)"
              R"({"Type":2,"Unlocked":false,"Level":-1}]})");
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(game.Errors().empty()) << game.Errors().front();
}

// Weakened survivors fall to the first wave: the loss is reported once and the
// level ends in GameOver; the zombie whose strike ended it is counted, unpaid.
TEST(ZombieWholeGame, WeakSurvivorsFallAndTheLevelEndsInGameOver) {
    ZombieGame game(0, 0);
    ASSERT_TRUE(game.booted);
    game.StartBuild();
    // Dealing all but 2 of the current health leaves exactly 2, whatever the shipped maximum is.
    game.Survivors()->ApplyDamage(game.Survivors()->Current() - 2, Engine::Vec3(0, 0, 1));
    ASSERT_EQ(game.Session().SurvivorsHealth, 2);
    const int startCoins = game.Session().CombatCoins;
    Watcher watch(game);

    game.PressPlay();
    ASSERT_TRUE(watch.StepUntil([&] { return game.Session().Phase == GamePhase::GameOver; }, 60 * 60));
    EXPECT_EQ(game.Session().SurvivorsHealth, 0);
    // Two strikes take the health from 2 to 0. The first zombie's 2 coins are paid, and the second
    // one raises only the kill count.
    EXPECT_EQ(game.Session().TotalLevelKills, 2);
    EXPECT_EQ(game.Session().CombatCoins, startCoins + 2) << "only the kill before the loss pays";
    EXPECT_EQ(game.Ui().GameContainerUI->SurvivorsHealth->GetText(), "0");
    // These extra steps give a second loss report, or a late change of phase, time to appear
    // before the events are counted.
    game.test.Step(600);
    EXPECT_EQ(game.Session().Phase, GamePhase::GameOver);

    AnalyticsEvent lost;
    lost.Type = AnalyticsEvent::Kind::LevelFinished;
    lost.Level = "Location: 1, Level: 1";
    lost.Completed = false;
    lost.Score = 0;
    int finished = 0;
    for (const auto& e : Analytics(game))
        if (e.Type == AnalyticsEvent::Kind::LevelFinished) {
            ++finished;
            EXPECT_EQ(e, lost);
        }
    EXPECT_EQ(finished, 1);
    // The turret entries hold "Level":-1, which this pattern doesn't match, so only an advanced
    // level of the player could be found.
    EXPECT_EQ(game.test.Host().Preferences().GetString("SavedData").find("\"Level\":1"), std::string::npos)
        << "a lost level leaves the progress where it was";
}

}  // namespace
