#pragma once
// What the player does this frame, as the game sees it: the pointer and any key.
#include "engine/core/Math.h"

namespace orc {

/// The primary pointer (mouse button or first touch) and the keyboard, set by the window or
/// the headless runner before each frame.
struct Input {
    bool pointerDown = false; ///< Went down in this frame (a tap).
    bool pointerHeld = false; ///< Held down.
    bool pointerUp = false;   ///< Went up in this frame.
    Vec2 pointer{0.0f};       ///< Screen pixels, x from the left, y from the top.
    bool anyKey = false;      ///< Some key or button held.
    bool anyKeyDown = false;  ///< Some key or button went down in this frame.

    /// The pointer goes down at `at` (pixels).
    void press(const Vec2& at) {
        pointer = at;
        if (!pointerHeld) pointerDown = true;
        pointerHeld = true;
    }
    /// The pointer goes up.
    void release() {
        if (pointerHeld) pointerUp = true;
        pointerHeld = false;
    }
    /// Clears what happened only in the frame that just ended.
    void endFrame() {
        pointerDown = false;
        pointerUp = false;
        anyKeyDown = false;
    }
};

} // namespace orc
