/*
 * Asks the runtime on awake to keep its object through scene loads.
 */
#include "game/menus/sound_always.h"

#include "engine/core/Runtime.h"

namespace orc {

void sound_always::declare(TypeBuilder<sound_always>&) {}

void sound_always::awake() { runtime().keepOnSceneLoad(object()); }

ORC_COMPONENT(sound_always, "sound_always")

} // namespace orc
