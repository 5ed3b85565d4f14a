// Engine benchmarks: frame cost of a busy scene, physics step cost as colliders grow, a heap of
// overlapping triggers, scene file load time, the game's own levels loaded.
// Run: cmake --preset bench && cmake --build --preset bench && ./build/bench/orcade_bench
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/hazards/OnLaser.h"
#include "game/hazards/OnMine.h"
#include "game/hazards/OnMineBullet.h"
#include "game/hazards/OnSlowBullet.h"
#include "game/hazards/OnSplash.h"
#include "game/hazards/OnStandartBullet.h"

namespace orc::bench {
namespace {

namespace fs = std::filesystem;

/// A data folder in the temporary directory holding generated scenes; removed at the end.
class BenchData {
public:
    BenchData() {
        path_ = fs::temp_directory_path() / ("orcade_bench_" + std::to_string(::getpid()));
        fs::create_directories(path_ / "scenes");
    }
    ~BenchData() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    void scene(const std::string& name, const Json& doc) const {
        std::ofstream(path_ / "scenes" / (name + ".json")) << doc.dump(1);
    }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

Json vec3(float x, float y, float z) { return Json::array({x, y, z}); }

Json behaviourJson(const std::string& type, float speed) {
    if (type == "BenchSpin") return {{"type", type}, {"speed", speed}, {"bob", 0.05}};
    return {{"type", type}};
}

/// `groups` top objects, each a pickup-like object with a trigger sphere, a mesh and a
/// behaviour of type `behaviour`, carrying three children with a mesh and a behaviour:
/// 4 × groups objects.
Json levelScene(int groups, const std::string& behaviour = "BenchSpin") {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> pos(-30.0f, 30.0f);
    Json objects = Json::array();
    for (int i = 0; i < groups; ++i) {
        Json children = Json::array();
        for (int k = 0; k < 3; ++k)
            children.push_back(
                {{"name", "part" + std::to_string(k)},
                 {"position", vec3(0.3f * k, 0.5f, 0.0f)},
                 {"rotation", vec3(0.0f, 30.0f * k, 0.0f)},
                 {"components",
                  Json::array({{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", Json::array({0.8, 0.6, 0.1, 1})}},
                               behaviourJson(behaviour, 45.0f + k)})}});
        objects.push_back(
            {{"name", i % 10 == 0 ? "key" : "coin"},
             {"tag", "bonus"},
             {"position", vec3(pos(gen), 0.0f, pos(gen))},
             {"components", Json::array({{{"type", "SphereCollider"}, {"radius", 0.4}, {"isTrigger", true}},
                                         {{"type", "MeshRenderer"}, {"mesh", "sphere"}},
                                         behaviourJson(behaviour, 90.0f)})},
             {"children", children}});
    }
    return {{"format", 1}, {"objects", objects}};
}

/// `n` colliders at a fixed density over a square of the ground: a quarter are trigger
/// spheres (bullets, pickups), the rest solid boxes (walls, towers); one rigid body walks.
Json colliderScene(int n) {
    std::mt19937 gen(11);
    const float side = std::sqrt(static_cast<float>(n)) * 2.0f; // one collider per 4 square units
    std::uniform_real_distribution<float> pos(0.0f, side);
    Json objects = Json::array();
    objects.push_back({{"name", "Hero"},
                       {"position", vec3(side / 2, 0, side / 2)},
                       {"components", Json::array({{{"type", "BoxCollider"}, {"size", vec3(0.6f, 1, 0.6f)}},
                                                   {{"type", "Rigidbody"}, {"velocity", vec3(1, 0, 0.5f)}}})}});
    for (int i = 1; i < n; ++i) {
        Json col = i % 4 == 0 ? Json{{"type", "SphereCollider"}, {"radius", 0.3}, {"isTrigger", true}}
                              : Json{{"type", "BoxCollider"}, {"size", vec3(1, 1, 1)}};
        objects.push_back({{"name", i % 4 == 0 ? "bullet" : "block"},
                           {"position", vec3(pos(gen), 0.5f, pos(gen))},
                           {"rotation", vec3(0, static_cast<float>(i % 90), 0)},
                           {"components", Json::array({col})}});
    }
    return {{"format", 1}, {"objects", objects}};
}

std::unique_ptr<Runtime> makeRuntime(const BenchData& data) {
    RuntimeConfig cfg;
    cfg.dataDir = data.str();
    auto rt = std::make_unique<Runtime>(cfg);
    rt->onLog = [](const std::string&) {};
    return rt;
}

/// Frames of a scene of `objects` objects, each with a behaviour of type `behaviour`.
void frames(benchmark::State& state, const std::string& behaviour) {
    const int objects = static_cast<int>(state.range(0));
    BenchData data;
    data.scene("level", levelScene(objects / 4, behaviour));
    auto rt = makeRuntime(data);
    if (auto err = rt->loadSceneNow("level")) {
        state.SkipWithError(err->c_str());
        return;
    }
    rt->frame(1.0 / 60.0); // start-ups out of the way
    for (auto _ : state) rt->frame(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(rt->allObjects().size());
}

// Each behaviour turns and bobs its object: the engine's steps plus typical transform work.
void BM_FrameWithBehaviours(benchmark::State& state) { frames(state, "BenchSpin"); }
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Each behaviour's frame step is empty: what the engine's frame itself costs.
void BM_FrameWithIdleBehaviours(benchmark::State& state) { frames(state, "BenchIdle"); }
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// Frames of exactly one physics step each (live colliders, bodies pushed out of walls, every
/// contact found and handed out) in `scene`, after a first one.
void physicsFrames(benchmark::State& state, const Json& scene) {
    BenchData data;
    data.scene("world", scene);
    auto rt = makeRuntime(data);
    if (auto err = rt->loadSceneNow("world")) {
        state.SkipWithError(err->c_str());
        return;
    }
    rt->frame(0.02);
    for (auto _ : state) rt->frame(0.02);
}

void BM_PhysicsStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    physicsFrames(state, colliderScene(n));
    state.SetComplexityN(n);
    state.counters["colliders"] = n;
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Complexity();

/// `n` trigger spheres in one heap, every one overlapping every other (laid mines piled on one
/// spot); with `listener`, a solid box in the middle of them with a contact handler (the hero
/// standing on the heap).
Json triggerHeap(int n, bool listener) {
    std::mt19937 gen(5);
    std::uniform_real_distribution<float> jitter(-0.25f, 0.25f);
    Json objects = Json::array();
    if (listener)
        objects.push_back({{"name", "Hero"},
                           {"components", Json::array({{{"type", "BenchListener"}},
                                                       {{"type", "BoxCollider"}, {"size", vec3(0.6f, 1, 0.6f)}}})}});
    for (int i = 0; i < n; ++i)
        objects.push_back(
            {{"name", "Mine"},
             {"position", vec3(jitter(gen), 0.0f, jitter(gen))},
             {"components", Json::array({{{"type", "SphereCollider"}, {"radius", 0.6}, {"isTrigger", true}}})}});
    return {{"format", 1}, {"objects", objects}};
}

void heapFrames(benchmark::State& state, bool listener) {
    const int n = static_cast<int>(state.range(0));
    physicsFrames(state, triggerHeap(n, listener)); // every pair of the heap overlaps
    state.counters["triggers"] = n;
}

// Nobody listens: the pairs would call nothing.
void BM_TriggerHeap(benchmark::State& state) { heapFrames(state, false); }
BENCHMARK(BM_TriggerHeap)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A listener stands on the heap and hears every trigger of it each step.
void BM_TriggerHeapWithListener(benchmark::State& state) { heapFrames(state, true); }
BENCHMARK(BM_TriggerHeapWithListener)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    BenchData data;
    data.scene("level", levelScene(objects / 4));
    auto rt = makeRuntime(data);
    // The whole load as the game does it: read and parse the file, build, put the previous
    // copy of the scene away, run the creation steps.
    for (auto _ : state) {
        if (auto err = rt->loadSceneNow("level")) {
            state.SkipWithError(err->c_str());
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(rt->allObjects().size());
}
BENCHMARK(BM_LoadScene)->Arg(1000)->Unit(benchmark::kMillisecond);

// The part of a load that is reading the JSON text alone, for comparison.
void BM_ParseSceneText(benchmark::State& state) {
    const std::string text = levelScene(static_cast<int>(state.range(0)) / 4).dump(1);
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseSceneText)->Arg(1000)->Unit(benchmark::kMillisecond);

/// The whole load of one of the game's scenes from the game's data folder, as a scene change
/// in the game makes it: read, parse (prefabs included), build, put the previous copy away,
/// creation steps.
void loadLevel(benchmark::State& state, const std::string& name) {
    RuntimeConfig cfg;
    cfg.dataDir = ORCADE_DATA_DIR;
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    for (auto _ : state) {
        if (auto err = rt.loadSceneNow(name)) {
            state.SkipWithError(err->c_str());
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(rt.allObjects().size());
}

/// The first load of a scene in a new runtime: nothing parsed yet (the runtime is made with the
/// timing paused). The whole load as above.
void coldLoad(benchmark::State& state, const std::string& name) {
    RuntimeConfig cfg;
    cfg.dataDir = ORCADE_DATA_DIR;
    for (auto _ : state) {
        state.PauseTiming();
        auto rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [](const std::string&) {};
        state.ResumeTiming();
        if (auto err = rt->loadSceneNow(name)) {
            state.SkipWithError(err->c_str());
            return;
        }
        state.PauseTiming();
        rt.reset();
        state.ResumeTiming();
    }
}

const bool levelsRegistered = [] {
    // Not "start": it keeps an object for the whole run, so loading it again and again piles them up.
    std::vector<std::string> names = {"NewMenu", "1_mines", "2_laberint", "Survival1"};
    for (int i = 1; i <= 22; ++i) names.push_back(std::to_string(i));
    for (const std::string& n : names)
        benchmark::RegisterBenchmark(("BM_LoadLevel/" + n).c_str(), [n](benchmark::State& s) {
            loadLevel(s, n);
        })->Unit(benchmark::kMillisecond);
    for (const std::string& n : names)
        benchmark::RegisterBenchmark(("BM_ColdLoad/" + n).c_str(), [n](benchmark::State& s) {
            coldLoad(s, n);
        })->Unit(benchmark::kMillisecond);
    return true;
}();

/// What is alive in the world of each kind that towers fire (templates included).
struct Fire {
    size_t bullets = 0, shells = 0, mines = 0, beams = 0;
};

Fire fireIn(Runtime& rt) {
    Fire f;
    f.bullets = rt.componentsOf<OnStandartBullet>().size();
    f.shells = rt.componentsOf<OnSplash>().size() + rt.componentsOf<OnSlowBullet>().size() +
               rt.componentsOf<OnMineBullet>().size();
    f.mines = rt.componentsOf<OnMine>().size();
    f.beams = rt.componentsOf<OnLaser>().size();
    return f;
}

/// Frames of a stress scene (bench/data, written by bench/make_stress_scenes.py: level 22 with
/// 1, 4, 16 or 64 arenas of towers, every tower woken from 3 s on, one a frame) once every tower
/// fires: 1,200 frames of 1/60 s to get there, then 600 timed frames. Fails unless bullets,
/// shells, mines and beams are all alive when the timing starts.
void BM_StressFiring(benchmark::State& state) {
    RuntimeConfig cfg;
    cfg.dataDir = std::string(ORCADE_BENCH_DIR) + "/data";
    cfg.seed = 1;
    Runtime rt(cfg);
    rt.onLog = [](const std::string&) {};
    const std::string scene = "stress22_" + std::to_string(state.range(0));
    if (auto err = rt.loadSceneNow(scene)) {
        state.SkipWithError(err->c_str());
        return;
    }
    rt.frame(1.0 / 60.0);
    const Fire templates = fireIn(rt);
    for (int i = 0; i < 1200; ++i) rt.frame(1.0 / 60.0);
    const Fire live = fireIn(rt);
    if (live.bullets <= templates.bullets || live.shells <= templates.shells || live.mines <= templates.mines ||
        live.beams <= templates.beams) {
        state.SkipWithError("the towers are not all firing: no bullets, shells, mines or beams alive");
        return;
    }
    for (auto _ : state) rt.frame(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(rt.allObjects().size());
    state.counters["bullets"] = static_cast<double>(live.bullets - templates.bullets);
    state.counters["shells"] = static_cast<double>(live.shells - templates.shells);
    state.counters["mines"] = static_cast<double>(live.mines - templates.mines);
    state.counters["beams"] = static_cast<double>(live.beams - templates.beams);
}
BENCHMARK(BM_StressFiring)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace orc::bench

BENCHMARK_MAIN();
