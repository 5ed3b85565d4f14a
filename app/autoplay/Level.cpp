#include "app/autoplay/Level.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "game/hazards/MonsterForYou.h"
#include "game/hazards/OnMine.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSplash.h"
#include "game/hazards/OnStandartBullet.h"
#include "game/hazards/Tower.h"
#include "game/level/Control.h"
#include "game/level/GameLogic.h"
#include "game/level/GameMenu.h"
#include "game/pickups/CoinsGenerator.h"
#include "game/pickups/KeyGenerator.h"

namespace orc::autoplay {

namespace {

/// Grid cell side and the room the hero's centre needs from a solid (his half width and a bit).
constexpr float kCell = 0.25f;
constexpr float kHeroHalf = 0.3f;
constexpr float kHeroRoom = 0.45f;

Footprint footprintOf(const Collider& c) {
    const WorldBox box = c.worldBox();
    // Turned about the vertical only, as the level's solids are; the ground plan of its axes.
    Footprint f;
    f.centre = {box.center.x, box.center.z};
    Vec2 ax(box.axes[0].x, box.axes[0].z), az(box.axes[2].x, box.axes[2].z);
    if (glm::length(ax) < 1e-3f || glm::length(az) < 1e-3f) {
        ax = {1, 0};
        az = {0, 1};
    }
    f.axisX = glm::normalize(ax);
    f.axisZ = glm::normalize(az);
    f.half = {box.half.x, box.half.z};
    return f;
}

/// How near the hero a tower's shot is deadly in the moment it leaves: a straight shot or a
/// monster starts almost on him; a lobbed shell comes down before he can leave its patch.
float reachOf(const Tower& tower) {
    const StandartBullet* gun = tower.object()->get<StandartBullet>();
    const Object* ammo = gun ? gun->bullet.get() : nullptr;
    if (!ammo) return 0.0f;
    if (ammo->get<OnStandartBullet>() || ammo->get<MonsterForYou>()) return 1.3f;
    if (ammo->get<OnSplash>() || ammo->get<OnMineBullet>()) return 2.2f;
    return 0.0f; // a laser aims for three seconds first; a slowing shot does no harm
}

/// The height a collider spans, from its bounding box.
std::pair<float, float> heightSpan(const Collider& c) {
    const WorldBox box = c.worldBox();
    const float up = std::abs(box.axes[0].y) * box.half.x + std::abs(box.axes[1].y) * box.half.y +
                     std::abs(box.axes[2].y) * box.half.z;
    return {box.center.y - up, box.center.y + up};
}

} // namespace

bool Level::playable() const { return hero && control && hub; }

Level readLevel(Runtime& rt) {
    Level level;
    std::vector<Footprint> solids;
    rt.forEachActive([&](Object& o) {
        if (o.removing()) return;
        if (o.name == "Hero" && !level.hero) {
            level.hero = &o;
            level.control = o.get<Control>();
        }
        if (o.name == "MovePointer" && !level.movePointer) level.movePointer = &o;
        if (o.tag == "ground")
            if (auto* box = o.get<BoxCollider>()) {
                const Footprint f = footprintOf(*box);
                const Vec2 e(std::abs(f.axisX.x) * f.half.x + std::abs(f.axisZ.x) * f.half.y,
                             std::abs(f.axisX.y) * f.half.x + std::abs(f.axisZ.y) * f.half.y);
                const Vec2 now = level.floorMax - level.floorMin;
                if (!level.floor || 4.0f * e.x * e.y > now.x * now.y) {
                    level.floorMin = f.centre - e;
                    level.floorMax = f.centre + e;
                    level.floor = true;
                }
            }
        if (o.name == "exit") level.exits.push_back({o.transform().position().x, o.transform().position().z});
        if (!level.hub && o.tag == "MainCamera") level.hub = o.get<GameMenu>();
        if (!level.schedule)
            if (auto* g = o.get<GameLogic>()) level.schedule = g;
        if (o.get<KeyGenerator>() || o.get<CoinsGenerator>()) level.spawners.push_back(&o);
        // Top objects are looked at every time anyway; templates lie far below.
        if (o.parent() && o.get<OnMine>() && o.transform().position().y > -1.0f) level.laidMines.push_back(&o);
        Tower* tower = o.get<Tower>();
        if (tower) {
            level.towers.push_back(tower);
            level.towerReach.push_back(reachOf(*tower));
        }
        for (auto& comp : o.components()) {
            if (auto* j = dynamic_cast<Joystick*>(comp.get()); j && j->enabled() && !level.stick) level.stick = j;
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || c->isTrigger || !c->live() || o.isUnder(level.hero.get())) continue;
            // What stands on the floor at the hero's height, and the towers still sunk below it.
            const auto [low, high] = heightSpan(*c);
            if (!tower && (high < 0.05f || low > 1.0f)) continue;
            solids.push_back(footprintOf(*c));
        }
    });
    if (Object* h = level.hero.get()) {
        const Vec2 at(h->transform().position().x, h->transform().position().z);
        const bool onFloor = level.floor && glm::all(glm::greaterThanEqual(at, level.floorMin)) &&
                             glm::all(glm::lessThanEqual(at, level.floorMax));
        if (onFloor) {
            // The hero never leaves the floor: the grid need reach no further (a smaller grid
            // is a quicker one to find ways on).
            level.arenaMin = level.floorMin - Vec2(1.0f);
            level.arenaMax = level.floorMax + Vec2(1.0f);
        } else {
            // No floor under him: a square round the hero.
            level.floor = false;
            level.floorMin = at - Vec2(6.0f);
            level.floorMax = at + Vec2(6.0f);
            level.arenaMin = at - Vec2(15.0f);
            level.arenaMax = at + Vec2(15.0f);
        }
        level.grid = NavGrid(solids, level.arenaMin, level.arenaMax, kCell, kHeroHalf, kHeroRoom);
    }
    return level;
}

} // namespace orc::autoplay
