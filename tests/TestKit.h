#pragma once
// What the tests share: a throw-away data folder made of scene texts and fixture files (with
// text edits), a runtime on it whose log is kept, taps on named objects, orcade-sim runs in the
// test process, and the worlds the engine, level, menu, hazard and advert tests play in, each
// set up from these same parts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/SimRunner.h"
#include "engine/ads/HouseAdService.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/input/ScreenPoint.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace orc::test {

/// Text edits: each first text (once) becomes the second.
using Edits = std::vector<std::pair<std::string, std::string>>;

/// The text of a fixture file (tests/fixtures/NAME.json); a failure when it is missing or empty.
inline std::string fixtureText(const std::string& name) {
    std::ifstream in(std::filesystem::path(ORCADE_FIXTURES) / (name + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << "fixture " << name;
    return s.str();
}

/// `text` with `edits` made; a failure for an edit whose text is not there (`label` names it).
inline std::string edited(std::string text, const Edits& edits, const std::string& label) {
    for (const auto& [from, to] : edits) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << label << ": " << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

/// A temporary data folder with a scenes/ folder; scenes, prefabs and other files are written
/// into it as texts or copied from fixtures. Removed with everything in it.
class TempData {
public:
    TempData() {
        static int counter = 0; // distinct folders within one test process
        path_ = std::filesystem::temp_directory_path() /
                ("orcade_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "prefabs");
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempData(const TempData&) = delete;
    TempData& operator=(const TempData&) = delete;

    /// Writes `text` as scene `name`.
    void scene(const std::string& name, const std::string& text) const { write("scenes/" + name + ".json", text); }
    /// Writes `text` as prefab `name`.
    void prefab(const std::string& name, const std::string& text) const { write("prefabs/" + name + ".json", text); }
    /// Writes fixture `fixture` as scene `name`, with `edits` made.
    void fixture(const std::string& name, const std::string& fixture, const Edits& edits = {}) const {
        scene(name, edited(fixtureText(fixture), edits, fixture));
    }
    /// Writes a file at a path relative to the folder.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(path_ / rel) << text; }
    /// Replaces the first `from` in the file at `rel` with `to`; false when it is not there.
    bool edit(const std::string& rel, const std::string& from, const std::string& to) const {
        std::ifstream in(path_ / rel);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const auto at = body.find(from);
        if (at == std::string::npos) return false;
        body.replace(at, from.size(), to);
        write(rel, body);
        return true;
    }
    std::string str() const { return path_.string(); }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A tap on the screen point of `o` (its box collider's centre, else its position) seen by the
/// main camera: the pointer goes down, one frame of `dt` runs, the pointer goes up.
inline void tapOn(Runtime& rt, Object* o, double dt) {
    ASSERT_NE(o, nullptr);
    Camera* cam = mainCamera(rt);
    ASSERT_NE(cam, nullptr);
    Vec3 at = o->transform().position();
    if (auto c = o->get<BoxCollider>()) at = o->transform().transformPoint(c->center);
    auto pixel = cam->worldToScreen(at, rt.screen());
    ASSERT_TRUE(pixel.has_value()) << o->name;
    rt.input().press(*pixel);
    rt.frame(dt);
    rt.input().release();
}

/// The text of the active object `name`'s TextMesh, or a marker saying what is missing.
inline std::string textOf(Runtime& rt, const std::string& name) {
    Object* o = rt.find(name);
    if (!o) return "<no " + name + ">";
    auto t = o->get<TextMesh>();
    return t ? t->text : "<no text>";
}

/// How many lines of `log` are `line`.
inline int countOf(const std::vector<std::string>& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

/// A runtime made from `cfg` whose log lines go to `log`.
inline std::unique_ptr<Runtime> runtimeLoggingTo(const RuntimeConfig& cfg, std::vector<std::string>& log) {
    auto rt = std::make_unique<Runtime>(cfg);
    rt->onLog = [&log](const std::string& l) { log.push_back(l); };
    return rt;
}

/// One orcade-sim run in this process on a data folder: its status, its output, and its lines
/// as JSON (a line that is not JSON is a failure).
struct SimRun {
    int status = -1;
    std::vector<Json> lines;
    std::string out, err;
};

inline SimRun runIn(const TempData& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data", data.str()});
    std::ostringstream out, err;
    SimRun r;
    r.status = runSim(args, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        Json j = Json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "not a JSON line: " << line;
        if (!j.is_discarded()) r.lines.push_back(j);
    }
    return r;
}

/// The lines of a run holding `key`.
inline std::vector<Json> linesWith(const SimRun& r, const std::string& key) {
    std::vector<Json> out;
    for (auto& j : r.lines)
        if (j.contains(key)) out.push_back(j);
    return out;
}

// ------------------------------------------------------------------ engine tests

/// A runtime on a temporary data folder, its log kept line by line.
struct World {
    TempData data;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;

    explicit World(uint32_t seed = 1) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.seed = seed;
        rt = runtimeLoggingTo(cfg, log);
    }
    /// Writes the fixture as scene `name` and loads it at once.
    void loadFixture(const std::string& fixture, const std::string& name = "main") {
        data.scene(name, fixtureText(fixture));
        loadNow(name);
    }
    /// Writes `text` as scene `name` and loads it at once.
    void loadText(const std::string& text, const std::string& name = "main") {
        data.scene(name, text);
        loadNow(name);
    }
    void loadNow(const std::string& name) {
        auto err = rt->loadSceneNow(name);
        ASSERT_FALSE(err) << *err;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    Object* find(const std::string& name) const { return rt->find(name); }
    /// The log lines that start with `prefix`, in order.
    std::vector<std::string> linesOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    /// Position of the first log line equal to `line`, or -1.
    int indexOf(const std::string& line) const {
        auto it = std::find(log.begin(), log.end(), line);
        return it == log.end() ? -1 : static_cast<int>(it - log.begin());
    }
    int count(const std::string& line) const { return countOf(log, line); }
};

// ------------------------------------------------------------------ level tests

/// A scene of a test data folder: a fixture file under a scene name, with text edits.
struct SceneFile {
    std::string name;    ///< Scene name in the folder ("5", "Survival1", "NewMenu").
    std::string fixture; ///< Fixture file name without ".json".
    Edits edits = {};    ///< Each first text (once) becomes the second.
};

/// A throw-away data folder whose scenes are copies of fixture files under chosen names.
class DataDir : public TempData {
public:
    explicit DataDir(const std::vector<SceneFile>& scenes) {
        for (auto& s : scenes) fixture(s.name, s.fixture, s.edits);
    }
};

/// A runtime on a data folder of fixture scenes, with its log kept.
struct Level {
    DataDir data;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> logLines;

    Level(const std::vector<SceneFile>& scenes, const std::string& first, PrefStore* prefs = nullptr, uint32_t seed = 1)
        : data(scenes) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs;
        cfg.seed = seed;
        rt = runtimeLoggingTo(cfg, logLines);
        auto err = rt->loadSceneNow(first);
        EXPECT_FALSE(err) << *err;
    }

    Object* find(const std::string& name) const { return rt->find(name); }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    /// Runs frames until `seconds` of real time have passed.
    void run(double seconds, double dt = 1.0 / 60.0) { frames(static_cast<int>(seconds / dt + 0.5), dt); }
    /// Taps the screen point of the active object `name` in the next frame, and runs it.
    void tap(const std::string& name, double dt = 1.0 / 60.0) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        tapOn(*rt, o, dt);
    }
    /// Puts the object `name` onto the hero, so that they touch in the next physics step.
    void touchHero(const std::string& name) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        o->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    }
    std::string text(const std::string& name) const { return textOf(*rt, name); }
    int logCount(const std::string& line) const { return countOf(logLines, line); }
};

// ------------------------------------------------------------------ hazard and pickup tests

/// One fixture scene (with text edits) played at 60 frames per second, its log kept with the
/// game clock of each line.
class Sandbox {
public:
    static constexpr double kDt = 1.0 / 60.0;

    explicit Sandbox(const std::string& fixture, const Edits& edits = {}, uint32_t seed = 1,
                     PrefStore* prefs = nullptr) {
        data_.fixture("s", fixture, edits);
        RuntimeConfig cfg;
        cfg.dataDir = data_.str();
        cfg.seed = seed;
        cfg.prefs = prefs;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { log.emplace_back(rt->time(), l); };
        auto err = rt->loadSceneNow("s");
        EXPECT_FALSE(err) << *err;
    }
    ~Sandbox() { rt.reset(); }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    /// Runs one frame.
    void frame() { rt->frame(kDt); }
    /// Runs `n` frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Runs frames until the game clock has passed `t` seconds (or `limit` frames have run).
    void until(float t, int limit = 100000) {
        for (int i = 0; i < limit && rt->time() < t; ++i) frame();
    }
    /// Runs frames until `done()` holds; false when `limit` frames ran without it.
    template <class F> bool runUntil(F done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    Object* find(const std::string& name) const { return rt->find(name); }
    size_t count(const std::string& name) const { return rt->findAll(name).size(); }
    /// The path of the data folder (for validation).
    std::string dataDir() const { return data_.str(); }

private:
    TempData data_; ///< Declared first: it outlives the runtime.

public:
    std::unique_ptr<Runtime> rt;
    std::vector<std::pair<float, std::string>> log; ///< Game clock and text of each log line.
};

// ------------------------------------------------------------------ menu tests

/// A sound card that remembers what was played and at which global volume.
struct RecordingAudio : AudioDevice {
    struct Played {
        std::string clip;     ///< What was played.
        float master;         ///< The global volume when it started.
        bool loop = false;    ///< Started as a loop.
        bool stopped = false; ///< Stopped by the game since.
    };
    std::vector<Played> played; ///< Handle h is played[h - 1].
    float master = 1.0f;
    uint32_t play(const std::string& clip, float, bool loop) override {
        played.push_back({clip, master, loop});
        return static_cast<uint32_t>(played.size());
    }
    void stop(uint32_t handle) override {
        if (handle > 0 && handle <= played.size()) played[handle - 1].stopped = true;
    }
    /// Loops report playing until stopped; single sounds end at once.
    bool playing(uint32_t handle) const override {
        return handle > 0 && handle <= played.size() && played[handle - 1].loop && !played[handle - 1].stopped;
    }
    /// Loops of `clip` playing now.
    int looping(const std::string& clip) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(),
                                              [&](const Played& p) { return p.clip == clip && p.loop && !p.stopped; }));
    }
    void setMasterVolume(float v) override { master = v; }
    void setPaused(bool) override {}
    int count(const std::string& clip) const {
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.clip == clip; }));
    }
};

