// A game that has run for days: its clocks keep the frames' pace, so the loading
// scene's real-time wait ends, and game and real time advance as the frames say.
#include <gtest/gtest.h>

#include "Code/Composition/GameSetup.h"
#include "Engine/Content/SceneManager.h"
#include "Engine/Core/Time.h"
#include "Engine/Host/GameHost.h"
#include "Engine/Tasks/Task.h"
#include "Engine/Tasks/TaskWait.h"
#include "Engine/TestKit/TestHost.h"

namespace RobustnessTests {
namespace {

struct LongRun {
    const char* Name;
    double Offset;  // seconds of play before the game (re)starts its scenes
};

void PrintTo(const LongRun& r, std::ostream* out) { *out << r.Name; }

constexpr int kFirstLocationScene = 2;

Engine::Task WaitGameTime(int milliseconds, bool& done) {
    co_await Engine::Delay(milliseconds, Engine::TimeKind::Game);
    done = true;
}

class LongRunClock : public ::testing::TestWithParam<LongRun> {};

TEST_P(LongRunClock, KeepsThePaceOfTheFrames) {
    const LongRun& run = GetParam();
    Engine::TestHost test;
    GameSetup::Register(test.Host());
    Engine::GameHost& host = test.Host();
    // As if the process had been playing this long already.
    Engine::Time::State().Time = run.Offset;
    Engine::Time::State().RealTime = run.Offset;
    ASSERT_TRUE(test.Boot(0));
    // The loading scene waits a tenth of a second of real time before it lets the location in.
    int frames = 0;
    while (frames < 120 && host.Scenes().ActiveSceneBuildIndex() != kFirstLocationScene) {
        test.Step();
        ++frames;
    }
    EXPECT_EQ(host.Scenes().ActiveSceneBuildIndex(), kFirstLocationScene) << "still behind the loading cover";

    const double game = Engine::Time::TimeSinceStart(), real = Engine::Time::RealTimeSinceStart();
    bool waited = false;
    WaitGameTime(500, waited);
    test.Step(29);
    EXPECT_FALSE(waited) << "half a second of game time is 30 frames, not fewer";
    test.Step(571);
    EXPECT_TRUE(waited) << "the wait never ended";
    EXPECT_NEAR(Engine::Time::TimeSinceStart() - game, 10.0, 1e-4);
    EXPECT_NEAR(Engine::Time::RealTimeSinceStart() - real, 10.0, 1e-4);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 1.0f / 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Offsets, LongRunClock,
                         ::testing::Values(LongRun{"fresh", 0.0}, LongRun{"three days", 72.0 * 3600.0},
                                           LongRun{"two to the nineteenth seconds", 524288.0},
                                           LongRun{"a year", 365.0 * 24.0 * 3600.0}),
                         [](const ::testing::TestParamInfo<LongRun>& row) {
                             std::string name;
                             for (const char* p = row.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace RobustnessTests
