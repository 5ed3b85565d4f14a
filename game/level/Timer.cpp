/*
 * Adds up frame time, hands the total to the level hub and writes it as text on its own object.
 * The hub is looked up anew each frame, and the clock runs on without one.
 */
#include "game/level/Timer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/TimeText.h"
#include "game/level/GameMenu.h"

namespace orc {

void Timer::declare(TypeBuilder<Timer>& b) {
    b.field("Timer", &Timer::Timer_)
        .field("s", &Timer::s)
        .field("m", &Timer::m)
        .field("main", &Timer::main)
        .field("baricade", &Timer::baricade);
}

void Timer::awake() { baricade = runtime().find("baricade"); }

void Timer::update() {
    Runtime& rt = runtime();
    const float dt = rt.deltaTime();
    Timer_ += dt;
    GameMenu* hub = GameMenu::of(rt);
    // LevelGoal keeps its card up until this value rises above 0.
    if (hub) hub->TIME = Timer_;
    // Nothing in the level stops the clock: it goes on counting after the finish too.
    m = timeMinutes(Timer_);
    s = timeSeconds(Timer_);
    if (auto text = object()->get<TextMesh>()) text->text = timeText(Timer_);
    // The negated test is also true for NaN, so such a clock starts again from 0.
    if (!(Timer_ > 0.0f)) {
        Timer_ = 0.0f;
        if (main) {
            if (Object* b = baricade.get()) {
                Vec3 p = b->transform().position();
                p.y -= 2.0f * dt;
                b->transform().setPosition(p);
            }
        }
    }
}

ORC_COMPONENT(Timer, "Timer")

} // namespace orc
