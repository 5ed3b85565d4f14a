#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace orc {

bool Collider::live() const {
    const Object* o = object();
    return enabled() && !removing() && o && !o->removing() && o->activeInHierarchy();
}

namespace {

glm::mat3 unitAxes(const Quat& q) { return glm::mat3_cast(q); }

} // namespace

void BoxCollider::declare(TypeBuilder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center).field("size", &BoxCollider::size).field("isTrigger", &BoxCollider::isTrigger);
}

WorldBox BoxCollider::worldBox() const {
    const Transform& t = object()->transform();
    const Vec3 s = t.lossyScale();
    WorldBox w;
    w.center = t.transformPoint(center);
    w.half = glm::abs(size * s) * 0.5f;
    w.axes = unitAxes(t.rotation());
    return w;
}

void SphereCollider::declare(TypeBuilder<SphereCollider>& b) {
    b.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius).field("isTrigger", &SphereCollider::isTrigger);
}

float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(object()->transform().lossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

WorldBox SphereCollider::worldBox() const {
    const Transform& t = object()->transform();
    WorldBox w;
    w.center = t.transformPoint(center);
    w.half = Vec3(worldRadius());
    w.axes = glm::mat3(1.0f);
    return w;
}

void Rigidbody::declare(TypeBuilder<Rigidbody>& b) {
    b.field("velocity", &Rigidbody::velocity).field("isKinematic", &Rigidbody::isKinematic);
}

ORC_COMPONENT(BoxCollider, "BoxCollider")
ORC_COMPONENT(SphereCollider, "SphereCollider")
ORC_COMPONENT(Rigidbody, "Rigidbody")

} // namespace orc
