#pragma once
// Taps on things in the world: a ray from the main camera through the pointer.
#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace orc {

class Runtime;

/// The camera of the active object tagged "MainCamera", or null.
Camera* mainCamera(Runtime& runtime);
/// The nearest collider under the pointer when it went down in this frame, within
/// `maxDistance` on the layers of `mask`; none without a tap, a main camera or a hit.
std::optional<RayHit> pickTap(Runtime& runtime, float maxDistance, uint32_t mask = kDefaultRayMask);
/// The nearest collider under a screen point (pixels).
std::optional<RayHit> pickAt(Runtime& runtime, const Vec2& pixel, float maxDistance, uint32_t mask = kDefaultRayMask);

} // namespace orc
