/*
 * Keeps three views of the world's objects in step: the owning tree, an index by name and tag, and
 * flat lists made by walking the tree. Entering, leaving and relabelling edit the index at once.
 * The flat lists are instead marked stale and rebuilt by the next question that needs them, except
 * when a new top object can simply be added at their end. Name and tag lookups read the index, not
 * the lists, and filter and order their hits on the spot. Removals wait in a queue until
 * runRemovals gets a clock that has reached them.
 */
#include "engine/core/ObjectTree.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"

namespace orc {

ObjectTree::~ObjectTree() {
    // Objects go before the lists that point into them.
    roots_.clear();
}

// ---------------------------------------------------------------- ownership

void ObjectTree::enter(std::shared_ptr<Object> object, Object* parent) {
    indexTree(*object);
    object->parent_ = parent;
    object->placedLast();
    object->transform().changed();
    // The pointer is moved into its owner just below, so append needs this reference to reach the
    // object afterwards.
    Object& entered = *object;
    if (parent)
        parent->children_.push_back(std::move(object));
    else
        roots_.push_back(std::move(object));
    // Appending only works on lists that are up to date; stale ones are rebuilt later and pick the
    // object up then. A child can land in the middle of scene order, so it takes the rebuild as
    // well.
    if (!parent && !dirty_) {
        // A new top object comes last in scene order: the lists grow by its part of the walk.
        ++changes_;
        append(entered);
    } else {
        changed();
    }
}

void ObjectTree::leave(Object& object) {
    // The erase below may drop the last owning reference, while unindexing and the transform still
    // use the object. This one holds it until the function returns.
    std::shared_ptr<Object> keep = object.shared_from_this();
    auto& from = object.parent_ ? object.parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), keep), from.end());
    unindexTree(object, true);
    object.parent_ = nullptr;
    object.transform().changed();
    changed();
}

void ObjectTree::clearScene() {
    std::vector<std::shared_ptr<Object>> kept;
    // Keeps the dropped roots alive past the rebuild: unindexing walks them, and until then the
    // old lists hold raw pointers to them.
    std::vector<std::shared_ptr<Object>> gone;
    for (auto& r : roots_) (r->survives_ ? kept : gone).push_back(r);
    roots_ = std::move(kept);
    changed();
    for (auto& g : gone) unindexTree(*g, false);
    // The lists point into what is about to go.
    rebuild();
    gone.clear();
    // An entry fills one of its two weak pointers, and the empty one counts as expired. Both being
    // expired means the target is gone; requests for objects that outlive the load keep waiting.
    removals_.erase(std::remove_if(removals_.begin(), removals_.end(),
                                   [](const Removal& r) { return r.object.expired() && r.component.expired(); }),
                    removals_.end());
}

void ObjectTree::keepOnSceneLoad(Object& object) {
    // clearScene reads the flag on roots only, so marking a child keeps the whole tree it belongs
    // to.
    Object* top = &object;
    while (top->parent_) top = top->parent_;
    top->survives_ = true;
}

void ObjectTree::reparent(Object& object, Object* newParent) {
    // Between the erase and the push into the new list this may be the only owner. The index needs
    // no update, because the object stays in the world under the same name and tag.
    std::shared_ptr<Object> self = object.shared_from_this();
    auto& from = object.parent_ ? object.parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    object.parent_ = newParent;
    object.placedLast();
    object.transform().changed();
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        roots_.push_back(std::move(self));
}

// ---------------------------------------------------------------- index of names and tags

void ObjectTree::addTo(Index& index, const std::string& key, Object& o, Slot slot) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) it = index.emplace(key, std::vector<Object*>{}).first;
    // The slot is the position the object is about to take, so it is read before the push: the
    // third object under a key gets 2.
    o.*slot = static_cast<uint32_t>(it->second.size());
    it->second.push_back(&o);
}

