#pragma once
// Box and sphere colliders: trigger volumes and solid walls.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace orc {

/// An oriented box in world space.
struct WorldBox {
    Vec3 center;       ///< World centre.
    Vec3 half;         ///< Half extents along the box's own axes (scaled).
    glm::mat3 axes;    ///< Columns: the box's x, y, z axes in world space (unit length).
};

/// A collider shape on an object. Centre and size are scaled by the object's world scale.
class Collider : public Component {
public:
    Vec3 center{0.0f};       ///< Local centre.
    bool isTrigger = false;  ///< Triggers report contacts; solid colliders hold rigid bodies.

    /// The shape in world space as a box (a sphere as its bounding cube, see `isSphere`).
    virtual WorldBox worldBox() const = 0;
    virtual bool isSphere() const { return false; }
    /// World radius of a sphere collider.
    virtual float worldRadius() const { return 0.0f; }
    /// Takes part in physics: enabled, on an active object, not being removed.
    bool live() const;
};

/// A box, `size` wide along the object's own axes.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f}; ///< Local size.
    static void declare(TypeBuilder<BoxCollider>& b);
    WorldBox worldBox() const override;
};

/// A sphere of `radius`, scaled by the largest world scale component.
class SphereCollider : public Collider {
public:
    float radius = 0.5f; ///< Local radius.
    static void declare(TypeBuilder<SphereCollider>& b);
    WorldBox worldBox() const override;
    bool isSphere() const override { return true; }
    float worldRadius() const override;
};

/// Moves its object by its velocity each physics step; solid colliders push it out.
class Rigidbody : public Component {
public:
    Vec3 velocity{0.0f};    ///< Units per second.
    bool isKinematic = false; ///< Kinematic bodies are not moved by velocity nor pushed.
    static void declare(TypeBuilder<Rigidbody>& b);
};

} // namespace orc
