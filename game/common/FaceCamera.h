#pragma once
// A sign in the level that always reads the right way round, whichever way its object turns.
#include "engine/core/Behaviour.h"

namespace orc {

/// Turns its object to the main camera's rotation every frame, so the sprites and texts on it
/// face the player.
class FaceCamera : public Behaviour {
public:
    static void declare(TypeBuilder<FaceCamera>&) {}

    void update() override;
};

} // namespace orc
