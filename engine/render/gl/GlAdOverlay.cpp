/*
 * Paints a banner or a full-screen card from flat rectangles and single lines of text, all drawn
 * with one unit quad that the vertex shader stretches over a rectangle given in fractions of the
 * view. `init` must have succeeded before `draw`, since the text path uses the font unchecked.
 * `draw` sets the view's aspect and the GL state that `fill` and `text` rely on. The first use of
 * a string renders it into a distance texture, which is kept until the overlay is destroyed.
 */
#include "engine/render/gl/GlAdOverlay.h"
#include "engine/render/gl/GlShader.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace orc {

namespace {

/// Pixels per line height of the text images.
constexpr float kTextPixels = 64.0f;
/// Margin of a text image, pixels.
constexpr int kTextPad = 6;

// A unit quad placed by a rectangle in fractions of the view, y from the top.
constexpr const char* kQuadVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
out vec2 vUv;
void main() {
    vec2 p = uRect.xy + aCorner * uRect.zw;
    vUv = aCorner;
    gl_Position = vec4(p.x * 2.0 - 1.0, 1.0 - p.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kFlatFragment = R"(
precision mediump float;
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

// The texture holds distances, not coverage, so the edge is cut at 0.5 and softened over about a
// screen pixel's change in distance. The floor of 0.02 keeps the two smoothstep limits apart where
// the distance is flat and `fwidth` gives 0.
constexpr const char* kTextFragment = R"(
precision mediump float;
in vec2 vUv;
uniform sampler2D uText;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    float d = texture(uText, vUv).r;
    float w = max(fwidth(d), 0.02);
    outColor = vec4(uColor.rgb, uColor.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

GLuint linkProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint p = buildShaderProgram(vertex, fragment, error);
    if (!p) error = "the advert shaders: " + error;
    return p;
}

// The house look: deep night blue, the game's gold, off-white words.
const Color kPanel{0.07f, 0.09f, 0.16f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
const Color kWords{1.0f, 0.97f, 0.9f, 1.0f};
const Color kBannerInk{0.16f, 0.1f, 0.05f, 1.0f};

} // namespace

// Needs the GL context current. GL ignores the name 0, so an overlay whose `init` stopped half-way
// can be destroyed too.
GlAdOverlay::~GlAdOverlay() {
    for (auto& [s, t] : texts_) glDeleteTextures(1, &t.texture);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(rectProgram_);
    glDeleteProgram(textProgram_);
}

bool GlAdOverlay::init(const std::string& dataDir, std::string& error) {
    font_ = Font::load(gameFontPath(dataDir), error);
    if (!font_) return false;
    rectProgram_ = linkProgram(kQuadVertex, kFlatFragment, error);
    // The second program is tried only if the first linked, so one test covers both and `error`
    // keeps the first failure.
    textProgram_ = rectProgram_ ? linkProgram(kQuadVertex, kTextFragment, error) : 0;
    if (!textProgram_) return false;
    // Corners in triangle-strip order: two triangles share the middle pair.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

// Measures the string, then draws it with the same pen steps, so the image is as wide as its
// glyphs need plus the margin. Later calls with the same string return the stored image; map
// entries do not move, so the reference outlasts further insertions.
const GlAdOverlay::TextImage& GlAdOverlay::textImage(const std::string& s) {
    if (auto it = texts_.find(s); it != texts_.end()) return it->second;
    const std::u32string chars = decodeUtf8(s);
    float pen = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        pen += font_->glyph(chars[i]).advance;
        if (i + 1 < chars.size()) pen += font_->kerning(chars[i], chars[i + 1]);
    }
    const int width = static_cast<int>(std::ceil(pen * kTextPixels)) + 2 * kTextPad;
    const int height = static_cast<int>(std::ceil((font_->ascent() + font_->descent()) * kTextPixels)) + 2 * kTextPad;
    const float baseline = kTextPad + font_->ascent() * kTextPixels; // rows from the top
    // Zero is the far outside of a distance image, so untouched pixels come out transparent.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    pen = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (auto g = font_->distanceBitmap(chars[i], kTextPixels, kTextPad)) {
            const int left = static_cast<int>(std::lround(kTextPad + (pen + g->x0) * kTextPixels));
            // Glyph boxes measure y up from the baseline while image rows run down, hence the
            // minus.
            const int top = static_cast<int>(std::lround(baseline - g->y1 * kTextPixels));
            for (int y = 0; y < g->height; ++y)
                for (int x = 0; x < g->width; ++x) {
                    const int tx = left + x, ty = top + y;
                    if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
                    uint8_t& dst = pixels[static_cast<size_t>(ty) * width + tx];
                    // Neighbouring glyph boxes overlap by their margins; keeping the larger value
                    // stops one letter's empty border from erasing the edge of the letter before
                    // it.
                    dst = std::max(dst, g->pixels[static_cast<size_t>(y) * g->width + x]);
                }
        }
        pen += font_->glyph(chars[i]).advance;
        if (i + 1 < chars.size()) pen += font_->kerning(chars[i], chars[i + 1]);
    }
    TextImage img;
    img.aspect = static_cast<float>(width) / static_cast<float>(height);
    glGenTextures(1, &img.texture);
    glBindTexture(GL_TEXTURE_2D, img.texture);
    // Rows are `width` single bytes with no padding; GL's default alignment of 4 would misread
    // widths not divisible by 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texts_.emplace(s, img).first->second;
}

void GlAdOverlay::fill(const AdRect& r, const Color& color) {
    glUseProgram(rectProgram_);
    glUniform4f(glGetUniformLocation(rectProgram_, "uRect"), r.x, r.y, r.w, r.h);
    glUniform4f(glGetUniformLocation(rectProgram_, "uColor"), color.r, color.g, color.b, color.a);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlAdOverlay::text(const std::string& s, float cx, float cy, float height, float maxWidth, const Color& color) {
    if (s.empty()) return;
    const TextImage& img = textImage(s);
    // The image's height includes its margins; the line itself is about 80 per cent of it.
    float h = height / 0.8f;
    // Width and height are fractions of different sides, so the view's aspect must be divided out.
    // With a view aspect of 0.5, a height of 0.08 gives h = 0.1, and an image of aspect 5 gives w
    // = 1.0; a limit of 0.8 then shrinks both, to w = 0.8 and h = 0.08, keeping the letters'
    // proportions.
    float w = h * img.aspect / viewAspect_;
    if (w > maxWidth) {
        h *= maxWidth / w;
        w = maxWidth;
    }
    glUseProgram(textProgram_);
    glUniform4f(glGetUniformLocation(textProgram_, "uRect"), cx - w / 2, cy - h / 2, w, h);
    glUniform4f(glGetUniformLocation(textProgram_, "uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(glGetUniformLocation(textProgram_, "uText"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, img.texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void GlAdOverlay::draw(const HouseAdService& ads, const ViewRect& view) {
    const auto card = ads.card();
    if (!card && !ads.bannerVisible()) return;
    // Set before any `text` call, which divides by it; the height is held to at least 1 so a
    // collapsed view does not divide by zero.
    viewAspect_ = static_cast<float>(view.width) / static_cast<float>(std::max(view.height, 1));
    glViewport(view.x, view.y, view.width, view.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // The vertex shader flips y, which turns the quad clockwise; under GL's default winding,
    // back-face culling would drop it.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: alpha 0.16 over 1 gives 0.16 +
    // 0.84 = 1, where the colour factors would give about 0.87.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const std::string& title = ads.texts.title;
    // A card covers the whole view, so the banner is left out while one is up.
    if (ads.bannerVisible() && !card) {
        fill({0.0f, 0.0f, 1.0f, kBannerHeight}, kGold);
        // A thin dark line inside the strip's lower edge, painted after the gold so it shows.
        fill({0.0f, kBannerHeight - 0.004f, 1.0f, 0.004f}, kBannerInk);
        text(title, 0.5f, kBannerHeight * 0.5f, kBannerHeight * 0.5f, 0.8f, kBannerInk);
    }
    if (card) {
        // Painted in order with no depth test: the opaque panel first hides the game, then the
        // words go on top.
        fill({0.0f, 0.0f, 1.0f, 1.0f}, kPanel);
        fill({0.1f, 0.27f, 0.8f, 0.006f}, kGold);
        text(title, 0.5f, 0.34f, 0.08f, 0.8f, kGold);
        text(card->line, 0.5f, 0.43f, 0.035f, 0.86f, kWords);
        if (card->kind == AdKind::Rewarded && card->countdown > 0)
            text(std::to_string(card->countdown), 0.5f, 0.6f, 0.14f, 0.5f, kGold);
        if (card->closeVisible) {
            // Drawn from the service's own rectangle, so the button seen matches the one it
            // reports.
            const AdRect& b = card->closeButton;
            fill(b, Color(1.0f, 1.0f, 1.0f, 0.16f));
            text("×", b.x + b.w / 2, b.y + b.h / 2, b.h * 0.7f, b.w, kWords);
        }
    }
    glBindVertexArray(0);
    // Depth test and culling are switched back on whatever they were before; blending, its factors
    // and the viewport stay as set here.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

} // namespace orc
