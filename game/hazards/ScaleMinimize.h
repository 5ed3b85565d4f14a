#pragma once
// Shrinks its object away: 2 scale units per second, gone after half a second.
#include "engine/core/Behaviour.h"

namespace orc {

/// Shrinks its object on every axis and removes it 0.5 seconds after its start.
class ScaleMinimize : public Behaviour {
public:
    static void declare(TypeBuilder<ScaleMinimize>&) {}
    void start() override;
    void update() override;
};

} // namespace orc
