/*
 * One running timer drives the wait, the slide and the removal.
 */
#include "game/menus/Help.h"

#include "engine/core/Runtime.h"

namespace orc {

void Help::declare(TypeBuilder<Help>& b) { b.field("timer", &Help::timer); }

void Help::update() {
    Runtime& rt = runtime();
    const float dt = rt.deltaTime();
    timer += dt;
    Transform& t = object()->transform();
    if (timer > 4.0f) {
        Vec3 p = t.localPosition();
        // Scaled by frame time, so the hint covers about 45 units in its three seconds at any
        // frame rate.
        p.x += 15.0f * dt;
        t.setLocalPosition(p);
    }
    if (timer > 7.0f) rt.destroy(object());
}

ORC_COMPONENT(Help, "Help")

} // namespace orc
