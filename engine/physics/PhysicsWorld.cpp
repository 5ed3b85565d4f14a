/*
 * Keeps colliders in a bucketed grid over x and z, and uses it to push rigid bodies out of solid
 * colliders, find trigger contacts and cast rays. step(), raycast() and liveColliders() first call
 * update(), which resyncs with the object tree when its change count differs and then places the
 * colliders queued by moved(). query() and queryRay() only hand out candidate slots; their callers
 * test the exact shapes. Colliders too wide or too far out for the grid wait in apart_. Contacts
 * and ties follow scene order, not grid order. quietContacts() reads the entries left by
 * findContacts(), so it must run after it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"

namespace orc {

namespace {

// Half size of the world-axis bounds: each world axis adds up the absolute shares of the three box
// axes. Half extents (1, 1, 1) turned 45 degrees about y reach 0.707 + 0.707 = 1.414 along x and
// z, and still 1 along y.
Vec3 worldHalfExtents(const WorldBox& b) {
    const glm::mat3 absAxes(glm::abs(b.axes[0]), glm::abs(b.axes[1]), glm::abs(b.axes[2]));
    return absAxes * b.half;
}

/// Closest point of an oriented box to a point.
Vec3 closestOnBox(const WorldBox& b, const Vec3& p) {
    const Vec3 d = p - b.center;
    Vec3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        // The offset is measured along each box axis and cut to the half extent. For a point
        // inside nothing is cut and the point itself comes back, which is how sphereBox() notices
        // a centre inside the box.
        const float dist = glm::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        q += dist * b.axes[i];
    }
    return q;
}

/// Separating-axis test of two oriented boxes. On overlap, `push` (if given) is the smallest
/// move of `a` that separates them.
bool boxesOverlap(const WorldBox& a, const WorldBox& b, Vec3* push) {
    // Room for three face directions of each box and the nine cross products of their edges.
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 c = glm::cross(a.axes[i], b.axes[j]);
            const float len = glm::length(c);
            // Nearly parallel edges give a cross product close to zero that cannot be normalised;
            // the face directions already cover that case.
            if (len > 1e-4f) axes[n++] = c / len;
        }
    const Vec3 d = b.center - a.center;
    float best = std::numeric_limits<float>::max();
    Vec3 bestAxis(0.0f);
    for (int k = 0; k < n; ++k) {
        const Vec3& L = axes[k];
        const float ra = a.half.x * std::abs(glm::dot(a.axes[0], L)) + a.half.y * std::abs(glm::dot(a.axes[1], L)) +
                         a.half.z * std::abs(glm::dot(a.axes[2], L));
        const float rb = b.half.x * std::abs(glm::dot(b.axes[0], L)) + b.half.y * std::abs(glm::dot(b.axes[1], L)) +
                         b.half.z * std::abs(glm::dot(b.axes[2], L));
        const float dist = glm::dot(d, L);
        const float overlap = ra + rb - std::abs(dist);
        // One axis with a gap proves the boxes apart. Exact touching gives 0 and still counts as
        // overlap, with a push of zero length.
        if (overlap < 0.0f) return false;
        if (overlap < best) {
            best = overlap;
            // `d` points from `a` to `b`, so `a` leaves against it. With half extents of 1 and
            // centres at x 0 and 1.5, ra + rb = 2 leaves an overlap of 0.5 and the push is (-0.5,
            // 0, 0).
            bestAxis = dist > 0.0f ? -L : L;
        }
    }
    if (push) *push = bestAxis * best;
    return true;
}

// The push moves the sphere, not the box, so a caller that wants the box moved has to negate it.
// Distances are compared squared, and the root is taken only when a push is asked for.
bool sphereBox(const Vec3& c, float r, const WorldBox& b, Vec3* push) {
    const Vec3 q = closestOnBox(b, c);
    const Vec3 d = c - q;
    const float dist2 = glm::dot(d, d);
    if (dist2 > r * r) return false;
    if (push) {
        const float dist = std::sqrt(dist2);
        if (dist > 1e-6f) {
            *push = d / dist * (r - dist);
        } else {
            // Centre inside the box: leave through the nearest face.
            const Vec3 local = glm::transpose(b.axes) * (c - b.center);
            int axis = 0;
            float least = std::numeric_limits<float>::max();
            for (int i = 0; i < 3; ++i) {
                // Depth below the nearer of the two faces on this axis. With half extent 1, radius
                // 1 and a centre at local x 0.5 the depth is 0.5; moving by 0.5 + 1 puts the
                // centre at 2, where the sphere just touches the face.
                const float depth = b.half[i] - std::abs(local[i]);
                if (depth < least) {
                    least = depth;
                    axis = i;
                }
            }
            *push = b.axes[axis] * ((local[axis] >= 0.0f ? 1.0f : -1.0f) * (least + r));
        }
    }
    return true;
}

/// Overlap of two colliders whose world boxes are given; `push` separates `a` from `b`.
/// Overlap of two shapes given as world boxes (and world radii for spheres); `push` separates
/// `a` from `b`.
bool shapesOverlap(bool sphereA, float ra, const WorldBox& wa, bool sphereB, float rb, const WorldBox& wb, Vec3* push) {
    if (sphereA && sphereB) {
        const Vec3 d = wa.center - wb.center;
        const float r = ra + rb;
        const float dist = glm::length(d);
        if (dist > r) return false;
        // Coincident centres give no direction, so the x axis stands in and the division by zero
        // is avoided.
        if (push) *push = (dist > 1e-6f ? d / dist : Vec3(1, 0, 0)) * (r - dist);
        return true;
    }
    if (sphereA) return sphereBox(wa.center, ra, wb, push);
    if (sphereB) {
        const bool hit = sphereBox(wb.center, rb, wa, push);
        // sphereBox() gave the move for the sphere, which is `b` here; `a` takes the opposite one.
        if (hit && push) *push = -*push;
        return hit;
    }
    return boxesOverlap(wa, wb, push);
}

bool shapesOverlap(const Collider& a, const WorldBox& wa, const Collider& b, const WorldBox& wb, Vec3* push) {
    return shapesOverlap(a.isSphere(), a.worldRadius(), wa, b.isSphere(), b.worldRadius(), wb, push);
}

/// True when the world-axis bounds of two boxes meet.
bool boundsMeet(const WorldBox& a, const WorldBox& b) {
    // Cheaper than the exact test, but it can pass turned boxes that are still apart, so a shape
    // test has to follow.
    const Vec3 reach = worldHalfExtents(a) + worldHalfExtents(b);
    const Vec3 d = glm::abs(a.center - b.center);
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

/// The grid cell holding coordinate `v`, or false when it lies beyond the grid's range (or is
/// not a number): never a cast of a value an int cannot hold.
bool cellOf(double v, int32_t& cell) {
    const double c = std::floor(v / PhysicsWorld::kCell);
    // The range test is negated because NaN fails both comparisons and so also ends up in the
    // false branch.
    if (!(c >= -PhysicsWorld::kMaxCellIndex && c <= PhysicsWorld::kMaxCellIndex)) return false;
    cell = static_cast<int32_t>(c);
    return true;
}

/// The cell holding `v`, brought into [lo, hi] (a coordinate beyond the range counts as its end).
int32_t clampedCell(double v, int32_t lo, int32_t hi) {
    const double c = std::floor(v / PhysicsWorld::kCell);
    if (!(c >= lo)) return c > hi ? hi : lo; // NaN counts as the low end
    if (c > hi) return hi;
    return static_cast<int32_t>(c);
}

/// Slack added round a query: a test that passes by rounding at a cell's edge still finds
/// its collider in the cells looked at.
double slack(double a, double b) { return 1e-3 + 1e-6 * std::max(std::abs(a), std::abs(b)); }

} // namespace

// Looks at geometry only: neither live() nor isTrigger plays a part, and touching shapes count as
// overlapping.
bool PhysicsWorld::overlap(const Collider& a, const Collider& b) {
    return shapesOverlap(a, a.worldBox(), b, b.worldBox(), nullptr);
}

std::unique_ptr<PhysicsService> makePhysicsWorld(Runtime& runtime) { return std::make_unique<PhysicsWorld>(runtime); }

// -1 marks an empty bucket, as it ends each chain of nodes.
PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) { heads_.assign(1024, -1); }

PhysicsWorld::~PhysicsWorld() {
    // Colliders may outlive the world; without this their destructors and transform changes would
    // call into a destroyed object.
    for (auto& p : proxies_)
        if (p.c) p.c->world_ = nullptr;
}

bool PhysicsWorld::live(const Collider& collider) const { return collider.live(); }

// ---------------------------------------------------------------- the grid

void PhysicsWorld::moved(Collider& c) {
    Proxy& p = proxies_[c.proxy_];
    // Many moves between two updates cost one placement: the slot is queued once, and update()
    // clears the flag.
    if (p.queued) return;
    p.queued = true;
    moved_.push_back(c.proxy_);
}

void PhysicsWorld::forget(Collider& c) { release(c.proxy_); }

void PhysicsWorld::release(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (!p.c) return;
    // Must come before the reset below, since it needs the slot's cell range or its place in
    // apart_.
    unplace(slot);
    p.c->world_ = nullptr;
    // The slot may still stand in moved_. update() skips it while it is empty, and if it has been
    // reused by then, an extra place() finds the same box and returns.
    p = Proxy{};
    free_.push_back(slot);
}

void PhysicsWorld::place(uint32_t slot) {
    Proxy& p = proxies_[slot];
    const WorldBox& w = p.c->worldBox();
    // Both conditions matter: an empty cell range (x1 below x0) means the collider is not in the
    // grid, even if its box has not been remade.
    if (p.made == p.c->made_ && p.x1 >= p.x0) return; // the same box, already in its cells
    const Vec3 h = worldHalfExtents(w);
    p.lo = w.center - h;
    p.hi = w.center + h;
    p.made = p.c->made_;
    int32_t x0, z0, x1, z1;
    const bool inRange = cellOf(p.lo.x, x0) && cellOf(p.hi.x, x1) && cellOf(p.lo.z, z0) && cellOf(p.hi.z, z1);
    // The span is counted in cells, so a box over columns 3 to 4 and rows 7 to 9 takes 2 * 3 = 6
    // nodes. The limit keeps one huge floor from filling the grid.
    const bool small = inRange && static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1) <= kMaxSpan;
    if (!small) {
        if (!p.apart) {
            // Leaves the old cells first; otherwise the slot would be both in the grid and in
            // apart_. A slot already apart keeps its place and only its bounds are renewed.
            if (p.x1 >= p.x0) unplace(slot);
            p.apart = true;
            p.apartAt = static_cast<uint32_t>(apart_.size());
            apart_.push_back(slot);
        }
        return;
    }
    // A small move mostly ends here: the bounds above are already renewed and the chains need no
    // work.
    if (!p.apart && x0 == p.x0 && z0 == p.z0 && x1 == p.x1 && z1 == p.z1) return; // same cells
    unplace(slot);
    p.x0 = x0;
    p.z0 = z0;
    p.x1 = x1;
    p.z1 = z1;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) list(slot, x, z);
    // The used area only widens here, and unplace() does not shrink it. An area larger than needed
    // costs queries some empty cells but hides no collider.
    minX_ = std::min(minX_, x0);
    minZ_ = std::min(minZ_, z0);
    maxX_ = std::max(maxX_, x1);
    maxZ_ = std::max(maxZ_, z1);
    if (maxX_ < minX_ || maxZ_ < minZ_) { // the first placed
        minX_ = x0;
        minZ_ = z0;
        maxX_ = x1;
        maxZ_ = z1;
    }
    // Grows at more than two nodes a bucket on average: 1024 buckets hold up to 2048 nodes. The
    // slot's range must be stored before this, because growBuckets() lists everything again from
    // the stored ranges.
    if (listed_ > heads_.size() * 2) growBuckets();
}

void PhysicsWorld::unplace(uint32_t slot) {
    Proxy& p = proxies_[slot];
    if (p.apart) {
        // The last slot fills the gap, so removal needs no search; its apartAt must follow or its
        // own removal would hit the wrong element. When the slot is itself the last, the writes
        // change nothing.
        const uint32_t last = apart_.back();
        apart_[p.apartAt] = last;
        proxies_[last].apartAt = p.apartAt;
        apart_.pop_back();
        p.apart = false;
        return;
    }
    for (int32_t x = p.x0; x <= p.x1; ++x)
        for (int32_t z = p.z0; z <= p.z1; ++z) unlist(slot, x, z);
    // The empty range makes a second unplace() loop over nothing and tells place() that the slot
    // has no cells.
    p.x0 = p.z0 = 0;
    p.x1 = p.z1 = -1;
}

void PhysicsWorld::list(uint32_t slot, int32_t x, int32_t z) {
    int32_t n = freeNodes_;
    if (n >= 0) {
        // Freed nodes are chained through `next` and reused first, so colliders that keep moving
        // do not keep growing nodes_.
        freeNodes_ = nodes_[static_cast<size_t>(n)].next;
    } else {
        n = static_cast<int32_t>(nodes_.size());
        nodes_.push_back({});
    }
    int32_t& head = heads_[bucket(x, z)];
    nodes_[static_cast<size_t>(n)] = {slot, head};
    head = n;
    ++listed_;
}

void PhysicsWorld::unlist(uint32_t slot, int32_t x, int32_t z) {
    // `link` points at the index that leads to the current node, either the bucket head or a
    // `next`, so the first node needs no special case.
    int32_t* link = &heads_[bucket(x, z)];
    while (*link >= 0) {
        Node& node = nodes_[static_cast<size_t>(*link)];
        // Nodes do not store their cell. If two cells of one collider share a bucket, it has two
        // nodes there, and each call removes one of them, which keeps the count right.
        if (node.slot == slot) {
            const int32_t gone = *link;
            *link = node.next;
            node.next = freeNodes_;
            freeNodes_ = gone;
            --listed_;
            return;
        }
        link = &node.next;
    }
}

void PhysicsWorld::growBuckets() {
    // Chains are rebuilt rather than moved, because a cell's bucket depends on the number of
    // buckets. The free chain is dropped too, as its indices point into the cleared nodes_.
    heads_.assign(heads_.size() * 2, -1);
    nodes_.clear();
    freeNodes_ = -1;
    listed_ = 0;
    for (uint32_t slot = 0; slot < proxies_.size(); ++slot) {
        const Proxy& p = proxies_[slot];
        if (!p.c || p.apart) continue;
        for (int32_t x = p.x0; x <= p.x1; ++x)
            for (int32_t z = p.z0; z <= p.z1; ++z) list(slot, x, z);
    }
}

void PhysicsWorld::resync() {
    // A fresh number for this pass: slots that do not receive it in the loop below belong to
    // colliders the tree no longer lists, and they are released at the end.
    ++syncs_;
    colliders_.clear();
    uint32_t order = 0;
    for (Collider* c : runtime_.tree().componentsOf<Collider>()) {
        colliders_.push_back(c);
        if (!c->world_) {
            uint32_t slot;
            if (!free_.empty()) {
                slot = free_.back();
                free_.pop_back();
            } else {
                slot = static_cast<uint32_t>(proxies_.size());
                proxies_.emplace_back();
            }
            proxies_[slot].c = c;
            // From here on a transform change queues the slot through moved(), so the link and the
            // slot number are set before the first placement.
            c->world_ = this;
            c->proxy_ = slot;
            place(slot);
        }
        Proxy& p = proxies_[c->proxy_];
        p.seen = syncs_;
        // Position in the tree's enumeration, renewed for old and new colliders alike. Contact
        // keys, wall order and ray ties all rest on it.
        p.order = order++;
    }
    // Scratch lists sized here, when the world changes, so steady frames need no allocation.
    const size_t n = colliders_.size();
    auto room = [](auto& v, size_t want) {
        if (v.capacity() < want) v.reserve(want);
    };
    room(entries_, n);
    room(moved_, n);
    room(candidates_, n);
    room(byOrder_, n);
    room(live_, n);
    room(found_, 2 * n);
    // Colliders no longer on an active object leave the grid (they come back when it does).
    for (uint32_t slot = 0; slot < proxies_.size(); ++slot)
        if (proxies_[slot].c && proxies_[slot].seen != syncs_) release(slot);
    syncedChanges_ = runtime_.tree().changes();
}

void PhysicsWorld::update() {
    // Resync comes first so that released slots are already empty and new colliders have slots
    // when the queue is worked through.
    if (runtime_.tree().changes() != syncedChanges_) resync();
    for (size_t i = 0; i < moved_.size(); ++i) {
        const uint32_t slot = moved_[i];
        Proxy& p = proxies_[slot];
        p.queued = false;
        if (p.c) place(slot);
    }
    moved_.clear();
}

// Hands `fn` the slots whose cells meet the given bounds, plus those in apart_. Height is not used
// to choose cells, so callers must check y themselves.
template <class Fn> void PhysicsWorld::query(const Vec3& lo, const Vec3& hi, Fn&& fn) {
    auto meet = meetOnce(fn);
    if (maxX_ >= minX_) {
        const double mx = slack(lo.x, hi.x), mz = slack(lo.z, hi.z);
        const int32_t x0 = clampedCell(lo.x - mx, minX_, maxX_), x1 = clampedCell(hi.x + mx, minX_, maxX_);
        const int32_t z0 = clampedCell(lo.z - mz, minZ_, maxZ_), z1 = clampedCell(hi.z + mz, minZ_, maxZ_);
        // Clamping alone would turn a query far from the grid into one of its border cells, so
        // that case is told apart here.
        const bool outside = hi.x + mx < minX_ * double(kCell) || lo.x - mx > (maxX_ + 1.0) * kCell ||
                             hi.z + mz < minZ_ * double(kCell) || lo.z - mz > (maxZ_ + 1.0) * kCell;
        // With 100 nodes listed, a query over more than 164 cells scans the slots instead of
        // walking cells that are mostly empty.
        const int64_t cells = static_cast<int64_t>(x1 - x0 + 1) * (z1 - z0 + 1);
        if (outside) {
            // Nothing of the grid lies there.
        } else if (cells > static_cast<int64_t>(listed_) + 64) {
            // Wider than the grid holds: looking at every collider is cheaper.
            for (uint32_t slot = 0; slot < proxies_.size(); ++slot)
                if (proxies_[slot].c && !proxies_[slot].apart) meet(slot);
        } else {
            for (int32_t x = x0; x <= x1; ++x)
                for (int32_t z = z0; z <= z1; ++z) forBucket(x, z, meet);
        }
    }
    for (size_t i = 0; i < apart_.size(); ++i) meet(apart_[i]);
}

// Walks the cells under a segment column by column. False means it gave up, perhaps after handing
// out some slots and before reaching apart_, so the caller must then look at every collider
// itself.
template <class Fn> bool PhysicsWorld::queryRay(const Vec3& origin, const Vec3& dir, float length, Fn&& fn) {
    auto meet = meetOnce(fn);
    if (maxX_ >= minX_) {
        // The part of the segment over the cells in use, found in doubles.
        const double bx0 = minX_ * double(kCell) - 1.0, bx1 = (maxX_ + 1.0) * kCell + 1.0;
        const double bz0 = minZ_ * double(kCell) - 1.0, bz1 = (maxZ_ + 1.0) * kCell + 1.0;
        double t0 = 0.0, t1 = length;
        auto clip = [&](double o, double d, double lo, double hi) {
            // A ray that runs along this axis' bounds never crosses them: it is either between
            // them for its whole length or misses.
            if (std::abs(d) < 1e-12) return o >= lo && o <= hi;
            double a = (lo - o) / d, b = (hi - o) / d;
            if (a > b) std::swap(a, b);
            // Each axis narrows the same [t0, t1] stretch; once it is empty, the segment misses
            // the area in use and only apart_ remains.
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
            return t0 <= t1;
        };
        if (clip(origin.x, dir.x, bx0, bx1) && clip(origin.z, dir.z, bz0, bz1)) {
            const double ax = origin.x + dir.x * t0, az = origin.z + dir.z * t0;
            const double bx = origin.x + dir.x * t1, bz = origin.z + dir.z * t1;
            const double m = slack(std::max(std::abs(ax), std::abs(bx)), std::max(std::abs(az), std::abs(bz)));
            const double xlo = std::min(ax, bx), xhi = std::max(ax, bx);
            const int32_t cx0 = clampedCell(xlo - m, minX_, maxX_), cx1 = clampedCell(xhi + m, minX_, maxX_);
            const int64_t limit = static_cast<int64_t>(listed_) + 64;
            if (cx1 - cx0 + 1 > limit) return false;
            int64_t cells = 0;
            for (int32_t cx = cx0; cx <= cx1; ++cx) {
                // The stretch of the segment over this column of cells, and the rows it crosses.
                double zlo = std::min(az, bz), zhi = std::max(az, bz);
                // With almost no extent in x the slope would divide by nearly zero, so the full z
                // range is kept. Otherwise a segment from (0, 0) to (10, 5) has slope 0.5, and
                // between x 4 and 6 it needs only the rows over z 2 to 3.
                if (xhi - xlo > 1e-9) {
                    const double xa = std::max(xlo, cx * double(kCell) - m), xb = std::min(xhi, (cx + 1.0) * kCell + m);
                    const double slope = (bz - az) / (bx - ax);
                    const double za = az + (xa - ax) * slope, zb = az + (xb - ax) * slope;
                    zlo = std::min(za, zb);
                    zhi = std::max(za, zb);
                }
                const int32_t cz0 = clampedCell(zlo - m, minZ_, maxZ_), cz1 = clampedCell(zhi + m, minZ_, maxZ_);
                cells += cz1 - cz0 + 1;
                if (cells > limit) return false;
                for (int32_t cz = cz0; cz <= cz1; ++cz) forBucket(cx, cz, meet);
            }
        }
    }
    for (size_t i = 0; i < apart_.size(); ++i) meet(apart_[i]);
    return true;
}

// ---------------------------------------------------------------- steps

const std::vector<Collider*>& PhysicsWorld::liveColliders() {
    // Refreshes the list first; the vector returned is live_ itself, so the next call overwrites
    // what an earlier caller still refers to.
    update();
    live_.clear();
    for (Collider* c : colliders_)
        if (c->live()) live_.push_back(c);
    return live_;
}

void PhysicsWorld::step(float dt, std::vector<Contact>& contacts) {
    // Bodies move before contacts are sought, so contacts describe the positions at the end of the
    // step.
    update();
    moveBodies(dt);
    findContacts(contacts);
}

void PhysicsWorld::moveBodies(float dt) {
    for (Rigidbody* body : runtime_.tree().componentsOf<Rigidbody>()) {
        if (!body->enabled() || body->removing() || body->isKinematic) continue;
        Object* o = body->object();
        if (!o->activeInHierarchy() || o->removing()) continue;
        Transform& t = o->transform();
        // A body at rest goes on to the tests below as well, so a wall that moved into it still
        // pushes it out.
        if (body->velocity != Vec3(0.0f)) t.setPosition(t.position() + body->velocity * dt);
        own_.clear();
        for (auto& c : o->components())
            if (auto col = dynamic_cast<Collider*>(c.get()); col && col->live() && !col->isTrigger) own_.push_back(col);
        if (own_.empty()) continue;
        // The walls near the body, in scene order, from position `after` on.
        auto gather = [&](const WorldBox& wm, int64_t after) {
            candidates_.clear();
            const Vec3 h = worldHalfExtents(wm);
            query(wm.center - h, wm.center + h, [&](uint32_t slot) {
                const Proxy& p = proxies_[slot];
                // Solid colliders of other bodies count as walls too, but only the body being
                // handled moves.
                if (static_cast<int64_t>(p.order) > after && !p.c->isTrigger && p.c->live())
                    candidates_.push_back(slot);
            });
            std::sort(candidates_.begin(), candidates_.end(),
                      [&](uint32_t a, uint32_t b) { return proxies_[a].order < proxies_[b].order; });
        };
        // A few rounds settle a body pressed into a corner.
        for (int round = 0; round < 4; ++round) {
            bool moved = false;
            for (Collider* mine : own_) {
                WorldBox wm = mine->worldBox();
                gather(wm, -1);
                for (size_t i = 0; i < candidates_.size(); ++i) {
                    const Proxy& p = proxies_[candidates_[i]];
                    Collider* wall = p.c;
                    // Colliders of the body itself and of objects below it move along with it, so
                    // pushing against them would never settle.
                    if (wall->object() == o || wall->object()->isUnder(o)) continue;
                    const WorldBox ww = wall->worldBox();
                    if (!boundsMeet(wm, ww)) continue;
                    Vec3 push;
                    if (!shapesOverlap(*mine, wm, *wall, ww, &push)) continue;
                    // Ignores pushes left by rounding; resting contact would otherwise count as a
                    // move and use up the rounds.
                    if (glm::length(push) < 1e-5f) continue;
                    t.setPosition(t.position() + push);
                    wm = mine->worldBox();
                    moved = true;
                    // The body stands elsewhere now: the walls after this one, near it there.
                    update();
                    // Goes on after this wall with what is near the new place. With walls of order
                    // 2, 5 and 9, a push from 5 leaves 9 to test; 2 gets its turn again in the
                    // next round.
                    gather(wm, p.order);
                    // The loop's increment wraps this to 0, the start of the newly gathered list.
                    i = static_cast<size_t>(-1);
                }
            }
            if (!moved) break;
        }
    }
}

Contact PhysicsWorld::contactOf(const Entry& a, const Entry& b) {
    const Entry& first = a.order < b.order ? a : b;
    const Entry& second = a.order < b.order ? b : a;
    // The key packs both orders, the lower one in the high half: orders 2 and 5 give 2 * 2^32 + 5,
    // whichever way round the pair was found.
    return {first.c, second.c, first.object, second.object, (uint64_t{first.order} << 32) | second.order};
}

void PhysicsWorld::findContacts(std::vector<Contact>& out) {
    out.clear();
    update();
    entries_.clear();
    for (Collider* c : colliders_) {
        Proxy& p = proxies_[c->proxy_];
        // Marks the collider as having no entry, so a query that meets it while it is not live
        // passes over it.
        p.entry = -1;
        if (!c->live()) continue;
        const WorldBox& w = c->worldBox();
        // A box made since the collider was placed (a field changed by code moves it without
        // a move of the object) is placed again; the bounds are the placed ones.
        if (p.made != c->made_) place(c->proxy_);
        p.entry = static_cast<int32_t>(entries_.size());
        // Bounds, box and flags are copied, so later tests, including those in quietContacts(),
        // see the state of this moment.
        entries_.push_back({p.lo, p.hi, w, c->worldRadius(), c, c->object(), c->proxy_, p.order, c->isTrigger,
                            c->object()->hearsContacts(), c->isSphere()});
    }
    found_.clear();
    auto test = [&](const Entry& a, const Entry& b) {
        // Two solid colliders make no contact; at least one of the pair must be a trigger.
        if (!a.trigger && !b.trigger) return;
        if (a.lo.x > b.hi.x || b.lo.x > a.hi.x || a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z ||
            b.lo.z > a.hi.z)
            return;
        if (a.object == b.object) return;
        if (!shapesOverlap(a.sphere, a.radius, a.box, b.sphere, b.radius, b.box, nullptr)) return;
        // The lower order goes first, so a pair found from either side is equal and the unique
        // pass below can drop repeats.
        found_.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
    };
    // Only pairs with a handler to hear them: each listening collider meets its neighbours
    // (every collider, when it is one of those kept apart).
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        if (!a.hears) continue;
        auto meet = [&](const Entry& b) {
            // When both sides hear, only the one of lower order tests the pair. A silent `b`
            // starts no search of its own, so it is tested from here whatever its order.
            if (&b == &a || (b.hears && b.order < a.order)) return; // met from b's side
            test(a, b);
        };
        if (proxies_[a.proxy].apart) {
            for (const Entry& b : entries_) meet(b);
        } else {
            query(a.lo, a.hi, [&](uint32_t slot) {
                const int32_t e = proxies_[slot].entry;
                if (e >= 0) meet(entries_[static_cast<size_t>(e)]);
            });
        }
    }
    // Scene order, whatever the grid found first: runs repeat exactly.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    std::vector<int32_t>& byOrder = byOrder_;
    byOrder.resize(colliders_.size()); // grows by doubling: no allocation a frame
    std::fill(byOrder.begin(), byOrder.end(), -1);
    // found_ holds scene orders while entries_ skips colliders that are not live, so this table
    // leads from order to entry.
    for (size_t i = 0; i < entries_.size(); ++i) byOrder[entries_[i].order] = static_cast<int32_t>(i);
    for (auto [x, y] : found_) out.push_back(contactOf(entries_[byOrder[x]], entries_[byOrder[y]]));
}

void PhysicsWorld::quietContacts(std::vector<Contact>& out) {
    // Rare (a handler added a handler mid-step): every pair of two silent colliders.
    out.clear();
    // Entries stand in scene order, so i < j visits each pair once: 10 entries make 45 pairs.
    // Pairs with a listener are left out because findContacts() handled them.
    for (size_t i = 0; i < entries_.size(); ++i)
        for (size_t j = i + 1; j < entries_.size(); ++j) {
            const Entry& a = entries_[i];
            const Entry& b = entries_[j];
            if (a.hears || b.hears || (!a.trigger && !b.trigger) || a.object == b.object) continue;
            if (a.lo.x > b.hi.x || b.lo.x > a.hi.x || a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z ||
                b.lo.z > a.hi.z)
                continue;
            if (!shapesOverlap(a.sphere, a.radius, a.box, b.sphere, b.radius, b.box, nullptr)) continue;
            out.push_back(contactOf(a, b));
        }
}

std::optional<RayHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t mask) {
    const float len = glm::length(direction);
    // Negated comparisons also turn away NaN. Dividing by the length below makes hit distances
    // world units, comparable with maxDistance.
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    const Vec3 dir = direction / len;
    update();
    std::optional<RayHit> best;
    uint32_t bestOrder = 0;
    auto consider = [&](uint32_t slot) {
        const Proxy& p = proxies_[slot];
        Collider* c = p.c;
        const int layer = c->object()->layer;
        // The layer is checked before the shift, as shifting a 32-bit value by 32 or more is
        // undefined. Layer 3 needs bit 8 of the mask.
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return;
        if (!c->live()) return;
        const WorldBox& w = c->worldBox();
        float tHit;
        if (c->isSphere()) {
            const float r = c->worldRadius();
            const Vec3 m = origin - w.center;
            const float b = glm::dot(m, dir);
            const float cc = glm::dot(m, m) - r * r;
            if (cc <= 0.0f) return; // starts inside: not met
            const float disc = b * b - cc;
            // Starting outside, a positive `b` means the ray leads away from the centre, and a
            // negative `disc` that it passes by. From z -5 towards a unit sphere at the origin, b
            // = -5, cc = 24 and disc = 1, so the hit is at 5 - 1 = 4.
            if (b > 0.0f || disc < 0.0f) return;
            tHit = -b - std::sqrt(disc);
        } else {
            const glm::mat3 inv = glm::transpose(w.axes);
            const Vec3 o = inv * (origin - w.center);
            const Vec3 d = inv * dir;
            float tMin = -std::numeric_limits<float>::max();
            float tMax = std::numeric_limits<float>::max();
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of faces: the start must lie between them, and the
                // division is avoided.
                if (std::abs(d[i]) < 1e-9f) {
                    if (o[i] < -w.half[i] || o[i] > w.half[i]) return;
                } else {
                    float t1 = (-w.half[i] - o[i]) / d[i];
                    float t2 = (w.half[i] - o[i]) / d[i];
                    if (t1 > t2) std::swap(t1, t2);
                    // The ray is inside the box only while it is between all three pairs of faces,
                    // so the latest entry and earliest exit count. From x -3 along +x, a half
                    // extent of 1 gives entry at 2 and exit at 4.
                    tMin = std::max(tMin, t1);
                    tMax = std::min(tMax, t2);
                    if (tMin > tMax) return;
                }
            }
            if (tMin < 0.0f) return; // behind, or starts inside: not met
            tHit = tMin;
        }
        if (tHit > maxDistance) return;
        // The nearest; of two as near, the first in scene order.
        if (!best || tHit < best->distance || (tHit == best->distance && p.order < bestOrder)) {
            best = RayHit{c, tHit, origin + dir * tHit};
            bestOrder = p.order;
        }
    };
    // After a false return, `best` may already hold a hit from the cells walked. Considering the
    // same collider again changes nothing, since an equal distance wins only with a lower order.
    if (!queryRay(origin, dir, maxDistance, consider)) {
        ++stamp_;
        for (Collider* c : colliders_) consider(c->proxy_);
    }
    return best;
}

} // namespace orc
