/*
 * Runs a laser shot on one countdown: timer falls from 3 to 0 while the marker flies out, then on
 * to -3 while the beam burns. start finds the parts by name and, for a sweeping laser, looks once
 * for the turret behind it; update does the rest and removes the object. The handle in burning_
 * ties the hum to the beam, so a pause, the normal end and the destructor stop it.
 */
#include "game/hazards/OnLaser.h"

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/common/GameSounds.h"

namespace orc {

void OnLaser::declare(TypeBuilder<OnLaser>& b) {
    b.field("point", &OnLaser::point)
        .field("marker", &OnLaser::marker)
        .field("laser", &OnLaser::laser)
        .field("rotate", &OnLaser::rotate)
        .field("side", &OnLaser::side)
        .field("turret", &OnLaser::turret)
        .field("timer", &OnLaser::timer)
        .validate(&OnLaser::check);
}

void OnLaser::start() {
    for (auto& c : object()->children()) {
        if (c->name == "laserpoint") point = c.get();
        if (c->name == "marker") marker = c.get();
        if (c->name == "lighting") laser = c.get();
    }
    runtime().destroy(object(), 15.0f);
    timer = 3.0f;
    if (rotate) {
        side = runtime().random().range(0, 2);
        RayCheck();
    }
    if (Object* m = marker.get()) {
        // Aimed here because update only pushes the marker along its own z axis, at 100 units a
        // second.
        if (Object* p = point.get()) m->transform().lookAt(p->transform().position());
        Vec3 local = m->transform().localPosition();
        local.x += 0.01f;
        m->transform().setLocalPosition(local);
    }
}

void OnLaser::RayCheck() {
    const Transform& t = object()->transform();
    const auto hit = runtime().raycast(t.position(), -t.forward(), 20.0f);
    if (!hit || !hit->collider) return;
    Object* found = hit->collider->object();
    // Only the hit that the ray reports is considered. If that is the ground, turret is left as it
    // was and the laser still sweeps.
    if (found->tag == "ground") return;
    turret = found;
    runtime().log(found->name);
}

void OnLaser::update() {
    const float dt = runtime().deltaTime();
    // A paused game is quiet: the hum stops and comes back with play.
    if (runtime().timeScale() == 0.0f) {
        stopLoop(runtime(), burning_);
        return;
    }
    timer -= dt;
    if (timer >= 0.0f) {
        if (Object* m = marker.get()) m->transform().translate({0.0f, 0.0f, 100.0f * dt});
        return;
    }
    if (Object* m = marker.get()) runtime().destroy(m);
    // A handle of 0 means no hum is playing, so this also restarts it after a pause and tries
    // again if a start failed. The time test keeps a new loop from starting on the frame that ends
    // the burn.
    if (!burning_ && timer >= -kBurnTime) burning_ = startLoop(runtime(), sounds::Laser, 0.5f);
    if (Object* beam = laser.get()) {
        Transform& bt = beam->transform();
        Vec3 p = bt.localPosition();
        p.y = 0.0f;
        bt.setLocalPosition(p);
        Vec3 e = bt.localEulerAngles();
        e.z += 1000.0f * dt;
        bt.setLocalEulerAngles(e);
        Vec3 s = bt.localScale();
        // Over the full 3 s burn this adds about 0.9 to the length scale.
        s.z += kBeamGrowth * dt;
        bt.setLocalScale(s);
    }
    if (rotate) {
        Transform& t = object()->transform();
        Vec3 e = t.eulerAngles();
        // Ten degrees a second for 3 s makes a sweep of about 30 degrees.
        e.y += side == 0 ? kSweepSpeed * dt : -kSweepSpeed * dt;
        t.setEulerAngles(e);
        // The aiming point is a child of the laser and swings with it, so facing it anew each
        // frame turns the turret along.
        if (Object* tu = turret.get())
            if (Object* p = point.get()) tu->transform().lookAt(p->transform().position());
    }
    if (timer < -kBurnTime) {
        stopLoop(runtime(), burning_);
        runtime().destroy(object());
    }
}

// After a normal end stopLoop has already set burning_ to 0, and nothing is left to stop here.
OnLaser::~OnLaser() {
    // A laser removed another way (its 15 s limit, the level closing) stops burning with it.
    if (burning_ && object()) object()->runtime().audio().stop(burning_);
}

void OnLaser::check(const ValidateContext&, std::vector<std::string>& problems) const {
    for (const char* name : {"laserpoint", "marker", "lighting"})
        if (!object()->child(name)) problems.push_back(std::string("no child \"") + name + "\"");
    // The turret is sought straight back from the laser: colliders of the laser's own would be met first.
    if (!rotate) return;
    // Covers the laser itself and its descendants at every depth, since a collider on any of them
    // could block the ray.
    std::function<void(const Object&)> walk = [&](const Object& o) {
        for (auto& c : o.components())
            if (dynamic_cast<const Collider*>(c.get()) && o.layer != 2)
                problems.push_back("\"" + o.name + "\" has a collider on layer " + std::to_string(o.layer) +
                                   ": the search for the turret would meet it; put it on layer 2");
        for (auto& ch : o.children()) walk(*ch);
    };
    walk(*object());
}

ORC_COMPONENT(OnLaser, "OnLaser")

} // namespace orc
