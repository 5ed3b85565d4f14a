#include "app/autoplay/NavGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orc::autoplay {

namespace {

/// Walking costs in fifths of a cell: a straight step, a diagonal one, an avoided cell.
constexpr uint16_t kStraight = 5, kDiagonal = 7, kAvoided = 60;

/// Farthest clearance worth knowing: the hero and a way round him.
constexpr float kClearanceCap = 2.0f;

/// The eight steps in the order ways try them: four straight, then four diagonal; for a
/// diagonal, the two straight steps beside it.
constexpr std::array<int, 8> kStepX{1, -1, 0, 0, 1, 1, -1, -1};
constexpr std::array<int, 8> kStepZ{0, 0, 1, -1, 1, -1, 1, -1};

/// The most cells a grid holds: a floor scaled far beyond any level gets coarser cells instead of
/// gigabytes of them.
constexpr double kMostCells = 4.0e6;

/// Distance from `p` to the footprint `f` (0 inside it).
float distanceTo(const Footprint& f, Vec2 p) {
    const Vec2 d = p - f.centre;
    const float ox = std::max(0.0f, std::abs(glm::dot(d, f.axisX)) - f.half.x);
    const float oz = std::max(0.0f, std::abs(glm::dot(d, f.axisZ)) - f.half.y);
    return std::sqrt(ox * ox + oz * oz);
}

} // namespace

NavGrid::NavGrid(const std::vector<Footprint>& solids, Vec2 min, Vec2 max, float cell, float heroHalf, float room)
    : origin_(min), cell_(cell), heroHalf_(heroHalf) {
    // Coarser cells for a floor far larger than any level, so that the grid stays a few
    // megabytes; a span that is not finite gets a grid of one cell.
    const double spanX = std::max(0.0, static_cast<double>(max.x) - min.x);
    const double spanZ = std::max(0.0, static_cast<double>(max.y) - min.y);
    const double cells = spanX / cell_ * (spanZ / cell_);
    if (std::isfinite(cells) && cells > kMostCells) cell_ = static_cast<float>(std::sqrt(spanX * spanZ / kMostCells));
    const auto across = [&](double span) {
        const double n = std::ceil(span / cell_);
        return n >= 1.0 && n <= kMostCells ? static_cast<int>(n) : 1;
    };
    nx_ = across(spanX);
    nz_ = across(spanZ);
    if (static_cast<double>(nx_) * nz_ > kMostCells) nz_ = std::max(1, static_cast<int>(kMostCells / nx_));
    const size_t n = static_cast<size_t>(nx_) * static_cast<size_t>(nz_);
    clearance_.assign(n, kClearanceCap);
    avoided_.assign(n, 0);
    for (const Footprint& f : solids) {
        // The cells under the footprint's bounding square and as far round it as clearance matters.
        const float ex = std::abs(f.axisX.x) * f.half.x + std::abs(f.axisZ.x) * f.half.y + kClearanceCap;
        const float ez = std::abs(f.axisX.y) * f.half.x + std::abs(f.axisZ.y) * f.half.y + kClearanceCap;
        const int i0 = std::max(0, NavGrid::cellIndex((f.centre.x - ex - origin_.x) / cell_, nx_));
        const int i1 = std::min(nx_ - 1, NavGrid::cellIndex((f.centre.x + ex - origin_.x) / cell_, nx_));
        const int j0 = std::max(0, NavGrid::cellIndex((f.centre.y - ez - origin_.y) / cell_, nz_));
        const int j1 = std::min(nz_ - 1, NavGrid::cellIndex((f.centre.y + ez - origin_.y) / cell_, nz_));
        for (int j = j0; j <= j1; ++j)
            for (int i = i0; i <= i1; ++i) {
                float& c = clearance_[static_cast<size_t>(j * nx_ + i)];
                c = std::min(c, distanceTo(f, centreOf(j * nx_ + i)));
            }
    }
    solid_.resize(n);
    blocked_.resize(n);
    for (size_t k = 0; k < n; ++k) {
        solid_[k] = clearance_[k] <= 0.0f;
        blocked_[k] = clearance_[k] < room;
    }
    // A closed rim: ways never step off the grid.
    for (int i = 0; i < nx_; ++i)
        blocked_[static_cast<size_t>(i)] = blocked_[static_cast<size_t>((nz_ - 1) * nx_ + i)] = 1;
    for (int j = 0; j < nz_; ++j)
        blocked_[static_cast<size_t>(j * nx_)] = blocked_[static_cast<size_t>(j * nx_ + nx_ - 1)] = 1;
    // The solids stand still: which steps lead on from a cell is worked out once, not at every
    // step of every search. A step goes to an open cell, and a diagonal one cuts no corner
    // round a solid (both cells beside it are open).
    steps_.assign(n, 0);
    for (int j = 1; j + 1 < nz_; ++j)
        for (int i = 1; i + 1 < nx_; ++i) {
            const int k = j * nx_ + i;
            if (blocked_[static_cast<size_t>(k)]) continue;
            auto open = [&](int dx, int dz) { return !blocked_[static_cast<size_t>(k + dz * nx_ + dx)]; };
            uint8_t bits = 0;
            for (size_t s = 0; s < 8; ++s) {
                const bool ok = open(kStepX[s], kStepZ[s]) && (s < 4 || (open(kStepX[s], 0) && open(0, kStepZ[s])));
                if (ok) bits = static_cast<uint8_t>(bits | (1u << s));
            }
            steps_[static_cast<size_t>(k)] = bits;
        }
}

