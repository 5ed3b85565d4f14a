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

void Transform::recompute() const {
    // Parents first; each value is the parent's kept value combined with the local one, the
    // same products in the same order as working them out from the top each time.
    const Object* p = owner_.parent();
    if (p) {
        const Transform& pt = p->transform();
        pt.refresh();
        world_ = pt.world_ * localMatrix();
        worldRotation_ = glm::normalize(parentRotation() * localRotation_);
        worldScale_ = pt.worldScale_ * localScale_;
    } else {
        world_ = localMatrix();
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

void Transform::changed() {
    // A stale transform has stale children already (they were marked with it, and a child is
    // only worked out after its parent), so the walk stops there.
    if (stale_) return;
    stale_ = true;
    owner_.transformChanged();
    for (auto& c : owner_.children()) c->transform().changed();
}

Vec3 Transform::position() const {
    const Object* p = owner_.parent();
    return p ? p->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Object* p = owner_.parent();
    localPosition_ = p ? p->transform().inverseTransformPoint(world) : world;
    changed();
}

Quat Transform::parentRotation() const {
    // A loop rather than recursion, normalised once: this runs for every turn of every object.
    Quat q(1, 0, 0, 0);
    for (const Object* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return glm::normalize(q);
}

void Transform::setRotation(const Quat& world) {
    // Rotations are unit quaternions, so the conjugate is the inverse.
    localRotation_ = glm::normalize(owner_.parent() ? glm::conjugate(parentRotation()) * world : world);
    changed();
}

void Transform::translate(const Vec3& offset, Space space) {
    const Vec3 worldOffset = space == Space::Self ? rotation() * offset : offset;
    setPosition(position() + worldOffset);
}

void Transform::rotate(const Vec3& degrees, Space space) {
    const Quat q = quatFromEuler(degrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else {
        const Quat parent = owner_.parent() ? parentRotation() : Quat(1, 0, 0, 0);
        localRotation_ = glm::normalize(glm::conjugate(parent) * q * parent * localRotation_);
        changed();
    }
}

void Transform::lookAt(const Vec3& worldPoint) { setRotation(lookRotation(worldPoint - position(), rotation())); }

} // namespace orc
