#pragma once
// The camera carrier: eases toward the hero every frame.
#include "engine/core/Behaviour.h"

namespace orc {

/// Closes a fixed share of the distance to "Hero" per second; never overshoots.
class CameraPointer : public Behaviour {
public:
    ObjectRef hero;        ///< "Hero".
    ObjectRef startMarker; ///< Kept for level designers; not used.
    ObjectRef endMarker;   ///< Kept for level designers; not used.
    static void declare(TypeBuilder<CameraPointer>& b);

    void awake() override;
    void update() override;
};

} // namespace orc
