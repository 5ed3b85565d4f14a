#pragma once
// A game controller as the game reads it once a frame, whichever platform read it: the left
// stick, the arrows (d-pad) and the four buttons the game uses.
#include "engine/core/Math.h"

namespace orc {

/// The pads connected now, taken together: a button is down when it is down on any of them.
struct GamepadState {
    bool connected = false; ///< At least one pad is there.
    Vec2 stick{0.0f};       ///< Left stick, each component -1..1, x right, y forward (up).
    bool up = false;        ///< The arrows (d-pad).
    bool down = false;
    bool left = false;
    bool right = false;
    bool south = false;    ///< The bottom face button (A on most pads, cross on others).
    bool start = false;    ///< Start (or options, or menu).
    bool previous = false; ///< Left shoulder.
    bool next = false;     ///< Right shoulder.
};

} // namespace orc
