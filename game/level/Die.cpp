/*
 * Plays out the defeat on one clock, timer, which update advances by game time. The camera glides
 * forward along its own axis, and past two seconds the panel chosen in start is set to local
 * height 0 each frame.
 */
#include "game/level/Die.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"
#include "game/common/Placement.h"
#include "game/level/GameMenu.h"

namespace orc {

void Die::declare(TypeBuilder<Die>& b) { b.field("timer", &Die::timer).field("defeat", &Die::defeat); }

void Die::start() {
    GameMenu* hub = GameMenu::of(runtime());
    defeat = runtime().find(hub && hub->Survival ? "MenuFinish" : "Defeat");
}

void Die::update() {
    Runtime& rt = runtime();
    const float dt = rt.deltaTime();
    // True only on the frame that crosses 2 s, so the sound plays once: 1.99 plus 0.02 passes,
    // 2.01 does not.
    const bool panelComes = timer <= 2.0f && timer + dt > 2.0f;
    timer += dt;
    if (panelComes && defeat.get()) playSound(rt, sounds::Defeat);
    if (timer < 7.0f)
        if (Object* cam = rt.findWithTag("MainCamera"))
            cam->transform().translate({0.0f, 0.0f, 1.5f * dt}, Space::Self);
    if (timer > 2.0f) {
        setLocalY(defeat.get(), 0.0f);
    }
}

ORC_COMPONENT(Die, "Die")

} // namespace orc
