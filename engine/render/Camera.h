#pragma once
// A perspective camera: what the renderer draws from and what taps are picked through.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace orc {

/// A ray in world space.
struct Ray {
    Vec3 origin;    ///< Start.
    Vec3 direction; ///< Unit direction.
};

/// Looks along its object's forward axis.
class Camera : public Component {
public:
    float fov = 60.0f;                           ///< Vertical field of view, degrees.
    float near = 0.3f;                           ///< Near clip distance.
    float far = 1000.0f;                         ///< Far clip distance.
    int32_t cullingMask = -1;                    ///< Bit per layer drawn; -1 draws every layer.
    Color clearColor{0.55f, 0.75f, 0.95f, 1.0f}; ///< Background.
    float depth = 0.0f;                          ///< Cameras draw in increasing depth.
    static void declare(TypeBuilder<Camera>& b);

    /// True when objects of `layer` are drawn by this camera.
    bool drawsLayer(int layer) const;
    /// The world ray through a screen point (pixels, y from the top) of a screen `screen` big.
    Ray screenRay(const Vec2& pixel, const Vec2& screen) const;
    /// The screen point (pixels, y from the top) of a world point; none when behind the camera.
    std::optional<Vec2> worldToScreen(const Vec3& world, const Vec2& screen) const;
    /// World-to-view and projection matrices for a screen of `aspect` (width / height).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
};

} // namespace orc
