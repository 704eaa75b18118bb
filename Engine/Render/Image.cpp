#include "Engine/Render/Image.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstring>

namespace Engine {

Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
    const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * Width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

Color Image::At(const Vec2& screenPoint) const {
    return At(static_cast<int>(std::floor(screenPoint.x)), static_cast<int>(std::floor(screenPoint.y)));
}

std::vector<std::uint8_t> Image::TopDownRows() const {
    std::vector<std::uint8_t> out(Rgba.size());
    const std::size_t row = static_cast<std::size_t>(Width) * 4;
    for (int y = 0; y < Height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(Height - 1 - y) * row], &Rgba[static_cast<std::size_t>(y) * row],
                    row);
    return out;
}

bool WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty() || image.Rgba.size() != static_cast<std::size_t>(image.Width) * image.Height * 4) return false;
    std::vector<std::uint8_t> rows = image.TopDownRows();
    // The fastest deflate setting: a screenshot is written once and read by people
    // and tests, so a few percent of file size are not worth a tenth of a second.
    stbi_write_png_compression_level = 1;
    return stbi_write_png(path.string().c_str(), image.Width, image.Height, 4, rows.data(), image.Width * 4) != 0;
}

}  // namespace Engine
