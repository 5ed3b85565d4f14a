#include "app/PadControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/input/Picking.h"
#include "engine/input/ScreenPoint.h"
#include "engine/input/TouchRouter.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace orc {

namespace {

/// How long the picker's ray is, as for a finger's tap.
constexpr float kTapReach = 100.0f;
/// Below this a stick at rest reads as centred (pads rarely rest at zero).
constexpr float kStickRest = 0.2f;
/// Past this the stick counts as an arrow for moving the focus.
constexpr float kStickArrow = 0.6f;

/// The arrows as a direction, x right, y forward; zero when none or opposite ones are held.
Vec2 arrows(const GamepadState& p) {
    return {static_cast<float>(p.right) - static_cast<float>(p.left),
            static_cast<float>(p.up) - static_cast<float>(p.down)};
}

/// Where the pad walks: the arrows, else the stick out of its rest.
Vec2 walkOf(const GamepadState& p) {
    const Vec2 a = arrows(p);
    if (a != Vec2(0.0f)) return glm::normalize(a);
    return glm::length(p.stick) > kStickRest ? p.stick : Vec2(0.0f);
}

/// A joystick the player walks with right now: the pad walks rather than moves the focus.
bool walking(Runtime& rt) {
    if (rt.timeScale() <= 0.0f) return false; // paused: the pause panel's buttons are for the focus
    for (Joystick* j : rt.componentsOf<Joystick>())
        if (j->enabled() && !j->removing() && !j->object()->removing() && j->object()->activeInHierarchy()) return true;
    return false;
}

/// The buttons a tap could reach now, each with its screen point.
std::vector<std::pair<Object*, Vec2>> focusable(Runtime& rt) {
    std::vector<Object*> buttons;
    rt.forEachActive([&](Object& o) {
        if (o.tag == "button" && !o.removing()) buttons.push_back(&o);
    });
    std::vector<std::pair<Object*, Vec2>> out;
    for (Object* o : buttons)
        if (PadControl::canFocus(rt, *o))
            if (auto at = screenPointOf(rt, *o)) out.emplace_back(o, *at);
    return out;
}

} // namespace

bool PadControl::canFocus(Runtime& rt, Object& o) {
    if (o.removing() || !o.activeInHierarchy() || o.tag != "button") return false;
    const auto at = screenPointOf(rt, o);
    if (!at) return false;
    const auto hit = pickAt(rt, *at, kTapReach);
    return hit && hit->collider->object() == &o;
}

Object* PadControl::focused(Runtime& rt) {
    Object* o = focus_.get();
    if (o && !canFocus(rt, *o)) {
        focus_.reset();
        o = nullptr;
    }
    return o;
}

void PadControl::move(Runtime& rt, const Vec2& way) {
    const auto buttons = focusable(rt);
    if (buttons.empty()) return;
    Object* from = focused(rt);
    const Vec2 screen = rt.screen();
    Vec2 at = screen * 0.5f;
    if (from) {
        if (auto p = screenPointOf(rt, *from)) at = *p;
    }
    // Screen y grows downwards; the arrows' forward is up.
    const Vec2 dir = glm::normalize(Vec2(way.x, -way.y));
    // The nearest button within 45 degrees of the way comes first (the next row down from a
    // wide button is its neighbour's, not the one straight under it further on); else the
    // nearest to the way's line.
    Object* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& [o, p] : buttons) {
        if (o == from) continue;
        const Vec2 d = p - at;
        const float along = glm::dot(d, dir);
        // With nothing in focus yet, the button nearest the middle comes first, whichever way.
        if (from && along <= 1.0f) continue;
        const float aside = std::abs(d.x * dir.y - d.y * dir.x);
        const bool inCone = !from || aside <= along;
        const float score = !from ? glm::length(d) : inCone ? along + 0.5f * aside : along + 2.0f * aside;
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            bestScore = score;
            bestInCone = inCone;
            best = o;
        }
    }
    if (best) focus_ = best;
}

void PadControl::step(Runtime& rt, int by) {
    auto buttons = focusable(rt);
    if (buttons.empty()) return;
    // Reading order: top to bottom, then left to right.
    std::sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) {
        if (std::abs(a.second.y - b.second.y) > 1.0f) return a.second.y < b.second.y;
        return a.second.x < b.second.x;
    });
    Object* from = focused(rt);
    const auto here = std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.first == from; });
    const int n = static_cast<int>(buttons.size());
    const int i = here == buttons.end() ? (by > 0 ? -1 : 0) : static_cast<int>(here - buttons.begin());
    focus_ = buttons[static_cast<size_t>(((i + by) % n + n) % n)].first;
}

