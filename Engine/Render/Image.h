#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "Engine/Core/MathUtil.h"

namespace Engine {

// Pixels read back from a render target: RGBA8, rows bottom-up (row 0 is the
// bottom of the screen), so (x, y) is the same point as a screen point.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgba;  // Width * Height * 4 bytes

    bool Empty() const { return Width <= 0 || Height <= 0; }
    // The pixel at (x, y), origin bottom-left, components 0..1; clear outside the image.
    Color At(int x, int y) const;
    // The same at a screen point (rounded down to its pixel), e.g. from Camera::WorldToScreenPoint.
    Color At(const Vec2& screenPoint) const;
    // Flipped rows: top row first, as image files and sprites store them.
    std::vector<std::uint8_t> TopDownRows() const;
};

// The next smaller level of a mipmap chain: RGBA8 pixels of w x h halved to
// max(1, w / 2) x max(1, h / 2), each pixel the rounded mean of the 2 x 2 block
// under it (an odd last row or column is taken twice).
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int w, int h);

// Writes the image as a PNG file (top row first). False when the file cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& path);

}  // namespace Engine