void ObjectTree::removeFrom(Index& index, const std::string& key, Object& o, Slot slot) {
    auto it = index.find(std::string_view(key));
    if (it == index.end()) return;
    auto& list = it->second;
    const uint32_t at = o.*slot;
    // A slot that does not point back at this object must not be used, or another object's entry
    // would be dropped.
    if (at >= list.size() || list[at] != &o) return;
    // Constant-time removal: the last entry fills the hole and learns its new slot. Taking A from
    // [A, B, C] gives [C, B] with C's slot now 0. List order is lost, which is why lookups compare
    // with before().
    list[at] = list.back();
    list[at]->*slot = at;
    list.pop_back();
}

void ObjectTree::indexTree(Object& root) {
    walk(root, [this](Object& o) {
        // An object indexed twice would remember only its later slot, and the earlier entry would
        // stay behind as a dangling pointer.
        if (!o.inWorld_) {
            o.inWorld_ = true;
            addTo(byName_, o.name, o, &Object::nameSlot_);
            addTo(byTag_, o.tag, o, &Object::tagSlot_);
        }
        return true;
    });
}

void ObjectTree::unindexTree(Object& root, bool removing) {
    walk(root, [this, removing](Object& o) {
        if (o.inWorld_) {
            removeFrom(byName_, o.name, o, &Object::nameSlot_);
            removeFrom(byTag_, o.tag, o, &Object::tagSlot_);
            o.inWorld_ = false;
        }
        if (removing) o.removing_ = true;
        return true;
    });
}

void ObjectTree::relabel(Object& object, ObjectLabel::Kind kind, const std::string& old) {
    const bool isName = kind == ObjectLabel::Kind::Name;
    Index& index = isName ? byName_ : byTag_;
    const Slot slot = isName ? &Object::nameSlot_ : &Object::tagSlot_;
    // The label already holds its new text, so the entry can only be found under `old`.
    removeFrom(index, old, object, slot);
    addTo(index, isName ? object.name : object.tag, object, slot);
}

// Levels the two depths, then climbs in step until both stand under the same parent, where the
// sibling order decides. For A/B/C against A/D, C is lifted to B, and B is compared with D. Equal
// objects give false, as std::sort requires.
bool ObjectTree::before(const Object& a, const Object& b) {
    auto depth = [](const Object* o) {
        size_t d = 0;
        for (; o->parent_; o = o->parent_) ++d;
        return d;
    };
    const Object* x = &a;
    const Object* y = &b;
    size_t dx = depth(x);
    size_t dy = depth(y);
    // An object comes before everything below it.
    for (; dx > dy; --dx) {
        x = x->parent_;
        if (x == y) return false;
    }
    for (; dy > dx; --dy) {
        y = y->parent_;
        if (y == x) return true;
    }
    // Two top objects both have a null parent, so the climb ends there at the latest.
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->order_ < y->order_;
}

// A single pass keeping the earliest match, since the list under a key has no order. Inactive
// objects are indexed too and have to be skipped here.
Object* ObjectTree::firstOf(const Index& index, std::string_view key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    Object* best = nullptr;
    for (Object* o : it->second) {
        if (o->removing() || !o->activeInHierarchy()) continue;
        if (!best || before(*o, *best)) best = o;
    }
    return best;
}

// ---------------------------------------------------------------- copies

namespace {

/// Maps a template's objects and components to their copies.
class CopyMap : public CopyContext {
public:
    std::unordered_map<Object*, Object*> objects;
    std::unordered_map<Component*, Component*> components;
    // A reference to something outside the copied tree is not in the map and comes back unchanged,
    // so the copy shares it with the source.
    Object* mapObject(Object* s) const override {
        auto it = objects.find(s);
        return it == objects.end() ? s : it->second;
    }
    Component* mapComponent(Component* s) const override {
        auto it = components.find(s);
        return it == components.end() ? s : it->second;
    }
};

} // namespace

