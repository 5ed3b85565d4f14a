/*
 * Reaches the runtime through the owning object, which must be set, and passes on enable changes.
 */
#include "engine/core/Component.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace orc {

Runtime& Component::runtime() const { return object_->runtime(); }

const std::string& Component::typeName() const { return type_->name; }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) {
        // Only switching on is reported here; enabledChanged() runs both ways, even without an
        // owner.
        if (on && isBehaviour()) object_->runtime().behaviourEnabled(static_cast<Behaviour&>(*this));
    }
    enabledChanged();
}

} // namespace orc
