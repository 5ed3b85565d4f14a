#pragma once
// A slowing effect on the hero: 67 per cent of his walking speed for 3.5 seconds.
#include "engine/core/Behaviour.h"

namespace orc {

class Control;

/// Slows the hero's `Control` from its first frame and gives the speed back when it ends.
/// Effects that overlap share the speed the first one found, so the hero walks at 67 per cent
/// while any of them runs and at his own speed once the last one has ended.
class SlowOn : public Behaviour {
public:
    float speed1 = 0.0f; ///< The hero's own walking speed, as found when the effect started.
    float timer = 0.0f;  ///< Counts down from 0; the effect ends below -3.5.
    static void declare(TypeBuilder<SlowOn>& b);

    void start() override;
    void update() override;

private:
    /// Another effect on the same hero that is still running, or null.
    const SlowOn* otherRunning() const;
};

} // namespace orc
