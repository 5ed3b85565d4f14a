/*
 * Turns a held push into start, move and end messages for the target. Calls to push and letGo only
 * record state; update, run once a frame, sends what is due, so a push released before the next
 * update sends nothing at all.
 */
#include "engine/input/Joystick.h"

#include "engine/core/Runtime.h"

namespace orc {

void Joystick::declare(TypeBuilder<Joystick>& b) {
    b.field("side", &Joystick::side)
        .field("target", &Joystick::target)
        .field("deadZone", &Joystick::deadZone)
        .field("radius", &Joystick::radius)
        .field("area", &Joystick::area)
        .field("held", &Joystick::held)
        .field("deflection", &Joystick::deflection)
        .field("touched", &Joystick::touched)
        .field("centre", &Joystick::centre);
}

void Joystick::push(const Vec2& value) {
    Vec2 v = value;
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    deflection = v;
    held = true;
    // Cancels a pending end: letting go and pushing again between two updates continues the same
    // hold, without a second start message.
    ending_ = false;
}

void Joystick::letGo() {
    if (!held && !started_) return;
    held = false;
    ending_ = true;
}

void Joystick::update() {
    Object* to = target.get();
    if (held) {
        if (!started_) {
            started_ = true;
            if (to) runtime().send(to, "On_JoystickMoveStart");
        }
        if (to) runtime().send(to, "On_JoystickMove", deflection);
    } else if (ending_) {
        ending_ = false;
        if (started_ && to) runtime().send(to, "On_JoystickMoveEnd");
        started_ = false;
    }
}

Vec2 Joystick::deflectionFor(const Vec2& finger, const Vec2& centre, float travel) const {
    // Written negated so that NaN is turned away along with zero and negative travel, before the
    // divisions.
    if (!(travel > 0.0f)) return Vec2(0.0f);
    // Screen y grows downward; forward is up the screen.
    Vec2 d((finger.x - centre.x) / travel, (centre.y - finger.y) / travel);
    const float len = glm::length(d);
    // Beyond the dead zone the length is not rescaled: with 0.1, a finger 30 pixels up on 120 of
    // travel gives (0, 0.25).
    if (len < deadZone) return Vec2(0.0f);
    if (len > 1.0f) d /= len;
    return d;
}

Vec2 Joystick::restCentre(const Vec2& screen) const {
    const float x = side == "right" ? screen.x * 0.78f : screen.x * 0.22f;
    return {x, screen.y * 0.84f};
}

ORC_COMPONENT(Joystick, "Joystick")

} // namespace orc
