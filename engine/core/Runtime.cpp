#include "engine/core/Runtime.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneSource.h"

namespace orc {

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)), random_(config_.seed), physics_(makePhysicsWorld(*this)) {
    if (!config_.prefs) ownPrefs_ = makeMemoryPrefStore();
    if (!config_.platform) ownPlatform_ = std::make_unique<HeadlessPlatform>();
    if (!config_.audio) ownAudio_ = std::make_unique<NullAudioDevice>();
    prefs_ = config_.prefs ? config_.prefs : ownPrefs_.get();
    platform_ = config_.platform ? config_.platform : ownPlatform_.get();
    audio_ = config_.audio ? config_.audio : ownAudio_.get();
}

Runtime::~Runtime() { pendingBuilt_.reset(); }

// ---------------------------------------------------------------- frames

namespace {

/// Copies `from` into `to`, growing `to` by doubling (an exact fit would grow it one behaviour at
/// a time, each growth an allocation).
void snapshot(const std::vector<Behaviour*>& from, std::vector<Behaviour*>& to) {
    if (to.capacity() < from.size()) to.reserve(std::max(from.size(), 2 * to.capacity()));
    to.assign(from.begin(), from.end());
}

/// True when a started behaviour takes its steps now.
bool steps(const Behaviour* b) {
    return b->started() && b->enabled() && !b->removing() && !b->object()->removing() &&
           b->object()->activeInHierarchy();
}

} // namespace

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

    // A snapshot: what a step makes takes its first step in the next frame.
    const auto& updaters = tree_.updaters();
    snapshot(updaters, stepping_);
    for (Behaviour* b : stepping_)
        if (steps(b)) b->update();

    if (onRender) onRender();

    tree_.runRemovals(clock_);
    input_.endFrame();
}

void Runtime::runStartups() {
    // A start-up step may make objects or enable others; those start in the next frame, so
    // one pass over a snapshot is enough.
    const auto& candidates = tree_.unstarted();
    if (candidates.empty()) return;
    snapshot(candidates, stepping_);
    for (Behaviour* b : stepping_) {
        if (b->started_ || !b->awoken_ || !b->enabled() || b->removing() || b->object()->removing()) continue;
        if (b->enabledFrame_ >= frameCount_ || !b->object()->activeInHierarchy()) continue;
        b->started_ = true;
        b->start();
    }
    tree_.forgetStarted();
}

void Runtime::runPhysicsStep() {
    const auto& fixed = tree_.fixedUpdaters();
    snapshot(fixed, stepping_);
    for (Behaviour* b : stepping_)
        if (steps(b)) b->fixedUpdate();

    physics_->step(static_cast<float>(kPhysicsStep), contacts_);
    notifyContacts();
}

void Runtime::notifyContacts() {
    const uint64_t handlers = handlersAdded_;
    bool merged = false;
    for (size_t i = 0; i < contacts_.size(); ++i) {
        const Contact c = contacts_[i];
        // A collider switched off or removed by an earlier contact of this step takes no part.
        if (!physics_->live(*c.a) || !physics_->live(*c.b)) continue;
        notify(*c.objectA, *c.b);
        notify(*c.objectB, *c.a);
        if (!merged && handlersAdded_ != handlers) {
            // A handler gave an object a contact handler of its own: the pairs the step left
            // out for want of one may now be heard. Those still to come join the list.
            merged = true;
            physics_->quietContacts(quiet_);
            const size_t next = i + 1;
            for (auto& q : quiet_)
                if (q.order > c.order) contacts_.push_back(q);
            std::sort(contacts_.begin() + static_cast<std::ptrdiff_t>(next), contacts_.end(),
                      [](const Contact& x, const Contact& y) { return x.order < y.order; });
        }
    }
}

void Runtime::notify(Object& self, Collider& other) {
    // Index loop with a hold on each: a handler may add or remove components.
    for (size_t i = 0; i < self.components().size(); ++i) {
        const auto& c = self.components()[i];
        if (!c->isBehaviour() || !c->enabled() || c->removing()) continue;
        if (!(c->type().steps & kHearsContacts)) continue; // the base handler does nothing
        auto keep = c;
        static_cast<Behaviour&>(*keep).onTrigger(other);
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
    const SceneBuildFn build = sceneBuilder();
    if (!build) return std::string("no scene loader in this program");
    auto built = build(*this, name);
    if (auto err = std::get_if<std::string>(&built)) return *err;
    enterScene(name, std::get<std::vector<std::shared_ptr<Object>>>(built));
    return std::nullopt;
}

void Runtime::enterScene(const std::string& name, std::vector<std::shared_ptr<Object>>& roots) {
    tree_.clearScene();
    sceneName_ = name;
    // Objects of a loaded scene are made before this frame's start-ups.
    for (auto& r : roots) adoptRoot(r);
    for (auto& r : roots) awakeTree(*r);
    if (onSceneLoaded) onSceneLoaded(name);
}

void Runtime::adoptRoot(std::shared_ptr<Object> root) { tree_.enter(std::move(root), nullptr); }

void Runtime::awakeTree(Object& root) { root.awakeTree(); }

void Runtime::behaviourEnabled(Behaviour& b) {
    if (!b.started_) b.enabledFrame_ = frameCount_;
}

// ---------------------------------------------------------------- objects

Object* Runtime::createObject(const std::string& name, Object* parent) {
    auto o = std::make_shared<Object>(*this, name);
    Object* raw = o.get();
    tree_.enter(std::move(o), parent);
    raw->awakeTree();
    return raw;
}

Object* Runtime::instantiate(Object* source, Object* parent) {
    if (!source) return nullptr;
    auto root = tree_.copy(*source);
    if (!parent) {
        // Without a parent the copy stands where the template stands in the world.
        root->transform().setLocalPosition(source->transform().position());
        root->transform().setLocalRotation(source->transform().rotation());
        root->transform().setLocalScale(source->transform().lossyScale());
    }
    Object* raw = root.get();
    tree_.enter(std::move(root), parent);
    raw->awakeTree();
    return raw;
}

Object* Runtime::instantiate(Object* source, const Vec3& position, const Quat& rotation) {
    if (!source) return nullptr;
    auto root = tree_.copy(*source);
    // Placed before the creation steps run, so they see the copy where it belongs.
    root->transform().setLocalPosition(position);
    root->transform().setLocalRotation(rotation);
    root->transform().setLocalScale(source->transform().lossyScale());
    Object* raw = root.get();
    tree_.enter(std::move(root), nullptr);
    raw->awakeTree();
    return raw;
}

void Runtime::destroy(Object* object, float delay) {
    if (!object) return;
    const bool atFrameEnd = !(delay > 0.0f);
    if (atFrameEnd) object->removing_ = true;
    tree_.scheduleRemoval(*object, atFrameEnd ? -1.0 : clock_ + delay);
}

void Runtime::destroy(Component* component, float delay) {
    if (!component) return;
    const bool atFrameEnd = !(delay > 0.0f);
    if (atFrameEnd) component->removing_ = true;
    tree_.scheduleRemoval(*component, atFrameEnd ? -1.0 : clock_ + delay);
}

void Runtime::keepOnSceneLoad(Object* object) {
    if (object) tree_.keepOnSceneLoad(*object);
}

// ---------------------------------------------------------------- messages

void Runtime::send(Object* object, std::string_view name, const MessageArg& arg) {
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
    if (onLog)
        onLog(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace orc
