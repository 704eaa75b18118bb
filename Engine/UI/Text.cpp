/*
 * Turns a label's text into positioned glyphs. One pass counts the lines to get the block's
 * height, a second places each line by the alignment. The result is kept with the inputs it came
 * from and returned by reference, so a later layout with other inputs replaces what an earlier
 * caller holds.
 */
#include "Engine/UI/Text.h"

namespace Engine {

namespace {
// Lines as a line-by-line read gives them: a final '\n' ends the last line rather
// than starting an empty one, and an empty text is one empty line.
template <class F>
int ForEachLine(const std::string& text, F&& fn) {
    int count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        fn(text.substr(start, end - start), count++);
        // For an unterminated last line this lands past the size and ends the loop; after a final
        // '\n' it equals the size, so no empty line follows.
        start = end + 1;
    }
    if (count == 0) fn(std::string(), count++);
    return count;
}
}  // namespace

const std::vector<GlyphQuad>& Text::Layout(const FontAtlas& font, const Rect& area, float scale) const {
    LaidOut& l = _laidOut;
    if (l.Valid && l.Font == &font && l.FontSize == _fontSize && l.Scale == scale && l.Alignment == _alignment &&
        l.Area == area && l.Text == _text)
        return l.Glyphs;
    l.Text = _text;
    l.FontSize = _fontSize;
    l.Scale = scale;
    l.Alignment = _alignment;
    l.Area = area;
    l.Font = &font;
    l.Glyphs.clear();
    l.Valid = true;

    const float size = static_cast<float>(_fontSize) * scale;
    const int lines = ForEachLine(_text, [](const std::string&, int) {});
    const float lineHeight = font.LineHeight(size);
    const float blockHeight = lineHeight * static_cast<float>(lines);
    const Vec2 align = AlignmentFraction(_alignment);
    // Y points up: in an area from 0 to 100, a block 40 high with align.y 0.5 has its top at 70,
    // leaving 30 above and below.
    const float top = area.Y + area.Height - (area.Height - blockHeight) * (1.0f - align.y);
    ForEachLine(_text, [&](const std::string& line, int i) {
        const float width = font.LineWidth(line, size);
        const Vec2 pen{area.X + (area.Width - width) * align.x,
                       top - font.Ascent(size) - lineHeight * static_cast<float>(i)};
        for (const GlyphQuad& q : font.LayoutLine(line, size, pen)) l.Glyphs.push_back(q);
    });
    return l.Glyphs;
}

}  // namespace Engine
