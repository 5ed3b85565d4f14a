#pragma once
// The objects of the world: who owns them, finding them, copying templates, taking them away
// at the time asked for, and the lists of components the frame loop steps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace orc {

class Behaviour;
class Runtime;
struct TypeInfo;

/// The components of class T on active objects, in scene order, as they were when asked for.
/// A snapshot: later changes to the tree leave it as it is, so it can be walked while the
/// steps it runs add and remove things.
template <class T> class ComponentList {
public:
    using Items = std::vector<Component*>;
    explicit ComponentList(std::shared_ptr<const Items> items) : items_(std::move(items)) {}

    class Iterator {
    public:
        explicit Iterator(Items::const_iterator at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }

    private:
        Items::const_iterator at_;
    };

    Iterator begin() const { return Iterator(items_->begin()); }
    Iterator end() const { return Iterator(items_->end()); }
    size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    T* operator[](size_t i) const { return static_cast<T*>((*items_)[i]); }

private:
    std::shared_ptr<const Items> items_; ///< Shared with the tree until it next changes.
};

/// Owns the top-level objects (each owns what is below it) and answers questions about them.
/// Lookups by name and tag read an index kept as objects enter, leave and are renamed. The
/// step lists and the lists of components by class come from one walk of the tree, made again
/// only after the tree changed (an object moved, switched on or off, removed; a component added
/// or taken away); a new top object, which comes last in scene order, only adds its own part.
class ObjectTree {
public:
    explicit ObjectTree(Runtime& runtime) : runtime_(runtime) {}
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    /// Calls `fn(object)` for `root` and everything below it, depth first in scene order;
    /// `fn` returns false to leave out what lies below that object.
    template <class Fn> static void walk(Object& root, Fn&& fn) {
        if (!fn(root)) return;
        // Index loop: a step run from `fn` may add children.
        for (size_t i = 0; i < root.children_.size(); ++i) walk(*root.children_[i], fn);
    }

    // --- Ownership ---
    /// Top-level objects in scene order.
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    /// Puts `object` (and what is below it) into the world under `parent`, or at the top.
    void enter(std::shared_ptr<Object> object, Object* parent);
    /// Takes `object` out of the world now: out of its parent's children, and everything
    /// below it marked as gone. Kept alive by whoever still holds it.
    void leave(Object& object);
    /// Takes every top-level object out of the world except those kept on scene loads.
    void clearScene();
    /// Marks a top-level object (the top of `object`) to survive scene loads.
    void keepOnSceneLoad(Object& object);
    /// Moves `object` from its parent's children (or the top) to `newParent`'s.
    void reparent(Object& object, Object* newParent);

    // --- Copies ---
    /// A deep copy of `source`'s tree with every component and field value, references inside
    /// the tree redirected to the copy, named "<name>(Clone)". Not yet in the world.
    std::shared_ptr<Object> copy(Object& source);

    // --- Removals ---
    /// Removes `object` at the end of this frame (`due` < 0) or once the game clock reaches
    /// `due`; the earliest request wins.
    void scheduleRemoval(Object& object, double due);
    void scheduleRemoval(Component& component, double due);
    /// Carries out the removals due at game clock `clock`.
    void runRemovals(double clock);
    /// True while a removal of `object` itself is waiting, at once or delayed.
    bool removalAsked(const Object& object) const;

    // --- Lookups ---
    /// An active object with this name, not being removed; the first in scene order.
    Object* find(std::string_view name);
    /// Every such object, in scene order.
    std::vector<Object*> findAll(std::string_view name);
    /// The first active object with this tag, not being removed.
    Object* findWithTag(std::string_view tag);
    /// Active objects (every parent active too) in scene order, removed ones included.
    const std::vector<Object*>& activeObjects() {
        refresh();
        return active_;
    }
    /// Every object in scene order (depth first), active or not.
    std::vector<Object*> allObjects() const;
    /// Components of class T on active objects, in scene order.
    template <class T> ComponentList<T> componentsOf() { return ComponentList<T>(listOf(typeid(T), &isA<T>)); }

