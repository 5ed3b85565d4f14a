#pragma once
// Fingers, the mouse and the keyboard of a real screen, turned into the runtime's pointer and
// the on-screen joysticks. No window code: the platform layer feeds it events in view pixels.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"

namespace orc {

class Runtime;

/// Routes fingers: one that lands in a joystick's zone (its half of the screen's lower part)
/// grips that joystick; every finger going down is also a tap of the primary pointer, so a
/// second finger taps buttons while the first one steers.
class TouchRouter {
public:
    /// A finger (or the mouse button) goes down at `at`, in view pixels.
    void fingerDown(Runtime& rt, int64_t id, const Vec2& at);
    /// A held finger moves to `at`.
    void fingerMove(Runtime& rt, int64_t id, const Vec2& at);
    /// A finger lifts.
    void fingerUp(Runtime& rt, int64_t id);
    /// A keyboard key goes down or up (any key counts for "any key").
    void key(Runtime& rt, bool down);
    /// The keyboard's stick direction (arrows or WASD), each component -1..1, y forward.
    void setKeyStick(const Vec2& direction) { keyStick_ = direction; }
    /// A tap at `at` that goes down now and up a frame later (a key standing in for a finger).
    void tapAt(Runtime& rt, const Vec2& at);
    /// Lets go of everything (the window lost focus or went to the background).
    void cancelAll(Runtime& rt);
    /// Before each frame: pushes gripped joysticks to their fingers' deflections, or to the
    /// keyboard's direction, and ends a key tap of the previous frame.
    void beginFrame(Runtime& rt);

    /// True when `at` lies in the zone where `stick` takes a new finger on a `screen` big view.
    static bool inZone(const Joystick& stick, const Vec2& at, const Vec2& screen);
    /// Where the base goes for a finger landing at `at`: there, moved in so the whole base stays on screen.
    static Vec2 baseCentreFor(const Joystick& stick, const Vec2& at, const Vec2& screen);
    /// Number of fingers down.
    size_t fingers() const { return fingers_.size(); }

private:
    /// A finger on the screen.
    struct Finger {
        int64_t id = 0;      ///< The platform's finger id.
        Vec2 at{0.0f};       ///< Now, view pixels.
        Ref<Joystick> stick; ///< The joystick it grips, if any.
        bool fresh = true;   ///< Went down since the last frame began.
    };
    Finger* find(int64_t id);
    bool gripped(const Joystick* stick) const;
    void refreshAnyKey(Runtime& rt);

    std::vector<Finger> fingers_; ///< In the order they went down.
    int keysHeld_ = 0;            ///< Keyboard keys down.
    Vec2 keyStick_{0.0f};         ///< Keyboard direction.
    Ref<Joystick> keyPushed_;     ///< The joystick the keyboard is pushing.
    int tapFrames_ = 0;           ///< Frames until a key tap or a click within a frame lets go; 0: none.
};

} // namespace orc
