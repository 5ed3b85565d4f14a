/*
 * Projects an object's point through the main camera to a pixel, so that a tap can be aimed at it.
 */
#include "engine/input/ScreenPoint.h"

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"

namespace orc {

std::optional<Vec2> screenPointOf(Runtime& rt, Object& object) {
    Camera* cam = mainCamera(rt);
    if (!cam) return std::nullopt;
    Vec3 p = object.transform().position();
    if (auto c = object.get<Collider>(); c && c->enabled()) p = c->worldBox().center;
    const Vec2 screen = rt.screen();
    auto px = cam->worldToScreen(p, screen);
    // The edges count as on screen: at a width of 800, x = 800 still passes.
    if (!px || px->x < 0 || px->y < 0 || px->x > screen.x || px->y > screen.y) return std::nullopt;
    return px;
}

} // namespace orc
