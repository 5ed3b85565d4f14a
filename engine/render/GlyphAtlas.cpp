/*
 * Packs distance bitmaps of a font's characters into one square picture and can keep that picture
 * in a file. A lookup that misses draws the bitmap on the current shelf, a row as tall as its
 * tallest glyph, and records the outcome. Each drawing widens the dirty rows and raises the
 * version, which tells a backend what to upload. The file carries the packing cursor too, so
 * drawing can go on after a load.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/render/Font.h"

namespace orc {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'C', 'G', 'L', 'Y', 'P', '1'};

/// The file: magic, font fingerprint, glyph pixels, pad, the packing cursor, the glyphs, then
/// the used rows of pixels. Numbers in the machine's own order: the file is a build product.
struct Header {
    char magic[8];
    uint64_t font;
    float glyphPixels;
    int32_t pad, size, shelfX, shelfY, shelfH, rows;
    uint32_t count;
};

// Like Header, this is written as raw bytes: changing a field changes the file format, and kMagic
// must change with it or older files could be misread.
struct Record {
    uint32_t codepoint;
    uint32_t ink;
    float box[8];
};

} // namespace

GlyphAtlas::GlyphAtlas(const Font& font) : font_(font), pixels_(static_cast<size_t>(kSize) * kSize, 0) {}

const AtlasGlyph& GlyphAtlas::glyph(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph g;
    if (auto bmp = font_.distanceBitmap(cp, kGlyphPixels, kPad)) {
        // The extra pixel keeps neighbours apart. With shelfX_ 1000 and a width of 30, 1031
        // exceeds 1024, so the glyph starts a new shelf below the tallest of this one.
        if (shelfX_ + bmp->width + 1 > kSize) {
            shelfX_ = 0;
            shelfY_ += shelfH_ + 1;
            shelfH_ = 0;
        }
        // A full atlas leaves later characters out rather than drawing over earlier ones.
        if (shelfY_ + bmp->height + 1 <= kSize && bmp->width + 1 <= kSize) {
            for (int y = 0; y < bmp->height; ++y)
                std::memcpy(&pixels_[static_cast<size_t>(shelfY_ + y) * kSize + shelfX_],
                            &bmp->pixels[static_cast<size_t>(y) * bmp->width], static_cast<size_t>(bmp->width));
            const float s = 1.0f / static_cast<float>(kSize);
            g.ink = true;
            g.u0 = shelfX_ * s;
            g.v0 = shelfY_ * s;
            g.u1 = (shelfX_ + bmp->width) * s;
            g.v1 = (shelfY_ + bmp->height) * s;
            g.x0 = bmp->x0;
            g.y0 = bmp->y0;
            g.x1 = bmp->x1;
            g.y1 = bmp->y1;
            // Equal bounds mean no rows are pending; without this step, min would stretch the
            // range up to row 0. From empty, a 40-row glyph at shelfY_ 100 gives [100, 140).
            if (dirtyTop_ == dirtyBottom_) dirtyTop_ = dirtyBottom_ = shelfY_;
            dirtyTop_ = std::min(dirtyTop_, shelfY_);
            dirtyBottom_ = std::max(dirtyBottom_, shelfY_ + bmp->height);
            ++version_;
            shelfX_ += bmp->width + 1;
            shelfH_ = std::max(shelfH_, bmp->height);
        }
    }
    // Characters without ink or room are stored too, so they are not tried again. The reference
    // lasts until load replaces the map.
    return glyphs_.emplace(cp, g).first->second;
}

void GlyphAtlas::add(const std::u32string& text) {
    for (char32_t c : text)
        if (c >= 32) glyph(c);
}

bool GlyphAtlas::save(const std::string& path, std::string& error) const {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.font = font_.fingerprint();
    h.glyphPixels = kGlyphPixels;
    h.pad = kPad;
    h.size = kSize;
    h.shelfX = shelfX_;
    h.shelfY = shelfY_;
    h.shelfH = shelfH_;
    // Rows below the current shelf are still blank, so they are not written; load fills them with
    // zeros.
    h.rows = std::min(kSize, shelfY_ + shelfH_);
    h.count = static_cast<uint32_t>(glyphs_.size());
    std::vector<Record> records;
    for (const auto& [cp, g] : glyphs_)
        records.push_back(
            {static_cast<uint32_t>(cp), g.ink ? 1u : 0u, {g.u0, g.v0, g.u1, g.v1, g.x0, g.y0, g.x1, g.y1}});
    // The map has no fixed order; sorting keeps it from affecting the file.
    std::sort(records.begin(), records.end(),
              [](const Record& a, const Record& b) { return a.codepoint < b.codepoint; });
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(reinterpret_cast<const char*>(records.data()),
              static_cast<std::streamsize>(records.size() * sizeof(Record)));
    out.write(reinterpret_cast<const char*>(pixels_.data()), static_cast<std::streamsize>(h.rows) * kSize);
    // A stream that failed to open or write stays failed, so this one test covers the steps above.
    if (!out.flush()) {
        error = "cannot write the glyph atlas " + path;
        return false;
    }
    return true;
}

bool GlyphAtlas::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    // The count limit bounds the allocation below to 1048576 records. The fingerprint comes last
    // because it hashes the whole font file.
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.glyphPixels != kGlyphPixels || h.pad != kPad ||
        h.size != kSize || h.rows < 0 || h.rows > kSize || h.shelfX < 0 || h.shelfX > kSize || h.shelfY < 0 ||
        h.shelfY > kSize || h.shelfH < 0 || h.shelfH > kSize || h.count > 1u << 20 || h.font != font_.fingerprint())
        return false;
    std::vector<Record> records(h.count);
    if (!in.read(reinterpret_cast<char*>(records.data()),
                 static_cast<std::streamsize>(records.size() * sizeof(Record))))
        return false;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize, 0);
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(h.rows) * kSize)) return false;
    std::unordered_map<char32_t, AtlasGlyph> glyphs;
    for (const Record& r : records) {
        for (float v : r.box)
            if (!(v >= -64.0f && v <= 64.0f)) return false; // also refuses NaN
        const float* b = r.box;
        // The order must match both the box written by save and the members of AtlasGlyph.
        glyphs[static_cast<char32_t>(r.codepoint)] = {r.ink != 0, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]};
    }
    // Nothing is assigned before this point, which is how a refused file leaves the atlas
    // untouched.
    pixels_ = std::move(pixels);
    glyphs_ = std::move(glyphs);
    shelfX_ = h.shelfX;
    shelfY_ = h.shelfY;
    shelfH_ = h.shelfH;
    // The loaded rows count as changed and the version rises, so a backend uploads them as it
    // would fresh glyphs.
    dirtyTop_ = 0;
    dirtyBottom_ = h.rows;
    ++version_;
    return true;
}

} // namespace orc
