#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"

namespace orc {

namespace {

/// Pickups farther than this, or this far above or below the hero, are templates kept out of
/// reach, not something to walk to.
constexpr float kPickupReach = 60.0f;
constexpr float kHeightReach = 2.0f;
/// Bullets closer than this push the bot away; closer means harder.
constexpr float kBulletReach = 3.0f;
/// Mines sit still: only a near one matters, and it matters more.
constexpr float kMineReach = 2.0f;
/// Frames between two checks that the hero gets anywhere while the stick is held.
constexpr int kProgressCheck = 30;
/// Frames spent walking round an obstacle once stuck.
constexpr int kDetourFrames = 45;
/// The level hub's mark for "the finish happened" (its win-walk clock jumps to this).
constexpr float kFinishedMark = 20.0f;
/// The hub's key count once the win walk starts.
constexpr int32_t kWonKeys = 999;

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

/// A registered field's value as a number, or `fallback` when the component lacks it.
double numberField(const Component& c, const std::string& name, double fallback) {
    const FieldInfo* f = c.type().field(name);
    if (!f) return fallback;
    const Json v = f->save(c);
    return v.is_number() ? v.get<double>() : fallback;
}

/// The nearest of `points` to `from`, with its distance; none for an empty list.
std::optional<std::pair<Vec2, float>> nearest(const Vec2& from, const std::vector<Vec2>& points) {
    std::optional<std::pair<Vec2, float>> best;
    for (const Vec2& p : points) {
        const float d = glm::length(p - from);
        if (!best || d < best->second) best = std::make_pair(p, d);
    }
    return best;
}

/// The level hub: the GameMenu on the main camera, or null outside a level.
Component* levelHub(Runtime& rt) { return findComponentOfType(rt.findWithTag("MainCamera"), "GameMenu"); }

} // namespace

std::optional<Autoplay::View> Autoplay::look(Runtime& rt) const {
    Object* hero = rt.find("Hero");
    if (!hero) return std::nullopt;
    Component* control = findComponentOfType(hero, "Control");
    if (!control || !control->enabled() || control->removing()) return std::nullopt;
    View v;
    const Vec3 h = hero->transform().position();
    v.hero = ground(h);
    auto inReach = [&](Object& o, float reach) {
        const Vec3 p = o.transform().position();
        return std::abs(p.y - h.y) < kHeightReach && glm::length(ground(p) - v.hero) < reach;
    };
    rt.forEachActive([&](Object& o) {
        if (o.removing()) return;
        if (o.name == "key" && inReach(o, kPickupReach)) v.keys.push_back(ground(o.transform().position()));
        else if (o.name == "coin" && inReach(o, kPickupReach)) v.coins.push_back(ground(o.transform().position()));
        else if (o.name == "Mine" && inReach(o, kMineReach)) v.mines.push_back(ground(o.transform().position()));
        else if (o.tag == "bullet" && o.name != "Mine" && inReach(o, kBulletReach))
            v.bullets.push_back(ground(o.transform().position()));
    });
    return v;
}

Vec2 Autoplay::steer(const View& view) {
    Vec2 goal(0.0f);
    // Keys win the level; a coin is worth a detour only when it is much nearer.
    auto key = nearest(view.hero, view.keys);
    auto coin = nearest(view.hero, view.coins);
    std::optional<Vec2> target;
    if (key) target = key->first;
    if (coin && (!key || coin->second < 0.4f * key->second)) target = coin->first;
    if (target) {
        const Vec2 d = *target - view.hero;
        if (glm::length(d) > 1e-4f) goal = glm::normalize(d);
    }
    Vec2 away(0.0f);
    auto repel = [&](const std::vector<Vec2>& from, float reach, float strength) {
        for (const Vec2& p : from) {
            const Vec2 d = view.hero - p;
            const float dist = glm::length(d);
            if (dist < 1e-4f || dist >= reach) continue;
            away += d / dist * (strength * (reach - dist) / reach);
        }
    };
    repel(view.bullets, kBulletReach, 2.0f);
    repel(view.mines, kMineReach, 3.0f);
    const Vec2 dir = goal + away;
    if (glm::length(dir) < 1e-4f) return goal;
    return glm::normalize(dir);
}

void Autoplay::beforeFrame(Runtime& rt, int /*frame*/) {
    if (rt.sceneName() != scene_) {
        // Another scene: whatever happens there is a new run.
        *this = Autoplay{};
        scene_ = rt.sceneName();
    }
    if (releaseTap_) {
        rt.input().release();
        releaseTap_ = false;
    }
    const auto view = look(rt);
    if (!view || reported_) {
        holdStick(rt, Vec2(0.0f));
        return;
    }
    if (!tapped_) {
        // A level's first touch, as a player's finger would make it.
        tapped_ = true;
        rt.input().press(rt.screen() * 0.5f);
        releaseTap_ = true;
    }
    Vec2 dir = steer(*view);
    if (glm::length(dir) < 1e-4f) {
        holdStick(rt, Vec2(0.0f));
        return;
    }
    // Walls stop the hero without a word; held and going nowhere, walk round for a while,
    // trying the other side each time.
    if (holding_ && ++stuckFrames_ >= kProgressCheck) {
        stuckFrames_ = 0;
        if (glm::length(view->hero - lastPos_) < 0.2f && detour_ == 0) {
            detour_ = kDetourFrames;
            detourSide_ = -detourSide_;
        }
        lastPos_ = view->hero;
    }
    if (detour_ > 0) {
        --detour_;
        const Vec2 side(-dir.y * detourSide_, dir.x * detourSide_);
        dir = glm::normalize(side * 0.85f + dir * 0.15f);
    }
    holdStick(rt, deflectionFor(rt, dir));
}

std::optional<Json> Autoplay::afterFrame(Runtime& rt, int /*frame*/) {
    if (reported_ || rt.sceneName() != scene_) return std::nullopt;
    Component* hub = levelHub(rt);
    if (!hub) return std::nullopt;
    const double keys = numberField(*hub, "keys", 0.0);
    if (keys < kWonKeys) keys_ = static_cast<int32_t>(keys);
    // The last key and the win mark come in the same frame: the run had the keys it needed.
    else keys_ = std::max(keys_, static_cast<int32_t>(numberField(*hub, "KeysNeed", 0.0)));
    coins_ = static_cast<int32_t>(numberField(*hub, "coins", 0.0));
    time_ = static_cast<float>(numberField(*hub, "TIME", 0.0));

    Object* hero = rt.find("Hero");
    Component* control = hero ? findComponentOfType(hero, "Control") : nullptr;
    const bool controlGone = !control || control->removing();
    // The win walk switches the hero's control off; death and the exit remove it.
    const bool won = keys >= kWonKeys || (!controlGone && !control->enabled());
    const bool finished = hub->type().field("timer2") ? numberField(*hub, "timer2", 0.0) >= kFinishedMark
                                                      : controlGone || !control->enabled();
    if (!finished || !tapped_) return std::nullopt;
    reported_ = true;
    Json result = Json::object();
    result["won"] = won;
    result["time"] = shortFloat(time_);
    result["coins"] = coins_;
    result["keys"] = keys_;
    return result;
}

void Autoplay::holdStick(Runtime& rt, const Vec2& deflection) {
    Joystick* joy = nullptr;
    for (Joystick* j : rt.componentsOf<Joystick>())
        if (j->enabled() && !j->object()->removing()) {
            joy = j;
            break;
        }
    if (!joy) return;
    if (glm::length(deflection) < 1e-4f) {
        if (holding_) joy->letGo();
        holding_ = false;
        return;
    }
    joy->push(deflection);
    holding_ = true;
}

Vec2 Autoplay::deflectionFor(Runtime& rt, const Vec2& dir) const {
    // The stick moves the hero's steering point in the frame of "MovePointer".
    Quat frame(1, 0, 0, 0);
    if (Object* mp = rt.find("MovePointer")) frame = mp->transform().rotation();
    const Vec3 local = glm::inverse(frame) * Vec3(dir.x, 0.0f, dir.y);
    const Vec2 d(local.x, local.z);
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : Vec2(0.0f);
}

} // namespace orc
