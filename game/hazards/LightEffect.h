#pragma once
// A shrink that removes its object once it has become narrower than 1.
#include "engine/core/Behaviour.h"

namespace orc {

/// Shrinks x and z by `speed` per second and y at 0.66 of that; removes the object once its
/// x scale is below 1.
class LightEffect : public Behaviour {
public:
    float speed = 1.0f; ///< Scale units per second.
    static void declare(TypeBuilder<LightEffect>& b);
    void update() override;
};

} // namespace orc