std::shared_ptr<Object> ObjectTree::copy(Object& source) {
    CopyMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    // A lambda cannot name itself, so it receives itself as `self` to recurse into the children.
    auto cloneTree = [&](auto& self, Object& s) -> std::shared_ptr<Object> {
        auto d = std::make_shared<Object>(runtime_, s.name);
        d->tag = s.tag;
        d->layer = s.layer;
        d->active_ = s.active_;
        d->transform().setLocalPosition(s.transform().localPosition());
        d->transform().setLocalRotation(s.transform().localRotation());
        d->transform().setLocalScale(s.transform().localScale());
        map.objects[&s] = d.get();
        for (auto& c : s.components_) {
            auto copy = c->type().create();
            copy->enabled_ = c->enabled_;
            map.components[c.get()] = copy.get();
            // Remembered for the field pass below; at this point a field may refer to an object
            // that has no copy yet.
            pairs.emplace_back(c.get(), copy.get());
            d->attach(std::move(copy));
        }
        for (auto& ch : s.children_) {
            auto dc = self(self, *ch);
            dc->parent_ = d.get();
            d->children_.push_back(std::move(dc));
        }
        return d;
    };
    auto root = cloneTree(cloneTree, source);
    // Fields are copied once every object of the copy exists, so inner references can move.
    for (auto [s, d] : pairs)
        for (auto& f : s->type().fields) f.copy(*s, *d, map);
    root->name = source.name + "(Clone)";
    return root;
}

// ---------------------------------------------------------------- removals

void ObjectTree::schedule(std::weak_ptr<Object> o, std::weak_ptr<Component> c, const void* target, double due) {
    for (auto& r : removals_) {
        // A live entry at the same address is the same thing (a removed one has expired).
        const bool same = r.target == target && !(o.expired() ? r.component.expired() : r.object.expired());
        if (same) {
            // The earlier time wins, and -1 (end of frame) beats every clock time: a wait until
            // 3.0 stays 3.0 when 5.0 is asked, and becomes -1 on an immediate request.
            r.due = std::min(r.due, due);
            return;
        }
    }
    removals_.push_back({std::move(o), std::move(c), target, due});
}

void ObjectTree::scheduleRemoval(Object& object, double due) { schedule(object.weak_from_this(), {}, &object, due); }

void ObjectTree::scheduleRemoval(Component& component, double due) {
    schedule({}, component.weak_from_this(), &component, due);
}

bool ObjectTree::removalAsked(const Object& object) const {
    for (const Removal& r : removals_)
        if (r.target == &object && !r.object.expired()) return true;
    return false;
}

void ObjectTree::runRemovals(double clock) {
    if (removals_.empty()) return;
    dueNow_.clear();
    // Delays arrive as floats (0.1f is 0.1 and 1.5e-9 more): a microsecond of slack keeps a
    // removal in the frame whose clock reaches it.
    size_t kept = 0;
    // Splits the queue in place, keeping the order of waiting entries. If entry 0 is due and 1 and
    // 2 are not, they move to 0 and 1 and the queue shrinks to two. The index test avoids moving
    // an entry onto itself.
    for (size_t i = 0; i < removals_.size(); ++i) {
        Removal& r = removals_[i];
        if (r.due < 0.0 || clock + 1e-6 >= r.due)
            dueNow_.push_back(std::move(r));
        else if (kept++ != i)
            removals_[kept - 1] = std::move(r);
    }
    removals_.resize(kept);
    // Works from a separate list, so a request made during a removal joins removals_ without
    // disturbing this loop. Locking skips targets that have died meanwhile, such as a child freed
    // with its parent.
    for (auto& r : dueNow_) {
        if (auto o = r.object.lock())
            leave(*o);
        else if (auto c = r.component.lock()) {
            if (Object* owner = c->object()) owner->detach(*c);
        }
    }
    dueNow_.clear();
}

// ---------------------------------------------------------------- lookups

