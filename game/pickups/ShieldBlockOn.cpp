#include "game/pickups/ShieldBlockOn.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/common/GameSounds.h"

namespace orc {

void ShieldBlockOn::onTrigger(Collider& other) {
    Object* o = other.object();
    if (!o || o->tag != "bullet") return;
    // Heard and felt once per piece: the first shot uses it up, the rest of its tenth is quiet.
    if (!runtime().removalAsked(object())) {
        playSound(runtime(), sounds::Block, 0.8f);
        buzz(runtime(), buzzes::Hit);
    }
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
