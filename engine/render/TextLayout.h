#pragma once
// Lays a text out in its object's plane: lines, character boxes and the anchor. No GPU.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orc {

class Font;

/// One character's box in the text's local units, x right, y up; the anchor point is (0, 0).
struct PlacedGlyph {
    char32_t codepoint = 0; ///< The character drawn (a fallback for one the font lacks).
    Vec2 pen{0.0f};         ///< Where its pen position is, on the baseline.
    int line = 0;           ///< 0 for the first line.
};

/// The result of laying out a text.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs; ///< Characters with ink or not, spaces and line breaks left out.
    std::vector<float> lineWidths;   ///< Width of each line, local units.
    Vec2 boxMin{0.0f};               ///< The block's box around the anchor point.
    Vec2 boxMax{0.0f};
    int missing = 0; ///< Characters the font lacks (drawn as "?").
};

/// Where the anchor point of a block sits: column 0 left, 1 centre, 2 right; row 0 upper,
/// 1 middle, 2 lower. An unknown name reads as "middle_center".
struct Anchor {
    int column = 1; ///< 0 left, 1 centre, 2 right.
    int row = 1;    ///< 0 upper, 1 middle, 2 lower.
};
Anchor parseAnchor(const std::string& name);

/// Lays out UTF-8 `text` at `size` local units per line. "\n" starts a new line; each line is
/// aligned to the anchor's column, and the block is placed so the anchor lands on (0, 0).
TextLayout layoutText(const Font& font, const std::string& text, float size, const std::string& anchor);

} // namespace orc
