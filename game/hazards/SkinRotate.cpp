/*
 * Detaches a model from its parent and lets it copy the parent's position at once but its rotation
 * only gradually.
 */
#include "game/hazards/SkinRotate.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace orc {

void SkinRotate::declare(TypeBuilder<SkinRotate>& b) {
    b.field("from", &SkinRotate::from).field("main", &SkinRotate::main).field("speed", &SkinRotate::speed);
}

void SkinRotate::start() {
    from = object();
    // The parent has to be stored before the detaching below, which would lose it.
    main = object()->parent();
    object()->setParent(nullptr);
}

void SkinRotate::update() {
    Object* followed = main.get();
    if (!followed) return;
    Transform& t = object()->transform();
    t.setPosition(followed->transform().position());
    // At speed 15 a frame of 0.02 seconds covers 0.3 of the remaining turn; the clamp stops a long
    // frame from overshooting.
    const float f = std::clamp(runtime().deltaTime() * static_cast<float>(speed), 0.0f, 1.0f);
    Quat q = t.rotation();
    Quat goal = followed->transform().rotation();
    // The shorter way round: q and -q are the same turn.
    if (glm::dot(q, goal) < 0.0f) goal = -goal;
    t.setRotation(glm::normalize(glm::lerp(q, goal, f)));
}

ORC_COMPONENT(SkinRotate, "SkinRotate")

} // namespace orc
