#pragma once
// Moving an object along one axis, the others kept: how menus and levels bring panels in and
// send them away.
#include "engine/core/Object.h"

namespace orc {

/// Sets the world x of `o`; nothing for no object.
inline void setWorldX(Object* o, float x) {
    if (!o) return;
    Vec3 p = o->transform().position();
    p.x = x;
    o->transform().setPosition(p);
}

/// Sets the world y of `o`; nothing for no object.
inline void setWorldY(Object* o, float y) {
    if (!o) return;
    Vec3 p = o->transform().position();
    p.y = y;
    o->transform().setPosition(p);
}

/// Sets the local x of `o`; nothing for no object.
inline void setLocalX(Object* o, float x) {
    if (!o) return;
    Vec3 p = o->transform().localPosition();
    p.x = x;
    o->transform().setLocalPosition(p);
}

/// Sets the local y of `o`; nothing for no object.
inline void setLocalY(Object* o, float y) {
    if (!o) return;
    Vec3 p = o->transform().localPosition();
    p.y = y;
    o->transform().setLocalPosition(p);
}

} // namespace orc
