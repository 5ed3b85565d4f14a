/*
 * Spins its object and counts down its life, shrinking it over the last second before removing it.
 */
#include "game/pickups/OnCoin.h"

#include "engine/core/Runtime.h"

namespace orc {

void OnCoin::declare(TypeBuilder<OnCoin>& b) { b.field("timer", &OnCoin::timer).field("destr", &OnCoin::destr); }

void OnCoin::start() { timer = destr; }

void OnCoin::update() {
    const float dt = runtime().deltaTime();
    Transform& t = object()->transform();
    timer -= dt;
    // Each axis loses 1 per second, so a copy of scale 1 is down to about 0 when the timer ends.
    if (timer < 1.0f) t.setLocalScale(t.localScale() - Vec3(dt));
    if (timer < 0.0f) runtime().destroy(object());
    Vec3 e = t.localEulerAngles();
    e.y += dt * 100.0f;
    t.setLocalEulerAngles(e);
}

ORC_COMPONENT(OnCoin, "OnCoin")

} // namespace orc
