#include "game/hazards/RotateX.h"

#include "engine/core/Runtime.h"

namespace orc {

void RotateX::declare(TypeBuilder<RotateX>& b) { b.field("trig", &RotateX::trig).field("spd", &RotateX::spd); }

void RotateX::update() {
    Transform& t = object()->transform();
    Vec3 e = t.localEulerAngles();
    const float d = spd * runtime().deltaTime();
    e.x += trig == 0 ? d : -d;
    t.setLocalEulerAngles(e);
    // The bounds are tested on the angle as the engine reports it, 0 to 360.
    const float x = t.localEulerAngles().x;
    if (trig == 0 ? x > 70.0f : x < 60.0f) trig = 1 - trig;
}

ORC_COMPONENT(RotateX, "RotateX")

} // namespace orc
