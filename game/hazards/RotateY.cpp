/*
 * Advances the world y angle each frame in proportion to the frame time.
 */
#include "game/hazards/RotateY.h"

#include "engine/core/Runtime.h"

namespace orc {

void RotateY::update() {
    Transform& t = object()->transform();
    Vec3 e = t.eulerAngles();
    e.y += 85.0f * runtime().deltaTime();
    t.setEulerAngles(e);
}

ORC_COMPONENT(RotateY, "RotateY")

} // namespace orc
