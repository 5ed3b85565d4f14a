#pragma once
// A back-and-forth slide along the local z axis, between -0.5 and 0.5.
#include "engine/core/Behaviour.h"

namespace orc {

/// Slides its object along local z, turning back beyond 0.5 and below -0.5.
class MoveZet : public Behaviour {
public:
    int32_t trig = 0; ///< Direction: 0 toward +z, 1 toward -z.
    float spd = 1.0f; ///< Units per second.
    static void declare(TypeBuilder<MoveZet>& b);
    void update() override;
};

} // namespace orc
