#include "game/level/EdgeWarnings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "game/hazards/MonsterForYou.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSlowBullet.h"
#include "game/hazards/OnSplash.h"
#include "game/hazards/OnStandartBullet.h"
#include "game/hazards/Tower.h"
#include "game/level/Control.h"

namespace orc {

namespace {

/// A shot passing the hero closer than this is coming at him.
constexpr float kAimedWithin = 4.0f;
/// Of the screen's half-size: a centre this far out still counts as in view.
constexpr float kInView = 0.96f;
/// Arrows closer than this on the interface plane would cover each other: one stands for both.
constexpr float kApart = 0.24f;

/// Where a world point falls for the camera: `local` in the camera's own axes, `ndc` on the
/// screen from -1 to 1 (valid when `ahead`).
struct Seen {
    Vec3 local;
    Vec2 ndc;
    bool ahead;
};

Seen look(const Camera& cam, const Vec2& screen, const Vec3& world) {
    const Transform& t = cam.object()->transform();
    Seen s{glm::inverse(t.rotation()) * (world - t.position()), Vec2(0.0f), false};
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(cam.fov) * 0.5f);
    s.ahead = s.local.z > cam.near;
    if (s.ahead) s.ndc = Vec2(s.local.x / (s.local.z * tanHalf * aspect), s.local.y / (s.local.z * tanHalf));
    return s;
}

bool inView(const Camera& cam, const Vec2& screen, const Vec3& world) {
    const Seen s = look(cam, screen, world);
    return s.ahead && std::abs(s.ndc.x) <= kInView && std::abs(s.ndc.y) <= kInView;
}

bool inPlay(const Object& o) {
    // Shots are taken out of play by moving them far down or up.
    const float y = o.transform().position().y;
    return y > -2.0f && y < 30.0f;
}

/// True when `o`, going along its forward axis on the ground, passes near the hero ahead of it.
bool headingFor(const Object& o, const Vec3& hero) {
    Vec3 ahead = o.transform().forward();
    ahead.y = 0.0f;
    Vec3 to = hero - o.transform().position();
    to.y = 0.0f;
    const float along = glm::length(ahead) > 1e-4f ? glm::dot(glm::normalize(ahead), to) : 0.0f;
    if (along <= 0.0f) return false;
    const float aside2 = glm::dot(to, to) - along * along;
    return aside2 < kAimedWithin * kAimedWithin;
}

bool contains(const std::vector<ObjectRef>& list, const Object* o) {
    return std::any_of(list.begin(), list.end(), [&](const ObjectRef& r) { return r.get() == o; });
}

void drop(std::vector<ObjectRef>& list, const Object* o) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const ObjectRef& r) { return !r.get() || r.get() == o; }),
               list.end());
}

} // namespace

void EdgeWarnings::declare(TypeBuilder<EdgeWarnings>& b) {
    b.field("arrow", &EdgeWarnings::arrow)
        .field("distance", &EdgeWarnings::distance)
        .field("inset", &EdgeWarnings::inset)
        .field("topInset", &EdgeWarnings::topInset)
        .field("most", &EdgeWarnings::most)
        .field("towerColor", &EdgeWarnings::towerColor)
        .field("shotColor", &EdgeWarnings::shotColor)
        .field("monsterColor", &EdgeWarnings::monsterColor)
        .field("hero", &EdgeWarnings::hero)
        .field("arrows", &EdgeWarnings::arrows)
        .field("hiddenTowers", &EdgeWarnings::hiddenTowers)
        .field("unseenTowers", &EdgeWarnings::unseenTowers);
}

void EdgeWarnings::awake() { hero = runtime().find("Hero"); }

void EdgeWarnings::update() {
    Runtime& rt = runtime();
    Object* camObject = rt.findWithTag("MainCamera");
    const Camera* cam = camObject ? camObject->get<Camera>() : nullptr;
    if (!cam) return hideFrom(0);
    std::vector<Threat>& threats = threats_;
    threats.clear();
    trackTowers(*cam, threats);
    // Once the run is over, or while it stands still, there is nothing to dodge.
    Object* h = hero.get();
    const Control* control = h ? h->get<Control>() : nullptr;
    if (!control || !control->enabled() || control->removing() || rt.timeScale() == 0.0f) return hideFrom(0);
    addMovers(*cam, threats);
    std::sort(threats.begin(), threats.end(), [](const Threat& a, const Threat& b) { return a.nearness < b.nearness; });
    // Things that come from one way share its arrow (the nearest one's colour): a tower and its
    // shots would otherwise pile up in one spot.
    std::vector<Spot>& taken = taken_;
    taken.clear();
    for (const Threat& t : threats) {
        if (static_cast<int32_t>(taken.size()) >= most) break;
        const Spot spot = spotOf(*cam, t.object->transform().position());
        const bool apart = std::none_of(taken.begin(), taken.end(),
                                        [&](const Spot& o) { return glm::length(o.edge - spot.edge) < kApart; });
        if (apart && show(taken.size(), *cam, t, spot)) taken.push_back(spot);
    }
    hideFrom(taken.size());
}

