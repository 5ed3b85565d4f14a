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
    /// (by position in the list). A grid on the ground plane keeps the cost in step with the
    /// number of colliders and contacts, not its square.
    void findContacts(const std::vector<Collider*>& colliders, std::vector<std::pair<Collider*, Collider*>>& out);
    /// Moves each body by velocity × dt and pushes it out of the solid colliders.
    void moveBodies(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders, float dt);
    /// The nearest collider met by the ray within `maxDistance` on the layers of `mask`.
    std::optional<RayHit> raycast(const std::vector<Collider*>& colliders, const Vec3& origin, const Vec3& direction,
                                  float maxDistance, uint32_t mask = kDefaultRayMask) const;

    /// True when the two colliders' shapes overlap.
    static bool overlap(const Collider& a, const Collider& b);

private:
    /// A collider's world bounds, as the broad phase sees it.
    struct Entry {
        Vec3 lo, hi;      ///< World bounds.
        Collider* c;      ///< The collider.
        uint32_t order;   ///< Position in the list given.
        bool trigger;     ///< Copied from the collider: the broad phase reads only entries.
        int32_t cellX, cellZ; ///< First grid cell covered.
    };
    static int64_t cellKey(int32_t x, int32_t z) {
        return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z));
    }
    // Scratch space reused between steps.
    std::vector<Entry> entries_;
    std::vector<float> extents_;
    std::vector<std::pair<int64_t, uint32_t>> cells_;
    std::vector<uint32_t> large_;
    std::vector<std::pair<uint32_t, uint32_t>> found_;
};

} // namespace orc
