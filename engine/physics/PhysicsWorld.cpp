#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace orc {

namespace {

Vec3 worldHalfExtents(const WorldBox& b) {
    const glm::mat3 absAxes(glm::abs(b.axes[0]), glm::abs(b.axes[1]), glm::abs(b.axes[2]));
    return absAxes * b.half;
}

/// Closest point of an oriented box to a point.
Vec3 closestOnBox(const WorldBox& b, const Vec3& p) {
    const Vec3 d = p - b.center;
    Vec3 q = b.center;
    for (int i = 0; i < 3; ++i) {
        const float dist = glm::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        q += dist * b.axes[i];
    }
    return q;
}

/// Separating-axis test of two oriented boxes. On overlap, `push` (if given) is the smallest
/// move of `a` that separates them.
bool boxesOverlap(const WorldBox& a, const WorldBox& b, Vec3* push) {
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = a.axes[i];
    for (int i = 0; i < 3; ++i) axes[n++] = b.axes[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 c = glm::cross(a.axes[i], b.axes[j]);
            const float len = glm::length(c);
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
        if (overlap < 0.0f) return false;
        if (overlap < best) {
            best = overlap;
            bestAxis = dist > 0.0f ? -L : L;
        }
    }
    if (push) *push = bestAxis * best;
    return true;
}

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
bool shapesOverlap(const Collider& a, const WorldBox& wa, const Collider& b, const WorldBox& wb, Vec3* push) {
    if (a.isSphere() && b.isSphere()) {
        const Vec3 d = wa.center - wb.center;
        const float r = a.worldRadius() + b.worldRadius();
        const float dist = glm::length(d);
        if (dist > r) return false;
        if (push) *push = (dist > 1e-6f ? d / dist : Vec3(1, 0, 0)) * (r - dist);
        return true;
    }
    if (a.isSphere()) return sphereBox(wa.center, a.worldRadius(), wb, push);
    if (b.isSphere()) {
        const bool hit = sphereBox(wb.center, b.worldRadius(), wa, push);
        if (hit && push) *push = -*push;
        return hit;
    }
    return boxesOverlap(wa, wb, push);
}

bool shapesOverlap(const Collider& a, const Collider& b, Vec3* push) {
    return shapesOverlap(a, a.worldBox(), b, b.worldBox(), push);
}

/// True when the world-axis bounds of two boxes meet.
bool boundsMeet(const WorldBox& a, const WorldBox& b) {
    const Vec3 reach = worldHalfExtents(a) + worldHalfExtents(b);
    const Vec3 d = glm::abs(a.center - b.center);
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

} // namespace

bool PhysicsWorld::overlap(const Collider& a, const Collider& b) { return shapesOverlap(a, b, nullptr); }

void PhysicsWorld::findContacts(const std::vector<Collider*>& colliders,
                                std::vector<std::pair<Collider*, Collider*>>& out) {
    out.clear();
    entries_.clear();
    entries_.reserve(colliders.size());
    for (uint32_t i = 0; i < colliders.size(); ++i) {
        Collider* c = colliders[i];
        const WorldBox w = c->worldBox();
        const Vec3 h = worldHalfExtents(w);
        entries_.push_back({w.center - h, w.center + h, c, i, c->isTrigger, 0, 0});
    }
    std::vector<std::pair<uint32_t, uint32_t>>& found = found_;
    found.clear();
    auto test = [&](const Entry& a, const Entry& b) {
        if (!a.trigger && !b.trigger) return;
        if (a.lo.x > b.hi.x || b.lo.x > a.hi.x || a.lo.y > b.hi.y || b.lo.y > a.hi.y || a.lo.z > b.hi.z ||
            b.lo.z > a.hi.z)
            return;
        if (a.c->object() == b.c->object()) return;
        if (!shapesOverlap(*a.c, *b.c, nullptr)) return;
        found.emplace_back(std::min(a.order, b.order), std::max(a.order, b.order));
    };

    // A grid of square cells on the ground plane (levels are flat), sized by a typical
    // collider, so each collider meets only its neighbours. Colliders spanning many cells (the
    // ground, long walls) are few; they are tested against everything instead.
    if (entries_.empty()) return;
    extents_.clear();
    for (auto& e : entries_) extents_.push_back(std::max(e.hi.x - e.lo.x, e.hi.z - e.lo.z));
    std::nth_element(extents_.begin(), extents_.begin() + extents_.size() / 2, extents_.end());
    const float cell = std::clamp(extents_[extents_.size() / 2] * 2.0f, 0.5f, 64.0f);
    cells_.clear();
    large_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const auto cx0 = static_cast<int32_t>(std::floor(e.lo.x / cell));
        const auto cx1 = static_cast<int32_t>(std::floor(e.hi.x / cell));
        const auto cz0 = static_cast<int32_t>(std::floor(e.lo.z / cell));
        const auto cz1 = static_cast<int32_t>(std::floor(e.hi.z / cell));
        e.cellX = cx0;
        e.cellZ = cz0;
        if (static_cast<int64_t>(cx1 - cx0 + 1) * (cz1 - cz0 + 1) > 16) {
            large_.push_back(i);
            continue;
        }
        for (int32_t x = cx0; x <= cx1; ++x)
            for (int32_t z = cz0; z <= cz1; ++z) cells_.push_back({cellKey(x, z), i});
    }
    std::sort(cells_.begin(), cells_.end());
    for (size_t runStart = 0; runStart < cells_.size();) {
        size_t runEnd = runStart;
        while (runEnd < cells_.size() && cells_[runEnd].first == cells_[runStart].first) ++runEnd;
        for (size_t i = runStart; i < runEnd; ++i) {
            const Entry& a = entries_[cells_[i].second];
            for (size_t j = i + 1; j < runEnd; ++j) {
                const Entry& b = entries_[cells_[j].second];
                // Two colliders sharing several cells meet once: in the first cell of both.
                if (cellKey(std::max(a.cellX, b.cellX), std::max(a.cellZ, b.cellZ)) != cells_[i].first) continue;
                test(a, b);
            }
        }
        runStart = runEnd;
    }
    std::vector<bool> isLarge(entries_.size(), false);
    for (uint32_t l : large_) isLarge[l] = true;
    for (uint32_t l : large_)
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (i != l && (!isLarge[i] || i > l)) test(entries_[l], entries_[i]);

