#include "app/UiMotion.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"

namespace orc {

namespace {

constexpr float kDipDown = 0.06f; ///< Seconds to the bottom of a dip.
constexpr float kSpring = 0.25f;  ///< Seconds the spring back takes to settle.
constexpr float kJump = 1.0f;     ///< A panel that moves further in one frame came into view.

Object* buttonOf(Object* o) {
    for (; o; o = o->parent())
        if (o->tag.str() == "button") return o;
    return nullptr;
}

} // namespace

float UiMotion::dipScale(float t, float held) {
    const float depth = 1.0f - kDip;
    // Down quickly, and down it stays while held.
    const float bottom = held < 0.0f ? t : std::max(held, kDipDown);
    if (t < kDipDown) return 1.0f - depth * (t / kDipDown);
    if (t < bottom) return kDip;
    // Let go: a damped spring back through a small overshoot.
    const float s = t - bottom;
    if (s >= kSpring) return 1.0f;
    return 1.0f - depth * std::exp(-s * 16.0f) * std::cos(s * 28.0f);
}

float UiMotion::panelScale(float t) {
    if (t >= kPanelIn) return 1.0f;
    const float u = std::clamp(t / kPanelIn, 0.0f, 1.0f);
    // Ease out with a touch of overshoot, so it lands rather than stops.
    const float c = 1.4f;
    const float e = 1.0f + (c + 1.0f) * std::pow(u - 1.0f, 3.0f) + c * std::pow(u - 1.0f, 2.0f);
    return kPanelFrom + (1.0f - kPanelFrom) * e;
}

void UiMotion::beforeFrame(Runtime& rt) {
    const Input& in = rt.input();
    const double now = rt.realTime();
    if (in.pointerDown)
        if (auto hit = pickAt(rt, in.pointer, 1000.0f))
            if (Object* b = buttonOf(hit->collider ? hit->collider->object() : nullptr)) presses_[b] = Press{now, -1.0};
    if (!in.pointerHeld)
        for (auto& [o, p] : presses_)
            if (p.up < 0.0) p.up = now;
}

void UiMotion::update(Runtime& rt) {
    const double now = rt.realTime();
    extras_.clear();
    // Only objects alive this frame are kept: a removed one's address may come back as another.
    std::unordered_set<const Object*> live;
    std::unordered_map<const Object*, Panel> panels;
    rt.forEachActive([&](Object& o) {
        if (o.removing()) return;
        live.insert(&o);
        if (o.name != "panel_back" || !o.parent()) return;
        const Object* panel = o.parent();
        const Vec3 at = panel->transform().position();
        auto was = panels_.find(panel);
        Panel p{at, -1.0};
        if (was == panels_.end() || glm::length(at - was->second.at) > kJump)
            p.since = now;
        else
            p.since = was->second.since;
        panels[panel] = p;
    });
    panels_.swap(panels);
    for (auto& [o, p] : panels_) {
        if (p.since < 0.0) continue;
        const float t = static_cast<float>(now - p.since);
        if (t >= kPanelIn) {
            p.since = -1.0;
            continue;
        }
        extras_[o] = glm::scale(Mat4(1.0f), Vec3(panelScale(t)));
    }
    for (auto it = presses_.begin(); it != presses_.end();) {
        const float t = static_cast<float>(now - it->second.down);
        const float held = it->second.up < 0.0 ? -1.0f : static_cast<float>(it->second.up - it->second.down);
        const float s = dipScale(t, held);
        if (!live.count(it->first) || (held >= 0.0f && s == 1.0f)) {
            it = presses_.erase(it);
            continue;
        }
        const Mat4 dip = glm::scale(Mat4(1.0f), Vec3(s, s, 1.0f));
        auto e = extras_.find(it->first);
        extras_[it->first] = e == extras_.end() ? dip : e->second * dip;
        ++it;
    }
}

} // namespace orc
