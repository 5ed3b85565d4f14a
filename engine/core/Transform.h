#pragma once
// Placement of an object: local position, rotation and scale, and the world values they give.
#include "engine/core/Math.h"

namespace orc {

class Object;

/// How `Transform::translate` reads its offset.
enum class Space { Self, World };

/// Local placement relative to the parent, and conversions to and from world space.
///
/// World values are kept once worked out and worked out again only after this transform or
/// one above it changed: a change marks the transform and everything below it stale (stopping
/// at parts already stale, so a clean transform always has clean parents). The kept values are
/// the very ones the formulas give, so reading them is the same as recomputing.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        changed();
    }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        changed();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) {
        localRotation_ = quatFromEuler(degrees);
        changed();
    }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        changed();
    }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const {
        refresh();
        return worldRotation_;
    }
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    /// World scale, as the product of the local scales up the parents.
    Vec3 lossyScale() const {
        refresh();
        return worldScale_;
    }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }

    /// Moves by `offset`, read along the object's own axes or the world's.
    void translate(const Vec3& offset, Space space = Space::Self);
    /// Rotates by Euler angles, about the own axes or the world's.
    void rotate(const Vec3& degrees, Space space = Space::Self);
    /// Turns the forward axis toward `worldPoint`, world up as the up reference. A point on
    /// the object's own position leaves the rotation as it is.
    void lookAt(const Vec3& worldPoint);

    /// Local-to-world matrix.
    const Mat4& localToWorld() const {
        refresh();
        return world_;
    }
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
    Vec3 inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

    /// Marks the world values of this transform and of everything below it stale; called by
    /// every setter and when the object moves to another parent.
    void changed();

private:
    Mat4 localMatrix() const;
    /// World rotation of the parent (identity at the top).
    Quat parentRotation() const;
    /// Works the world values out again when stale.
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;

    Object& owner_;
    Vec3 localPosition_{0.0f};               ///< Relative to the parent.
    Quat localRotation_{1, 0, 0, 0};         ///< Relative to the parent.
    Vec3 localScale_{1.0f};                  ///< Relative to the parent.
    mutable bool stale_ = true;              ///< The world values below need working out again.
    mutable Mat4 world_{1.0f};               ///< Local-to-world matrix.
    mutable Quat worldRotation_{1, 0, 0, 0}; ///< World rotation.
    mutable Vec3 worldScale_{1.0f};          ///< Product of the local scales up the parents.
};

} // namespace orc
