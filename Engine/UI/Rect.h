#pragma once
#include "Engine/Core/MathUtil.h"

namespace Engine {

// An axis-aligned rectangle in screen pixels (origin bottom-left): X, Y is the
// lower-left corner.
struct Rect {
    float X = 0.0f, Y = 0.0f, Width = 0.0f, Height = 0.0f;

    Vec2 Min() const { return {X, Y}; }
    Vec2 Max() const { return {X + Width, Y + Height}; }
    Vec2 Size() const { return {Width, Height}; }
    Vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    // Edges count as inside, so neighbouring rectangles share their border pixels.
    bool Contains(Vec2 p) const { return p.x >= X && p.x <= X + Width && p.y >= Y && p.y <= Y + Height; }
    bool operator==(const Rect&) const = default;
};

// `r` with every coordinate multiplied by `s` (canvas units to pixels).
inline Rect Scaled(const Rect& r, float s) {
    if (s == 1.0f) return r;
    return {r.X * s, r.Y * s, r.Width * s, r.Height * s};
}

}  // namespace Engine
