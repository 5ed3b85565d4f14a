/*
 * Slides an object to and fro, testing only the end it is heading for, so an overshoot cannot flip
 * the direction twice.
 */
#include "game/hazards/MoveZet.h"

#include "engine/core/Runtime.h"

namespace orc {

void MoveZet::declare(TypeBuilder<MoveZet>& b) { b.field("trig", &MoveZet::trig).field("spd", &MoveZet::spd); }

void MoveZet::update() {
    Transform& t = object()->transform();
    Vec3 p = t.localPosition();
    const float d = spd * runtime().deltaTime();
    p.z += trig == 0 ? d : -d;
    t.setLocalPosition(p);
    if (trig == 0 ? p.z > 0.5f : p.z < -0.5f) trig = 1 - trig;
}

ORC_COMPONENT(MoveZet, "MoveZet")

} // namespace orc
