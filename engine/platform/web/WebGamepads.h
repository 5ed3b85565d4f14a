#pragma once
// Game controllers in a browser page, through the Gamepad API (standard layout): read once a
// frame. A browser shows a pad to the page once one of its buttons has been pressed.
#include "engine/input/GamepadState.h"

namespace orc {

/// The pads the page sees now, taken together.
GamepadState readWebGamepads();

} // namespace orc
