/*
 * Moves its object in a straight line to the target, slow at both ends, and destroys it on
 * arrival. The target is looked up by name every frame, so a moving one is followed, and without
 * one the coin is removed at once.
 */
#include "game/menus/CoinFlight.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace orc {

void CoinFlight::declare(TypeBuilder<CoinFlight>& b) {
    b.field("target", &CoinFlight::target)
        .field("time", &CoinFlight::time)
        .field("delay", &CoinFlight::delay)
        .field("timer", &CoinFlight::timer)
        .field("from", &CoinFlight::from);
}

void CoinFlight::start() { from = object()->transform().position(); }

void CoinFlight::update() {
    Runtime& rt = runtime();
    timer += rt.deltaTime();
    Object* to = rt.find(target);
    // Stays 0 through the delay: with time 0.6 and delay 0.2, a timer of 0.5 gives 0.5. A time of
    // 0 or less skips the delay too.
    const float t = time > 0.0f ? std::clamp((timer - delay) / time, 0.0f, 1.0f) : 1.0f;
    if (to) {
        const float eased = t * t * (3.0f - 2.0f * t);
        object()->transform().setPosition(glm::mix(from, to->transform().position(), eased));
    }
    object()->transform().setLocalScale(Vec3(1.0f - 0.6f * t));
    if (t >= 1.0f || !to) rt.destroy(object());
}

ORC_COMPONENT(CoinFlight, "CoinFlight")

} // namespace orc