void PadControl::apply(Runtime& rt, TouchRouter& router, const GamepadState& pad, const std::function<void()>& pause) {
    const GamepadState was = last_;
    last_ = pad;
    const Vec2 walk = walkOf(pad);
    const bool active = pad.connected && (walk != Vec2(0.0f) || pad.south || pad.start || pad.previous || pad.next);
    // The pad holds one key for the game while anything on it is held.
    if (active != keyHeld_) {
        router.key(rt, active);
        keyHeld_ = active;
    }
    if (!pad.connected) {
        if (walked_) router.setKeyStick(Vec2(0.0f));
        walked_ = false;
        return;
    }
    if (active) inUse_ = true;

    const bool walks = walking(rt);
    const bool padWalks = walks && walk != Vec2(0.0f);
    if (padWalks) router.setKeyStick(walk);
    // Let go once it stops (a page sets the keys' direction only when a key changes).
    if (!padWalks && walked_) router.setKeyStick(Vec2(0.0f));
    walked_ = padWalks;
    if (walks) {
        lastWay_ = Vec2(0.0f);
    } else {
        // One step of the focus for each push of the arrows (or the stick past its middle).
        Vec2 way = arrows(pad);
        if (way == Vec2(0.0f) && glm::length(pad.stick) > kStickArrow)
            way = std::abs(pad.stick.x) > std::abs(pad.stick.y) ? Vec2(std::copysign(1.0f, pad.stick.x), 0.0f)
                                                                : Vec2(0.0f, std::copysign(1.0f, pad.stick.y));
        if (way != Vec2(0.0f) && way != lastWay_) move(rt, way);
        lastWay_ = way;
    }
    if (pad.next && !was.next) step(rt, 1);
    if (pad.previous && !was.previous) step(rt, -1);
    if (pad.start && !was.start && pause) pause();
    if (pad.south && !was.south) {
        if (Object* o = focused(rt)) {
            if (auto at = screenPointOf(rt, *o)) router.tapAt(rt, *at);
        } else if (!walks) {
            move(rt, Vec2(0.0f, 1.0f)); // nothing in focus yet: show where it starts
        }
    }
}

void PadControl::draw(Runtime& rt, RenderList& list) {
    if (!inUse_) return;
    Object* o = focused(rt);
    Camera* cam = o ? mainCamera(rt) : nullptr;
    if (!cam) return;
    // The frame goes round the button's box as the camera shows it.
    const Vec2 view = list.view;
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    if (auto* c = o->get<Collider>(); c && c->enabled()) {
        const WorldBox& b = c->worldBox();
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner =
                b.center + b.axes * (b.half * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
            if (auto p = cam->worldToScreen(corner, view)) {
                lo = glm::min(lo, *p);
                hi = glm::max(hi, *p);
            }
        }
    }
    if (lo.x > hi.x) {
        auto at = cam->worldToScreen(o->transform().position(), view);
        if (!at) return;
        lo = *at - Vec2(view.x * 0.08f);
        hi = *at + Vec2(view.x * 0.08f);
    }
    const float pad = view.x * 0.012f, thick = std::max(2.0f, view.x * 0.008f);
    lo -= Vec2(pad);
    hi += Vec2(pad);
    const Color color(1.0f, 0.86f, 0.3f, 0.95f);
    auto bar = [&](const Vec2& centre, const Vec2& size) {
        SpriteDraw s;
        s.model = glm::translate(Mat4(1.0f), Vec3(centre, 0.0f));
        s.size = size;
        s.color = color;
        s.shape = SpriteShape::Square;
        list.screen.add(s);
    };
    const Vec2 mid = (lo + hi) * 0.5f, size = hi - lo;
    bar({mid.x, lo.y}, {size.x + thick, thick});
    bar({mid.x, hi.y}, {size.x + thick, thick});
    bar({lo.x, mid.y}, {thick, size.y + thick});
    bar({hi.x, mid.y}, {thick, size.y + thick});
}

} // namespace orc
