#pragma once
// The user interface's place in a scene: what sits over the world, whatever the world does.
#include "engine/core/Component.h"
#include "engine/core/Registry.h"

namespace orc {

class Object;

/// Marks its object and everything below it as user interface: each camera that sees it draws
/// it after every camera's world, so nothing of the world hides it, and a tap is offered to its
/// colliders before any collider of the world.
class UiRoot : public Component {
public:
    static void declare(TypeBuilder<UiRoot>& b);
};

/// True when `o` or an object above it carries an enabled UiRoot.
bool underUi(const Object& o);

} // namespace orc
