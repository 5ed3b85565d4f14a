#pragma once
// The running bonus: the hero walks 1.5 times as fast for 5 seconds of game time.
#include "engine/core/Behaviour.h"

namespace orc {

/// Attached to the hero at pick-up; sets his `addspeed` to 1.5 and back to 1 at expiry.
class AddRunning : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds of game time left.
    static void declare(TypeBuilder<AddRunning>& b);

    void start() override;
    void update() override;
};

} // namespace orc
