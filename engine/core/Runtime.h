#pragma once
// The world the game runs in: the frame loop with its steps, scenes, time, random numbers, the
// log and the services behind them, over the object tree (ObjectTree.h). All mutable engine
// state lives here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/PhysicsService.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace orc {

class Behaviour;
class Collider;
class AdService;

/// Physics step length in seconds of game time.
constexpr double kPhysicsStep = 0.02;
/// Longest frame the game clock accepts, in seconds of real time.
constexpr double kMaxFrameTime = 1.0 / 3.0;

/// Where the runtime gets its files and services. Services not given get headless versions.
struct RuntimeConfig {
    std::string dataDir;                  ///< Holds scenes/, prefabs/, fonts/, ...
    uint32_t seed = 1;                    ///< Random generator seed.
    Vec2 screen{720.0f, 1280.0f};         ///< Screen size in pixels, for cameras and picking.
    PrefStore* prefs = nullptr;           ///< Not owned; null: an in-memory store.
    PlatformServices* platform = nullptr; ///< Not owned; null: a headless platform.
    AudioDevice* audio = nullptr;         ///< Not owned; null: silence.
    AdService* ads = nullptr;             ///< Not owned; null: no adverts.
};

/// The world and its frame loop.
class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // --- Frames ---
    /// Runs one frame of `realSeconds` real time: scene load, start-ups, physics steps,
    /// contacts, frame steps, the render callback, removals.
    void frame(double realSeconds);
    /// Number of the frame being run (1 for the first).
    uint64_t frameCount() const { return frameCount_; }
    /// Called in step 6 of each frame (rendering).
    std::function<void()> onRender;

    // --- Scenes ---
    /// Asks for scene `name` to replace the current one at the start of the next frame.
    void loadScene(const std::string& name);
    /// Same, with the scene's top-level objects already built from its file (a program checks
    /// its first scene that way and need not build it twice).
    void loadScene(const std::string& name, std::vector<std::shared_ptr<Object>> built);
    /// Loads scene `name` at once (the first scene of a run). Returns the loader's message on failure.
    std::optional<std::string> loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    /// Called after each scene load with the scene's name.
    std::function<void(const std::string&)> onSceneLoaded;
    const std::string& dataDir() const { return config_.dataDir; }

    // --- Objects ---
    /// A new empty active object at the top of the tree (or under `parent`).
    Object* createObject(const std::string& name, Object* parent = nullptr);
    /// A deep copy of `source`'s tree, named "<name>(Clone)", with references inside the tree
    /// redirected to the copy. It has no parent unless given one; its creation steps run now.
    Object* instantiate(Object* source, Object* parent = nullptr);
    /// Same, placed at a world position and rotation.
    Object* instantiate(Object* source, const Vec3& position, const Quat& rotation);
    /// Removes the object and everything below it at the end of this frame, or once `delay`
    /// seconds of game time have passed. The earliest request wins.
    void destroy(Object* object, float delay = 0.0f);
    /// Removes a component at the end of this frame (or after `delay` seconds of game time).
    void destroy(Component* component, float delay = 0.0f);
    /// True while a removal of `object` itself has been asked for and not yet carried out.
    bool removalAsked(const Object* object) const { return object && tree_.removalAsked(*object); }
    /// Keeps a top-level object (and what is below it) when another scene loads.
    void keepOnSceneLoad(Object* object);
    /// An active object with this name, not being removed, of any loaded scene; null if none.
    Object* find(std::string_view name) { return tree_.find(name); }
    /// Every such object, in scene order.
    std::vector<Object*> findAll(std::string_view name) { return tree_.findAll(name); }
    /// An active object with this tag; null if none.
    Object* findWithTag(std::string_view tag) { return tree_.findWithTag(tag); }
    /// Top-level objects in scene order.
    const std::vector<std::shared_ptr<Object>>& roots() const { return tree_.roots(); }
    /// Every object in scene order (depth first), active or not.
    std::vector<Object*> allObjects() const { return tree_.allObjects(); }
    /// Components of class T on active objects, in scene order.
    template <class T> ComponentList<T> componentsOf() { return tree_.componentsOf<T>(); }
    /// The first component of class T on an active object, or null.
    template <class T> T* findComponent() {
        auto list = tree_.componentsOf<T>();
        return list.empty() ? nullptr : list[0];
    }
    /// Calls `fn` on every active object in scene order. `fn` only looks: what it changes in
    /// the tree is not seen by this walk.
    template <class Fn> void forEachActive(Fn&& fn) {
        for (Object* o : tree_.activeObjects()) fn(*o);
    }
    /// The object tree: ownership, lookups, copies, removals, step lists.
    ObjectTree& tree() { return tree_; }

    // --- Messages ---
    /// Runs the handler `name` on every behaviour of `object` and of every active object below
    /// it, at once, enabled or not.
    void send(Object* object, std::string_view name, const MessageArg& arg = {});

    // --- Time ---
    /// Scaled duration of this frame.
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    /// Game clock: the sum of frame times.
    float time() const { return static_cast<float>(clock_); }
    double timeExact() const { return clock_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    /// Real seconds since the runtime started (not scaled, not paused).
    double realTime() const { return realClock_; }

    // --- Services ---
    Random& random() { return random_; }
    PrefStore& prefs() { return *prefs_; }
    Input& input() { return input_; }
    const Input& input() const { return input_; }
    PlatformServices& platform() { return *platform_; }
    AudioDevice& audio() { return *audio_; }
    /// The advertising service, or null when the game has none.
    AdService* ads() const { return config_.ads; }
    void setAds(AdService* ads) { config_.ads = ads; }
    PhysicsService& physics() { return *physics_; }
    /// Screen size in pixels.
    Vec2 screen() const { return config_.screen; }
    void setScreen(const Vec2& size) { config_.screen = size; }
    /// Global sound volume, 0..1.
    float volume() const { return volume_; }
    void setVolume(float v);

    // --- Log ---
    /// Writes a line to the game's log.
    void log(const std::string& line);
    /// Receives each log line (stderr when not set).
    std::function<void(const std::string&)> onLog;

    // --- Queries over the physics world ---
    /// Colliders that take part in physics now, in scene order.
    const std::vector<Collider*>& liveColliders() { return physics_->liveColliders(); }
    /// The nearest collider hit by a ray (triggers included) on the layers of `mask`.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  uint32_t mask = kDefaultRayMask) {
        return physics_->raycast(origin, direction, maxDistance, mask);
    }

    // --- Used by the engine's own parts ---
    /// A T made the first time it is asked for and kept while the runtime lives: where a part
    /// of the engine keeps what it reuses from one call to the next (the scene loader keeps
    /// the prefab files it parsed).
    template <class T> T& kept() {
        auto& slot = kept_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    /// Marks the cached step lists stale after the tree or a component set changed.
    void structureChanged() { tree_.changed(); }
    /// Called when a component with a contact handler joins an object in the world.
    void contactHandlerAdded() { ++handlersAdded_; }
    /// Adds a fully built top-level object made outside the runtime (by the scene loader).
    void adoptRoot(std::shared_ptr<Object> root);
    /// Runs the creation steps of an object tree that just entered the world.
    void awakeTree(Object& root);
    /// Called by a behaviour whose enabled flag went on.
    void behaviourEnabled(Behaviour& b);

private:
    friend class Object;

    void carryOutSceneLoad();
    /// Replaces the scene by `roots`, built from scene `name`.
    void enterScene(const std::string& name, std::vector<std::shared_ptr<Object>>& roots);
    void runStartups();
    void runPhysicsStep();
    /// Hands this step's pairs on to their handlers.
    void notifyContacts();
    /// Runs each handler of `self`'s object with `other`.
    void notify(Object& self, Collider& other);

    RuntimeConfig config_;
    std::unique_ptr<PrefStore> ownPrefs_;
    std::unique_ptr<PlatformServices> ownPlatform_;
    std::unique_ptr<AudioDevice> ownAudio_;
    PrefStore* prefs_;
    PlatformServices* platform_;
    AudioDevice* audio_;

    std::string sceneName_;
    std::optional<std::string> pendingScene_;
    std::optional<std::vector<std::shared_ptr<Object>>> pendingBuilt_; ///< The pending scene, built.

    uint64_t frameCount_ = 0;
    double deltaTime_ = 0.0;
    double clock_ = 0.0;
    double realClock_ = 0.0;
    double physicsAccumulator_ = 0.0;
    float timeScale_ = 1.0f;
    float volume_ = 1.0f;

    Random random_;
    Input input_;
    std::unique_ptr<PhysicsService> physics_; ///< Made before the tree, gone after it.
    ObjectTree tree_{*this};

    uint64_t handlersAdded_ = 0;                                      ///< Contact handlers that joined objects, ever.
    std::unordered_map<std::type_index, std::shared_ptr<void>> kept_; ///< See kept().
    std::vector<Behaviour*> stepping_;                                ///< Scratch: the behaviours of one pass.
    std::vector<Contact> contacts_;                                   ///< Scratch: this step's contacts.
    std::vector<Contact> quiet_;                                      ///< Scratch: pairs a step left out.
};

} // namespace orc
