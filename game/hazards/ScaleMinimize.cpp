/*
 * Shrinks its object linearly until a timed removal; a scale of 1 reaches 0 just as the time runs
 * out.
 */
#include "game/hazards/ScaleMinimize.h"

#include "engine/core/Runtime.h"

namespace orc {

void ScaleMinimize::start() { runtime().destroy(object(), 0.5f); }

void ScaleMinimize::update() {
    Transform& t = object()->transform();
    t.setLocalScale(t.localScale() - Vec3(2.0f) * runtime().deltaTime());
}

ORC_COMPONENT(ScaleMinimize, "ScaleMinimize")

} // namespace orc