void ObjectTree::visit(Object& o) {
    active_.push_back(&o);
    for (auto& c : o.components_) {
        Component* raw = c.get();
        components_.push_back(raw);
        // Runs parallel to components_: both must grow together, because listOf and append read
        // them by the same index.
        types_.push_back(&raw->type());
        if (!raw->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(raw);
        const uint8_t steps = raw->type().steps;
        if (steps & kHasUpdate) updaters_.push_back(b);
        if (steps & kHasFixedUpdate) fixedUpdaters_.push_back(b);
        if (!b->started()) unstarted_.push_back(b);
    }
}

void ObjectTree::rebuild() {
    active_.clear();
    components_.clear();
    types_.clear();
    updaters_.clear();
    fixedUpdaters_.clear();
    unstarted_.clear();
    for (auto& r : roots_)
        walk(*r, [&](Object& o) {
            // Returning false prunes the whole subtree, so an active child of an inactive parent
            // stays out of the lists.
            if (!o.active_) return false;
            visit(o);
            return true;
        });
    // Only the lists go stale. The answers in kinds_ depend on types, not on the tree, and remain
    // valid.
    for (auto& [key, list] : lists_) list.current = false;
    dirty_ = false;
}

void ObjectTree::append(Object& root) {
    // Components from this position on are the newcomers; the cached class lists need only these.
    const size_t from = components_.size();
    walk(root, [&](Object& o) {
        if (!o.active_) return false;
        visit(o);
        return true;
    });
    for (auto& [key, list] : lists_) {
        if (!list.current) continue;
        // A list held outside is a snapshot: it stays as it is, and the next question makes a new one.
        if (list.items.use_count() > 1) {
            list.current = false;
            continue;
        }
        auto& kinds = kinds_[key];
        for (size_t i = from; i < components_.size(); ++i) {
            const uint32_t t = types_[i]->index;
            // Type indexes can arrive in any order: index 7 with three entries grows the table to
            // eight, the new ones marked -1 for unknown.
            if (t >= kinds.size()) kinds.resize(t + 1, -1);
            if (kinds[t] < 0) kinds[t] = list.test(components_[i]) ? 1 : 0;
            if (kinds[t]) list.items->push_back(components_[i]);
        }
    }
}

void ObjectTree::forgetStarted() {
    if (dirty_) return; // the next walk leaves them out anyway
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), [](Behaviour* b) { return b->started(); }),
                     unstarted_.end());
}

std::shared_ptr<const std::vector<Component*>> ObjectTree::listOf(std::type_index key, IsA test) {
    // Must come before reading `current`, because a rebuild clears that flag on every list.
    refresh();
    ClassList& slot = lists_[key];
    if (slot.current) return slot.items;
    // A list still held outside is a snapshot someone walks: it stays as it is.
    if (!slot.items || slot.items.use_count() > 1) slot.items = std::make_shared<std::vector<Component*>>();
    auto& list = *slot.items;
    list.clear();
    // Kept so that append can later test types that this list has not met yet.
    slot.test = test;
    auto& kinds = kinds_[key];
    for (size_t i = 0; i < components_.size(); ++i) {
        const uint32_t t = types_[i]->index;
        if (t >= kinds.size()) kinds.resize(t + 1, -1);
        // Every component of one registered type is of the same class: one cast decides.
        if (kinds[t] < 0) kinds[t] = test(components_[i]) ? 1 : 0;
        if (kinds[t]) list.push_back(components_[i]);
    }
    slot.current = true;
    return slot.items;
}

Object* ObjectTree::find(std::string_view name) { return firstOf(byName_, name); }

std::vector<Object*> ObjectTree::findAll(std::string_view name) {
    std::vector<Object*> out;
    auto it = byName_.find(name);
    if (it == byName_.end()) return out;
    for (Object* o : it->second)
        if (!o->removing() && o->activeInHierarchy()) out.push_back(o);
    std::sort(out.begin(), out.end(), [](const Object* a, const Object* b) { return before(*a, *b); });
    return out;
}

Object* ObjectTree::findWithTag(std::string_view tag) { return firstOf(byTag_, tag); }

std::vector<Object*> ObjectTree::allObjects() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        walk(*r, [&](Object& o) {
            out.push_back(&o);
            return true;
        });
    return out;
}

} // namespace orc
