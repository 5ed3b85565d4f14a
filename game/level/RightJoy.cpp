/*
 * Settles the joystick side once, at creation, and then removes its own component.
 */
#include "game/level/RightJoy.h"

#include "engine/core/Runtime.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void RightJoy::awake() {
    Runtime& rt = runtime();
    const bool right = keys::Jr.get(rt.prefs()) != 0;
    Object* gone = rt.find(right ? "joy1" : "joy2");
    Object* kept = rt.find(right ? "joy2" : "joy1");
    if (gone) rt.destroy(gone);
    // One common name lets other code find the joystick whichever side was kept.
    if (kept) kept->name = "joy";
    rt.destroy(this);
}

ORC_COMPONENT(RightJoy, "RightJoy")

} // namespace orc
