/*
 * Bakes a font's glyphs into a single square texture and lays out lines of text as textured quads.
 * Load does the costly work once, at one pixel size; LineWidth and LayoutLine then only scale the
 * stored metrics by font size over bake size. Both look glyphs up through Find and advance in the
 * same way, so a measured width matches where the pen ends up.
 */
#include "Engine/UI/FontAtlas.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "Engine/Core/Log.h"

namespace Engine {

std::filesystem::path FontAtlas::DefaultFontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

std::shared_ptr<FontAtlas> FontAtlas::Default() {
    // A failed load is kept too: the null stays for the rest of the process and the file is not
    // tried again.
    static const std::shared_ptr<FontAtlas> font = [] {
        std::string error;
        auto loaded = Load(DefaultFontPath(), error);
        if (!loaded) Log::Warning("[UI] No font, labels are not drawn: " + error);
        return loaded;
    }();
    return font;
}

std::shared_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& ttf, std::string& error, float bakePixels) {
    std::ifstream in(ttf, std::ios::binary);
    if (!in) {
        error = "cannot read font '" + ttf.string() + "'";
        return nullptr;
    }
    // The font info points into these bytes rather than copying them, so they must stay alive
    // until the metrics below are read.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (bytes.empty() || stbtt_GetFontOffsetForIndex(bytes.data(), 0) < 0 ||
        !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
        error = "'" + ttf.string() + "' is not a TrueType font";
        return nullptr;
    }
    auto atlas = std::shared_ptr<FontAtlas>(new FontAtlas());
    atlas->_bakePixels = bakePixels;
    // Grow the atlas until every glyph fits.
    std::vector<stbtt_bakedchar> baked(CharCount);
    std::vector<unsigned char> coverage;
    int size = 256;
    for (;; size *= 2) {
        coverage.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0);
        int r = stbtt_BakeFontBitmap(bytes.data(), 0, bakePixels, coverage.data(), size, size, FirstChar, CharCount,
                                     baked.data());
        // A positive result means every glyph fitted; zero or a negative one means some did not.
        // The side doubles from 256, and 4096 is the last size tried.
        if (r > 0) break;
        if (size >= 4096) {
            error = "font '" + ttf.string() + "' does not fit an atlas at " + std::to_string(bakePixels) + " px";
            return nullptr;
        }
    }
    atlas->_atlasSize = size;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // This scale maps ascent minus descent to bakePixels, the same scale the glyphs were baked at,
    // so LineHeight comes out equal to the font size.
    float scale = stbtt_ScaleForPixelHeight(&info, bakePixels);
    atlas->_ascent = static_cast<float>(ascent) * scale;
    atlas->_descent = static_cast<float>(descent) * scale;
    for (auto& b : baked)
        atlas->_chars.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                                 static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    // Colour stays white and only alpha takes the coverage, so a tint alone decides the text's
    // colour: coverage 128 becomes (255, 255, 255, 128).
    std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
    atlas->_sprite = std::make_shared<Sprite>("Font:" + ttf.filename().string(), size, size, std::move(rgba));
    return atlas;
}

const FontAtlas::Baked* FontAtlas::Find(char c) const {
    // Without the unsigned cast, bytes above 127 could turn negative. 'A' is 65 and gives index
    // 33; 126 gives 94, the last entry, and 127 is rejected.
    int i = static_cast<unsigned char>(c) - FirstChar;
    if (i < 0 || i >= CharCount) return nullptr;
    return &_chars[static_cast<std::size_t>(i)];
}

float FontAtlas::LineWidth(const std::string& line, float fontSize) const {
    float s = fontSize / _bakePixels, width = 0.0f;
    for (char c : line)
        if (const Baked* b = Find(c)) width += b->Advance * s;
    return width;
}

std::vector<GlyphQuad> FontAtlas::LayoutLine(const std::string& line, float fontSize, Vec2 pen) const {
    std::vector<GlyphQuad> out;
    float s = fontSize / _bakePixels;
    float inv = 1.0f / static_cast<float>(_atlasSize);
    for (char c : line) {
        const Baked* b = Find(c);
        if (!b) continue;
        // The baked offsets run downwards from the baseline; screen Y runs up.
        float left = pen.x + b->XOff * s;
        // At scale 0.5 with the pen at y 100, a YOff of -20 puts the top at 110; a glyph 24 atlas
        // pixels high then reaches down to 98.
        float top = pen.y - b->YOff * s;
        float width = (b->X1 - b->X0) * s, height = (b->Y1 - b->Y0) * s;
        // A glyph with an empty box, such as the space, adds no quad but still moves the pen, so
        // the result can hold fewer quads than the line has characters.
        if (width > 0.0f && height > 0.0f)
            out.push_back(
                {{left, top - height}, {left + width, top}, {b->X0 * inv, b->Y0 * inv, b->X1 * inv, b->Y1 * inv}});
        pen.x += b->Advance * s;
    }
    return out;
}

}  // namespace Engine
