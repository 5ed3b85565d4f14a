#pragma once
// Keeps its object, such as the music, playing across scene changes.
#include "engine/core/Behaviour.h"

namespace orc {

/// Belongs in a scene loaded once per run (the start-up scene): each load adds another
/// surviving copy.
class sound_always : public Behaviour {
public:
    static void declare(TypeBuilder<sound_always>& b);

    /// Marks its object to survive scene loads.
    void awake() override;
};

} // namespace orc