    // Scene order, whatever the grid found first: runs repeat exactly.
    std::sort(found.begin(), found.end());
    out.reserve(found.size());
    for (auto [x, y] : found) out.emplace_back(colliders[x], colliders[y]);
}

void PhysicsWorld::moveBodies(const std::vector<Rigidbody*>& bodies, const std::vector<Collider*>& colliders, float dt) {
    for (Rigidbody* body : bodies) {
        if (!body->enabled() || body->removing() || body->isKinematic) continue;
        Object* o = body->object();
        if (!o->activeInHierarchy() || o->removing()) continue;
        Transform& t = o->transform();
        if (body->velocity != Vec3(0.0f)) t.setPosition(t.position() + body->velocity * dt);
        std::vector<Collider*> own;
        for (auto& c : o->components())
            if (auto col = dynamic_cast<Collider*>(c.get()); col && col->live() && !col->isTrigger) own.push_back(col);
        if (own.empty()) continue;
        // A few rounds settle a body pressed into a corner.
        for (int round = 0; round < 4; ++round) {
            bool moved = false;
            for (Collider* mine : own) {
                WorldBox wm = mine->worldBox();
                for (Collider* wall : colliders) {
                    if (wall->isTrigger || wall->object() == o || wall->object()->isUnder(o)) continue;
                    const WorldBox ww = wall->worldBox();
                    if (!boundsMeet(wm, ww)) continue;
                    Vec3 push;
                    if (!shapesOverlap(*mine, wm, *wall, ww, &push)) continue;
                    if (glm::length(push) < 1e-5f) continue;
                    t.setPosition(t.position() + push);
                    wm = mine->worldBox();
                    moved = true;
                }
            }
            if (!moved) break;
        }
    }
}

std::optional<RayHit> PhysicsWorld::raycast(const std::vector<Collider*>& colliders, const Vec3& origin,
                                            const Vec3& direction, float maxDistance, uint32_t mask) const {
    const float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    const Vec3 dir = direction / len;
    std::optional<RayHit> best;
    for (Collider* c : colliders) {
        const int layer = c->object()->layer;
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        const WorldBox w = c->worldBox();
        float tHit;
        if (c->isSphere()) {
            const float r = c->worldRadius();
            const Vec3 m = origin - w.center;
            const float b = glm::dot(m, dir);
            const float cc = glm::dot(m, m) - r * r;
            if (cc <= 0.0f) continue; // starts inside: not met
            const float disc = b * b - cc;
            if (b > 0.0f || disc < 0.0f) continue;
            tHit = -b - std::sqrt(disc);
        } else {
            const glm::mat3 inv = glm::transpose(w.axes);
            const Vec3 o = inv * (origin - w.center);
            const Vec3 d = inv * dir;
            float tMin = -std::numeric_limits<float>::max();
            float tMax = std::numeric_limits<float>::max();
            bool miss = false;
            for (int i = 0; i < 3 && !miss; ++i) {
                if (std::abs(d[i]) < 1e-9f) {
                    if (o[i] < -w.half[i] || o[i] > w.half[i]) miss = true;
                } else {
                    float t1 = (-w.half[i] - o[i]) / d[i];
                    float t2 = (w.half[i] - o[i]) / d[i];
                    if (t1 > t2) std::swap(t1, t2);
                    tMin = std::max(tMin, t1);
                    tMax = std::min(tMax, t2);
                    if (tMin > tMax) miss = true;
                }
            }
            if (miss || tMin < 0.0f) continue; // behind, or starts inside: not met
            tHit = tMin;
        }
        if (tHit > maxDistance) continue;
        if (!best || tHit < best->distance) best = RayHit{c, tHit, origin + dir * tHit};
    }
    return best;
}

} // namespace orc
