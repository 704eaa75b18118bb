/*
 * Tests the small building blocks of the engine core: events, text formatting, rounding,
 * rotations, random numbers, log capture and time. The event tests record calls in a list of
 * strings and compare its order, while handlers add, remove, clear, destroy or throw in the middle
 * of a raise. The formatting and rounding tests run tables of input and expected text. The rest
 * pin down conventions that other code relies on, such as rotation order, tolerances and whether a
 * range includes its upper end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "Engine/Core/Event.h"
#include "Engine/Core/Format.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/MathUtil.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/Time.h"

using namespace Engine;

TEST(Event, RunsInOrderAddedOverASnapshot) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Invoke(1);  // no handlers: nothing happens
    EventHandle second;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);  // removed during the raise: not called later in it
        e.Add([&](int) { calls.push_back("late"); });
    });
    // Assigned before the first raise with handlers, so the lambda above, which captured the
    // handle by reference, removes the right one.
    second = e.Add([&](int) { calls.push_back("second"); });
    e.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 7"}));
    calls.clear();
    e.Invoke(8);
    // "late" appears once: the handler added during the raise of 7 runs now, and the one that
    // "first" adds during this raise waits for the next.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 8", "late"}));
}

TEST(Event, HandlersMayChangeTheListOrEndTheEventDuringARaise) {
    Event<> e;
    std::vector<std::string> calls;
    EventHandle self, third;
    e.Add([&] { calls.push_back("a"); });
    self = e.Add([&] {
        calls.push_back("b");
        e.Remove(self);   // removes itself while it runs
        e.Remove(third);  // and one later in this raise
        // Removal counts at once, even in the middle of a raise: of a, self and third, just a is
        // left.
        EXPECT_EQ(e.Count(), 1u);
        // Doesn't recurse without end, because this handler was removed before the nested raise.
        // The nested raise calls a alone, which gives a, b, a.
        e.Invoke();       // a nested raise sees the list as it is now
    });
    third = e.Add([&] { calls.push_back("c"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_FALSE(e.Remove(self)) << "already gone";
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

    // Clear during a raise stops the rest of it; handlers added meanwhile run next time.
    Event<int> f;
    // After Clear the handler goes on running and adds to the same event, so clearing must neither
    // destroy the running handler nor swallow the new one.
    f.Add([&](int v) {
        calls.push_back("clear " + std::to_string(v));
        f.Clear();
        f.Add([&](int w) { calls.push_back("new " + std::to_string(w)); });
    });
    f.Add([&](int) { calls.push_back("never"); });
    calls.clear();
    f.Invoke(1);
    f.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"clear 1", "new 2"}));

    // A handler may destroy the event; the raise stops and the handler's own captures stay valid.
    auto owned = std::make_unique<Event<>>();
    std::string after;
    owned->Add([&, text = std::string("captured text that outlives its event")] {
        // Destroys the event that is calling this handler. The next line still reads a string
        // stored in the handler, so the raise has to keep the handler alive until it returns.
        owned.reset();
        after = text;
    });
    owned->Add([&] { after = "must not run"; });
    owned->Invoke();
    EXPECT_EQ(after, "captured text that outlives its event");
}

// A handler's exception leaves the event as a finished raise would: removals made
// before it are carried out, and the event can be raised and destroyed afterwards
// (a failure escaping a frame stops the game, which then tears everything down).
TEST(Event, AHandlersExceptionEndsTheRaiseCleanly) {
    auto e = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    EventHandle removed;
    // Captures its own handle by reference, as the handle gets its value after Add returns.
    removed = e->Add([&] {
        calls.push_back("removed");
        e->Remove(removed);
    });
    e->Add([&] { throw std::runtime_error("fails"); });
    e->Add([&] { calls.push_back("after"); });
    EXPECT_THROW(e->Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"removed"}));
    // Three were added and one removed itself before the throw; the throwing handler stays
    // registered, which is why the next raise throws again.
    EXPECT_EQ(e->Count(), 2u);
    EXPECT_THROW(e->Invoke(), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"removed"})) << "the removed handler is gone";
    e.reset();  // no raise record of the failed raises is left to mark
}

// One row: a pattern, the arguments its numbered places refer to, and the exact text expected.
struct FormatCase {
    const char* Pattern;
    std::vector<FormatArg> Args;
    const char* Expected;
};

TEST(Format, DotNetStyleTexts) {
    // Rounding differs by kind of format: F3 turns the tie 0.0625 into 0.062, while the custom
    // layout 0.## turns 0.125 into 0.13. A place without an argument, such as {2} with one given,
    // stays in the text as written.
    const FormatCase cases[] = {
        {"{0}", {42}, "42"},
        {"{0}", {-7}, "-7"},
        {"{0}", {1.5f}, "1.5"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {true}, "True"},
        {"{0:F3}", {2.0f}, "2.000"},
        {"{0:F3}", {0.0625f}, "0.062"},
        {"{0:0.0}/s", {3.0f}, "3.0/s"},
        {"{0:0.0}/s", {12.34f}, "12.3/s"},
        {"{0:0.#}", {2.0f}, "2"},
        {"{0:0.#}", {2.25f}, "2.3"},
        {"{0:0.##}", {1.5f}, "1.5"},
        // Custom layouts round the decimal text half away from zero, not the stored binary value.
        {"{0:0.0}", {0.35f}, "0.4"},
        {"{0:0.#}", {1.15f}, "1.2"},
        {"{0:0.0}", {-0.35f}, "-0.4"},
        {"{0:0.0}", {9.95f}, "10.0"},
        {"{0:0.##}", {0.125f}, "0.13"},
        {"{0:0}", {2.5f}, "3"},
        {"{0:0.0}", {0.0000152f}, "0.0"},
        {"{0:0.0}", {0.35}, "0.4"},
        {"{0:0.00}", {1.005}, "1.01"},
        {"{0:#,0.#}", {1234567.25}, "1,234,567.3"},
        {"{0:D2}", {5}, "05"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"({0}, {1})", {3, 4}, "(3, 4)"},
        {"Location: {0}, Level: {1}", {1, 2}, "Location: 1, Level: 2"},
        {"{{{0}}}", {1}, "{1}"},
        {"{0,4}|{1,-3}|", {7, 8}, "   7|8  |"},
        {"{2}", {1}, "{2}"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatArgs(c.Pattern, c.Args), c.Expected) << c.Pattern;
}

TEST(Format, HalfToEvenRounding) {
    // Ties go to the even neighbour, so 0.5 gives 0 and both 1.5 and 2.5 give 2; 2.51 is no tie
    // and goes up to 3.
    const std::pair<double, double> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}};
    for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
    // With two digits, 0.125 is the tie 12.5 and goes to 12, while 0.135 lies at 13.5 and goes to
    // 14.
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(RoundHalfEven(0.135, 2), 0.14);
    EXPECT_EQ(ToPlainInt(-1200), "-1200");
}

TEST(Math, Conventions) {
    // Rotated vectors carry float error, so they are compared by distance instead of equality.
    auto near = [](Vec3 a, Vec3 b) { return Math::Length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(Math::Euler(0, 90, 0) * Vec3(0, 0, 1), Vec3(1, 0, 0))) << "positive yaw turns +Z to +X";
    EXPECT_TRUE(near(Math::Euler(90, 0, 0) * Vec3(0, 0, 1), Vec3(0, -1, 0))) << "positive pitch looks down";
    // Z, then X, then Y.
    Quat zxy = Math::Euler(30, 40, 50);
    // A quaternion product applies its rightmost factor first, so this turns about Z by 50, then X
    // by 30, then Y by 40.
    Quat manual = Math::AngleAxis(40, {0, 1, 0}) * Math::AngleAxis(30, {1, 0, 0}) * Math::AngleAxis(50, {0, 0, 1});
    EXPECT_LT(Math::Angle(zxy, manual), 1e-3f);
    Vec3 e = Math::ToEuler(zxy);
    EXPECT_NEAR(e.x, 30, 1e-2);
    EXPECT_NEAR(e.y, 40, 1e-2);
    EXPECT_NEAR(e.z, 50, 1e-2);

    // The length below which a vector has no direction lies between 0.00001 and 0.0001; such a
    // vector gives zero instead of a division by almost nothing.
    EXPECT_EQ(Math::Normalized(Vec3(0.00001f, 0, 0)), Vec3(0.0f)) << "too short to normalise";
    EXPECT_TRUE(near(Math::Normalized(Vec3(0.0001f, 0, 0)), Vec3(1, 0, 0)));
    EXPECT_TRUE(Math::IsNone(Vec3(0.0009f, 0, 0)));
    EXPECT_FALSE(Math::IsNone(Vec3(0.0011f, 0, 0)));
    EXPECT_EQ(Math::Flat(Vec3(1, 2, 3)), Vec3(1, 0, 3));
    EXPECT_FLOAT_EQ(Math::Angle(Vec3(1, 0, 0), Vec3(0, 0, 1)), 90.0f);

    Quat from = Math::Identity();
    Quat to = Math::Euler(0, 90, 0);
    // Steps are in degrees: 30 of the 90 are covered here, and a step of 120 stops at the target.
    EXPECT_NEAR(Math::Angle(Math::RotateTowards(from, to, 30), from), 30.0f, 1e-3f);
    EXPECT_LT(Math::Angle(Math::RotateTowards(from, to, 120), to), 1e-3f) << "never overshoots";
    EXPECT_TRUE(near(Math::LookRotation({1, 0, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0)));
    EXPECT_FLOAT_EQ(std::fmod(-5.5f, 2.0f), Math::Fmod(-5.5f, 2.0f)) << "remainder keeps the sign of x";
}

TEST(Random, RangesAndSeeding) {
    Random::Seed(123);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5) << "integer range excludes the upper end";
        // Remembers whether the lower end ever came up, as the bounds above would also hold for a
        // generator that never returned 2.
        sawLow |= v == 2;
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow);
    // An empty range returns its lower end, although the upper end is otherwise excluded.
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::Seed(9);
    int a = Random::Range(0, 1000000);
    // Seeding again must restart the sequence, so the first draw repeats.
    Random::Seed(9);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(Log, CaptureSeesExactTexts) {
    LogCapture capture;
    Log::Info("[Tag] hello");
    Log::Warning("careful");
    EXPECT_TRUE(capture.Contains("[Tag] hello"));
    // Filtering by level leaves the Info line out.
    EXPECT_EQ(capture.Texts(LogLevel::Warning), (std::vector<std::string>{"careful"}));
    EXPECT_EQ(capture.WithPrefix("[Tag]").size(), 1u);
}

TEST(Time, ScaledAndRealAdvanceTogether) {
    Runtime runtime;
    runtime.Step(0.5f);
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(static_cast<float>(Time::TimeSinceStart()), 0.75f);
    EXPECT_FLOAT_EQ(static_cast<float>(Time::RealTimeSinceStart()), 0.75f);
    // Holds the length of the last step, 0.25, while the two clocks hold the sum 0.5 + 0.25.
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.25f);
    EXPECT_EQ(Time::FrameCount(), 2);
}
