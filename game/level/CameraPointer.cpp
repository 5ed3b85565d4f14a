/*
 * Follows the hero by moving part of the remaining distance each frame, and stands still when
 * there is no hero.
 */
#include "game/level/CameraPointer.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace orc {

void CameraPointer::declare(TypeBuilder<CameraPointer>& b) {
    b.field("hero", &CameraPointer::hero)
        .field("startMarker", &CameraPointer::startMarker)
        .field("endMarker", &CameraPointer::endMarker);
}

void CameraPointer::awake() { hero = runtime().find("Hero"); }

void CameraPointer::update() {
    Object* h = hero.get();
    if (!h) return;
    Transform& t = object()->transform();
    // A frame of 0.02 seconds closes 0.04 of the gap; from half a second on, the clamp puts the
    // carrier right on the hero.
    const float f = std::clamp(2.0f * runtime().deltaTime(), 0.0f, 1.0f);
    t.setPosition(glm::mix(t.position(), h->transform().position(), f));
}

ORC_COMPONENT(CameraPointer, "CameraPointer")

} // namespace orc
