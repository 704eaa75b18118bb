#pragma once
// The portrait screens the game supports, for tests run at each of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Engine/Core/Screen.h"

namespace RobustnessTests {

using ScreenSizeParam = std::pair<int, int>;

// The smallest, the reference, two larger ones of its shape and a taller one.
inline auto SupportedScreenSizes() {
    return ::testing::Values(ScreenSizeParam{360, 640}, ScreenSizeParam{720, 1280}, ScreenSizeParam{1080, 1920},
                             ScreenSizeParam{1440, 2560}, ScreenSizeParam{720, 1600});
}

inline std::string ScreenSizeName(const ::testing::TestParamInfo<ScreenSizeParam>& info) {
    return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

// The screen size for the life of a game, set before it boots; the reference size afterwards.
struct ScreenSize {
    explicit ScreenSize(ScreenSizeParam size) { Engine::Screen::SetSize(size.first, size.second); }
    ~ScreenSize() { Engine::Screen::SetSize(720, 1280); }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;
};

}  // namespace RobustnessTests
