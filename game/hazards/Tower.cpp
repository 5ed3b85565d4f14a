/*
 * Runs a tower through three states: waiting below ground, rising, and firing. Activate starts the
 * rise, update ends it at ground level, and from there a countdown paces the shots. Each shot is a
 * message to the tower's own object, which StandartBullet answers by making the projectile.
 */
#include "game/hazards/Tower.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"
#include "game/hazards/SkinRotate.h"

namespace orc {

void Tower::declare(TypeBuilder<Tower>& b) {
    b.field("AtkSpd", &Tower::AtkSpd)
        .field("StartY", &Tower::StartY)
        .field("timer", &Tower::timer)
        .field("active", &Tower::active)
        .field("target", &Tower::target)
        .field("skin", &Tower::skin)
        .message("Activate", &Tower::Activate)
        .message("Attack", &Tower::Attack);
}

void Tower::awake() { target = runtime().find("Hero"); }

void Tower::start() {
    // The base pieces leave the tower before it sinks, so they stay where the level put them.
    const auto children = object()->children();
    // Iterates over a copy of the child list, since detaching a piece changes the original during
    // the loop.
    for (auto& c : children) {
        if (c->name == "skin") skin = c.get();
        if (c->name == "Tower_Base2_2" || c->name == "Tower_Base2_3") c->setParent(nullptr);
    }
    Transform& t = object()->transform();
    Vec3 p = t.position();
    p.y = StartY;
    t.setPosition(p);
}

void Tower::update() {
    Transform& t = object()->transform();
    const float dt = runtime().deltaTime();
    if (active == 1) {
        t.translate({0.0f, kRiseSpeed * dt, 0.0f});
        // From -3 at 3 units per second the rise takes about one second; the overshoot is trimmed
        // to exactly 0.
        if (t.position().y > 0.0f) {
            active = 2;
            Vec3 p = t.position();
            p.y = 0.0f;
            t.setPosition(p);
            // Added only now because SkinRotate detaches the model, which until here must rise as
            // the tower's child.
            if (Object* s = skin.get())
                if (auto* follower = s->add<SkinRotate>()) follower->speed = 15;
        }
    }
    // Not an else branch: with the timer still at 0, the first shot leaves in the very frame the
    // tower surfaces.
    if (active == 2) {
        timer -= dt;
        if (timer < 0.0f) {
            // Aiming comes before the message because the shot takes over the tower's rotation.
            if (Object* hero = target.get()) t.lookAt(hero->transform().position());
            timer = AtkSpd;
            runtime().send(object(), "Attack");
        }
    }
}

void Tower::Activate() {
    // A tower already up only snaps back to the ground: no new rise to hear.
    if (active == 0) playSound(runtime(), sounds::Rise, 0.8f);
    active = 1;
    Object* smoke = runtime().find("Smoke");
    if (!smoke) return;
    const Transform& t = object()->transform();
    if (Object* puff = runtime().instantiate(smoke, t.position(), t.rotation())) {
        Vec3 p = puff->transform().position();
        // The tower is still sunken when woken, so the smoke is lifted to just above ground.
        p.y = 0.5f;
        puff->transform().setPosition(p);
    }
}

void Tower::Attack() {}

ORC_COMPONENT(Tower, "Tower")

} // namespace orc