/// A menu scene running on a temporary data folder with a fixed date; the runtime is made by
/// `begin`, so that a test can set the store and the platform first.
struct MenuWorld {
    TempData data;
    const std::filesystem::path dir = data.path();
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    HeadlessPlatform platform;
    RecordingAudio audio;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;
    std::vector<std::string> urls;

    /// Scenes as (scene name, fixture name); the first is loaded by `begin`.
    explicit MenuWorld(std::initializer_list<std::pair<std::string, std::string>> scenes) {
        for (auto& [name, fixture] : scenes) data.fixture(name, fixture);
        platform.now = "03/05/2026 14:30:00";
        platform.onUrl = [this](const std::string& u) { urls.push_back(u); };
        first_ = scenes.size() == 0 ? std::string() : scenes.begin()->first;
    }
    ~MenuWorld() { rt.reset(); }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    /// Makes the runtime and loads the first scene; call after setting prefs and platform.
    void begin() {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs.get();
        cfg.platform = &platform;
        cfg.audio = &audio;
        rt = runtimeLoggingTo(cfg, log);
        auto err = rt->loadSceneNow(first_);
        ASSERT_FALSE(err) << *err;
    }
    /// Writes a file of the data folder.
    void write(const std::string& rel, const std::string& text) const { data.write(rel, text); }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    Object* find(const std::string& name) const { return rt->find(name); }
    /// Taps the screen point of `o` in the next frame, and runs that frame.
    void tap(Object* o, double dt = 1.0 / 60.0) { tapOn(*rt, o, dt); }
    void tap(const std::string& name, double dt = 1.0 / 60.0) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o, dt);
    }
    std::string text(const std::string& name) const { return textOf(*rt, name); }
    int count(const std::string& line) const { return countOf(log, line); }
    /// Log lines starting with `prefix`.
    int countPrefix(const std::string& prefix) const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