void EdgeWarnings::trackTowers(const Camera& cam, std::vector<Threat>& out) {
    const Vec2 screen = runtime().screen();
    const Vec3 at = hero.get() ? hero->transform().position() : Vec3(0.0f);
    for (Tower* tower : runtime().componentsOf<Tower>()) {
        Object* o = tower->object();
        if (tower->active == 0) {
            if (!contains(hiddenTowers, o)) hiddenTowers.emplace_back(o);
            continue;
        }
        if (contains(hiddenTowers, o)) {
            drop(hiddenTowers, o);
            unseenTowers.emplace_back(o);
        }
    }
    for (size_t i = 0; i < unseenTowers.size();) {
        Object* o = unseenTowers[i].get();
        // Judged where it will stand: a rising tower is still below the ground.
        Vec3 p = o ? o->transform().position() : Vec3(0.0f);
        p.y = std::max(p.y, 0.0f);
        if (!o || inView(cam, screen, p)) {
            unseenTowers.erase(unseenTowers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        out.push_back({o, towerColor, glm::length(p - at)});
        ++i;
    }
}

void EdgeWarnings::addMovers(const Camera& cam, std::vector<Threat>& out) {
    Runtime& rt = runtime();
    const Vec2 screen = rt.screen();
    const Vec3 at = hero->transform().position();
    auto consider = [&](Object* o, const Color& color) {
        if (!o || !inPlay(*o) || o->removing() || !headingFor(*o, at)) return;
        const Vec3 p = o->transform().position();
        if (inView(cam, screen, p)) return;
        out.push_back({o, color, glm::length(p - at)});
    };
    for (auto* b : rt.componentsOf<OnStandartBullet>()) consider(b->object(), shotColor);
    for (auto* b : rt.componentsOf<OnSlowBullet>()) consider(b->object(), shotColor);
    for (auto* b : rt.componentsOf<OnSplash>()) consider(b->object(), shotColor);
    for (auto* b : rt.componentsOf<OnMineBullet>()) consider(b->object(), shotColor);
    for (auto* m : rt.componentsOf<MonsterForYou>()) consider(m->object(), monsterColor);
}

EdgeWarnings::Spot EdgeWarnings::spotOf(const Camera& cam, const Vec3& world) const {
    // The threat's way from the middle of the screen, carried to the edge of the interface plane.
    const Vec2 screen = runtime().screen();
    const Seen s = look(cam, screen, world);
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    const float halfH = distance * std::tan(glm::radians(cam.fov) * 0.5f);
    const float halfW = halfH * aspect;
    Vec2 way = s.ahead ? Vec2(s.ndc.x * halfW, s.ndc.y * halfH) : Vec2(s.local.x, s.local.y);
    if (glm::length(way) < 1e-5f) way = Vec2(0.0f, -1.0f); // straight behind: the bottom edge
    const float reachX = std::max(halfW - inset, 0.01f);
    // The top of the screen holds the HUD's counters and the pause button: arrows stay below.
    const float reachY = std::max(halfH - (way.y > 0.0f ? topInset : inset), 0.01f);
    const float scale = std::min(std::abs(way.x) > 1e-6f ? reachX / std::abs(way.x) : 1e9f,
                                 std::abs(way.y) > 1e-6f ? reachY / std::abs(way.y) : 1e9f);
    return {way * scale, glm::degrees(std::atan2(way.y, way.x))};
}

bool EdgeWarnings::show(size_t i, const Camera& cam, const Threat& threat, const Spot& spot) {
    Runtime& rt = runtime();
    while (arrows.size() <= i) {
        Object* copy = arrow.get() ? rt.instantiate(arrow.get(), cam.object()) : nullptr;
        if (!copy) return false;
        copy->name = "EdgeArrow";
        arrows.emplace_back(copy);
    }
    Object* a = arrows[i].get();
    if (!a) return false;
    Transform& t = a->transform();
    t.setLocalPosition({spot.edge.x, spot.edge.y, distance});
    t.setLocalEulerAngles({0.0f, 0.0f, spot.angle});
    const float pulse = 1.0f + 0.12f * std::sin(rt.time() * 10.0f);
    t.setLocalScale({pulse, pulse, 1.0f});
    if (auto* look = a->get<SpriteRenderer>()) look->color = threat.color;
    return true;
}

void EdgeWarnings::hideFrom(size_t first) {
    for (size_t i = first; i < arrows.size(); ++i)
        if (Object* a = arrows[i].get()) {
            Vec3 p = a->transform().localPosition();
            p.y = 900.0f;
            a->transform().setLocalPosition(p);
        }
}

ORC_COMPONENT(EdgeWarnings, "EdgeWarnings")

} // namespace orc
