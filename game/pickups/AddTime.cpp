#include "game/pickups/AddTime.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"

namespace orc {

void AddTime::declare(TypeBuilder<AddTime>& b) { b.field("timer", &AddTime::timer); }

void AddTime::start() { timer = 5.0f; }

void AddTime::update() {
    Runtime& rt = runtime();
    const float dt = rt.deltaTime();
    timer -= dt;
    // The scale moves by its own value times the real frame time, so it eases in and out.
    if (timer > 1.0f && rt.timeScale() > 0.5f) rt.setTimeScale(rt.timeScale() - dt);
    if (timer < 1.0f) rt.setTimeScale(rt.timeScale() + dt);
    if (rt.timeScale() > 1.0f) rt.setTimeScale(1.0f);
    if (timer < 0.0f && !removing()) {
        playSound(rt, sounds::BonusEnd);
        rt.destroy(this);
    }
}

ORC_COMPONENT(AddTime, "AddTime")

} // namespace orc
