/*
 * Converts between pixels and world space for a perspective camera and builds its matrices.
 * screenRay and worldToScreen are inverses, so their scaling and y flip must change together. The
 * object's transform is read on every call and nothing is cached.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace orc {

void Camera::declare(TypeBuilder<Camera>& b) {
    b.field("fov", &Camera::fov)
        .field("near", &Camera::near)
        .field("far", &Camera::far)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth);
}

bool Camera::drawsLayer(int layer) const {
    // Shifting a 32-bit value by a count outside 0 to 31 is undefined, so such layers count as not
    // drawn.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<uint32_t>(cullingMask) >> layer) & 1u;
}

Ray Camera::screenRay(const Vec2& pixel, const Vec2& screen) const {
    const Transform& t = object()->transform();
    const float w = screen.x > 0 ? screen.x : 1.0f;
    const float h = screen.y > 0 ? screen.y : 1.0f;
    const float nx = 2.0f * pixel.x / w - 1.0f;
    const float ny = 1.0f - 2.0f * pixel.y / h;
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    // With fov 60, tanHalf is about 0.577; on an 800x600 screen, pixel (800, 300) gives nx 1 and
    // ny 0, so local is about (0.77, 0, 1).
    const Vec3 local(nx * tanHalf * (w / h), ny * tanHalf, 1.0f);
    return {t.position(), glm::normalize(t.rotation() * local)};
}

std::optional<Vec2> Camera::worldToScreen(const Vec3& world, const Vec2& screen) const {
    const Transform& t = object()->transform();
    const Vec3 local = glm::inverse(t.rotation()) * (world - t.position());
    // Points on or behind the camera plane would divide by zero or come out mirrored.
    if (local.z <= 1e-4f) return std::nullopt;
    const float w = screen.x > 0 ? screen.x : 1.0f;
    const float h = screen.y > 0 ? screen.y : 1.0f;
    const float tanHalf = std::tan(glm::radians(fov) * 0.5f);
    const float nx = local.x / (local.z * tanHalf * (w / h));
    const float ny = local.y / (local.z * tanHalf);
    return Vec2((nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h);
}

Mat4 Camera::viewMatrix() const {
    // The engine looks along +z; the view space the GL projection expects looks along -z.
    const Transform& t = object()->transform();
    // The object's scale is left out, so it cannot stretch the view.
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fov), aspect > 0 ? aspect : 1.0f, near, far);
}

ORC_COMPONENT(Camera, "Camera")

} // namespace orc
