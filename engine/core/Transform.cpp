#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace orc {

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return m;
}

Mat4 Transform::localToWorld() const {
    const Object* p = owner_.parent();
    return p ? p->transform().localToWorld() * localMatrix() : localMatrix();
}

Vec3 Transform::position() const {
    const Object* p = owner_.parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Object* p = owner_.parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Object* p = owner_.parent();
    return p ? glm::normalize(p->transform().rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    const Object* p = owner_.parent();
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform().rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
    const Object* p = owner_.parent();
    return p ? p->transform().lossyScale() * localScale_ : localScale_;
}

void Transform::translate(const Vec3& offset, Space space) {
    const Vec3 worldOffset = space == Space::Self ? rotation() * offset : offset;
    setPosition(position() + worldOffset);
}

void Transform::rotate(const Vec3& degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldPoint) {
    setRotation(lookRotation(worldPoint - position(), rotation()));
}

} // namespace orc
