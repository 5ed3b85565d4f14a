#pragma once
// A see-saw tilt about the local x axis between 60 and 70 degrees.
#include "engine/core/Behaviour.h"

namespace orc {

/// Tilts its object about local x, turning back above 70 and below 60 degrees.
class RotateX : public Behaviour {
public:
    int32_t trig = 0;  ///< Direction: 0 the angle grows, 1 it shrinks.
    float spd = 10.0f; ///< Degrees per second.
    static void declare(TypeBuilder<RotateX>& b);
    void update() override;
};

} // namespace orc
