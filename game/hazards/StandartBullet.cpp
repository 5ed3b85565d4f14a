/*
 * Turns an "Attack" message into one shot by copying the projectile template at the tower's
 * position and rotation. The components on the template choose the sound, while the tower's own
 * name chooses the starting point. Tower sends the message after it has turned to the hero, so the
 * copied rotation is already aimed.
 */
#include "game/hazards/StandartBullet.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"
#include "game/hazards/MonsterForYou.h"
#include "game/hazards/OnLaser.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSlowBullet.h"
#include "game/hazards/OnSplash.h"

namespace orc {

void StandartBullet::declare(TypeBuilder<StandartBullet>& b) {
    b.field("bullet", &StandartBullet::bullet)
        .message("Attack", &StandartBullet::Attack)
        .validate(&StandartBullet::check);
}

// The first matching component decides, and a shot with none of them gets the standard sound.
const char* StandartBullet::shotSound(const Object& shot) {
    if (shot.get<OnSplash>()) return sounds::ShotSplash;
    if (shot.get<OnSlowBullet>()) return sounds::ShotSlow;
    if (shot.get<OnMineBullet>()) return sounds::ShotMine;
    if (shot.get<OnLaser>()) return sounds::ShotLaser;
    if (shot.get<MonsterForYou>()) return nullptr; // the monster roars as it comes out
    return sounds::Shot;
}

// Names are compared whole, so "SlowTower(Clone)" would count as a tower that fires ahead.
bool StandartBullet::firesFromAbove(const std::string& towerName) {
    return towerName == "SplashTower" || towerName == "SlowTower" || towerName == "MineTower";
}

void StandartBullet::Attack() {
    Object* shot = bullet.get();
    if (!shot) return;
    const Transform& t = object()->transform();
    Object* copy = runtime().instantiate(shot, t.position() + Vec3(0.0f, 0.9f, 0.0f), t.rotation());
    // Quiet: a busy level fires several times a second.
    if (const char* sound = shotSound(*shot)) playSound(runtime(), sound, 0.35f);
    // The shift follows the copy's own axes, so the extra 0.9 lies in the direction the tower
    // faces.
    if (copy && !firesFromAbove(object()->name)) copy->transform().translate({0.0f, 0.0f, 0.9f});
}

void StandartBullet::check(const ValidateContext& ctx, std::vector<std::string>& problems) const {
    Object* shot = bullet.get();
    if (!shot) {
        // A tower in a prefab gets its template from the scene that places it.
        if (!ctx.prefab) problems.emplace_back("no bullet template: the tower fires nothing");
        return;
    }
    // A live template would run as a shot itself and be removed in time, as OnStandartBullet does
    // after 10 seconds, leaving nothing to copy.
    if (shot->activeInHierarchy())
        problems.push_back("the bullet template \"" + shot->name +
                           "\" is live in the level; keep it under an inactive object");
}

ORC_COMPONENT(StandartBullet, "StandartBullet")

} // namespace orc
