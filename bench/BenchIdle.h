#pragma once
// A benchmark-only behaviour whose frame step does nothing: what the engine itself spends on
// a behaviour per frame.
#include "engine/core/Behaviour.h"

namespace orc::bench {

/// Has a frame step and does nothing in it.
class BenchIdle : public Behaviour {
public:
    int32_t ticks = 0; ///< Frame steps taken, so the step is not optimised away.
    static void declare(TypeBuilder<BenchIdle>& b);

    void update() override;
};

} // namespace orc::bench
