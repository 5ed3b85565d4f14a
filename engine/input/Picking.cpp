#include "engine/input/Picking.h"

#include "engine/core/Runtime.h"

namespace orc {

Camera* mainCamera(Runtime& runtime) {
    Camera* found = nullptr;
    runtime.forEachActive([&](Object& o) {
        if (found || o.tag != "MainCamera" || o.removing()) return;
        if (auto c = o.get<Camera>(); c && c->enabled()) found = c;
    });
    return found;
}

std::optional<RayHit> pickAt(Runtime& runtime, const Vec2& pixel, float maxDistance, uint32_t mask) {
    Camera* cam = mainCamera(runtime);
    if (!cam) return std::nullopt;
    const Ray ray = cam->screenRay(pixel, runtime.screen());
    return runtime.raycast(ray.origin, ray.direction, maxDistance, mask);
}

std::optional<RayHit> pickTap(Runtime& runtime, float maxDistance, uint32_t mask) {
    if (!runtime.input().pointerDown) return std::nullopt;
    return pickAt(runtime, runtime.input().pointer, maxDistance, mask);
}

} // namespace orc
