#pragma once
// Lets a tower's model trail the tower's turns instead of snapping with it.
#include "engine/core/Behaviour.h"

namespace orc {

/// Leaves its parent, then every frame stands where the parent stands and turns part of the
/// way toward the parent's heading.
class SkinRotate : public Behaviour {
public:
    ObjectRef from;     ///< Its own object, taken before the first frame.
    ObjectRef main;     ///< The object it follows: its parent before the first frame.
    int32_t speed = 10; ///< Turning rate: share of the remaining turn per second of frame time.
    static void declare(TypeBuilder<SkinRotate>& b);

    void start() override;
    void update() override;
};

} // namespace orc