private:
    std::string first_;
};

// ------------------------------------------------------------------ advert tests

/// A data folder with scenes copied from fixtures, and `deployment.json` from a fixture (or none).
class AdDataDir : public TempData {
public:
    /// `scenes`: scene name to fixture name (without ".json"). `deployment`: fixture name of the
    /// deployment file, or empty for none.
    AdDataDir(const std::map<std::string, std::string>& scenes, const std::string& deployment) {
        for (const auto& [scene, fixtureName] : scenes) fixture(scene, fixtureName);
        if (!deployment.empty()) writeDeployment(fixtureText(deployment));
    }
    /// Replaces the first `from` in the file of `scene` with `to`; false when it is not there.
    bool edit(const std::string& scene, const std::string& from, const std::string& to) const {
        return TempData::edit("scenes/" + scene + ".json", from, to);
    }
    /// Replaces the deployment file with `text`.
    void writeDeployment(const std::string& text) const { write("deployment.json", text); }
};

/// A runtime on an advert data folder with a house-ad service, stepped as orcade-sim steps it.
struct AdWorld {
    AdDataDir data;
    std::unique_ptr<HouseAdService> ads; ///< Declared before the runtime: it outlives the adverts' holders.
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> shown; ///< Kinds of advert shown, in order.
    int rewards = 0;                ///< Rewarded videos paid out.
    std::vector<std::string> logLines;

