/*
 * Reads a TrueType file through stb_truetype and answers in line heights, so callers can scale a
 * text to any size. Font::load does the checks that can fail and fixes the unit scale; the metric,
 * kerning and bitmap lookups then rely on both. Metrics and kerning are cached inside const
 * methods without a lock, so one Font must not be used from several threads at once. UTF-8
 * decoding and the choice of font file stand apart from the class.
 */
#include "engine/render/Font.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <stb_truetype.h>

namespace orc {

// info keeps a pointer into bytes, so bytes must not be resized or replaced once stbtt_InitFont
// has run.
struct Font::Impl {
    std::vector<unsigned char> bytes; ///< The whole file; stb_truetype reads it in place.
    stbtt_fontinfo info{};            ///< Parsed tables.
    float unitScale = 1.0f;           ///< Font units to line heights.
};

// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font file " + path;
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    impl->bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(impl->bytes.data()), size)) impl->bytes.clear();
    // An empty file or a short read becomes offset -1, so stb_truetype is not handed an empty
    // buffer.
    const int offset = impl->bytes.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) {
        error = "the font file " + path + " is not a TrueType font";
        return nullptr;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
    // desc is normally negative: asc 1900, desc -500 and gap 0 make a line of 2400, an ascent of
    // about 0.79 and a descent of about 0.21. The check below keeps the scale from dividing by
    // zero.
    const int line = asc - desc + gap;
    if (line <= 0) {
        error = "the font file " + path + " has no line metrics";
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font());
    impl->unitScale = 1.0f / static_cast<float>(line);
    f->ascent_ = static_cast<float>(asc) * impl->unitScale;
    f->descent_ = static_cast<float>(-desc) * impl->unitScale;
    f->impl_ = std::move(impl);
    return f;
}

// Missing characters are cached too, as zeros with present false. References stay valid while the
// cache grows, since unordered_map does not move its elements.
const GlyphMetrics& Font::glyph(char32_t cp) const {
    auto it = cache_.find(cp);
    if (it != cache_.end()) return it->second;
    GlyphMetrics g;
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    if (index != 0) {
        const float s = impl_->unitScale;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // A glyph without an outline, such as a space, keeps its advance but gets an empty box.
        if (!stbtt_GetGlyphBox(&impl_->info, index, &x0, &y0, &x1, &y1)) x0 = y0 = x1 = y1 = 0;
        g.present = true;
        g.advance = adv * s;
        g.x0 = x0 * s;
        g.y0 = y0 * s;
        g.x1 = x1 * s;
        g.y1 = y1 * s;
    }
    return cache_.emplace(cp, g).first->second;
}

float Font::kerning(char32_t left, char32_t right) const {
    const uint64_t key = static_cast<uint64_t>(left) << 32 | right;
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
    const float k =
        stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) * impl_->unitScale;
    return kerning_.emplace(key, k).first->second;
}

std::optional<GlyphBitmap> Font::distanceBitmap(char32_t cp, float pixelHeight, int pad) const {
    const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
    if (index == 0) return std::nullopt;
    const float scale = impl_->unitScale * pixelHeight;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // 128 on the edge; each pixel of distance moves the value by 128 / pad.
    const float perPixel = 128.0f / static_cast<float>(pad > 0 ? pad : 1);
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale, index, pad, 128, perPixel, &w, &h, &xoff, &yoff);
    if (!sdf) return std::nullopt;
    GlyphBitmap b;
    b.width = w;
    b.height = h;
    b.pixels.assign(sdf, sdf + static_cast<size_t>(w) * h);
    stbtt_FreeSDF(sdf, nullptr);
    b.x0 = static_cast<float>(xoff) / pixelHeight;
    b.x1 = static_cast<float>(xoff + w) / pixelHeight;
    // yoff runs down from the baseline to the top row, hence the sign change: at 48 pixels per
    // line, yoff -36 and h 48 give y1 0.75 and y0 -0.25.
    b.y1 = static_cast<float>(-yoff) / pixelHeight;
    b.y0 = static_cast<float>(-yoff - h) / pixelHeight;
    return b;
}

uint64_t Font::fingerprint() const {
    // FNV-1a over eight bytes at a time: a start-up hashes the whole file once.
    const std::vector<unsigned char>& b = impl_->bytes;
    uint64_t h = 14695981039346656037ull ^ b.size();
    size_t i = 0;
    for (; i + 8 <= b.size(); i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, &b[i], 8);
        h = (h ^ word) * 1099511628211ull;
        // Multiplication carries differences only towards higher bits; this brings them back down.
        h ^= h >> 29;
    }
    for (; i < b.size(); ++i) h = (h ^ b[i]) * 1099511628211ull;
    return h;
}

std::string gameFontPath(const std::string& dataDir) {
    const std::string candidates[] = {dataDir + "/fonts/DejaVuSans.ttf",
                                      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    // The error_code overload keeps a failed check from throwing. The system path is returned even
    // when neither file exists.
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    return candidates[1];
}

// Each failure emits one U+FFFD and moves on a single byte, so a broken sequence can yield
// several, and decoding resumes at the next valid character. Bytes E2 82 AC build up 0x02, 0x82
// and then 0x20AC.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        int len = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // A sequence cut off by the end of the text is refused before the loop below could read
        // past it.
        if (i + len > n) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms and surrogates are not characters.
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Bytes C0 80 decode to 0, below the two-byte minimum of 0x80, so they are refused.
        if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

} // namespace orc