    // --- Step lists (behaviours of active objects, in scene order) ---
    /// Behaviours whose class has a frame step.
    const std::vector<Behaviour*>& updaters() {
        refresh();
        return updaters_;
    }
    /// Behaviours whose class has a physics step.
    const std::vector<Behaviour*>& fixedUpdaters() {
        refresh();
        return fixedUpdaters_;
    }
    /// Behaviours that have not had their start-up step.
    const std::vector<Behaviour*>& unstarted() {
        refresh();
        return unstarted_;
    }
    /// Drops the behaviours that have started from `unstarted()` (after a start-up pass).
    void forgetStarted();

    /// Keeps the index of names and tags right after `object`, in the world, got a new `kind`
    /// of label in place of `old`.
    void relabel(Object& object, ObjectLabel::Kind kind, const std::string& old);
    /// True when `a` comes before `b` in scene order (depth first, siblings in their order).
    static bool before(const Object& a, const Object& b);

    /// Marks the lists stale; the next question walks the tree again.
    void changed() {
        dirty_ = true;
        ++changes_;
    }
    /// Counts the changes to the tree: equal counts mean the same objects and components.
    uint64_t changes() const { return changes_; }

private:
    using IsA = bool (*)(Component*);
    template <class T> static bool isA(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
    struct Removal {
        std::weak_ptr<Object> object;
        std::weak_ptr<Component> component;
        const void* target; ///< The object or component, to find its entry again.
        double due;         ///< Game clock when it comes due; -1: end of the current frame.
    };

    /// Objects in the world by name or by tag, in no order; each object knows its place.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::vector<Object*>, TextHash, std::equal_to<>>;
    using Slot = uint32_t Object::*;
    static void addTo(Index& index, const std::string& key, Object& o, Slot slot);
    static void removeFrom(Index& index, const std::string& key, Object& o, Slot slot);
    /// Puts `root` and everything below it into the world and the index, or takes it out.
    void indexTree(Object& root);
    void unindexTree(Object& root, bool removing);
    /// The first in scene order of the objects under `key` that are active and not being removed.
    static Object* firstOf(const Index& index, std::string_view key);

    void refresh() {
        if (dirty_) rebuild();
    }
    void rebuild();
    /// Adds one active object's components to the lists, as the walk meets it.
    void visit(Object& o);
    /// Adds a top object that just entered, last in scene order, to lists that are up to date.
    void append(Object& root);
    /// The components of the active objects whose class passes `test`, for type `key`.
    std::shared_ptr<const std::vector<Component*>> listOf(std::type_index key, IsA test);
    void schedule(std::weak_ptr<Object> o, std::weak_ptr<Component> c, const void* target, double due);

    Runtime& runtime_;
    std::vector<std::shared_ptr<Object>> roots_; ///< Top-level objects, in scene order.
    std::vector<Removal> removals_;              ///< Waiting removals, in the order asked.
    std::vector<Removal> dueNow_;                ///< Scratch: removals coming due.
    Index byName_;                               ///< Objects in the world by name.
    Index byTag_;                                ///< Objects in the world by tag.

    bool dirty_ = true;
    uint64_t changes_ = 0;
    std::vector<Object*> active_;           ///< Active objects, scene order.
    std::vector<Component*> components_;    ///< Their components, scene order.
    std::vector<const TypeInfo*> types_;    ///< The type of each of `components_`.
    std::vector<Behaviour*> updaters_;      ///< See updaters().
    std::vector<Behaviour*> fixedUpdaters_; ///< See fixedUpdaters().
    std::vector<Behaviour*> unstarted_;     ///< See unstarted().
    /// The components of one C++ class asked for, as of a walk of the tree.
    struct ClassList {
        std::shared_ptr<std::vector<Component*>> items; ///< Shared with the lists handed out.
        bool current = false;                           ///< Made since the last walk.
        IsA test = nullptr;                             ///< Whether a component belongs.
    };
    /// Per C++ class asked for. A list nobody else holds any more is filled again in place.
    std::unordered_map<std::type_index, ClassList> lists_;
    /// Per C++ class asked for, by registered type index: 1 when that type's components are
    /// of the class, 0 when not, -1 not yet known.
    std::unordered_map<std::type_index, std::vector<int8_t>> kinds_;
};

} // namespace orc
