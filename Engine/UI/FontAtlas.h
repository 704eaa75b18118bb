#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/MathUtil.h"
#include "Engine/Render/Sprite.h"

namespace Engine {

// One glyph ready to draw: its rectangle in screen pixels (origin bottom-left)
// and where it lies in the atlas, (u0, v0, u1, v1) with v = 0 at the top row.
struct GlyphQuad {
    Vec2 Min{0.0f};
    Vec2 Max{0.0f};
    Vec4 Uv{0.0f};
};

// A TrueType font baked once into a white, alpha-covered atlas sprite, scaled to
// any font size when laid out. Printable ASCII is baked; other bytes are skipped
// (the game's labels are ASCII).
class FontAtlas {
public:
    // The font shipped with the system's DejaVu package.
    static std::filesystem::path DefaultFontPath();
    // Null with `error` when the file cannot be read or is not a font.
    static std::shared_ptr<FontAtlas> Load(const std::filesystem::path& ttf, std::string& error,
                                           float bakePixels = 32.0f);
    // The default font, loaded once per process; null (with one warning in the
    // log) when it cannot be loaded, and labels are then not drawn.
    static std::shared_ptr<FontAtlas> Default();

    const std::shared_ptr<const Sprite>& AtlasSprite() const { return _sprite; }
    // Distance from the top of a line to its baseline, and from one baseline to the next.
    float Ascent(float fontSize) const { return _ascent * fontSize / _bakePixels; }
    float LineHeight(float fontSize) const { return (_ascent - _descent) * fontSize / _bakePixels; }
    // Width of one line of text at the font size.
    float LineWidth(const std::string& line, float fontSize) const;
    // Glyphs of one line starting at `pen` on the baseline.
    std::vector<GlyphQuad> LayoutLine(const std::string& line, float fontSize, Vec2 pen) const;

private:
    struct Baked {
        float X0, Y0, X1, Y1;  // atlas pixels
        float XOff, YOff, Advance;
    };
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 95;
    const Baked* Find(char c) const;

    std::shared_ptr<const Sprite> _sprite;
    std::vector<Baked> _chars;
    float _bakePixels = 32.0f;
    float _ascent = 0.0f;   // at the bake size
    float _descent = 0.0f;  // negative, at the bake size
    int _atlasSize = 0;
};

}  // namespace Engine
