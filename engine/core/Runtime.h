#pragma once
// The world the game runs in: the object tree, the frame loop with its steps, scenes, time,
// random numbers, the log and the services behind them. All mutable engine state lives here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Message.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"

namespace orc {

class Behaviour;
class Collider;
class Rigidbody;
class AdService;

/// Physics step length in seconds of game time.
constexpr double kPhysicsStep = 0.02;
/// Longest frame the game clock accepts, in seconds of real time.
constexpr double kMaxFrameTime = 1.0 / 3.0;

/// Where the runtime gets its files and services. Services not given get headless versions.
struct RuntimeConfig {
    std::string dataDir;               ///< Holds scenes/, prefabs/, fonts/, ...
    uint32_t seed = 1;                 ///< Random generator seed.
    Vec2 screen{720.0f, 1280.0f};      ///< Screen size in pixels, for cameras and picking.
    PrefStore* prefs = nullptr;        ///< Not owned; null: an in-memory store.
    PlatformServices* platform = nullptr; ///< Not owned; null: a headless platform.
    AudioDevice* audio = nullptr;      ///< Not owned; null: silence.
    AdService* ads = nullptr;          ///< Not owned; null: no adverts.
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
    /// Keeps a top-level object (and what is below it) when another scene loads.
    void keepOnSceneLoad(Object* object);
    /// An active object with this name, not being removed, of any loaded scene; null if none.
    Object* find(std::string_view name) const;
    /// Every such object, in scene order.
    std::vector<Object*> findAll(std::string_view name) const;
    /// An active object with this tag; null if none.
    Object* findWithTag(std::string_view tag) const;
    /// Top-level objects in scene order.
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    /// Every object in scene order (depth first), active or not.
    std::vector<Object*> allObjects() const;
    /// Components of class T on active objects, in scene order.
    template <class T> std::vector<T*> componentsOf() const {
        std::vector<T*> out;
        forEachActive([&](Object& o) {
            for (auto& c : o.components())
                if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        });
        return out;
    }
    /// The first component of class T on an active object, or null.
    template <class T> T* findComponent() const {
        T* found = nullptr;
        forEachActive([&](Object& o) {
            if (found) return;
            for (auto& c : o.components())
                if (auto t = dynamic_cast<T*>(c.get())) { found = t; return; }
        });
        return found;
    }
    /// Calls `fn` on every active object in scene order.
    void forEachActive(const std::function<void(Object&)>& fn) const;

    // --- Messages ---
    /// Runs the handler `name` on every behaviour of `object` and of every active object below
    /// it, at once, enabled or not.
    void send(Object* object, const std::string& name, const MessageArg& arg = {});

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
    PhysicsWorld& physics() { return physics_; }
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
    const std::vector<Collider*>& liveColliders();
    /// The nearest collider hit by a ray (triggers included) on the layers of `mask`.
    std::optional<RayHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  uint32_t mask = kDefaultRayMask);

    // --- Used by the engine's own parts ---
    /// Marks the cached step lists stale after the tree or a component set changed.
    void structureChanged() { structureDirty_ = true; }
    /// Adds a fully built top-level object made outside the runtime (by the scene loader).
    void adoptRoot(std::shared_ptr<Object> root);
    /// Runs the creation steps of an object tree that just entered the world.
    void awakeTree(Object& root);
    /// Called by a behaviour whose enabled flag went on.
    void behaviourEnabled(Behaviour& b);

private:
    friend class Object;
    struct PendingRemoval {
        std::weak_ptr<Object> object;
        std::weak_ptr<Component> component;
        double due; ///< Game clock when it comes due; -1: end of the current frame.
    };

    void carryOutSceneLoad();
    /// Replaces the scene by `roots`, built from scene `name`.
    void enterScene(const std::string& name, std::vector<std::shared_ptr<Object>>& roots);
    void rebuildStepLists();
    void runStartups();
    void runPhysicsStep();
    void runRemovals();
    void removeNow(Object* object);
    void removeNow(Component* component);
    void scheduleRemoval(std::weak_ptr<Object> o, std::weak_ptr<Component> c, bool removing, float delay);
    void clearScene(bool keepSurvivors);
    std::shared_ptr<Object> copyTree(Object& source);
    Object* enterCopy(std::shared_ptr<Object> root, Object* parent);

    RuntimeConfig config_;
    std::unique_ptr<PrefStore> ownPrefs_;
    std::unique_ptr<PlatformServices> ownPlatform_;
    std::unique_ptr<AudioDevice> ownAudio_;
    PrefStore* prefs_;
    PlatformServices* platform_;
    AudioDevice* audio_;

    std::vector<std::shared_ptr<Object>> roots_; ///< Top-level objects, in scene order.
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
    PhysicsWorld physics_;

    bool structureDirty_ = true;
    std::vector<Behaviour*> behaviours_;   ///< Behaviours of active objects, in scene order.
    std::vector<Collider*> colliders_;     ///< Colliders of active objects, in scene order.
    std::vector<Rigidbody*> bodies_;       ///< Rigid bodies of active objects.
    std::vector<Collider*> live_;          ///< Scratch: colliders live in this physics step.
    std::vector<std::pair<Collider*, Collider*>> contacts_; ///< Scratch: this step's contacts.
    std::vector<PendingRemoval> removals_;
};

} // namespace orc
