#pragma once
// Box and sphere colliders: trigger volumes and solid walls.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace orc {

class PhysicsWorld;

/// An oriented box in world space.
struct WorldBox {
    Vec3 center;    ///< World centre.
    Vec3 half;      ///< Half extents along the box's own axes (scaled).
    glm::mat3 axes; ///< Columns: the box's x, y, z axes in world space (unit length).
};

/// A collider shape on an object. Centre and size are scaled by the object's world scale.
///
/// The world box is kept once worked out: the object's placement tells the collider when it
/// changes, and the collider's own fields are compared with the ones the box was made from.
class Collider : public Component {
public:
    ~Collider() override;

    Vec3 center{0.0f};      ///< Local centre.
    bool isTrigger = false; ///< Triggers report contacts; solid colliders hold rigid bodies.

    /// The shape in world space as a box (a sphere as its bounding cube, see `isSphere`).
    const WorldBox& worldBox() const {
        if (stale_ || !sameShape()) refresh();
        return box_;
    }
    virtual bool isSphere() const { return false; }
    /// World radius of a sphere collider.
    float worldRadius() const {
        if (stale_ || !sameShape()) refresh();
        return radius_;
    }
    /// Takes part in physics: enabled, on an active object, not being removed.
    bool live() const;

    bool followsTransform() const override { return true; }
    void transformChanged() override;

protected:
    /// The size fields of the shape (a box's size, a sphere's radius in x).
    virtual Vec3 extent() const = 0;
    /// Works the world box and radius out from the object's placement.
    virtual void compute(WorldBox& box, float& radius) const = 0;

private:
    friend class PhysicsWorld;
    bool sameShape() const { return center == shapeCenter_ && extent() == shapeExtent_; }
    void refresh() const;

    mutable WorldBox box_{};         ///< Kept world box.
    mutable float radius_ = 0.0f;    ///< Kept world radius (spheres).
    mutable bool stale_ = true;      ///< The placement changed since the box was made.
    mutable uint32_t made_ = 0;      ///< Counts the boxes made, so a kept copy can tell it is current.
    mutable Vec3 shapeCenter_{0.0f}; ///< `center` the box was made from.
    mutable Vec3 shapeExtent_{0.0f}; ///< `extent()` the box was made from.
    PhysicsWorld* world_ = nullptr;  ///< The world that keeps this collider in its grid.
    uint32_t proxy_ = 0;             ///< Its slot there.
};

/// A box, `size` wide along the object's own axes.
class BoxCollider : public Collider {
public:
    Vec3 size{1.0f}; ///< Local size.
    static void declare(TypeBuilder<BoxCollider>& b);

protected:
    Vec3 extent() const override { return size; }
    void compute(WorldBox& box, float& radius) const override;
};

/// A sphere of `radius`, scaled by the largest world scale component.
class SphereCollider : public Collider {
public:
    float radius = 0.5f; ///< Local radius.
    static void declare(TypeBuilder<SphereCollider>& b);
    bool isSphere() const override { return true; }

protected:
    Vec3 extent() const override { return Vec3(radius, 0.0f, 0.0f); }
    void compute(WorldBox& box, float& radius) const override;
};

/// Moves its object by its velocity each physics step; solid colliders push it out.
class Rigidbody : public Component {
public:
    Vec3 velocity{0.0f};      ///< Units per second.
    bool isKinematic = false; ///< Kinematic bodies are not moved by velocity nor pushed.
    static void declare(TypeBuilder<Rigidbody>& b);
};

} // namespace orc
