#include <gtest/gtest.h>

#include "Engine/Input/InputScript.h"

using namespace Engine;

TEST(Input, PressAndReleaseInOneFrameBothShow) {
    Input input;
    input.PointerDown({10, 20});
    input.PointerUp({12, 20});
    input.BeginFrame();
    EXPECT_TRUE(input.Pointer().PressedThisFrame);
    EXPECT_TRUE(input.Pointer().ReleasedThisFrame);
    EXPECT_FALSE(input.Pointer().Held);
    EXPECT_EQ(input.Pointer().Position, Vec2(12, 20));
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
        script.FeedFrame(input);
        input.BeginFrame();
        const auto& p = input.Pointer();
        frames.push_back(std::to_string(p.PressedThisFrame) + std::to_string(p.Held) + std::to_string(p.ReleasedThisFrame) +
                         (input.KeyHeld("W") ? "W" : "-"));
    }
    // Frame 0: down. Frames 0-1 are the wait. Frame 2: move, up, W down. Frame 3: W up.
    EXPECT_EQ(frames, (std::vector<std::string>{"110-", "010-", "001W", "000-", "000-"}));
    EXPECT_TRUE(script.Finished());
}

TEST(InputScript, BadLinesNameTheLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"wait x", "line 1: wait needs a frame count of 0 or more"},
        {"\npointer drag 1 2", "line 2: unknown pointer action 'drag'"},
        {"jump", "line 1: unknown command 'jump'"},
        {"pointer down 1", "line 1: pointer needs down|move|up X Y"},
    };
    for (auto [text, expected] : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, script, error));
        EXPECT_EQ(error, expected);
    }
}
