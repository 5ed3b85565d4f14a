/*
 * Keeps a model running by making it chase a target that jumps to the opposite side whenever the
 * model passes a turning point, so the chase never ends.
 */
#include "game/menus/RunningMenu.h"

#include "engine/core/Runtime.h"
#include "game/common/Placement.h"

namespace orc {

void RunningMenu::declare(TypeBuilder<RunningMenu>& b) {
    b.field("skin", &RunningMenu::skin)
        .field("anim", &RunningMenu::anim)
        .field("point", &RunningMenu::point)
        .field("trig", &RunningMenu::trig);
}

void RunningMenu::awake() { point = runtime().find("point"); }

void RunningMenu::start() {
    for (auto& c : object()->children())
        if (c->name == "skin") skin = c.get();
    if (Object* s = skin.get()) anim = s->get<Animation>();
    if (Animation* a = anim.get()) a->setSpeed(2.0f);
}

void RunningMenu::update() {
    if (Object* s = skin.get())
        if (auto a = s->get<Animation>()) a->play("orc_walk");
    Transform& t = object()->transform();
    Object* target = point.get();
    // Turning comes before the step, so this frame's move already heads for where the target
    // stands now.
    if (target) t.lookAt(target->transform().position());
    t.translate({0.0f, 0.0f, 5.0f * runtime().deltaTime()});
    if (trig != 0) {
        // On the frame that clears trig the target still goes to -15; the next frame's else branch
        // sends it to 15.
        if (t.position().x < -11.0f) trig = 0; // 1 - trig for a switch, whatever non-zero it held
        setLocalX(target, -15.0f);
    } else {
        setLocalX(target, 15.0f);
        if (t.position().x > 12.0f) trig = 1;
    }
}

ORC_COMPONENT(RunningMenu, "RunningMenu")

} // namespace orc
