#pragma once
// Where an object appears on screen, for taps made on a player's behalf (a key standing in for a finger).
#include <optional>

#include "engine/core/Math.h"

namespace orc {

class Runtime;
class Object;

/// The screen point (pixels, y from the top) of `object` seen through the main camera: the
/// centre of its enabled collider, else its position. None without a main camera or when it
/// lies behind the camera or off the screen.
std::optional<Vec2> screenPointOf(Runtime& rt, Object& object);

} // namespace orc