    AdWorld(const std::map<std::string, std::string>& scenes, const std::string& first,
            const std::string& deployment = "ads_deployment", bool headless = true, PrefStore* prefs = nullptr)
        : data(scenes, deployment) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs;
        rt = runtimeLoggingTo(cfg, logLines);
        ads = std::make_unique<HouseAdService>([this] { return rt->realTime(); }, headless);
        ads->onShown = [this](AdKind k) { shown.push_back(adKindName(k)); };
        ads->onRewardPaid = [this] { ++rewards; };
        rt->setAds(ads.get());
        auto err = rt->loadSceneNow(first);
        EXPECT_FALSE(err) << *err;
    }

    /// One frame of `dt` real seconds: the service first, as the game's loop does.
    void frame(double dt = 1.0 / 60.0) {
        ads->update();
        ads->takePointer(rt->input(), rt->screen());
        rt->frame(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    /// Frames until every load asked for in frame 1 has completed (one second and a frame).
    void untilLoaded() {
        while (rt->realTime() < 1.0 + 2.0 / 60.0) frame();
    }
    Object* find(const std::string& name) const { return rt->find(name); }
    Vec3 position(const std::string& name) const {
        Object* o = find(name);
        EXPECT_TRUE(o) << name;
        return o ? o->transform().position() : Vec3(-999.0f);
    }
    void place(const std::string& name, const Vec3& p) const {
        if (Object* o = find(name)) o->transform().setPosition(p);
    }
    /// A frame with a tap on the screen point of the active object `name` (as orcade-sim's
    /// tapobj finds it).
    void tapObject(const std::string& name) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        auto at = screenPointOf(*rt, *o);
        ASSERT_TRUE(at) << name << " is not on screen";
        rt->input().press(*at);
        frame();
        rt->input().release();
    }
    /// A frame with a tap at the middle of the screen; the pointer goes up afterwards.
    void tapMiddle() {
        rt->input().press(rt->screen() * 0.5f);
        frame();
        rt->input().release();
    }
};

} // namespace orc::test
