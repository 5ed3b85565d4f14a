#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"

namespace orc {

Runtime::Runtime(RuntimeConfig config) : config_(std::move(config)), random_(config_.seed) {
    if (!config_.prefs) ownPrefs_ = makeMemoryPrefStore();
    if (!config_.platform) ownPlatform_ = std::make_unique<HeadlessPlatform>();
    if (!config_.audio) ownAudio_ = std::make_unique<NullAudioDevice>();
    prefs_ = config_.prefs ? config_.prefs : ownPrefs_.get();
    platform_ = config_.platform ? config_.platform : ownPlatform_.get();
    audio_ = config_.audio ? config_.audio : ownAudio_.get();
}

Runtime::~Runtime() {
    behaviours_.clear();
    colliders_.clear();
    bodies_.clear();
    roots_.clear();
    pendingBuilt_.reset();
}

// ---------------------------------------------------------------- frames

void Runtime::frame(double realSeconds) {
    // What a scene load at the frame's start makes counts as made before this frame, so it
    // takes its start-up and first frame step in it (copies and enables made later wait).
    carryOutSceneLoad();
    ++frameCount_;

    if (!(realSeconds >= 0.0)) realSeconds = 0.0;
    realClock_ += realSeconds;
    // The frame time is fixed when the frame starts: a pause tapped now counts from the next.
    deltaTime_ = std::min(realSeconds, kMaxFrameTime) * static_cast<double>(timeScale_);
    clock_ += deltaTime_;

    runStartups();

    physicsAccumulator_ += deltaTime_;
    while (physicsAccumulator_ >= kPhysicsStep - 1e-9) {
        physicsAccumulator_ -= kPhysicsStep;
        runPhysicsStep();
    }

    if (structureDirty_) rebuildStepLists();
    const std::vector<Behaviour*> stepping = behaviours_;
    for (Behaviour* b : stepping) {
        if (b->started_ && b->enabled() && !b->removing() && !b->object()->removing() && b->object()->activeInHierarchy())
            b->update();
    }

    if (onRender) onRender();

    runRemovals();
    input_.endFrame();
}

void Runtime::rebuildStepLists() {
    behaviours_.clear();
    colliders_.clear();
    bodies_.clear();
    forEachActive([&](Object& o) {
        for (auto& c : o.components()) {
            Component* raw = c.get();
            if (raw->isBehaviour()) behaviours_.push_back(static_cast<Behaviour*>(raw));
            else if (auto col = dynamic_cast<Collider*>(raw)) colliders_.push_back(col);
            else if (auto body = dynamic_cast<Rigidbody*>(raw)) bodies_.push_back(body);
        }
    });
    structureDirty_ = false;
}

void Runtime::runStartups() {
    // A start-up step may make objects or enable others; those start in the next frame, so
    // one pass over a snapshot is enough.
    if (structureDirty_) rebuildStepLists();
    const std::vector<Behaviour*> candidates = behaviours_;
    for (Behaviour* b : candidates) {
        if (b->started_ || !b->awoken_ || !b->enabled() || b->removing() || b->object()->removing()) continue;
        if (b->enabledFrame_ >= frameCount_ || !b->object()->activeInHierarchy()) continue;
        b->started_ = true;
        b->start();
    }
}

void Runtime::runPhysicsStep() {
    if (structureDirty_) rebuildStepLists();
    const std::vector<Behaviour*> stepping = behaviours_;
    for (Behaviour* b : stepping) {
        if (b->started_ && b->enabled() && !b->removing() && !b->object()->removing() && b->object()->activeInHierarchy())
            b->fixedUpdate();
    }
    if (structureDirty_) rebuildStepLists();

    live_.clear();
    for (Collider* c : colliders_)
        if (c->live()) live_.push_back(c);
    if (!bodies_.empty()) physics_.moveBodies(bodies_, live_, static_cast<float>(kPhysicsStep));

    physics_.findContacts(live_, contacts_);
    const auto pairs = contacts_;
    for (auto [a, b] : pairs) {
        // A collider switched off or removed by an earlier contact of this step takes no part.
        if (!a->live() || !b->live()) continue;
        auto notify = [](Collider& self, Collider& other) {
            Object* o = self.object();
            for (size_t i = 0; i < o->components().size(); ++i) {
                auto keep = o->components()[i];
                if (!keep->isBehaviour() || !keep->enabled() || keep->removing()) continue;
                static_cast<Behaviour&>(*keep).onTrigger(other);
            }
        };
        notify(*a, *b);
        notify(*b, *a);
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::loadScene(const std::string& name) {
    pendingScene_ = name;
    pendingBuilt_.reset();
}

void Runtime::loadScene(const std::string& name, std::vector<std::shared_ptr<Object>> built) {
    pendingScene_ = name;
    pendingBuilt_ = std::move(built);
}

void Runtime::carryOutSceneLoad() {
    if (!pendingScene_) return;
    const std::string name = *pendingScene_;
    pendingScene_.reset();
    if (pendingBuilt_) {
        auto roots = std::move(*pendingBuilt_);
        pendingBuilt_.reset();
        enterScene(name, roots);
        return;
    }
    if (auto err = loadSceneNow(name)) log("cannot load scene \"" + name + "\": " + *err);
}

std::optional<std::string> Runtime::loadSceneNow(const std::string& name) {
    auto built = buildSceneFromFile(*this, name);
    if (auto err = std::get_if<std::string>(&built)) return *err;
    enterScene(name, std::get<std::vector<std::shared_ptr<Object>>>(built));
    return std::nullopt;
}

void Runtime::enterScene(const std::string& name, std::vector<std::shared_ptr<Object>>& roots) {
    clearScene(true);
    sceneName_ = name;
    // Objects of a loaded scene are made before this frame's start-ups.
    for (auto& r : roots) adoptRoot(r);
    for (auto& r : roots) awakeTree(*r);
    if (onSceneLoaded) onSceneLoaded(name);
}

void Runtime::clearScene(bool keepSurvivors) {
    std::vector<std::shared_ptr<Object>> kept;
    std::vector<std::shared_ptr<Object>> gone;
    for (auto& r : roots_) (keepSurvivors && r->survives_ ? kept : gone).push_back(r);
    roots_ = std::move(kept);
    behaviours_.clear();
    colliders_.clear();
    bodies_.clear();
    structureDirty_ = true;
    std::function<void(Object&)> leave = [&](Object& o) {
        o.inWorld_ = false;
        for (auto& c : o.children_) leave(*c);
    };
    for (auto& g : gone) leave(*g);
    gone.clear();
    removals_.erase(std::remove_if(removals_.begin(), removals_.end(),
                                   [](const PendingRemoval& r) { return r.object.expired() && r.component.expired(); }),
                    removals_.end());
}

void Runtime::adoptRoot(std::shared_ptr<Object> root) {
    std::function<void(Object&)> enter = [&](Object& o) {
        o.inWorld_ = true;
        for (auto& c : o.children_) enter(*c);
    };
    enter(*root);
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
    structureDirty_ = true;
}

void Runtime::awakeTree(Object& root) { root.awakeTree(); }

void Runtime::behaviourEnabled(Behaviour& b) {
    if (!b.started_) b.enabledFrame_ = frameCount_;
}

// ---------------------------------------------------------------- objects

Object* Runtime::createObject(const std::string& name, Object* parent) {
    auto o = std::make_shared<Object>(*this, name);
    Object* raw = o.get();
    o->inWorld_ = true;
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(std::move(o));
    } else {
        roots_.push_back(std::move(o));
    }
    structureDirty_ = true;
    raw->awakeTree();
    return raw;
}

namespace {

/// Maps a template's objects and components to their copies.
class CopyMap : public CopyContext {
public:
    std::unordered_map<Object*, Object*> objects;
    std::unordered_map<Component*, Component*> components;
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

std::shared_ptr<Object> Runtime::copyTree(Object& source) {
    CopyMap map;
    std::vector<std::pair<Component*, Component*>> pairs;
    std::function<std::shared_ptr<Object>(Object&)> cloneTree = [&](Object& s) {
        auto d = std::make_shared<Object>(*this, s.name);
        d->tag = s.tag;
        d->layer = s.layer;
        d->active_ = s.active_;
        d->transform_.setLocalPosition(s.transform_.localPosition());
        d->transform_.setLocalRotation(s.transform_.localRotation());
        d->transform_.setLocalScale(s.transform_.localScale());
        map.objects[&s] = d.get();
        for (auto& c : s.components_) {
            auto copy = c->type().create();
            copy->enabled_ = c->enabled_;
            map.components[c.get()] = copy.get();
            pairs.emplace_back(c.get(), copy.get());
            copy->object_ = d.get();
            d->components_.push_back(std::move(copy));
        }
        for (auto& ch : s.children_) {
            auto dc = cloneTree(*ch);
            dc->parent_ = d.get();
            d->children_.push_back(std::move(dc));
        }
        return d;
    };
    auto root = cloneTree(source);
    // Fields are copied once every object of the copy exists, so inner references can move.
    for (auto [s, d] : pairs)
        for (auto& f : s->type().fields) f.copy(*s, *d, map);
    root->name = source.name + "(Clone)";
    return root;
}

Object* Runtime::enterCopy(std::shared_ptr<Object> root, Object* parent) {
    Object* raw = root.get();
    std::function<void(Object&)> enter = [&](Object& o) {
        o.inWorld_ = true;
        for (auto& c : o.children_) enter(*c);
    };
    enter(*root);
    root->parent_ = parent;
    if (parent) parent->children_.push_back(std::move(root));
    else roots_.push_back(std::move(root));
    structureDirty_ = true;
    raw->awakeTree();
    return raw;
}

Object* Runtime::instantiate(Object* source, Object* parent) {
    if (!source) return nullptr;
    auto root = copyTree(*source);
    if (!parent) {
        // Without a parent the copy stands where the template stands in the world.
        root->transform_.setLocalPosition(source->transform().position());
        root->transform_.setLocalRotation(source->transform().rotation());
        root->transform_.setLocalScale(source->transform().lossyScale());
    }
    return enterCopy(std::move(root), parent);
}

Object* Runtime::instantiate(Object* source, const Vec3& position, const Quat& rotation) {
    if (!source) return nullptr;
    auto root = copyTree(*source);
    // Placed before the creation steps run, so they see the copy where it belongs.
    root->transform_.setLocalPosition(position);
    root->transform_.setLocalRotation(rotation);
    root->transform_.setLocalScale(source->transform().lossyScale());
    return enterCopy(std::move(root), nullptr);
}

void Runtime::scheduleRemoval(std::weak_ptr<Object> o, std::weak_ptr<Component> c, bool atFrameEnd, float delay) {
    const double due = atFrameEnd ? -1.0 : clock_ + delay;
    for (auto& r : removals_) {
        const bool same = (!o.expired() && !r.object.owner_before(o) && !o.owner_before(r.object)) ||
                          (!c.expired() && !r.component.owner_before(c) && !c.owner_before(r.component));
        if (same) {
            r.due = std::min(r.due, due);
            return;
        }
    }
    removals_.push_back({std::move(o), std::move(c), due});
}

void Runtime::destroy(Object* object, float delay) {
    if (!object) return;
    const bool atFrameEnd = !(delay > 0.0f);
    if (atFrameEnd) object->removing_ = true;
    scheduleRemoval(object->weak_from_this(), {}, atFrameEnd, delay);
    if (atFrameEnd) structureDirty_ = true;
}

void Runtime::destroy(Component* component, float delay) {
    if (!component) return;
    const bool atFrameEnd = !(delay > 0.0f);
    if (atFrameEnd) component->removing_ = true;
    scheduleRemoval({}, component->weak_from_this(), atFrameEnd, delay);
}

void Runtime::runRemovals() {
    if (removals_.empty()) return;
    std::vector<PendingRemoval> due;
    std::vector<PendingRemoval> later;
    // Delays arrive as floats (0.1f is 0.1 and 1.5e-9 more): a microsecond of slack keeps a
    // removal in the frame whose clock reaches it.
    for (auto& r : removals_) (r.due < 0.0 || clock_ + 1e-6 >= r.due ? due : later).push_back(r);
    removals_ = std::move(later);
    for (auto& r : due) {
        if (auto o = r.object.lock()) removeNow(o.get());
        else if (auto c = r.component.lock()) removeNow(c.get());
    }
}

void Runtime::removeNow(Object* object) {
    std::shared_ptr<Object> keep = object->shared_from_this();
    auto& from = object->parent_ ? object->parent_->children_ : roots_;
    from.erase(std::remove(from.begin(), from.end(), keep), from.end());
    std::function<void(Object&)> leave = [&](Object& o) {
        o.inWorld_ = false;
        o.removing_ = true;
        for (auto& c : o.children_) leave(*c);
    };
    leave(*object);
    object->parent_ = nullptr;
    structureDirty_ = true;
}

void Runtime::removeNow(Component* component) {
    Object* o = component->object();
    if (!o) return;
    auto& list = o->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return c.get() == component; }), list.end());
    structureDirty_ = true;
}

void Runtime::keepOnSceneLoad(Object* object) {
    if (!object) return;
    Object* top = object;
    while (top->parent_) top = top->parent_;
    top->survives_ = true;
}

void Runtime::forEachActive(const std::function<void(Object&)>& fn) const {
    std::function<void(Object&)> walk = [&](Object& o) {
        if (!o.active_) return;
        fn(o);
        for (size_t i = 0; i < o.children_.size(); ++i) walk(*o.children_[i]);
    };
    for (size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i]);
}

