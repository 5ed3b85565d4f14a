#include "engine/input/Picking.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/UiRoot.h"

namespace orc {

namespace {

/// World colliders a tap looks past in search of the interface behind them.
constexpr int kLooksPastTheWorld = 32;
/// How far past a hit the next look starts.
constexpr float kStepPast = 1e-3f;

} // namespace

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
    const auto first = runtime.raycast(ray.origin, ray.direction, maxDistance, mask);
    if (!first || underUi(*first->collider->object()) || runtime.componentsOf<UiRoot>().empty()) return first;
    // The interface answers before the world: look on past what the world put in front of it
    // (a camera that drove into the ground still has its buttons). A ray that starts inside a
    // collider does not meet it, so each look starts just past the last hit.
    const Vec3 dir = glm::normalize(ray.direction);
    RayHit hit = *first;
    for (int i = 0; i < kLooksPastTheWorld; ++i) {
        const float along = hit.distance + kStepPast;
        const auto next = runtime.raycast(ray.origin + dir * along, dir, maxDistance - along, mask);
        if (!next) break;
        hit = RayHit{next->collider, along + next->distance, next->point};
        if (underUi(*hit.collider->object())) return hit;
    }
    return first;
}

std::optional<RayHit> pickTap(Runtime& runtime, float maxDistance, uint32_t mask) {
    if (!runtime.input().pointerDown) return std::nullopt;
    return pickAt(runtime, runtime.input().pointer, maxDistance, mask);
}

} // namespace orc
