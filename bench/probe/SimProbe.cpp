// orcade_sim_probe: a headless run as orcade-sim makes it (same session, bot and input script),
// watched from inside: the time each frame of the runtime takes (wall clock, and processor time
// of the thread, which a busy machine does not inflate), the heap allocations made in it, and
// the number of objects, reported for each stretch of frames (a minute of game time by
// default) as one JSON line. A frame in which no object or component was made, switched or
// removed is "steady": it should allocate nothing.
//
//   orcade_sim_probe --scene NAME [--data DIR] [--frames N] [--dt S] [--every N]
//                    [--autoplay [novice|skilled]] [--input FILE] [--seed N] [--where N]
// --where N prints the call stacks (addresses; `addr2line -f -C -e PROGRAM` names them) of the
// allocations of the first N steady frames that allocate, to find them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <execinfo.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AppSession.h"
#include "engine/core/Runtime.h"

namespace {

/// Heap allocations made by the program so far.
uint64_t gAllocations = 0;
/// Call stacks of the allocations of the frame running, when asked for.
bool gRecording = false;
constexpr int kDepth = 12;
struct Stack {
    void* at[kDepth];
    int depth;
};
Stack gStacks[64];
int gStackCount = 0;

void* allocate(std::size_t n, std::size_t align) {
    ++gAllocations;
    if (gRecording && gStackCount < 64) {
        gRecording = false; // backtrace itself must not be recorded
        gStacks[gStackCount].depth = backtrace(gStacks[gStackCount].at, kDepth);
        ++gStackCount;
        gRecording = true;
    }
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (n + align - 1) / align * align)
                                                : std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

} // namespace

void* operator new(std::size_t n) { return allocate(n, 0); }
void* operator new[](std::size_t n) { return allocate(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocate(n, static_cast<std::size_t>(a)); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

struct Options {
    std::string scene;
    std::string data = ORCADE_DATA_DIR;
    std::string input;
    long frames = 3600;
    double dt = 1.0 / 60.0;
    long every = 3600;
    std::string autoplay; ///< The bot's skill; empty for no bot.
    uint32_t seed = 1;
    long where = 0;
};

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--autoplay") {
            o.autoplay = "skilled";
            if (i + 1 < argc && orc::autoplay::skillNamed(argv[i + 1])) o.autoplay = argv[++i];
        } else if (!(v = value()))
            return false;
        else if (a == "--scene")
            o.scene = v;
        else if (a == "--data")
            o.data = v;
        else if (a == "--input")
            o.input = v;
        else if (a == "--frames")
            o.frames = std::atol(v);
        else if (a == "--dt")
            o.dt = std::atof(v);
        else if (a == "--every")
            o.every = std::max(1L, std::atol(v));
        else if (a == "--seed")
            o.seed = static_cast<uint32_t>(std::atol(v));
        else if (a == "--where")
            o.where = std::atol(v);
        else
            return false;
    }
    return !o.scene.empty();
}

/// Processor time of this thread so far, in microseconds: unlike the wall clock it does not
/// count the time the system gave another program, which on a busy machine is most of a slow frame.
double threadMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