Vec2 NavGrid::centreOf(int index) const {
    const int column = index % nx_, row = index / nx_;
    return origin_ + Vec2((static_cast<float>(column) + 0.5f) * cell_, (static_cast<float>(row) + 0.5f) * cell_);
}

int NavGrid::cellsWithin(float distance) const {
    const float n = std::ceil(distance / cell_);
    return n >= 0.0f ? static_cast<int>(std::min(n, static_cast<float>(nx_ + nz_))) : 0;
}

float NavGrid::clearanceAt(Vec2 p) const {
    // The clearance between the four nearest cell centres, so that the hero's true room counts,
    // not the cell he is in.
    const float fx = (p.x - origin_.x) / cell_ - 0.5f, fz = (p.y - origin_.y) / cell_ - 0.5f;
    const int i = cellIndex(fx, nx_), j = cellIndex(fz, nz_);
    if (i < 0 || j < 0 || i + 1 >= nx_ || j + 1 >= nz_) return 0.0f;
    const float u = fx - static_cast<float>(i), v = fz - static_cast<float>(j);
    auto at = [&](int a, int b) { return clearance_[static_cast<size_t>(b * nx_ + a)]; };
    return (at(i, j) * (1 - u) + at(i + 1, j) * u) * (1 - v) + (at(i, j + 1) * (1 - u) + at(i + 1, j + 1) * u) * v;
}

void NavGrid::avoid(Vec2 p, float radius) {
    const int r = cellsWithin(radius);
    const int c = indexOf(p);
    if (c < 0) return;
    const int ci = c % nx_, cj = c / nx_;
    for (int j = std::max(0, cj - r); j <= std::min(nz_ - 1, cj + r); ++j)
        for (int i = std::max(0, ci - r); i <= std::min(nx_ - 1, ci + r); ++i) {
            const int k = j * nx_ + i;
            if (glm::length(centreOf(k) - p) <= radius) avoided_[static_cast<size_t>(k)] = 1;
        }
}

void NavGrid::clearAvoided() { std::fill(avoided_.begin(), avoided_.end(), 0); }

