#include "game/pickups/AddRunning.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"
#include "game/level/Control.h"

namespace orc {

void AddRunning::declare(TypeBuilder<AddRunning>& b) { b.field("timer", &AddRunning::timer); }

void AddRunning::start() {
    timer = 5.0f;
    if (auto hero = object()->get<Control>()) hero->addspeed = 1.5f;
}

void AddRunning::update() {
    timer -= runtime().deltaTime();
    if (timer < 0.0f) {
        // The hero's controller is gone after a death or the exit: nothing left to undo.
        if (auto hero = object()->get<Control>()) hero->addspeed = 1.0f;
        playSound(runtime(), sounds::BonusEnd);
        runtime().destroy(this);
    }
}

ORC_COMPONENT(AddRunning, "AddRunning")

} // namespace orc
