#pragma once
// A scene object: name, tag, layer, active flag, placement, children and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectLabel.h"
#include "engine/core/Transform.h"

namespace orc {

class Runtime;

/// One object of a scene. Owned by the runtime (roots) or by its parent (children).
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(Runtime& runtime, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectLabel name{*this, ObjectLabel::Kind::Name, {}}; ///< Not unique.
    ObjectLabel tag{*this, ObjectLabel::Kind::Tag,
                    std::string("Untagged")}; ///< A case-sensitive label ("bullet", "button", "MainCamera").
    int layer = 0;                            ///< 0..31, for ray masks and camera culling.

    Runtime& runtime() const { return runtime_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    /// Active and every parent active.
    bool activeInHierarchy() const;
    /// Switches the object on or off; a first activation runs its creation steps.
    void setActive(bool on);

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    /// Moves the object under `newParent` (null: to the top), by default keeping its world
    /// position and rotation. Refused (false) when `newParent` lies below this object.
    bool setParent(Object* newParent, bool keepWorld = true);
    /// The first direct child with this name, or null.
    Object* child(std::string_view childName) const;
    /// The first object below this one (depth first) with this name, or null.
    Object* descendant(std::string_view name) const;
    /// Names from the top object down to this one, joined by "/".
    std::string path() const;
    /// True when this object lies at or below `ancestor`.
    bool isUnder(const Object* ancestor) const;

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    /// The first component of class T, or null.
    template <class T> T* get() const {
        for (auto& c : components_)
            if (auto t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// Attaches a new component of class T at run time; it gets its creation step now when the
    /// object is active, and its start-up and first frame step in the next frame.
    template <class T> T* add();
    /// Attaches a new component by registered type name; null for an unknown type.
    Component* addComponent(const std::string& typeName);

    /// True once a removal was requested, for this object or one above it, that comes due at
    /// the end of this frame.
    bool removing() const;
    /// Kept when another scene loads.
    bool survivesSceneLoads() const;

    /// True when a component of this object has a contact handler.
    bool hearsContacts() const { return hearers_ != 0; }
    /// True when a component of this object follows its placement (see
    /// `Component::followsTransform`).
    bool watchesTransform() const { return followers_ != 0; }
    /// Tells the components that follow this object's placement that it changed.
    void transformChanged() {
        if (followers_) tellFollowers();
    }

private:
    friend class Runtime;
    friend class ObjectTree;
    friend class SceneBuilder;
    friend class Component;
    friend class ObjectLabel;
    /// Keeps the tree's index right after `name` or `tag` got a new text.
    void labelChanged(ObjectLabel::Kind kind, const std::string& old);
    /// Marks the object as the last placed among its siblings (it was just put at the end).
    void placedLast();
    void attach(std::shared_ptr<Component> c);
    /// Takes a component off this object now.
    void detach(Component& c);
    void awakeTree();
    void tellFollowers();

    Runtime& runtime_;
    Transform transform_{*this};
    bool active_ = true;
    bool awoken_ = false;  ///< Creation steps have run.
    bool inWorld_ = false; ///< Part of the runtime's tree (false while a file is being built).
    bool removing_ = false;
    bool survives_ = false;  ///< Marked to survive scene loads (top objects only).
    uint16_t followers_ = 0; ///< Components that follow the placement.
    uint16_t hearers_ = 0;   ///< Components with a contact handler.
    Object* parent_ = nullptr;
    uint64_t order_ = 0;    ///< Rises with each placement: siblings stand in this order.
    uint32_t nameSlot_ = 0; ///< Place in the tree's index of names (while in the world).
    uint32_t tagSlot_ = 0;  ///< Place in the tree's index of tags (while in the world).
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

} // namespace orc
