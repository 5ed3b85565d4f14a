#pragma once
// The level's floor as a grid of cells: where the hero fits, where straight shots stop, and
// walking distances over it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace orc::autoplay {

/// The ground footprint of a solid collider: a box turned about the vertical.
struct Footprint {
    Vec2 centre{0.0f}; ///< World (x, z).
    Vec2 half{0.0f};   ///< Half extents along its own axes.
    Vec2 axisX{1, 0};  ///< Its own x axis on the ground (unit).
    Vec2 axisZ{0, 1};  ///< Its own z axis on the ground (unit).
};

/// Walking distance in fifths of a cell; unreachable cells read `kFar`.
using Distances = std::vector<uint16_t>;
constexpr uint16_t kFar = 0xffff;

/// A square grid over the level's floor.
class NavGrid {
public:
    NavGrid() = default;
    /// A grid over `min`..`max` with cells of `cell` units. The hero (half width `heroHalf`)
    /// stands wherever he clears the solids; ways are found `room` clear of them.
    NavGrid(const std::vector<Footprint>& solids, Vec2 min, Vec2 max, float cell, float heroHalf, float room);

    int width() const { return nx_; }
    int depth() const { return nz_; }
    float cell() const { return cell_; }
    bool empty() const { return nx_ == 0; }
    /// floor(v) as a cell index held to -1..n, so that a coordinate far off the grid (or not a
    /// number) converts without overflow and still lies off it.
    static int cellIndex(float v, int n) {
        const float f = std::floor(v);
        if (!(f >= -1.0f)) return -1;
        return f > static_cast<float>(n) ? n : static_cast<int>(f);
    }
    /// Index of the cell holding `p`, or -1 outside the grid.
    int indexOf(Vec2 p) const {
        const int i = cellIndex((p.x - origin_.x) / cell_, nx_);
        const int j = cellIndex((p.y - origin_.y) / cell_, nz_);
        if (i < 0 || j < 0 || i >= nx_ || j >= nz_) return -1;
        return j * nx_ + i;
    }
    Vec2 centreOf(int index) const;
    /// How many cells `distance` spans, held to the grid's own size.
    int cellsWithin(float distance) const;
    /// The hero's centre may stand at `p`.
    bool walkable(Vec2 p) const { return clearanceAt(p) >= heroHalf_ - 0.02f; }
    /// Distance from `p` to the nearest solid, read between the cell centres (0 off the grid).
    float clearanceAt(Vec2 p) const;
    /// A solid covers `p`: a straight shot flying over it sinks there.
    bool solidAt(Vec2 p) const {
        const int k = indexOf(p);
        return k >= 0 && solid_[static_cast<size_t>(k)];
    }
    /// Marks cells within `radius` of `p` as avoided (not forbidden) for walking distances.
    void avoid(Vec2 p, float radius);
    void clearAvoided();
    /// Walking distances from every cell to the nearest of the walkable cells within `reach`
    /// of `goal` (avoided cells cost more), as far as `farthest` units; cells beyond read as
    /// unreachable. Empty when no such cell exists.
    Distances distancesTo(Vec2 goal, float reach, float farthest = 1e9f) const {
        Distances d;
        distancesTo(goal, reach, farthest, d);
        return d;
    }
    /// The same into `d`, whose room is kept from one search to the next.
    void distancesTo(Vec2 goal, float reach, float farthest, Distances& d) const;
    /// The distance at `p` in `d` (units), or a negative number when unreachable. A spot too
    /// near a solid for the ways reads as its nearest neighbour on one.
    float distanceAt(const Distances& d, Vec2 p) const { return distanceAtCell(d, indexOf(p)); }
    /// The same for every spot in the cell `index` (-1: off the grid), which is all it depends on.
    float distanceAtCell(const Distances& d, int index) const;

private:
    Vec2 origin_{0.0f};            ///< World (x, z) of the corner of cell 0.
    float cell_ = 0.25f;           ///< Cell side, units.
    int nx_ = 0, nz_ = 0;          ///< Cells across (x) and deep (z).
    float heroHalf_ = 0.3f;        ///< The hero's half width.
    std::vector<float> clearance_; ///< Distance from the cell's centre to the nearest solid (0 inside one).
    std::vector<uint8_t> solid_;   ///< A solid covers the cell's centre.
    std::vector<uint8_t> blocked_; ///< Too near a solid for a way to lead through.
    std::vector<uint8_t> avoided_; ///< Mines, the exit: walked through only when nothing else goes.
    std::vector<uint8_t> steps_;   ///< Per cell, a bit for each of the eight steps a way may take from it.
    mutable std::vector<std::vector<int>> ring_; ///< Scratch for `distancesTo`: cells by distance.
};

} // namespace orc::autoplay
