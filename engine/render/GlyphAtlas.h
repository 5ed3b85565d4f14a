#pragma once
// The glyph atlas every text of the game is drawn from: distance bitmaps of the font's
// characters packed into one picture, no GPU. A backend uploads it when it changed.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orc {

class Font;

/// Where a character is in the atlas and how its box sits on the pen.
struct AtlasGlyph {
    bool ink = false;                     ///< False for a space or a character not packed.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0; ///< Texture box, v0 the top row.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; ///< Box in line heights from the pen, y up.
};

/// One channel, `size` x `size`, 128 on the letters' outlines; glyphs are drawn in on first use.
class GlyphAtlas {
public:
    static constexpr int kSize = 1024;           ///< Pixels a side.
    static constexpr float kGlyphPixels = 48.0f; ///< Pixels per line height.
    static constexpr int kPad = 6;               ///< Distance margin round each glyph, pixels.

    /// An atlas of `font`, which must outlive it.
    explicit GlyphAtlas(const Font& font);

    /// The character's place, drawing it in the first time.
    const AtlasGlyph& glyph(char32_t codepoint);
    /// Draws in every character of `text` (UTF-8) not drawn yet.
    void add(const std::u32string& text);

    /// The pixels, row by row, top row first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Grows each time glyphs are drawn in: a backend uploads when it differs from its copy.
    uint32_t version() const { return version_; }
    /// Rows [dirtyTop, dirtyBottom) changed since `markUploaded`.
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void markUploaded() { dirtyTop_ = dirtyBottom_ = 0; }

    /// Writes the atlas to `path` so a later start can skip drawing its glyphs; false with a
    /// line in `error` when the file cannot be written.
    bool save(const std::string& path, std::string& error) const;
    /// Reads an atlas written by `save` for the same font; false (the atlas as it was) when the
    /// file is missing, damaged or made from another font.
    bool load(const std::string& path);

private:
    const Font& font_;                                ///< Glyph shapes.
    std::vector<uint8_t> pixels_;                     ///< kSize * kSize.
    std::unordered_map<char32_t, AtlasGlyph> glyphs_; ///< Characters drawn so far.
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;        ///< Packing cursor: glyphs go in rows.
    uint32_t version_ = 0;                            ///< Changes counted.
    int dirtyTop_ = 0, dirtyBottom_ = 0;              ///< Rows changed since the last upload.
};

} // namespace orc
