#pragma once
// A standard bullet: flies straight ahead and sinks away once something other than the ground
// lies under it; over the hero's shield it drops out of play at once.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace orc {

/// Straight flight and the downward ground test of a standard bullet.
class OnStandartBullet : public Behaviour {
public:
    float speed = 5.0f; ///< Units per second along its forward axis.
    static void declare(TypeBuilder<OnStandartBullet>& b);

    void start() override;
    void update() override;

    /// Looks straight down through the bullet; sinks it over anything but the ground.
    void RayCheck();

private:
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;
};

} // namespace orc
