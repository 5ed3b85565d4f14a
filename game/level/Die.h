#pragma once
// After a death: the camera drifts on and the defeat panel comes up.
#include "engine/core/Behaviour.h"

namespace orc {

/// Added to the hero when he dies. Moves the main camera forward for 7 s and, from 2 s on,
/// keeps the defeat panel (the finish panel in survival levels) in view.
class Die : public Behaviour {
public:
    float timer = 0.0f; ///< Seconds since the death.
    ObjectRef defeat;   ///< The panel to bring into view.
    static void declare(TypeBuilder<Die>& b);

    void start() override;
    void update() override;
};

} // namespace orc
