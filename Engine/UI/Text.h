#pragma once
#include <string>
#include <vector>

#include "Engine/UI/AlignmentAnchor.h"
#include "Engine/UI/FontAtlas.h"
#include "Engine/UI/Graphic.h"
#include "Engine/UI/Rect.h"

namespace Engine {

// A text label in its rectangle, with a font size in canvas units and an alignment.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    void Describe(Fields& f) override {
        DescribeGraphic(f);
        f("_text", _text)("_fontSize", _fontSize)("_alignment", _alignment);
    }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    AlignmentAnchor Alignment() const { return _alignment; }
    void SetAlignment(AlignmentAnchor a) { _alignment = a; }

    // The glyphs of the label in `area`, in the space the area is given in, with
    // the font size multiplied by `scale` (a scaled canvas's labels are laid out in
    // pixels, so their glyphs are rasterised at the size they are drawn): aligned
    // in the rectangle, one line per '\n'. Laid out again only when the text, font
    // size, alignment, rectangle, scale or font differ from the last call.
    const std::vector<GlyphQuad>& Layout(const FontAtlas& font, const Rect& area, float scale = 1.0f) const;

private:
    struct LaidOut {
        std::string Text;
        int FontSize = 0;
        float Scale = 1.0f;
        AlignmentAnchor Alignment = AlignmentAnchor::UpperLeft;
        Rect Area;
        const FontAtlas* Font = nullptr;
        std::vector<GlyphQuad> Glyphs;
        bool Valid = false;
    };
    mutable LaidOut _laidOut;

    std::string _text;
    int _fontSize = 14;
    AlignmentAnchor _alignment = AlignmentAnchor::UpperLeft;
};

}  // namespace Engine
