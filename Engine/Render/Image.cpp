/*
 * Handles RGBA8 pixels on the CPU: looking them up, flipping their rows, halving them for mipmaps
 * and saving them as PNG. Images are held bottom row first, so the flip to top-down order happens
 * on the way out, in the row copy and again inside the PNG writer. The writer builds the whole
 * file in memory, filtering, compressing and then wrapping the data in chunks, and touches the
 * disk only once all of that has succeeded.
 */
#include "Engine/Render/Image.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace Engine {

// The bounds test comes before the index is computed, so an empty image also yields the clear
// colour.
Color Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return Color::Clear();
    const std::uint8_t* p = &Rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Floor rather than a bare cast, which rounds towards zero: x = -0.5 becomes -1 and falls outside,
// where a cast would return column 0.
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

std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int w, int h) {
    const int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(hw) * static_cast<std::size_t>(hh) * 4);
    auto at = [&](int x, int y) { return &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4]; };
    for (int y = 0; y < hh; ++y) {
        // The clamp takes effect only when a side is 1: the single row or column is then read
        // twice, which keeps the mean correct and the reads inside the source.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < hw; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const std::uint8_t *a = at(x0, y0), *b = at(x1, y0), *c = at(x0, y1), *d = at(x1, y1);
            std::uint8_t* o = &out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(hw) + static_cast<std::size_t>(x)) * 4];
            // The sum is computed as int, so four bytes cannot overflow, and adding 2 rounds to
            // nearest: 0, 0, 1, 1 gives 4 / 4 = 1, while 0, 0, 0, 1 gives 3 / 4 = 0.
            for (int i = 0; i < 4; ++i) o[i] = static_cast<std::uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
        }
    }
    return out;
}

namespace {

// Most significant byte first, as PNG requires whatever the machine's own order: 258 is written as
// 0, 0, 1, 2.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data, std::size_t size) {
    // The length counts the data alone, while the CRC below starts at the type. The type's
    // terminating zero is not copied.
    PutBigEndian(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + size));
    PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

bool WritePng(const Image& image, const std::filesystem::path& path) {
    // The buffer must match the stated size exactly, since the row arithmetic below relies on it.
    if (image.Empty() || image.Rgba.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 4) return false;
    // Rows top down, each led by its filter byte: "sub" (each byte less the one a
    // pixel to its left), which turns the flat and smoothly shaded areas of a
    // frame into runs of small numbers for the fastest deflate level. A
    // screenshot is written once, so speed counts more than the last percent of size.
    const std::size_t row = static_cast<std::size_t>(image.Width) * 4;
    std::vector<std::uint8_t> filtered((row + 1) * static_cast<std::size_t>(image.Height));
    for (int y = 0; y < image.Height; ++y) {
        const std::uint8_t* in = &image.Rgba[static_cast<std::size_t>(image.Height - 1 - y) * row];
        std::uint8_t* out = &filtered[static_cast<std::size_t>(y) * (row + 1)];
        out[0] = 1;
        // The first pixel of a row has no left neighbour and is stored as it is. Differences wrap
        // modulo 256, which a decoder undoes by adding: 10 after 12 is stored as 254.
        for (std::size_t i = 0; i < row; ++i) out[1 + i] = static_cast<std::uint8_t>(in[i] - (i >= 4 ? in[i - 4] : 0));
    }
    // Goes in as the capacity, enough for the worst case, and comes back as the compressed length.
    // That is why the IDAT chunk takes this value and not the vector's size.
    uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) !=
        Z_OK)
        return false;

    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    PutBigEndian(header, static_cast<std::uint32_t>(image.Width));
    PutBigEndian(header, static_cast<std::uint32_t>(image.Height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    PutChunk(file, "IHDR", header.data(), header.size());
    PutChunk(file, "IDAT", packed.data(), packedSize);
    PutChunk(file, "IEND", nullptr, 0);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes the buffered bytes, so a late write error such as a full disk shows in the
    // stream state tested next.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace Engine
