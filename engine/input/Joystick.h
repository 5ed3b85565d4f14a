#pragma once
// The on-screen joystick: turns a held finger (or a scripted push) into move messages.
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

/// Sends "On_JoystickMoveStart" once when pushed, "On_JoystickMove" with the deflection every
/// frame while held, and "On_JoystickMoveEnd" when let go, to `target` and what is below it.
class Joystick : public Behaviour {
public:
    std::string side = "left"; ///< "left" or "right": the half of the screen it sits in.
    ObjectRef target;          ///< Gets the messages.
    float deadZone = 0.1f;     ///< Deflections shorter than this read as zero.
    float radius = 0.12f;      ///< Knob travel, as a fraction of the screen width.
    float area = 0.5f; ///< Height of the strip at the bottom of the screen (a fraction) where its half takes a finger.
    bool held = false; ///< A finger (or script) holds it.
    Vec2 deflection{0.0f}; ///< Sideways and forward, length at most 1.
    bool touched = false;  ///< A finger rests on it (pushed or inside the dead zone); for drawing.
    Vec2 centre{0.0f};     ///< Where its base is while touched, screen pixels (y from the top).
    static void declare(TypeBuilder<Joystick>& b);

    void update() override;
    /// Holds the stick at `value` (clamped to length 1).
    void push(const Vec2& value);
    /// Lets go; the move-end message follows in the next frame step.
    void letGo();
    /// The deflection of a finger at `finger` for a stick centred at `centre` (pixels, y
    /// from the top) with `travel` pixels of knob travel: clamped to length 1, zero inside the dead zone.
    Vec2 deflectionFor(const Vec2& finger, const Vec2& centre, float travel) const;
    /// The stick's resting centre on a screen of `screen` pixels.
    Vec2 restCentre(const Vec2& screen) const;

private:
    bool started_ = false; ///< Move start sent for the current hold.
    bool ending_ = false;  ///< Move end due.
};

} // namespace orc