void NavGrid::distancesTo(Vec2 goal, float reach, float farthest, Distances& d) const {
    d.assign(solid_.size(), kFar);
    // Dial's queue: costs are small whole numbers, so a ring of buckets orders the cells.
    constexpr size_t kRing = kAvoided + kDiagonal + 1;
    if (ring_.size() != kRing) {
        // A bucket holds about a ring of cells round the goal: room for a few rings of the
        // whole grid, so that searches do not grow them one by one.
        ring_.resize(kRing);
        for (auto& bucket : ring_) bucket.reserve(static_cast<size_t>(8 * (nx_ + nz_)));
    }
    for (auto& bucket : ring_) bucket.clear();
    auto& ring = ring_;
    const double limit = std::min<double>(kFar - 1, static_cast<double>(farthest) / cell_ * kStraight);
    size_t pending = 0;
    const int r = cellsWithin(reach);
    const int c = indexOf(goal);
    if (c < 0) {
        d.clear();
        return;
    }
    const int ci = c % nx_, cj = c / nx_;
    for (int j = std::max(0, cj - r); j <= std::min(nz_ - 1, cj + r); ++j)
        for (int i = std::max(0, ci - r); i <= std::min(nx_ - 1, ci + r); ++i) {
            const int k = j * nx_ + i;
            if (blocked_[static_cast<size_t>(k)] || glm::length(centreOf(k) - goal) > reach) continue;
            d[static_cast<size_t>(k)] = 0;
            ring[0].push_back(k);
            ++pending;
        }
    if (pending == 0) {
        if (reach < 1.5f)
            distancesTo(goal, reach + 0.5f, farthest, d);
        else
            d.clear();
        return;
    }
    // The outermost cells are blocked (see the constructor), so a neighbour is never off the grid.
    const int nx = nx_;
    const uint8_t* steps = steps_.data();
    const uint8_t* avoided = avoided_.data();
    uint16_t* dist = d.data();
    // Costs are whole numbers: one above the whole part of the limit is the first one beyond it.
    const uint32_t beyond = limit >= 0.0 ? static_cast<uint32_t>(limit) + 1u : 0u;
    for (size_t at = 0; pending > 0 && static_cast<double>(at) <= limit; ++at) {
        std::vector<int>& bucket = ring[at % kRing];
        for (size_t b = 0; b < bucket.size(); ++b) {
            const int k = bucket[b];
            --pending;
            const uint32_t here = dist[k];
            if (here != at) continue; // a shorter way reached it first
            const unsigned open = steps[k];
            auto relax = [&](unsigned bit, int n, uint32_t cost) {
                if (!(open & bit)) return;
                const uint32_t next = here + cost + (avoided[n] ? kAvoided : 0);
                if (next >= beyond || dist[n] <= next) return;
                dist[n] = static_cast<uint16_t>(next);
                ring[next % kRing].push_back(n);
                ++pending;
            };
            // In the order of the bits of `steps_`.
            relax(1u << 0, k + 1, kStraight);
            relax(1u << 1, k - 1, kStraight);
            relax(1u << 2, k + nx, kStraight);
            relax(1u << 3, k - nx, kStraight);
            relax(1u << 4, k + nx + 1, kDiagonal);
            relax(1u << 5, k - nx + 1, kDiagonal);
            relax(1u << 6, k + nx - 1, kDiagonal);
            relax(1u << 7, k - nx - 1, kDiagonal);
        }
        bucket.clear();
    }
}

float NavGrid::distanceAtCell(const Distances& d, int k) const {
    if (k < 0 || d.empty()) return -1.0f;
    uint32_t best = d[static_cast<size_t>(k)];
    if (best == kFar) {
        const int ci = k % nx_, cj = k / nx_;
        for (int j = std::max(0, cj - 2); j <= std::min(nz_ - 1, cj + 2); ++j)
            for (int i = std::max(0, ci - 2); i <= std::min(nx_ - 1, ci + 2); ++i) {
                const uint16_t v = d[static_cast<size_t>(j * nx_ + i)];
                if (v == kFar) continue;
                const uint32_t step = static_cast<uint32_t>(std::max(std::abs(i - ci), std::abs(j - cj))) * kStraight;
                best = std::min<uint32_t>(best, v + step);
            }
        if (best == kFar) return -1.0f;
    }
    return static_cast<float>(best) * cell_ / static_cast<float>(kStraight);
}

} // namespace orc::autoplay
