#pragma once
// The base of everything attached to an object: engine components and the game's behaviours.
#include <memory>
#include <string>

namespace orc {

class Object;
class Runtime;
struct TypeInfo;

/// A part of an object. Its fields are declared in its type's `declare` function.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The object this component is attached to.
    Object* object() const { return object_; }
    /// The world the object lives in.
    Runtime& runtime() const;
    /// The registered type (name, fields, handlers).
    const TypeInfo& type() const { return *type_; }
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// True once a removal was requested that comes due at the end of this frame.
    bool removing() const { return removing_; }

    /// True for behaviours (game code with steps).
    virtual bool isBehaviour() const { return false; }
    /// True for components that keep something worked out from the object's world placement
    /// (colliders keep their world box): they hear of every change through `transformChanged`.
    virtual bool followsTransform() const { return false; }
    /// Called when the object's world placement changed (it, or an object above it, moved).
    virtual void transformChanged() {}

protected:
    /// Called after the enabled flag changed.
    virtual void enabledChanged() {}

private:
    friend class Object;
    friend class Runtime;
    friend class ObjectTree;
    friend class ComponentRegistry;
    friend class SceneBuilder;
    Object* object_ = nullptr;       ///< Owner; set when attached.
    const TypeInfo* type_ = nullptr; ///< Set by the registry when made.
    bool enabled_ = true;            ///< Disabled components take no steps and touch nothing.
    bool removing_ = false;          ///< Removal due at the end of this frame.
};

} // namespace orc
