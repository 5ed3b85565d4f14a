/*
 * Shrinks an object a little each frame and removes it by its x scale alone: at speed 1, an x of 3
 * lasts about 2 s, while y loses about 1.32.
 */
#include "game/hazards/LightEffect.h"

#include "engine/core/Runtime.h"

namespace orc {

void LightEffect::declare(TypeBuilder<LightEffect>& b) { b.field("speed", &LightEffect::speed); }

void LightEffect::update() {
    Transform& t = object()->transform();
    const float dt = runtime().deltaTime();
    Vec3 s = t.localScale();
    s.x = s.x - speed * dt;
    t.setLocalScale(s);
    s = t.localScale();
    s.y = s.y + (dt * speed) * -0.66f;
    t.setLocalScale(s);
    s = t.localScale();
    s.z = s.z - speed * dt;
    t.setLocalScale(s);
    if (t.localScale().x < 1.0f) runtime().destroy(object());
}

ORC_COMPONENT(LightEffect, "LightEffect")

} // namespace orc
