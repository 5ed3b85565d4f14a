#include "app/autoplay/Sight.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/hazards/MonsterForYou.h"
#include "game/hazards/OnLaser.h"
#include "game/hazards/OnMine.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSplash.h"
#include "game/hazards/OnStandartBullet.h"
#include "game/hazards/Tower.h"
#include "game/level/Control.h"
#include "game/pickups/AddGod.h"
#include "game/pickups/BonusDestroy.h"
#include "game/pickups/OnCoin.h"

namespace orc::autoplay {

namespace {

/// Below this height a thing is a template kept out of play, or a shot sunk out of reach.
constexpr float kOutOfPlay = -1.0f;
/// A splash burns this long after its shell lands.
constexpr float kSplashBurn = 0.35f;

Vec2 ground(const Vec3& p) { return {p.x, p.z}; }

Vec2 groundHeading(const Object& o) {
    const Vec3 f = o.transform().forward();
    const Vec2 g(f.x, f.z);
    const float len = glm::length(g);
    return len > 1e-4f ? g / len : Vec2(0, 1);
}

/// The radius of the first live collider of `o` (a box by its larger half on the ground).
float radiusOf(const Object* o, float fallback) {
    if (!o) return fallback;
    for (auto& c : o->components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->live()) {
            if (col->isSphere()) return col->worldRadius();
            const WorldBox b = col->worldBox();
            return std::max(b.half.x, b.half.z);
        }
    return fallback;
}

/// Seconds until a lobbed shell comes down at its target.
float landingIn(float startTime, float journeyLength, int32_t speed, float now) {
    const float pace = speed > 0 ? static_cast<float>(speed) : 3.0f;
    return startTime + journeyLength / pace - now;
}

/// How long a straight shot at height `y` stays deadly. Over a solid it sinks 0.2 a frame
/// (a frame of 1/60 s), so a thick wall stops it, while past a thin one it flies on lower, and
/// deadly, until its removal a second after it first sank. Towers still sunk below the ground
/// are no solids yet: the shot's downward look meets the ground first.
float shotLife(const NavGrid& grid, const std::vector<Vec2>& sunk, Vec2 at, Vec2 velocity, float y) {
    const float speed = glm::length(velocity);
    if (speed < 1e-3f || grid.empty()) return 10.0f;
    // Frames of sinking it takes to pass under the hero's feet (its ball reaches 0.2 above its centre).
    const float frames = std::max(0.0f, std::floor((y + 0.2f) / 0.2f));
    const float sinkRun = (frames + 0.5f) * speed / 60.0f;
    const Vec2 dir = velocity / speed;
    const float step = grid.cell() * 0.5f;
    float over = 0.0f, firstSink = -1.0f;
    const bool sinking = y < 0.85f; // it has sunk before: its second is partly gone
    for (float d = 0.0f; d < 24.0f; d += step) {
        const Vec2 p = at + dir * d;
        const bool solid = grid.solidAt(p) && std::none_of(sunk.begin(), sunk.end(), [&](Vec2 t) {
                               return std::abs(p.x - t.x) < 0.6f && std::abs(p.y - t.y) < 0.6f;
                           });
        if (solid) {
            if (firstSink < 0.0f) firstSink = d;
            over += step;
            if (over >= sinkRun) return d / speed;
        }
        if (firstSink >= 0.0f && d - firstSink > speed * 1.0f) return d / speed;
        if (sinking && d > speed * 1.0f) return d / speed;
    }
    return 10.0f;
}

/// The kinds of component a look tells top objects apart by, in the order it asks for them.
enum Kind : unsigned { kShot, kSplash, kMineShell, kMine, kLaser, kMonster, kBonus, kKinds };

/// Which of the kinds a component of this class is. A class's answer never changes, so each
/// class is asked once (by the same casts as `Object::get`) rather than at every look: these
/// casts were most of a look's cost.
unsigned kindsOf(const Component& c) {
    // By registered type (every component of one is of the same class), room for every type
    // made at the first look: a class first seen later costs no allocation.
    thread_local std::vector<int32_t> known;
    const size_t type = c.type().index;
    if (type >= known.size()) known.resize(std::max(type + 1, ComponentRegistry::instance().count()), -1);
    if (known[type] >= 0) return static_cast<unsigned>(known[type]);
    Component* p = const_cast<Component*>(&c);
    unsigned bits = 0;
    if (dynamic_cast<OnStandartBullet*>(p)) bits |= 1u << kShot;
    if (dynamic_cast<OnSplash*>(p)) bits |= 1u << kSplash;
    if (dynamic_cast<OnMineBullet*>(p)) bits |= 1u << kMineShell;
    if (dynamic_cast<OnMine*>(p)) bits |= 1u << kMine;
    if (dynamic_cast<OnLaser*>(p)) bits |= 1u << kLaser;
    if (dynamic_cast<MonsterForYou*>(p)) bits |= 1u << kMonster;
    if (dynamic_cast<BonusDestroy*>(p)) bits |= 1u << kBonus;
    known[type] = static_cast<int32_t>(bits);
    return bits;
}

/// The first component of each kind on `o` (null where it has none), as `Object::get` finds it.
std::array<Component*, kKinds> kindsOn(const Object& o) {
    std::array<Component*, kKinds> first{};
    unsigned missing = (1u << kKinds) - 1;
    for (const auto& c : o.components()) {
        const unsigned bits = kindsOf(*c) & missing;
        for (unsigned b = bits; b != 0; b &= b - 1) first[static_cast<size_t>(std::countr_zero(b))] = c.get();
        missing &= ~bits;
        if (missing == 0) break;
    }
    return first;
}

template <class T> T* as(Component* c) { return c ? dynamic_cast<T*>(c) : nullptr; }

void addShot(Sight& s, const Level& level, const std::vector<Vec2>& sunk, const Object& o, const OnStandartBullet& b) {
    const Vec3 p = o.transform().position();
    if (p.y < -0.2f) return; // sunk under the hero's feet
    Shot shot;
    shot.at = ground(p);
    shot.velocity = groundHeading(o) * b.speed;
    shot.radius = radiusOf(&o, 0.2f);
    shot.life = shotLife(level.grid, sunk, shot.at, shot.velocity, p.y);
    s.threats.shots.push_back(shot);
}

void addLaser(Sight& s, const Object& o, const OnLaser& l) {
    Beam beam;
    beam.origin = ground(o.transform().position());
    const Vec2 h = groundHeading(o);
    beam.heading = std::atan2(h.x, h.y);
    if (l.rotate) beam.sweep = glm::radians(l.side == 0 ? OnLaser::kSweepSpeed : -OnLaser::kSweepSpeed);
    beam.from = l.timer;
    beam.to = l.timer + OnLaser::kBurnTime;
    if (const Object* light = l.laser.get())
        if (auto* box = light->get<BoxCollider>()) {
            const WorldBox b = box->worldBox();
            beam.length = 2.0f * b.half.z;
            const float scale = std::abs(light->transform().localScale().z);
            beam.grow = scale > 1e-3f ? beam.length / scale * OnLaser::kBeamGrowth : 0.0f;
            beam.halfWidth = std::max(b.half.x, b.half.y) * 1.3f;
            // Burning already: the beam runs from where its box starts.
            if (l.timer < 0.0f)
                beam.origin = ground(b.center) - Vec2(std::sin(beam.heading), std::cos(beam.heading)) * b.half.z;
        }
    s.threats.beams.push_back(beam);
}

} // namespace

bool Memory::noticed(const Object& o, float now, float reaction) {
    if (reaction <= 0.0f) return true;
    std::weak_ptr<const Object> key = o.weak_from_this();
    auto it =
        std::lower_bound(seen_.begin(), seen_.end(), key,
                         [](const Seen& s, const std::weak_ptr<const Object>& k) { return s.object.owner_before(k); });
    if (it == seen_.end() || key.owner_before(it->object)) it = seen_.insert(it, Seen{std::move(key), now});
    return now - it->since >= reaction;
}

void Memory::prune() {
    seen_.erase(std::remove_if(seen_.begin(), seen_.end(), [](const Seen& s) { return s.object.expired(); }),
                seen_.end());
}

namespace {

/// Where the hero is and how fast it goes; false when there is no hero under control.
bool seeHero(const Level& level, float horizon, Sight& s) {
    Object* hero = level.hero.get();
    Control* control = level.control.get();
    if (!hero || !control || !control->enabled() || control->removing()) return false;
    s.hero = ground(hero->transform().position());
    s.speed = control->speed * control->addspeed;
    if (control->god) {
        // A bonus that runs out soon is no cover; a hero made invulnerable for good is.
        s.safe = true;
        for (auto& c : hero->components())
            if (auto* g = dynamic_cast<AddGod*>(c.get()); g && g->timer < horizon + 0.3f) s.safe = false;
    }
    return true;
}

void addSplash(Sight& s, const OnSplash& sp, float now, bool seen) {
    Blast blast;
    blast.at = ground(sp.Target);
    blast.radius = radiusOf(sp.skin.get(), 1.2f);
    if (const Object* skin = sp.skin.get())
        if (auto* sphere = skin->get<SphereCollider>()) blast.radius = sphere->worldRadius();
    blast.from = landingIn(sp.startTime, sp.journeyLength, sp.speed, now);
    blast.to = blast.from + kSplashBurn;
    if (seen) s.threats.blasts.push_back(blast);
}

void addMineShell(Sight& s, const OnMineBullet& mb, float now, bool seen) {
    Blast mine;
    mine.at = ground(mb.Target);
    mine.radius = radiusOf(mb.mine.get(), 0.55f);
    mine.from = landingIn(mb.startTime, mb.journeyLength, mb.speed, now);
    s.mines.push_back(mine.at);
    if (seen) s.threats.blasts.push_back(mine);
}

void addLyingMine(Sight& s, const Object& o) {
    const Vec3 p = o.transform().position();
    if (p.y < kOutOfPlay) return;
    Blast mine;
    mine.at = ground(p);
    mine.radius = radiusOf(&o, 0.55f);
    s.mines.push_back(mine.at);
    s.threats.blasts.push_back(mine); // it lies still: the bot saw it land
}

void addMonster(Sight& s, const Object& o, const MonsterForYou& m) {
    Chaser c;
    c.at = ground(o.transform().position());
    c.heading = groundHeading(o);
    c.speed = m.speed;
    c.turnIn = std::max(0.0f, m.timer);
    c.radius = radiusOf(&o, 0.5f);
    s.threats.chasers.push_back(c);
}

void addBonus(Sight& s, const Object& o, const BonusDestroy& bonus) {
    Pickup p;
    p.kind = Pickup::Kind::Bonus;
    p.at = ground(o.transform().position());
    p.life = bonus.timer >= 0.0f ? bonus.timer + 0.8f : 0.5f;
    p.precious = o.name.rfind("BONUS_God", 0) == 0;
    s.pickups.push_back(p);
}

/// A key or coin laid by the level itself rather than a spawner.
void addLevelPickup(Sight& s, const Object& o) {
    const Vec3 p = o.transform().position();
    const OnCoin* life = o.get<OnCoin>();
    if (p.y > kOutOfPlay && (!life || life->enabled()))
        s.pickups.push_back(
            {o.name == "key" ? Pickup::Kind::Key : Pickup::Kind::Coin, ground(p), life ? life->timer : 1e9f, false});
}

/// Something harmful the bot has no model of (a shell that has just burst): keep off it.
void addUnknownHarm(Sight& s, const Object& o) {
    const Object* harm = o.tag == "bullet" ? &o : o.children()[0].get();
    const float r = radiusOf(harm, -1.0f);
    const Vec3 p = harm->transform().position();
    if (r > 0.0f && p.y > kOutOfPlay) s.threats.blasts.push_back({ground(p), r, 0.0f, kSplashBurn});
}

/// One top-level object of the world, by the kind of threat or pickup it is.
void seeObject(Sight& s, const Level& level, const Object& o, float now, bool seen) {
    const auto kinds = kindsOn(o);
    if (auto* b = as<OnStandartBullet>(kinds[kShot])) {
        if (seen && b->enabled()) addShot(s, level, s.sunk, o, *b);
    } else if (auto* sp = as<OnSplash>(kinds[kSplash])) {
        addSplash(s, *sp, now, seen);
    } else if (auto* mb = as<OnMineBullet>(kinds[kMineShell])) {
        addMineShell(s, *mb, now, seen);
    } else if (kinds[kMine]) {
        addLyingMine(s, o);
    } else if (auto* l = as<OnLaser>(kinds[kLaser])) {
        if (seen) addLaser(s, o, *l);
    } else if (auto* m = as<MonsterForYou>(kinds[kMonster])) {
        addMonster(s, o, *m);
    } else if (auto* bonus = as<BonusDestroy>(kinds[kBonus])) {
        addBonus(s, o, *bonus);
    } else if ((o.name == "key" || o.name == "coin") && o.tag == "bonus") {
        addLevelPickup(s, o);
    } else if (o.tag == "bullet" || (!o.children().empty() && o.children()[0]->tag == "bullet")) {
        addUnknownHarm(s, o);
    }
}

/// The mines the level has laid and keeps track of.
void seeLaidMines(Sight& s, const Level& level) {
    for (const ObjectRef& m : level.laidMines)
        if (const Object* o = m.get(); o && o->activeInHierarchy() && !o->removing()) {
            const Blast mine{ground(o->transform().position()), radiusOf(o, 0.55f), 0.0f, 1e9f};
            s.mines.push_back(mine.at);
            s.threats.blasts.push_back(mine);
        }
}

/// The keys and coins under the spawners, their templates left out.
void seeSpawnedPickups(Sight& s, const Level& level) {
    for (const ObjectRef& spawner : level.spawners) {
        const Object* sp = spawner.get();
        if (!sp) continue;
        for (const auto& child : sp->children()) {
            const Object& c = *child;
            if (!c.activeSelf() || c.removing()) continue;
            const bool key = c.name == "key";
            if (!key && c.name != "coin") continue;
            const OnCoin* life = c.get<OnCoin>();
            if (!life || !life->enabled()) continue; // the template
            const Vec3 p = c.transform().position();
            if (p.y < kOutOfPlay) continue;
            s.pickups.push_back({key ? Pickup::Kind::Key : Pickup::Kind::Coin, ground(p), life->timer, false});
        }
    }
}

/// Towers that fire, rise, or are next to be woken: being close as a shot leaves is deadly.
void seeTowers(Sight& s, const Level& level, float horizon) {
    const GameLogic* logic = level.schedule.get();
    const Object* next = nullptr;
    if (logic && logic->START && logic->enabled() && logic->step >= 0 &&
        logic->step < static_cast<int32_t>(logic->TowerDelay.size())) {
        const int32_t k = GameLogic::entryIndex(logic->TowerDelay[static_cast<size_t>(logic->step)]);
        if (k >= 0 && k < static_cast<int32_t>(logic->Tower.size())) next = logic->Tower[static_cast<size_t>(k)].get();
    }
    for (size_t i = 0; i < level.towers.size(); ++i) {
        const Tower* tower = level.towers[i].get();
        if (!tower) continue;
        const Object& o = *tower->object();
        const Vec3 p = o.transform().position();
        float fires = -1.0f; // seconds to its next shot
        if (tower->active == 2)
            fires = tower->timer;
        else if (tower->active == 1)
            fires = std::max(0.0f, -p.y / Tower::kRiseSpeed);
        else if (&o == next)
            fires = std::max(0.0f, logic->timer) + std::max(0.0f, -p.y / Tower::kRiseSpeed);
        if (fires < 0.0f) continue;
        s.towers.push_back(ground(p));
        const float reach = level.towerReach[i];
        if (reach <= 0.0f) continue;
        for (float at = fires; at < horizon + 1.0f; at += std::max(tower->AtkSpd, 0.2f))
            s.threats.blasts.push_back({ground(p), reach, at - 0.05f, at + 0.15f});
    }
}

} // namespace

bool look(Runtime& rt, const Level& level, Memory& memory, float reaction, float horizon, Sight& s) {
    s.pickups.clear();
    s.threats.clear();
    s.mines.clear();
    s.towers.clear();
    s.sunk.clear();
    s.safe = false;
    if (!seeHero(level, horizon, s)) return false;
    const float now = rt.time();
    for (const Ref<Tower>& t : level.towers)
        if (const Tower* tower = t.get(); tower && tower->object()->transform().position().y < -0.5f)
            s.sunk.push_back(ground(tower->object()->transform().position()));
    for (const auto& root : rt.roots()) {
        const Object& o = *root;
        if (!o.activeSelf() || o.removing()) continue;
        seeObject(s, level, o, now, memory.noticed(o, now, reaction));
    }
    seeLaidMines(s, level);
    seeSpawnedPickups(s, level);
    seeTowers(s, level, horizon);
    memory.prune();
    return true;
}

} // namespace orc::autoplay
