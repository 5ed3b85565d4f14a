/*
 * Draws a new x and a new z each frame and leaves y as it was.
 */
#include "game/level/HeroRandomPos.h"

#include "engine/core/Runtime.h"

namespace orc {

void HeroRandomPos::update() {
    Runtime& rt = runtime();
    Transform& t = object()->transform();
    Vec3 p = t.position();
    // The integer range leaves out its upper bound, so the largest x is 5.
    p.x = static_cast<float>(rt.random().range(int32_t{-6}, int32_t{6}));
    t.setPosition(p);
    p = t.position();
    p.z = static_cast<float>(rt.random().range(int32_t{-4}, int32_t{4}));
    t.setPosition(p);
}

ORC_COMPONENT(HeroRandomPos, "HeroRandomPos")

} // namespace orc
