#pragma once
// Contacts, pushing bodies out of walls, and ray casts over the colliders of the world.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/PhysicsService.h"
#include "engine/physics/Collider.h"

namespace orc {

class Collider;
class Object;
class Rigidbody;
class Runtime;

/// The colliders of the world in a grid of square cells on the ground plane (levels are
/// flat), kept from step to step: a collider changes cells only when its object moves, so a
/// ray, a body or a contact handler meets only the colliders near it, whatever the size of
/// the world. Colliders spanning many cells (the ground, long walls) and those out of the
/// grid's range are kept apart and met by everything.
class PhysicsWorld final : public PhysicsService {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    void step(float dt, std::vector<Contact>& contacts) override;
    void quietContacts(std::vector<Contact>& out) override;
    bool live(const Collider& collider) const override;
    const std::vector<Collider*>& liveColliders() override;
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask) override;

    /// True when the two colliders' shapes overlap.
    static bool overlap(const Collider& a, const Collider& b);

    /// Side of a grid cell, world units.
    static constexpr float kCell = 2.0f;
    /// Cells a collider may span and still be kept in the grid.
    static constexpr int kMaxSpan = 16;
    /// Cell numbers the grid holds (either way from the origin); beyond them a collider is out
    /// of range (a collider thrown a million units away does not make a million cells).
    static constexpr double kMaxCellIndex = 1 << 20;

    // Called by colliders.
    /// The collider's object moved: its cells are brought up to date before the next question.
    void moved(Collider& c);
    /// The collider is being destroyed.
    void forget(Collider& c);

private:
    /// What the grid keeps of one collider.
    struct Proxy {
        Collider* c = nullptr;                    ///< Null for a free slot.
        Vec3 lo{0.0f}, hi{0.0f};                  ///< World bounds when last placed.
        int32_t x0 = 0, z0 = 0, x1 = -1, z1 = -1; ///< Cells it is listed in (none when x1 < x0).
        bool apart = false;                       ///< Kept apart from the grid (large or out of range).
        bool queued = false;                      ///< In the moved list.
        uint32_t apartAt = 0;                     ///< Position in `apart_` while apart.
        uint32_t order = 0;                       ///< Position among the world's colliders (scene order).
        uint32_t seen = 0;                        ///< Last `syncs_` that found it in the tree.
        uint32_t stamp = 0;                       ///< Last query that met it.
        int32_t entry = -1;                       ///< Its entry in this step's contact search, -1 if none.
        uint32_t made = 0;                        ///< The collider's box count when `lo`, `hi` were taken.
    };
    /// A live collider as the contact search of a step saw it.
    struct Entry {
        Vec3 lo, hi;  ///< World bounds.
        WorldBox box; ///< World box.
        float radius; ///< World radius (spheres).
        Collider* c;
        Object* object;
        uint32_t proxy; ///< Its slot.
        uint32_t order; ///< Scene position.
        bool trigger;   ///< Copied from the collider.
        bool hears;     ///< Its object has a contact handler.
        bool sphere;
    };

    /// Brings the slots in line with the tree's colliders and the moved ones into their cells.
    void update();
    void resync();
    void place(uint32_t slot);
    void unplace(uint32_t slot);
    void release(uint32_t slot);
    void growBuckets();
    /// The bucket a cell is hashed to (several cells may share one).
    size_t bucket(int32_t x, int32_t z) const {
        const uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(x)) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(z)) * 0xC2B2AE3D27D4EB4Full);
        return (h >> 32) & (heads_.size() - 1);
    }
    void list(uint32_t slot, int32_t x, int32_t z);
    void unlist(uint32_t slot, int32_t x, int32_t z);
    /// Calls `fn(slot)` for every listing in the cell's bucket.
    template <class Fn> void forBucket(int32_t x, int32_t z, Fn&& fn) const {
        for (int32_t n = heads_[bucket(x, z)]; n >= 0; n = nodes_[static_cast<size_t>(n)].next)
            fn(nodes_[static_cast<size_t>(n)].slot);
    }
    /// `fn` called at most once for each slot from now until the next query.
    template <class Fn> auto meetOnce(Fn& fn) {
        ++stamp_;
        return [this, &fn](uint32_t slot) {
            Proxy& p = proxies_[slot];
            if (p.stamp == stamp_) return;
            p.stamp = stamp_;
            fn(slot);
        };
    }
    /// Calls `fn(slot)` once for each collider whose cells meet the bounds, and each apart one.
    template <class Fn> void query(const Vec3& lo, const Vec3& hi, Fn&& fn);
    /// Same for the cells a ray segment crosses; false when it would cross too many (the
    /// caller then looks at every collider).
    template <class Fn> bool queryRay(const Vec3& origin, const Vec3& dir, float length, Fn&& fn);
    void moveBodies(float dt);
    void findContacts(std::vector<Contact>& out);
    static Contact contactOf(const Entry& a, const Entry& b);

    Runtime& runtime_;
    uint64_t syncedChanges_ = ~0ull; ///< The tree's change count at the last resync.
    uint32_t syncs_ = 0;
    uint32_t stamp_ = 0;
    std::vector<Proxy> proxies_;  ///< Slots.
    std::vector<uint32_t> free_;  ///< Free slots.
    std::vector<uint32_t> apart_; ///< Slots kept apart from the grid.
    std::vector<uint32_t> moved_; ///< Slots whose object moved since placed.
    /// One listing of a slot in a bucket; the listings of a bucket are chained.
    struct Node {
        uint32_t slot;
        int32_t next; ///< Next listing of the bucket (or of the free chain); -1 at the end.
    };
    std::vector<int32_t> heads_;                          ///< First listing of each bucket; -1 for none.
    std::vector<Node> nodes_;                             ///< Listings; a pool that grows, never shrinks.
    int32_t freeNodes_ = -1;                              ///< Chain of unused listings.
    size_t listed_ = 0;                                   ///< Cell listings in the buckets.
    int32_t minX_ = 0, minZ_ = 0, maxX_ = -1, maxZ_ = -1; ///< Cells in use (grows only).
    std::vector<Collider*> colliders_;                    ///< The world's colliders in scene order.
    std::vector<Collider*> live_;                         ///< Scratch: live colliders.
    std::vector<Entry> entries_;                          ///< This step's live colliders.
    std::vector<std::pair<uint64_t, uint64_t>> found_;    ///< Scratch: pairs by scene position.
    std::vector<uint32_t> candidates_;                    ///< Scratch: slots met by a query.
    std::vector<Collider*> own_;                          ///< Scratch: a body's own solid colliders.
    std::vector<int32_t> byOrder_;                        ///< Scratch: entry of each scene position.
};

} // namespace orc
