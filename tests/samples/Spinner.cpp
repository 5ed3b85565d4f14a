// tests/samples/Spinner.cpp
#include "tests/samples/Spinner.h"

#include "engine/core/Runtime.h"

namespace orc {

void Spinner::declare(TypeBuilder<Spinner>& b) {
    // Fields in declaration order: this one list drives scene loading, copies and dumps.
    b.field("speed", &Spinner::speed)
        .field("step", &Spinner::step)
        .field("hero", &Spinner::hero)
        .message("SpeedUp", &Spinner::SpeedUp);
}

void Spinner::awake() { hero = runtime().find("Hero"); }

void Spinner::update() { object()->transform().rotate({0.0f, speed * runtime().deltaTime(), 0.0f}, Space::World); }

void Spinner::SpeedUp() { speed += step; }

ORC_COMPONENT(Spinner, "Spinner") // the type name in scene files

} // namespace orc
