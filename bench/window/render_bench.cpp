// Frame times of the game in a window: the level scene drawn at 540x960 with the hero walking.
// Prints the time to the first drawn frame, the median and 99th percentile frame time and the
// peak memory. Run it under Xvfb with the software renderer (bench/render_bench.sh does).
#include <sys/resource.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/render/gl/GlRenderer.h"

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    orc::GameOptions o;
    o.scene = argc > 1 ? argv[1] : "1";
    o.frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 600;
    o.dt = 1.0 / 60.0;
    o.mute = true;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &o.width, &o.height);
    o.prefsFile = "/tmp/orcade-render-bench.sqlite";
    orc::Game game(o);
    if (int status = game.start()) return status;
    const double started = ms(t0, std::chrono::steady_clock::now());

    std::vector<double> frames;
    double first = 0.0;
    int calls = 0;
    for (int i = 0;; ++i) {
        // Walk the hero in a slow circle so the camera and the ground move.
        if (i > 0)
            for (orc::Joystick* j : game.runtime()->componentsOf<orc::Joystick>())
                if (j->enabled()) {
                    j->push({std::cos(i * 0.01f), std::sin(i * 0.01f)});
                    break;
                }
        const auto a = std::chrono::steady_clock::now();
        const bool more = game.tick();
        glFinish(); // count the drawing, not only handing it over
        const auto b = std::chrono::steady_clock::now();
        if (i == 0) first = ms(t0, b);
        else frames.push_back(ms(a, b));
        calls = std::max(calls, game.renderer()->stats().drawCalls);
        if (!more) break;
    }
    std::sort(frames.begin(), frames.end());
    const double median = frames[frames.size() / 2];
    const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("scene %s, %zu frames at 540x960 (%s)\n", o.scene.c_str(), frames.size() + 1,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("first frame: %.1f ms from start (window, renderer and scene check: %.1f ms)\n", first, started);
    std::printf("frame time: median %.2f ms, 99th percentile %.2f ms\n", median, p99);
    std::printf("draw calls per frame: at most %d\n", calls);
    std::printf("peak memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
    return 0;
}
