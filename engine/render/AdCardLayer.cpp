#include "engine/render/AdCardLayer.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderListBuilder.h"

namespace orc {

namespace {

// The house look: deep night blue, the game's gold, off-white words.
const Color kPanel{0.07f, 0.09f, 0.16f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
const Color kWords{1.0f, 0.97f, 0.9f, 1.0f};
const Color kBannerInk{0.16f, 0.1f, 0.05f, 1.0f};

/// Draws into the list's screen layer, with rectangles in fractions of the view (y from the top).
struct Painter {
    TextKit& text;
    RenderList& list;

    void fill(const AdRect& r, const Color& color) {
        SpriteDraw s;
        s.model =
            glm::translate(Mat4(1.0f), Vec3((r.x + r.w * 0.5f) * list.view.x, (r.y + r.h * 0.5f) * list.view.y, 0.0f));
        s.size = Vec2(r.w * list.view.x, r.h * list.view.y);
        s.color = color;
        s.shape = SpriteShape::Square;
        list.screen.add(s);
    }

    /// A line of text centred on (cx, cy) whose letters are about `height` of the view tall,
    /// narrowed to at most `maxWidth` of the view.
    void line(const std::string& s, float cx, float cy, float height, float maxWidth, const Color& color) {
        if (s.empty() || !text.font()) return;
        float size = height * 1.05f * list.view.y; // a line is a little taller than its letters
        const float width = text.width(s, size), room = maxWidth * list.view.x;
        if (width > room) size *= room / width;
        // Laid out y up; the screen layer's y runs down.
        const Mat4 at = glm::scale(glm::translate(Mat4(1.0f), Vec3(cx * list.view.x, cy * list.view.y, 0.0f)),
                                   Vec3(1.0f, -1.0f, 1.0f));
        const TextDraw t = text.add(list.textVertices, s, size, "middle_center", at, color, Color(0.0f));
        if (t.count > 0) list.screen.add(t);
    }
};

} // namespace

void addAdverts(const AdScreen& shown, TextKit& text, RenderList& list) {
    const auto& card = shown.card;
    if (!card && !shown.banner) return;
    Painter p{text, list};
    const std::string& title = shown.title;
    if (shown.banner && !card) {
        p.fill({0.0f, 0.0f, 1.0f, kBannerHeight}, kGold);
        p.fill({0.0f, kBannerHeight - 0.004f, 1.0f, 0.004f}, kBannerInk);
        p.line(title, 0.5f, kBannerHeight * 0.5f, kBannerHeight * 0.5f, 0.8f, kBannerInk);
    }
    if (card) {
        p.fill({0.0f, 0.0f, 1.0f, 1.0f}, kPanel);
        p.fill({0.1f, 0.27f, 0.8f, 0.006f}, kGold);
        p.line(title, 0.5f, 0.34f, 0.08f, 0.8f, kGold);
        p.line(card->line, 0.5f, 0.43f, 0.035f, 0.86f, kWords);
        if (card->kind == AdKind::Rewarded && card->countdown > 0)
            p.line(std::to_string(card->countdown), 0.5f, 0.6f, 0.14f, 0.5f, kGold);
        if (card->closeVisible) {
            const AdRect& b = card->closeButton;
            p.fill(b, Color(1.0f, 1.0f, 1.0f, 0.16f));
            p.line("×", b.x + b.w / 2, b.y + b.h / 2, b.h * 0.7f, b.w, kWords);
        }
    }
}

} // namespace orc
