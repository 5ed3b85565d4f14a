/*
 * Counts down on the ground, then asks once for a delayed removal and shrinks the object until
 * that falls due.
 */
#include "game/pickups/BonusDestroy.h"

#include "engine/core/Runtime.h"

namespace orc {

void BonusDestroy::declare(TypeBuilder<BonusDestroy>& b) { b.field("timer", &BonusDestroy::timer); }

void BonusDestroy::start() { timer = 5.0f; }

void BonusDestroy::update() {
    const float dt = runtime().deltaTime();
    timer -= dt;
    if (timer >= 0.0f) return;
    // Only the first frame below zero gets in: the jump to -15 keeps later frames from asking for
    // removal again.
    if (timer > -10.0f) {
        runtime().destroy(object(), 1.0f);
        timer = -15.0f;
    }
    Transform& t = object()->transform();
    t.setLocalScale(t.localScale() - Vec3(dt));
}

ORC_COMPONENT(BonusDestroy, "BonusDestroy")

} // namespace orc
