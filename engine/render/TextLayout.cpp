/*
 * Places characters in two passes. The first walks the decoded text with a pen at unit size,
 * noting each glyph's x and line and each line's width; the second, once the widest line and line
 * count are known, shifts everything to the anchor and scales by `size`.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Font.h"

namespace orc {

// One bad half drops the whole name: "upper_centre" gives the default middle and centre, not an
// upper row.
Anchor parseAnchor(const std::string& name) {
    Anchor a;
    const auto us = name.find('_');
    if (us == std::string::npos) return a;
    const std::string row = name.substr(0, us), col = name.substr(us + 1);
    if (row == "upper")
        a.row = 0;
    else if (row == "lower")
        a.row = 2;
    else if (row != "middle")
        return Anchor{};
    if (col == "left")
        a.column = 0;
    else if (col == "right")
        a.column = 2;
    else if (col != "center")
        return Anchor{};
    return a;
}

TextLayout layoutText(const Font& font, const std::string& text, float size, const std::string& anchorName) {
    TextLayout out;
    const Anchor anchor = parseAnchor(anchorName);
    const std::u32string chars = decodeUtf8(text);

    // Pen positions line by line, at unit size, x from each line's left.
    std::vector<PlacedGlyph> placed;
    float x = 0.0f;
    int line = 0;
    char32_t prev = 0;
    out.lineWidths.push_back(0.0f);
    for (char32_t c : chars) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            out.lineWidths.back() = x;
            out.lineWidths.push_back(0.0f);
            x = 0.0f;
            // Without this the first letter of the new line would be kerned against the last of
            // the old.
            prev = 0;
            ++line;
            continue;
        }
        if (c == U'\t') c = U' ';
        char32_t drawn = c;
        if (!font.glyph(c).present) {
            ++out.missing;
            drawn = U'?';
        }
        const GlyphMetrics& g = font.glyph(drawn);
        // Kerning and advance both use the character drawn, so a missing one takes the room of its
        // "?".
        if (prev) x += font.kerning(prev, drawn);
        if (drawn != U' ') placed.push_back({drawn, Vec2(x, 0.0f), line});
        x += g.advance;
        prev = drawn;
    }
    out.lineWidths.back() = x;

    const int lines = static_cast<int>(out.lineWidths.size());
    float widest = 0.0f;
    for (float w : out.lineWidths) widest = std::max(widest, w);
    // Block from the top of the first line (y 0) down to the bottom of the last.
    const float blockHeight = static_cast<float>(lines);
    // Two lines with a middle anchor: the height is 2, so the top is 1 and the baselines lie at 1
    // and 0, each less the ascent.
    const float top = anchor.row == 0 ? 0.0f : anchor.row == 1 ? blockHeight * 0.5f : blockHeight;
    const float left = anchor.column == 0 ? 0.0f : anchor.column == 1 ? -widest * 0.5f : -widest;
    for (PlacedGlyph& p : placed) {
        const float w = out.lineWidths[p.line];
        // Each line is aligned by its own width, while the box uses the widest.
        const float lineLeft = anchor.column == 0 ? 0.0f : anchor.column == 1 ? -w * 0.5f : -w;
        const float baseline = top - font.ascent() - static_cast<float>(p.line);
        p.pen = Vec2(lineLeft + p.pen.x, baseline) * size;
        out.glyphs.push_back(p);
    }
    out.boxMin = Vec2(left, top - blockHeight) * size;
    out.boxMax = Vec2(left + widest, top) * size;
    return out;
}

} // namespace orc
