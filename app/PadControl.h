#pragma once
// A game controller playing the game, the same in the window and the page: the left stick and
// the arrows walk as the on-screen joystick does; start taps the pause button; the south button
// taps the button in focus, a focus the arrows move between the buttons on screen and that is
// drawn while the pad is in use. The front end reads the pad (SDL, the browser's Gamepad API)
// and hands its state here once a frame.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/input/GamepadState.h"
#include "engine/render/RenderList.h"

namespace orc {

class Object;
class Runtime;
class TouchRouter;

/// What a pad does to the game.
class PadControl {
public:
    /// Once a frame, after the front end's own events and before the router's frame: walks,
    /// moves the focus, taps. `pause` taps the pause button, as Escape does.
    void apply(Runtime& rt, TouchRouter& router, const GamepadState& pad, const std::function<void()>& pause);
    /// The focus frame around the button in focus, over everything, while the pad is in use.
    void draw(Runtime& rt, RenderList& list);
    /// The button in focus, if it can still be tapped.
    Object* focused(Runtime& rt);

    /// True when a tap at the screen point of `o` reaches `o`: an active, tappable button in view.
    static bool canFocus(Runtime& rt, Object& o);

private:
    void move(Runtime& rt, const Vec2& way);
    void step(Runtime& rt, int by);

    GamepadState last_;    ///< Last frame's pad.
    Vec2 lastWay_{0.0f};   ///< Last frame's arrows (or stick) as a focus move.
    ObjectRef focus_;      ///< The button in focus.
    bool inUse_ = false;   ///< The pad was the last thing used: the focus shows.
    bool keyHeld_ = false; ///< The pad holds "a key" for the game (a level starts on it).
    bool walked_ = false;  ///< The pad pushed the joystick last frame.
};

} // namespace orc
