#pragma once
// The base of the game's behaviour classes: a component with steps.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace orc {

class Collider;

/// Game code attached to an object. The runtime calls its steps in the order the engine
/// promises: creation, start-up, physics, contacts, frame.
class Behaviour : public Component {
public:
    bool isBehaviour() const override { return true; }

    /// Creation step: once, when the object is made (or first activated); even when disabled.
    virtual void awake() {}
    /// Start-up step: once, before the first frame step, once enabled on an active object.
    virtual void start() {}
    /// Frame step.
    virtual void update() {}
    /// Physics step, every 0.02 s of game time.
    virtual void fixedUpdate() {}
    /// Contact handler: once per physics step for each collider overlapping one of this
    /// object's colliders, where at least one of the two is a trigger.
    virtual void onTrigger(Collider& /*other*/) {}

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class Runtime;
    friend class Object;
    bool awoken_ = false;
    bool started_ = false;
    uint64_t enabledFrame_ = 0; ///< Frame in which it became startable; starts from the next.
};

/// A class has a step when it declares its own: the base class's steps do nothing.
template <class T> struct StepsOf<T, std::enable_if_t<std::is_base_of_v<Behaviour, T>>> {
    static constexpr uint8_t value =
        (std::is_same_v<decltype(&T::update), void (Behaviour::*)()> ? 0 : kHasUpdate) |
        (std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()> ? 0 : kHasFixedUpdate) |
        (std::is_same_v<decltype(&T::onTrigger), void (Behaviour::*)(Collider&)> ? 0 : kHearsContacts);
};

template <class T> T* Object::add() {
    const std::string& name = typeNameOf<T>();
    return static_cast<T*>(addComponent(name));
}

} // namespace orc
