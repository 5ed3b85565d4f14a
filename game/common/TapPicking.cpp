/*
 * Turns a tap into the button it hit; the collider's own object must carry the tag, a tagged
 * parent does not count.
 */
#include "game/common/TapPicking.h"

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"

namespace orc {

Object* tappedButton(Runtime& runtime) {
    auto hit = pickTap(runtime, kTapReach);
    if (!hit || !hit->collider) return nullptr;
    Object* o = hit->collider->object();
    return (o && o->tag == "button") ? o : nullptr;
}

} // namespace orc
