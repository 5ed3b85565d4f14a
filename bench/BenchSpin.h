#pragma once
// A benchmark-only behaviour with the frame step typical of level objects: turn a little,
// bob a little, read the clock.
#include "engine/core/Behaviour.h"

namespace orc::bench {

/// Turns its object about the world y axis and bobs it up and down.
class BenchSpin : public Behaviour {
public:
    float speed = 90.0f; ///< Degrees per second.
    float bob = 0.1f;    ///< Height of the bobbing, units.
    static void declare(TypeBuilder<BenchSpin>& b);

    void update() override;
};

} // namespace orc::bench
