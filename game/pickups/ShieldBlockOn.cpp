#include "game/pickups/ShieldBlockOn.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace orc {

void ShieldBlockOn::onTrigger(Collider& other) {
    Object* o = other.object();
    if (!o || o->tag != "bullet") return;
    if (o->name == "StandartBullet(Clone)") {
        // Out of play; the bullet's own lifetime removes it later.
        Vec3 p = o->transform().position();
        p.y = -900.0f;
        o->transform().setPosition(p);
    }
    // Until then the piece goes on absorbing; the first hit's removal time holds.
    runtime().destroy(object(), 0.1f);
}

ORC_COMPONENT(ShieldBlockOn, "ShieldBlockOn")

} // namespace orc
