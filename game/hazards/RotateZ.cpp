/*
 * Adds the same angle at every physics step, so the spin does not follow the frame rate.
 */
#include "game/hazards/RotateZ.h"

#include "engine/core/Runtime.h"

namespace orc {

void RotateZ::fixedUpdate() {
    Transform& t = object()->transform();
    Vec3 e = t.localEulerAngles();
    e.z += 80.0f * static_cast<float>(kPhysicsStep);
    t.setLocalEulerAngles(e);
}

ORC_COMPONENT(RotateZ, "RotateZ")

} // namespace orc
