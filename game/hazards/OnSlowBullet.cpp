/*
 * Slows the hero by attaching a SlowOn to him at start, without any hit test, and schedules its
 * own removal.
 */
#include "game/hazards/OnSlowBullet.h"

#include "engine/core/Runtime.h"
#include "game/hazards/SlowOn.h"

namespace orc {

void OnSlowBullet::start() {
    if (Object* hero = runtime().find("Hero")) hero->add<SlowOn>();
    runtime().destroy(object(), 3.5f);
}

ORC_COMPONENT(OnSlowBullet, "OnSlowBullet")

} // namespace orc
