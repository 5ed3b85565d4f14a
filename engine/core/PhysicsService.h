#pragma once
// What the runtime asks of the physics world. The world is made by engine/physics and reached
// only through this interface, so the core does not depend on it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace orc {

class Collider;
class Object;
class Runtime;

/// Every layer but layer 2: layer 2 objects are passed through by rays that do not ask for them.
constexpr uint32_t kDefaultRayMask = ~(1u << 2);

/// What a ray met.
struct RayHit {
    Collider* collider = nullptr; ///< The nearest collider met.
    float distance = 0.0f;        ///< From the ray's origin.
    Vec3 point{0.0f};             ///< World point of the hit.
};

/// Two overlapping colliders, at least one a trigger, and the objects they belong to.
struct Contact {
    Collider* a = nullptr; ///< Earlier in scene order.
    Collider* b = nullptr;
    Object* objectA = nullptr;
    Object* objectB = nullptr;
    uint64_t order = 0; ///< Scene positions of the two, for sorting: runs repeat exactly.
};

/// The physics world as the frame loop sees it.
class PhysicsService {
public:
    virtual ~PhysicsService() = default;
    /// The world's part of a physics step of `dt` seconds: rigid bodies moved by their
    /// velocity and pushed out of solid colliders, then the overlapping pairs of live colliders
    /// in scene order. Pairs of which neither object has a contact handler are left out (they
    /// would call nothing); `quietContacts` gives them when a handler was added since.
    virtual void step(float dt, std::vector<Contact>& contacts) = 0;
    /// The pairs the last step left out, as they were when it found the others.
    virtual void quietContacts(std::vector<Contact>& out) = 0;
    /// True when the collider takes part in physics now.
    virtual bool live(const Collider& collider) const = 0;
    /// Colliders that take part in physics now, in scene order.
    virtual const std::vector<Collider*>& liveColliders() = 0;
    /// The nearest collider hit by a ray (triggers included) on the layers of `mask`.
    virtual std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                          uint32_t mask) = 0;
};

/// The engine's physics world (defined in engine/physics).
std::unique_ptr<PhysicsService> makePhysicsWorld(Runtime& runtime);

} // namespace orc
