/*
 * Walks a monster in straight legs toward where the hero last stood. awake and start look up the
 * hero and the aiming point, then update counts down to the next bearing and steps forward each
 * frame. Between bearings the heading is fixed, so a hero who moves aside is missed until the next
 * one.
 */
#include "game/hazards/MonsterForYou.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"

namespace orc {

void MonsterForYou::declare(TypeBuilder<MonsterForYou>& b) {
    b.field("Hero", &MonsterForYou::Hero)
        .field("speed", &MonsterForYou::speed)
        .field("pos", &MonsterForYou::pos)
        .field("timer", &MonsterForYou::timer);
}

void MonsterForYou::awake() { Hero = runtime().find("Hero"); }

void MonsterForYou::start() {
    if (speed == 0.0f) speed = 1.0f;
    for (auto& c : object()->children())
        if (c->name == "pos") pos = c.get();
    playSound(runtime(), sounds::Monster);
}

void MonsterForYou::update() {
    Transform& t = object()->transform();
    const float dt = runtime().deltaTime();
    timer -= dt;
    if (timer < 0.0f) {
        if (Object* hero = Hero.get()) {
            const Vec3 bearing = hero->transform().position();
            // Each new bearing after the first is a snort, louder the nearer the hero.
            if (chasing_) {
                // At 10 units the volume is 0.6; from 20 units on it stays at 0.2, so a distant
                // monster is still heard.
                const float near = 1.0f - glm::length(bearing - t.position()) / 25.0f;
                playSound(runtime(), sounds::Chase, std::clamp(near, 0.2f, 1.0f));
            }
            // Without its aiming point the monster takes the bearing straight off the hero.
            if (Object* p = pos.get()) p->transform().setPosition(bearing);
            t.lookAt(bearing);
        }
        timer = 2.0f;
        chasing_ = true;
    }
    t.translate({0.0f, 0.0f, speed * dt});
    // Facing a hero at another height tilts the walk up or down, so the height is put back to 0
    // after each step.
    Vec3 p = t.position();
    p.y = 0.0f;
    t.setPosition(p);
}

ORC_COMPONENT(MonsterForYou, "MonsterForYou")

} // namespace orc
