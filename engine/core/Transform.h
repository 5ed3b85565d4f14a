#pragma once
// Placement of an object: local position, rotation and scale, and the world values they give.
#include "engine/core/Math.h"

namespace orc {

class Object;

/// How `Transform::translate` reads its offset.
enum class Space { Self, World };

/// Local placement relative to the parent, and conversions to and from world space.
class Transform {
public:
    explicit Transform(Object& owner) : owner_(owner) {}

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    /// World scale, as the product of the local scales up the parents.
    Vec3 lossyScale() const;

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
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    Vec3 transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }
    Vec3 inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.0f)); }

private:
    Mat4 localMatrix() const;
    /// World rotation of the parent (identity at the top).
    Quat parentRotation() const;
    Object& owner_;
    Vec3 localPosition_{0.0f};     ///< Relative to the parent.
    Quat localRotation_{1, 0, 0, 0}; ///< Relative to the parent.
    Vec3 localScale_{1.0f};        ///< Relative to the parent.
};

} // namespace orc
