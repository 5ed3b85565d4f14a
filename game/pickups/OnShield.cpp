#include "game/pickups/OnShield.h"

#include "engine/core/Runtime.h"

namespace orc {

void OnShield::declare(TypeBuilder<OnShield>& b) { b.field("hero", &OnShield::hero); }

void OnShield::awake() { hero = runtime().find("Hero"); }

void OnShield::start() { runtime().destroy(object(), 5.0f); }

void OnShield::update() {
    const float dt = runtime().deltaTime();
    Transform& t = object()->transform();
    // One axis at a time, each read back from the current world angles.
    Vec3 e = t.eulerAngles();
    e.y += 150.0f * dt;
    t.setEulerAngles(e);
    e = t.eulerAngles();
    e.x += 30.0f * dt;
    t.setEulerAngles(e);
    e = t.eulerAngles();
    e.z += 50.0f * dt;
    t.setEulerAngles(e);
    if (Object* h = hero.get()) t.setPosition(h->transform().position());
}

ORC_COMPONENT(OnShield, "OnShield")

} // namespace orc
