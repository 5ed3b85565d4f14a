/*
 * Works out world boxes and radii for box and sphere shapes and keeps them until the placement or
 * the shape fields change. A transform change marks the box stale and queues the collider with its
 * world; the next read then runs compute() through refresh(). The destructor leaves the world
 * first, so no slot there points at a dead collider.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsWorld.h"

namespace orc {

Collider::~Collider() {
    if (world_) world_->forget(*this);
}

bool Collider::live() const {
    const Object* o = object();
    return enabled() && !removing() && o && !o->removing() && o->activeInHierarchy();
}

void Collider::transformChanged() {
    stale_ = true;
    if (world_) world_->moved(*this);
}

void Collider::refresh() const {
    compute(box_, radius_);
    shapeCenter_ = center;
    shapeExtent_ = extent();
    stale_ = false;
    // PhysicsWorld::place() compares this count to tell whether the box differs from the one it
    // last placed.
    ++made_;
}

void BoxCollider::declare(TypeBuilder<BoxCollider>& b) {
    b.field("center", &BoxCollider::center)
        .field("size", &BoxCollider::size)
        .field("isTrigger", &BoxCollider::isTrigger);
}

void BoxCollider::compute(WorldBox& w, float& r) const {
    const Transform& t = object()->transform();
    const Vec3 s = t.lossyScale();
    w.center = t.transformPoint(center);
    // The abs keeps half extents positive under a mirrored scale: size 2 at scale -3 gives 3.
    w.half = glm::abs(size * s) * 0.5f;
    w.axes = glm::mat3_cast(t.rotation());
    r = 0.0f;
}

void SphereCollider::declare(TypeBuilder<SphereCollider>& b) {
    b.field("center", &SphereCollider::center)
        .field("radius", &SphereCollider::radius)
        .field("isTrigger", &SphereCollider::isTrigger);
}

void SphereCollider::compute(WorldBox& w, float& r) const {
    const Transform& t = object()->transform();
    const Vec3 s = glm::abs(t.lossyScale());
    // A sphere stays round under uneven scale: radius 0.5 at scale (1, 4, 2) gives 2.
    r = std::abs(radius) * std::max({s.x, s.y, s.z});
    w.center = t.transformPoint(center);
    w.half = Vec3(r);
    w.axes = glm::mat3(1.0f);
}

void Rigidbody::declare(TypeBuilder<Rigidbody>& b) {
    b.field("velocity", &Rigidbody::velocity).field("isKinematic", &Rigidbody::isKinematic);
}

ORC_COMPONENT(BoxCollider, "BoxCollider")
ORC_COMPONENT(SphereCollider, "SphereCollider")
ORC_COMPONENT(Rigidbody, "Rigidbody")

} // namespace orc
