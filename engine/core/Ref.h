#pragma once
// Weak references to objects and components: a field that points at something removed reads null.
#include <memory>
#include <type_traits>

namespace orc {

class Object;
class Component;

/// A reference to an object or a component that never dangles: once the target is removed
/// from the world, `get()` returns null.
template <class T> class Ref {
    using Base = std::conditional_t<std::is_base_of_v<Component, T>, Component, Object>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    /// The target, or null when there is none or it was removed.
    T* get() const {
        if (!raw_) return nullptr;
        if (weak_.expired()) return nullptr;
        return raw_;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }

    void reset(T* target = nullptr) {
        raw_ = target;
        if (target) {
            weak_ = std::static_pointer_cast<Base>(static_cast<Base*>(target)->shared_from_this());
        } else {
            weak_.reset();
        }
    }

private:
    std::weak_ptr<Base> weak_; ///< Expires when the target is removed.
    T* raw_ = nullptr;         ///< The target while it lives.
};

using ObjectRef = Ref<Object>;

} // namespace orc
