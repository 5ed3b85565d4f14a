#pragma once
// A puff that swells, thins out and goes: smoke behind a rising tower.
#include "engine/core/Behaviour.h"

namespace orc {

/// Swells its object and fades every mesh below it over `life` seconds, then removes it.
/// Only copies fade: the template ("Smoke") is found by name for every puff and must stay,
/// so an object whose name does not end in "(Clone)" is left alone.
class FadeAway : public Behaviour {
public:
    float life = 1.5f;  ///< Seconds from the copy's start to its removal.
    float grow = 0.8f;  ///< Scale units gained per second on each axis.
    float timer = 0.0f; ///< Seconds since the copy's start.
    static void declare(TypeBuilder<FadeAway>& b);

    void start() override;
    void update() override;

private:
    bool isCopy() const;
};

} // namespace orc
