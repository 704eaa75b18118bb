/*
 * Checks how Input gathers pointer events into per-frame state and how InputScript turns lines of
 * text into such events. A script is parsed into steps, then FeedFrame hands one frame's worth of
 * events to an Input, whose BeginFrame makes them visible. The order within a frame therefore
 * matters: feed, begin, then read. The remaining tests cover the number limits of the parser and
 * the exact wording of its errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Engine/Input/InputScript.h"

using namespace Engine;

TEST(Input, PressAndReleaseInOneFrameBothShow) {
    Input input;
    input.PointerDown({10, 20});
    input.PointerUp({12, 20});
    // Both events are taken in by one BeginFrame. The two edge flags are kept apart from Held, so
    // a click shorter than a frame is not lost even though Held ends up false.
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer().PressedThisFrame);
    EXPECT_TRUE(input.Pointer().ReleasedThisFrame);
    EXPECT_FALSE(input.Pointer().Held);
    EXPECT_EQ(input.Pointer().Position, Vec2(12, 20));
    // A frame without events clears both edge flags.
    input.BeginFrame();
    EXPECT_FALSE(input.Pointer().PressedThisFrame);
    EXPECT_FALSE(input.Pointer().ReleasedThisFrame);
}

TEST(InputScript, FeedsEventsFrameByFrame) {
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::Parse("# drag\npointer down 1 2\nwait 2\npointer move 5 6\npointer up 5 6\nkey W\n", script,
                                   error))
        << error;
    Input input;
    std::vector<std::string> frames;
    for (int f = 0; f < 5; ++f) {
        // Feeding comes before BeginFrame, so a step shows up in the same frame it is fed.
        script.FeedFrame(input);
        input.BeginFrame();
        const auto& p = input.Pointer();
        // Each flag prints as 0 or 1, so "110-" means pressed, held, not released and W up.
        frames.push_back(std::to_string(p.PressedThisFrame) + std::to_string(p.Held) + std::to_string(p.ReleasedThisFrame) +
                         (input.KeyHeld("W") ? "W" : "-"));
    }
    // Frame 0: down. Frames 0-1 are the wait. Frame 2: move, up, W down. Frame 3: W up.
    EXPECT_EQ(frames, (std::vector<std::string>{"110-", "010-", "001W", "000-", "000-"}));
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, NumbersAtTheLimitsAreRead) {
    InputScript script;
    std::string error;
    // The limits themselves are allowed: 1000000000 frames and 1000000 either way for a position.
    // A leading plus, an exponent and a last line without a line break are accepted too.
    ASSERT_TRUE(InputScript::Parse("pointer down +1.5 -2e2\nwait 1000000000\npointer up -1000000 1e6\nwait 0", script,
                                   error))
        << error;
    ASSERT_EQ(script.Steps().size(), 4u);
    EXPECT_EQ(script.Steps()[0].Event.Position, Vec2(1.5f, -200.0f));
    EXPECT_EQ(script.Steps()[1].Frames, 1000000000);
    EXPECT_EQ(script.Steps()[2].Event.Position, Vec2(-1000000.0f, 1000000.0f));
    // A wait of zero frames is still kept as a step of its own.
    EXPECT_EQ(script.Steps()[3].Frames, 0);
}

TEST(InputScript, BadLinesNameTheLine) {
    using namespace std::string_literals;
    const std::pair<std::string, const char*> cases[] = {
        {"wait", "line 1: wait needs a frame count of 0 or more"},
        {"wait x", "line 1: wait: 'x' is not a whole number of 0 or more"},
        {"wait -1", "line 1: wait: '-1' is not a whole number of 0 or more"},
        {"wait 12abc", "line 1: wait: '12abc' is not a whole number of 0 or more"},
        {"wait 2.5", "line 1: wait: '2.5' is not a whole number of 0 or more"},
        {"wait 99999999999999999999", "line 1: wait: '99999999999999999999' is out of range (0 to 1000000000)"},
        {"wait 1000000001", "line 1: wait: '1000000001' is out of range (0 to 1000000000)"},
        {"\npointer drag 1 2", "line 2: unknown pointer action 'drag'"},
        {"jump", "line 1: unknown command 'jump'"},
        {"ju\0mp"s, "line 1: unknown command 'ju\\x00mp'"},
        {"key W\x01\x7f extra", "line 1: unexpected 'extra'"},
        {"pointer down 1", "line 1: pointer needs down|move|up X Y"},
        {"pointer down 1e99 5", "line 1: pointer: '1e99' is out of range (-1e+06 to 1e+06)"},
        {"pointer down 5 1e400", "line 1: pointer: '1e400' is out of range (-1e+06 to 1e+06)"},
        {"pointer move nan 5", "line 1: pointer: 'nan' is not a number"},
        {"pointer move 5 inf", "line 1: pointer: 'inf' is not a number"},
        {"pointer up 3px 5", "line 1: pointer: '3px' is not a number"},
        {"pointer up 1 2 3", "line 1: unexpected '3'"},
    };
    for (const auto& [text, expected] : cases) {
        // Adds the script text to a failure message, since the cases share the same checks.
        SCOPED_TRACE(text);
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, script, error));
        // The whole message is compared, so changing its wording means changing this table.
        EXPECT_EQ(error, expected);
    }
}
