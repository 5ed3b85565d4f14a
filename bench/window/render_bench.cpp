// Frame times of the game in a window: the level scene drawn at 540x960 with the hero walking,
// and beside each frame its floor: the same number of cubes, at the places and sizes of the
// meshes the frame drew, in one instanced call (no shadows, sprites or texts), shown in the
// window as the game's frame is. A game frame counts everything: events, the simulation, the
// render list, the drawing and showing it. Prints the
// time to the first drawn frame, median and 99th percentile frame times of both and their
// ratios, triangles and draw calls, and the peak memory. Run it under Xvfb with the software
// renderer (bench/render_bench.sh does).
#include <sys/resource.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/core/Runtime.h"
#include "engine/input/Joystick.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

/// The floor of a frame: every mesh it drew, as a cube where the mesh was, in one solid pass.
void floorOf(const orc::RenderList& frame, orc::RenderList& out) {
    out.clear();
    out.view = frame.view;
    if (frame.passCount == 0) return;
    orc::CameraPass& pass = out.addPass();
    const orc::CameraPass& first = frame.passes[0];
    pass.viewProj = first.viewProj;
    pass.eye = first.eye;
    pass.clearColor = first.clearColor;
    pass.far = first.far;
    for (size_t i = 0; i < frame.passCount; ++i) {
        auto add = [&](orc::MeshDraw m) {
            m.mesh = orc::meshId(orc::Shape::Cube, 0);
            m.floor = false;
            m.color.a = 1.0f;
            pass.opaque.push_back(m);
        };
        for (const orc::MeshDraw& m : frame.passes[i].opaque) add(m);
        for (const orc::MeshDraw& m : frame.passes[i].blended.meshes) add(m);
    }
}

struct Figures {
    double median = 0, p99 = 0;
};

Figures figures(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 99 / 100)]};
}

} // namespace

int main(int argc, char** argv) {
    const auto t0 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    orc::GameOptions o;
    o.scene = argc > 1 ? argv[1] : "1";
    o.frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 600;
    o.dt = 1.0 / 60.0;
    o.mute = true;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &o.width, &o.height);
    char prefs[] = "/tmp/orcade-render-bench-XXXXXX";
    if (!mkdtemp(prefs)) return 1;
    o.prefsFile = std::string(prefs) + "/prefs.sqlite";
    orc::Game game(o);
    if (int status = game.start()) return status;
    const double started = ms(t0, std::chrono::steady_clock::now());

    orc::GlRenderer floorRenderer;
    std::string error;
    if (!floorRenderer.init(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    orc::RenderList floor;
    std::vector<double> frames, floors;
    std::vector<long> triangles;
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
        if (i == 0) {
            first = ms(t0, b);
        } else {
            frames.push_back(ms(a, b));
            triangles.push_back(game.renderer()->stats().triangles);
            // The floor right after the frame, in the same window and state of the machine.
            floorOf(game.renderList(), floor);
            const auto c = std::chrono::steady_clock::now();
            floorRenderer.draw(floor, nullptr, orc::ViewRect{0, 0, o.width, o.height}, o.width, o.height);
            SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow()); // shown, as the game's frame is
            glFinish();
            floors.push_back(ms(c, std::chrono::steady_clock::now()));
        }
        calls = std::max(calls, game.renderer()->stats().drawCalls);
        if (!more) break;
    }
    const Figures f = figures(frames), fl = figures(floors);
    std::sort(triangles.begin(), triangles.end());
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("scene %s, %zu frames at %dx%d (%s)\n", o.scene.c_str(), frames.size() + 1, o.width, o.height,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("first frame: %.1f ms from start (window, renderer and scene check: %.1f ms)\n", first, started);
    std::printf("frame time: median %.2f ms, 99th percentile %.2f ms\n", f.median, f.p99);
    std::printf("floor (the frame's meshes as cubes, one call): median %.2f ms, 99th percentile %.2f ms\n", fl.median,
                fl.p99);
    std::printf("ratio to the floor: median %.2f, 99th percentile %.2f\n", f.median / fl.median, f.p99 / fl.p99);
    std::printf("triangles per frame: median %ld, most %ld\n", triangles[triangles.size() / 2], triangles.back());
    // What the last frame's meshes were: instances of each shape at each level of detail.
    int byMesh[256] = {0};
    for (size_t i = 0; i < game.renderList().passCount; ++i) {
        for (const orc::MeshDraw& m : game.renderList().passes[i].opaque) ++byMesh[m.mesh];
        for (const orc::MeshDraw& m : game.renderList().passes[i].blended.meshes) ++byMesh[m.mesh];
    }
    const char* shapes[] = {"cube", "sphere", "cylinder", "cone", "plane", "quad"};
    std::printf("meshes of the last frame (shape/detail x instances):");
    for (int id = 0; id < 256; ++id)
        if (byMesh[id])
            std::printf(" %s/%d x%d", shapes[static_cast<int>(orc::meshShape(static_cast<orc::MeshId>(id)))],
                        orc::meshDetail(static_cast<orc::MeshId>(id)), byMesh[id]);
    std::printf("\n");
    const orc::RenderStats& last = game.renderer()->stats();
    std::printf("draw calls per frame: at most %d (the last: %d, for %d meshes, %d sprites, %d texts)\n", calls,
                last.drawCalls, last.meshes, last.sprites, last.texts);
    std::printf("peak memory: %.1f MB\n", ru.ru_maxrss / 1024.0);
    std::remove(o.prefsFile.c_str());
    std::remove((o.prefsFile + "-wal").c_str());
    std::remove((o.prefsFile + "-shm").c_str());
    std::remove(prefs);
    return 0;
}
