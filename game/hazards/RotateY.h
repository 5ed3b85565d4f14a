#pragma once
// A steady spin about the world vertical, 85 degrees per second.
#include "engine/core/Behaviour.h"

namespace orc {

/// Spins its object about the world y axis.
class RotateY : public Behaviour {
public:
    static void declare(TypeBuilder<RotateY>&) {}
    void update() override;
};

} // namespace orc
