#pragma once
// Hops its object to a random whole-number spot of the ground grid every frame.
#include "engine/core/Behaviour.h"

namespace orc {

/// x from -6 to 5 and z from -4 to 3, each frame; y stays.
class HeroRandomPos : public Behaviour {
public:
    static void declare(TypeBuilder<HeroRandomPos>&) {}

    void update() override;
};

} // namespace orc
