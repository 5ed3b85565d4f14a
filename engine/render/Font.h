#pragma once
// The game's font: glyph metrics and signed-distance bitmaps from a TrueType file, no GPU.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orc {

/// Where a glyph sits, in line heights (1 = one line), y up from the baseline.
struct GlyphMetrics {
    bool present = false; ///< The font has this character.
    float advance = 0.0f; ///< Pen movement after the glyph.
    float x0 = 0.0f;      ///< Left of the ink box from the pen.
    float y0 = 0.0f;      ///< Bottom of the ink box.
    float x1 = 0.0f;      ///< Right of the ink box.
    float y1 = 0.0f;      ///< Top of the ink box.
};

/// A glyph as a signed-distance bitmap: 128 on the outline, more inside, less outside.
struct GlyphBitmap {
    int width = 0;               ///< Pixels.
    int height = 0;              ///< Pixels.
    std::vector<uint8_t> pixels; ///< Row by row, top row first.
    float x0 = 0.0f;             ///< Bitmap box in line heights from the pen, y up.
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/// A TrueType font file in memory.
class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a font file; none (with the reason in `error`) when it cannot be used.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);

    /// Distance from the baseline to the top of the tallest letters, in line heights.
    float ascent() const { return ascent_; }
    /// Distance from the baseline down to the lowest descender (positive), in line heights.
    float descent() const { return descent_; }
    /// Metrics of a character (cached).
    const GlyphMetrics& glyph(char32_t codepoint) const;
    /// Extra pen movement between two characters, in line heights (cached: the font's tables
    /// are slow to search and every text is laid out again each frame).
    float kerning(char32_t left, char32_t right) const;
    /// A distance bitmap of a character drawn `pixelHeight` pixels per line, with `pad` pixels
    /// of margin; none for a character without ink (a space) or one the font lacks.
    std::optional<GlyphBitmap> distanceBitmap(char32_t codepoint, float pixelHeight, int pad) const;
    /// A hash of the file's bytes: tells whether something made from a font was made from this one.
    uint64_t fingerprint() const;

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;                               ///< The parsed file.
    float ascent_ = 0.8f;                                      ///< In line heights.
    float descent_ = 0.2f;                                     ///< In line heights.
    mutable std::unordered_map<char32_t, GlyphMetrics> cache_; ///< Metrics looked up so far.
    mutable std::unordered_map<uint64_t, float> kerning_;      ///< Pairs looked up so far, left << 32 | right.
};

/// The font file the game draws its texts with: data/fonts/DejaVuSans.ttf when the data folder
/// has one, else the system's DejaVu Sans; the first candidate path when neither exists.
std::string gameFontPath(const std::string& dataDir);

/// The characters of a UTF-8 text; a broken byte sequence reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);

} // namespace orc
