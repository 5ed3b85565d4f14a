/*
 * Moves a bullet along its own forward axis and probes what lies beneath it after every move. The
 * probe decides whether the bullet flies on, sinks or vanishes downward. A bullet that meets
 * nothing is removed after 10 seconds.
 */
#include "game/hazards/OnStandartBullet.h"

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace orc {

void OnStandartBullet::declare(TypeBuilder<OnStandartBullet>& b) {
    b.field("speed", &OnStandartBullet::speed).validate(&OnStandartBullet::check);
}

void OnStandartBullet::start() { runtime().destroy(object(), 10.0f); }

void OnStandartBullet::update() {
    object()->transform().translate({0.0f, 0.0f, speed * runtime().deltaTime()});
    RayCheck();
}

void OnStandartBullet::RayCheck() {
    Transform& t = object()->transform();
    // The ray starts 5 above the bullet and is 20 long, so it ends 15 below: at height 1 it covers
    // 6 down to -14.
    const auto hit = runtime().raycast(t.position() + Vec3(0.0f, 5.0f, 0.0f), -t.up(), 20.0f);
    if (!hit || !hit->collider) return;
    Object* under = hit->collider->object();
    if (under->tag == "ground") return;
    Vec3 p = t.position();
    // Applied once per frame while the bullet is over such an object, so three frames lower it by
    // 0.6.
    p.y -= 0.2f;
    t.setPosition(p);
    runtime().destroy(object(), 1.0f);
    // Control copies the object "shield", and its copy carries the "(Clone)" ending, so both names
    // count.
    if (under->name == "shield" || under->name == "shield(Clone)") {
        p.y = -15.0f;
        t.setPosition(p);
        runtime().destroy(object(), 1.0f);
    }
}

void OnStandartBullet::check(const ValidateContext&, std::vector<std::string>& problems) const {
    // The downward test starts above the bullet: a collider of its own outside layer 2 is
    // the first thing it meets.
    std::function<void(const Object&)> walk = [&](const Object& o) {
        for (auto& c : o.components())
            if (dynamic_cast<const Collider*>(c.get()) && o.layer != 2)
                problems.push_back("\"" + o.name + "\" has a collider on layer " + std::to_string(o.layer) +
                                   ": the bullet's own ray would see it; put it on layer 2");
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*object());
}

ORC_COMPONENT(OnStandartBullet, "OnStandartBullet")

} // namespace orc
