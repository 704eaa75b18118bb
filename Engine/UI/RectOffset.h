#pragma once
#include "Engine/Core/Fields.h"

namespace Engine {

// Padding inside a rectangle, in pixels.
struct RectOffset {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    void Describe(Fields& f) { f("_left", Left)("_right", Right)("_top", Top)("_bottom", Bottom); }
    bool operator==(const RectOffset&) const = default;
};

}  // namespace Engine
