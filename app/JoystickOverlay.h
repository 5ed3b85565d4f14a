#pragma once
// The on-screen joysticks as drawings over the game view: a ring where the stick rests or was
// touched, and the knob pushed along the deflection.
#include "engine/render/RenderList.h"

namespace orc {

class Runtime;

/// Adds every enabled joystick of `rt` to `list.screen` (in view pixels, `list.view` big).
void addJoysticks(Runtime& rt, RenderList& list);

} // namespace orc
