#pragma once
// A steady spin about the local z axis, 80 degrees per second, in physics steps.
#include "engine/core/Behaviour.h"

namespace orc {

/// Spins its object about its local z axis at every physics step.
class RotateZ : public Behaviour {
public:
    static void declare(TypeBuilder<RotateZ>&) {}
    void fixedUpdate() override;
};

} // namespace orc
