/*
 * Keeps an object's place in the tree, its active state and its components, and tells the runtime
 * of changes once the object is in the world. Activity and removal are worked out by walking up
 * the parents, so one flag on an ancestor covers everything below it. Activation, reparenting and
 * adding a component can all lead to creation steps; awoken_ flags on both the object and the
 * behaviour keep those from running twice.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace orc {

namespace {
/// Placements of every runtime share one count: only its order matters.
std::atomic<uint64_t> placements{0};
} // namespace

Object::Object(Runtime& runtime, std::string n)
    : name(*this, ObjectLabel::Kind::Name, std::move(n)), runtime_(runtime), order_(++placements) {}

void Object::placedLast() { order_ = ++placements; }

void Object::labelChanged(ObjectLabel::Kind kind, const std::string& old) {
    if (inWorld_) runtime_.tree().relabel(*this, kind, old);
}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::setActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    if (!inWorld_) return;
    runtime_.structureChanged();
    // Under an inactive parent nothing wakes yet; the parent's own activation walks down to this
    // object later.
    if (on && activeInHierarchy()) awakeTree();
}

void Object::awakeTree() {
    // Creation steps run once per object, for the active part of the tree.
    if (!activeInHierarchy()) return;
    if (!awoken_) {
        // Set before the steps run, so a step that re-enters awakeTree() does not start this loop
        // again, and addComponent() wakes what a step adds.
        awoken_ = true;
        // Index loop: a creation step may attach further components to this object.
        for (size_t i = 0; i < components_.size(); ++i) {
            // The copied pointer keeps the component alive if its own creation step detaches it.
            auto keep = components_[i];
            if (keep->isBehaviour()) {
                auto& b = static_cast<Behaviour&>(*keep);
                // Skips a behaviour that addComponent() already woke while this loop was running.
                if (!b.awoken_) {
                    b.awoken_ = true;
                    b.enabledFrame_ = runtime_.frameCount();
                    b.awake();
                }
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        auto keep = children_[i];
        keep->awakeTree();
    }
}

bool Object::removing() const {
    // Whatever lies below an object on its way out goes with it: no more steps, not found.
    for (const Object* o = this; o; o = o->parent_)
        if (o->removing_) return true;
    return false;
}

bool Object::isUnder(const Object* ancestor) const {
    for (const Object* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

bool Object::setParent(Object* newParent, bool keepWorld) {
    if (newParent == parent_) return true;
    // isUnder() counts the object itself, so both itself and its descendants are refused as
    // parents; either would close a ring and the walks up the parents would never end.
    if (newParent && newParent->isUnder(this)) return false;
    // World placement is read before the move, since afterwards the local values would be measured
    // against the new parent.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    const Vec3 worldScale = transform_.lossyScale();
    runtime_.tree().reparent(*this, newParent);
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const Vec3 ps = newParent ? newParent->transform().lossyScale() : Vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        // A world scale of 6 under a parent scaled by 2 becomes a local 3; on an axis where the
        // parent's scale is 0, the world value is used undivided.
        transform_.setLocalScale(
            {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
    }
    if (inWorld_) {
        runtime_.structureChanged();
        // Moving out from under an inactive parent can make this object active for the first time.
        if (activeInHierarchy()) awakeTree();
    }
    return true;
}

Object* Object::child(std::string_view childName) const {
    for (auto& c : children_)
        if (c->name == childName) return c.get();
    return nullptr;
}

// Searches depth first: a match deep inside the first child is found before the second child
// itself.
Object* Object::descendant(std::string_view n) const {
    for (auto& c : children_) {
        if (c->name == n) return c.get();
        if (Object* d = c->descendant(n)) return d;
    }
    return nullptr;
}

std::string Object::path() const { return parent_ ? parent_->path() + "/" + name : name.str(); }

// Only the flag of the topmost ancestor counts; one set on an object lower down has no effect
// here.
bool Object::survivesSceneLoads() const {
    const Object* top = this;
    while (top->parent_) top = top->parent_;
    return top->survives_;
}

void Object::attach(std::shared_ptr<Component> c) {
    c->object_ = this;
    if (c->followsTransform()) ++followers_;
    if (c->type().steps & kHearsContacts) {
        ++hearers_;
        if (inWorld_) runtime_.contactHandlerAdded();
    }
    components_.push_back(std::move(c));
    if (inWorld_) runtime_.structureChanged();
}

void Object::detach(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& c) { return c.get() == &component; });
    if (it == components_.end()) return;
    if (component.followsTransform()) --followers_;
    if (component.type().steps & kHearsContacts) --hearers_;
    std::shared_ptr<Component> keep = *it; // its code may still be running
    components_.erase(it);
    if (inWorld_) runtime_.structureChanged();
}

void Object::tellFollowers() {
    for (auto& c : components_)
        if (c->followsTransform()) c->transformChanged();
}

Component* Object::addComponent(const std::string& typeName) {
    const TypeInfo* info = ComponentRegistry::instance().find(typeName);
    if (!info) return nullptr;
    auto c = info->create();
    Component* raw = c.get();
    attach(std::move(c));
    // An awoken object does not run its component loop again, so a late behaviour gets its
    // creation step here, before the caller receives the pointer.
    if (inWorld_ && awoken_ && activeInHierarchy() && raw->isBehaviour()) {
        auto& b = static_cast<Behaviour&>(*raw);
        b.awoken_ = true;
        b.enabledFrame_ = runtime_.frameCount();
        b.awake();
    }
    return raw;
}

} // namespace orc