std::vector<Object*> Runtime::allObjects() const {
    std::vector<Object*> out;
    std::function<void(Object&)> walk = [&](Object& o) {
        out.push_back(&o);
        for (auto& c : o.children_) walk(*c);
    };
    for (auto& r : roots_) walk(*r);
    return out;
}

Object* Runtime::find(std::string_view name) const {
    Object* found = nullptr;
    std::function<bool(Object&)> walk = [&](Object& o) {
        if (!o.active_ || o.removing_) return false;
        if (o.name == name) {
            found = &o;
            return true;
        }
        for (auto& c : o.children_)
            if (walk(*c)) return true;
        return false;
    };
    for (auto& r : roots_)
        if (walk(*r)) break;
    return found;
}

std::vector<Object*> Runtime::findAll(std::string_view name) const {
    std::vector<Object*> out;
    forEachActive([&](Object& o) {
        if (o.name == name && !o.removing()) out.push_back(&o);
    });
    return out;
}

Object* Runtime::findWithTag(std::string_view tag) const {
    Object* found = nullptr;
    forEachActive([&](Object& o) {
        if (!found && o.tag == tag && !o.removing()) found = &o;
    });
    return found;
}

// ---------------------------------------------------------------- messages

void Runtime::send(Object* object, const std::string& name, const MessageArg& arg) {
    if (!object) return;
    std::shared_ptr<Object> keep = object->shared_from_this();
    for (size_t i = 0; i < object->components_.size(); ++i) {
        auto c = object->components_[i];
        if (!c->isBehaviour()) continue;
        auto it = c->type().handlers.find(name);
        if (it != c->type().handlers.end()) it->second(*c, arg);
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        auto child = object->children_[i];
        if (child->active_) send(child.get(), name, arg);
    }
}

// ---------------------------------------------------------------- services

void Runtime::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    audio_->setMasterVolume(volume_);
}

void Runtime::log(const std::string& line) {
    if (onLog) onLog(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
}

const std::vector<Collider*>& Runtime::liveColliders() {
    if (structureDirty_) rebuildStepLists();
    live_.clear();
    for (Collider* c : colliders_)
        if (c->live()) live_.push_back(c);
    return live_;
}

std::optional<RayHit> Runtime::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask) {
    return physics_.raycast(liveColliders(), origin, direction, maxDistance, mask);
}

} // namespace orc
