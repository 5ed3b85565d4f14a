#include "game/hazards/SlowOn.h"

#include "engine/core/Runtime.h"
#include "game/level/Control.h"

namespace orc {

void SlowOn::declare(TypeBuilder<SlowOn>& b) { b.field("speed1", &SlowOn::speed1).field("timer", &SlowOn::timer); }

const SlowOn* SlowOn::otherRunning() const {
    for (auto& c : object()->components()) {
        auto* other = dynamic_cast<const SlowOn*>(c.get());
        if (other && other != this && other->started() && !other->removing()) return other;
    }
    return nullptr;
}

void SlowOn::start() {
    // A running effect already holds the speed down; the speed to give back is the one it found.
    if (const SlowOn* other = otherRunning())
        speed1 = other->speed1;
    else if (Control* hero = object()->get<Control>())
        speed1 = hero->speed;
}

void SlowOn::update() {
    Control* hero = object()->get<Control>();
    if (!hero) {
        // The hero died or finished: nothing left to slow.
        runtime().destroy(this);
        return;
    }
    timer -= runtime().deltaTime();
    if (timer < 0.0f) hero->speed = speed1 * 0.67f;
    if (timer < -3.5f) {
        if (!otherRunning()) hero->speed = speed1;
        runtime().destroy(this);
    }
}

ORC_COMPONENT(SlowOn, "SlowOn")

} // namespace orc
