#pragma once
// Contacts, pushing bodies out of walls, and ray casts over the colliders of the world.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace orc {

class Collider;
class Rigidbody;

/// Every layer but layer 2: layer 2 objects are passed through by rays that do not ask for them.
constexpr uint32_t kDefaultRayMask = ~(1u << 2);

/// What a ray met.
struct RayHit {
    Collider* collider = nullptr; ///< The nearest collider met.
    float distance = 0.0f;        ///< From the ray's origin.
    Vec3 point{0.0f};             ///< World point of the hit.
};

/// Geometry queries over a set of colliders. Holds no game state of its own.
class PhysicsWorld {
public:
    /// Overlapping pairs among `colliders` where at least one is a trigger, in a stable order
    /// (by position in the list). Uses a sweep along x so the cost follows the number of
    /// colliders and contacts, not its square.
    void findContacts(const std::vector<Collider*>& colliders, std::vector<std::pair<Collider*, Collider*>>& out);
    /// Moves each body by velocity × dt and pushes it out of the solid colliders.
    void moveBodies(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders, float dt);
    /// The nearest collider met by the ray within `maxDistance` on the layers of `mask`.
    std::optional<RayHit> raycast(const std::vector<Collider*>& colliders, const Vec3& origin, const Vec3& direction,
                                  float maxDistance, uint32_t mask = kDefaultRayMask) const;

    /// True when the two colliders' shapes overlap.
    static bool overlap(const Collider& a, const Collider& b);

private:
    struct Entry {
        float minX, maxX;
        Vec3 lo, hi;
        Collider* c;
        uint32_t order;
        bool trigger; ///< Copied from the collider: the sweep reads only entries.
    };
    std::vector<Entry> entries_; ///< Reused between steps.
};

} // namespace orc
