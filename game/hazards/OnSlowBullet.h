#pragma once
// A slowing shot: it need not hit; firing it slows the hero for a while.
#include "engine/core/Behaviour.h"

namespace orc {

/// Puts a `SlowOn` on the hero before its first frame and lasts 3.5 seconds.
class OnSlowBullet : public Behaviour {
public:
    static void declare(TypeBuilder<OnSlowBullet>&) {}
    void start() override;
};

} // namespace orc
