/*
 * Looks the tagged camera up afresh on every update; while none is found, the rotation stays
 * unchanged.
 */
#include "game/common/FaceCamera.h"

#include "engine/core/Runtime.h"

namespace orc {

void FaceCamera::update() {
    if (Object* cam = runtime().findWithTag("MainCamera"))
        object()->transform().setRotation(cam->transform().rotation());
}

ORC_COMPONENT(FaceCamera, "FaceCamera")

} // namespace orc