/// One stretch of frames.
struct Stretch {
    std::vector<double> sim;  ///< Microseconds of each frame of the runtime (wall clock).
    std::vector<double> cpu;  ///< Microseconds of processor time of each.
    uint64_t allocations = 0; ///< In those frames.
    long steady = 0;          ///< Frames that changed nothing in the tree.
    uint64_t steadyAllocations = 0;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: orcade_sim_probe --scene NAME [--data DIR] [--frames N] [--dt S] [--every N] "
                             "[--autoplay [novice|skilled]] [--input FILE] [--seed N] [--where N]\n");
        return 2;
    }
    orc::InputScript script;
    if (auto err = orc::AppSession::readInputScript(o.input, script)) {
        std::fprintf(stderr, "orcade_sim_probe: %s\n", err->c_str());
        return 2;
    }
    orc::RuntimeConfig cfg;
    cfg.dataDir = o.data;
    cfg.seed = o.seed;
    orc::AppSession session(cfg, std::move(script));
    orc::Runtime& rt = session.runtime();
    rt.onLog = [](const std::string&) {};
    if (auto err = session.startFirstScene(o.scene)) {
        std::fprintf(stderr, "%s\n", err->c_str());
        return 3;
    }
    session.startAdverts(true);
    if (!o.autoplay.empty()) session.playWithBot(*orc::autoplay::skillNamed(o.autoplay), o.seed);

    if (o.where > 0) {
        void* warm[1];
        backtrace(warm, 1); // loads what backtrace needs before any frame is watched
    }
    using Clock = std::chrono::steady_clock;
    Stretch s;
    double worst = 0.0;
    double worstCpu = 0.0;
    uint64_t steadyAllocations = 0;
    long steadyFrames = 0;
    auto noError = [](const std::string&) {};
    for (long frame = 1; frame <= o.frames; ++frame) {
        session.beginFrame(static_cast<int>(frame), noError);
        const uint64_t changes = rt.tree().changes();
        const uint64_t before = gAllocations;
        gStackCount = 0;
        gRecording = o.where > 0;
        const double c0 = threadMicros();
        const auto t0 = Clock::now();
        rt.frame(o.dt);
        const auto t1 = Clock::now();
        const double c1 = threadMicros();
        gRecording = false;
        const uint64_t made = gAllocations - before;
        session.endFrame(static_cast<int>(frame));
        s.sim.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        s.cpu.push_back(c1 - c0);
        s.allocations += made;
        // The first frames load the scene and start everything: not steady whatever they do.
        if (frame > 2 && rt.tree().changes() == changes) {
            ++s.steady;
            s.steadyAllocations += made;
            if (made > 0 && o.where > 0) {
                --o.where;
                std::fprintf(stderr, "frame %ld: %llu allocations\n", frame, static_cast<unsigned long long>(made));
                for (int i = 0; i < gStackCount; ++i) {
                    std::fprintf(stderr, " allocation %d:\n", i);
                    backtrace_symbols_fd(gStacks[i].at, gStacks[i].depth, STDERR_FILENO);
                }
            }
        }
        if (frame % o.every == 0 || frame == o.frames) {
            const double max = *std::max_element(s.sim.begin(), s.sim.end());
            const double cpuMax = *std::max_element(s.cpu.begin(), s.cpu.end());
            worst = std::max(worst, max);
            worstCpu = std::max(worstCpu, cpuMax);
            steadyAllocations += s.steadyAllocations;
            steadyFrames += s.steady;
            std::printf("{\"frame\":%ld,\"time\":%.1f,\"objects\":%zu,\"simMedianUs\":%.1f,\"simP99Us\":%.1f,"
                        "\"simMaxUs\":%.1f,\"cpuMedianUs\":%.1f,\"cpuMaxUs\":%.1f,\"allocationsPerFrame\":%.2f,"
                        "\"steadyFrames\":%ld,\"steadyAllocations\":%llu}\n",
                        frame, rt.time(), rt.allObjects().size(), percentile(s.sim, 0.5), percentile(s.sim, 0.99), max,
                        percentile(s.cpu, 0.5), cpuMax,
                        static_cast<double>(s.allocations) / static_cast<double>(s.sim.size()), s.steady,
                        static_cast<unsigned long long>(s.steadyAllocations));
            std::fflush(stdout);
            s = Stretch{};
        }
    }
    std::printf("{\"summary\":{\"frames\":%ld,\"simMaxUs\":%.1f,\"cpuMaxUs\":%.1f,\"steadyFrames\":%ld,"
                "\"steadyAllocations\":%llu}}\n",
                o.frames, worst, worstCpu, steadyFrames, static_cast<unsigned long long>(steadyAllocations));
    return 0;
}
