// tests/samples/Spinner.h
#pragma once
// The sample behaviour of docs/engine.md and CONTRIBUTING.md: a spin about the world vertical
// that a message makes faster. The tests build it, so the guides show code that compiles.
#include "engine/core/Behaviour.h"

namespace orc {

/// Spins its object about the world y axis; each "SpeedUp" message adds `step` to the speed.
class Spinner : public Behaviour {
public:
    float speed = 90.0f; ///< Degrees per second.
    float step = 30.0f;  ///< Degrees per second each "SpeedUp" adds.
    ObjectRef hero;      ///< The hero, looked up by name at creation (a weak reference: null once removed).
    static void declare(TypeBuilder<Spinner>& b);

    void awake() override;  // creation step: look things up by name
    void update() override; // frame step
    void SpeedUp();         // a message handler
};

} // namespace orc
