#pragma once
// A laser: three seconds of aiming, three seconds of a spinning, growing beam, then it goes.
// A sweeping laser turns slowly while it burns and drags the turret behind it along.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// The six-second cycle of a laser shot.
class OnLaser : public Behaviour {
public:
    ObjectRef point;     ///< The aiming point: direct child "laserpoint".
    ObjectRef marker;    ///< The aiming marker: direct child "marker".
    ObjectRef laser;     ///< The beam: direct child "lighting".
    bool rotate = false; ///< Sweeps and drives a turret.
    int32_t side = 0;    ///< Sweep direction: 0 the heading grows, 1 it shrinks.
    ObjectRef turret;    ///< What stands behind the laser, found by `RayCheck`.
    float timer = 3.0f;  ///< Phase clock: 3 at the start, counting down.

    static constexpr float kSweepSpeed = 10.0f; ///< Degrees a second a sweeping laser turns.
    static constexpr float kBeamGrowth = 0.3f;  ///< The beam's length scale grows by this a second.
    static constexpr float kBurnTime = 3.0f;    ///< Seconds the beam burns once aiming is over.

    static void declare(TypeBuilder<OnLaser>& b);

    void start() override;
    void update() override;
    ~OnLaser() override;

    /// Looks straight back from the laser for the turret that fired it.
    void RayCheck();

private:
    uint32_t burning_ = 0; ///< The beam's looped sound while it plays, 0 for none.

    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
