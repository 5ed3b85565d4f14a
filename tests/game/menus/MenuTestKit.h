#pragma once
// Helpers for menu tests: a throw-away data folder made of fixture scenes (and optionally a
// deployment file), a runtime on it with a fixed language and date, taps on named objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace orc::test {

/// The text of tests/fixtures/NAME.json.
inline std::string menuFixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(ORCADE_FIXTURES) / (name + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << "fixture " << name;
    return s.str();
}

/// A sound card that remembers what was played and at which global volume.
struct RecordingAudio : AudioDevice {
    struct Played {
        std::string clip;   ///< What was played.
        float master;       ///< The global volume when it started.
    };
    std::vector<Played> played;
    float master = 1.0f;
    uint32_t play(const std::string& clip, float, bool) override {
        played.push_back({clip, master});
        return static_cast<uint32_t>(played.size());
    }
    void stop(uint32_t) override {}
    bool playing(uint32_t) const override { return false; }
    void setMasterVolume(float v) override { master = v; }
    void setPaused(bool) override {}
    int count(const std::string& clip) const {
        return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.clip == clip; }));
    }
};

/// A menu scene running on a temporary data folder.
struct MenuWorld {
    std::filesystem::path dir;
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    HeadlessPlatform platform;
    RecordingAudio audio;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;
    std::vector<std::string> urls;

    /// Scenes as (scene name, fixture name); the first is loaded at once.
    explicit MenuWorld(std::initializer_list<std::pair<std::string, std::string>> scenes) {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("orcade_menu_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir / "scenes");
        for (auto& [name, fixture] : scenes) std::ofstream(dir / "scenes" / (name + ".json")) << menuFixture(fixture);
        platform.now = "03/05/2026 14:30:00";
        platform.onUrl = [this](const std::string& u) { urls.push_back(u); };
        first_ = scenes.size() == 0 ? std::string() : scenes.begin()->first;
    }
    ~MenuWorld() {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    MenuWorld(const MenuWorld&) = delete;
    MenuWorld& operator=(const MenuWorld&) = delete;

    /// Makes the runtime and loads the first scene; call after setting prefs and platform.
    void begin() {
        RuntimeConfig cfg;
        cfg.dataDir = dir.string();
        cfg.prefs = prefs.get();
        cfg.platform = &platform;
        cfg.audio = &audio;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { log.push_back(l); };
        auto err = rt->loadSceneNow(first_);
        ASSERT_FALSE(err) << *err;
    }
    /// Writes a file of the data folder.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(dir / rel) << text; }

    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) rt->frame(dt);
    }
    Object* find(const std::string& name) const { return rt->find(name); }
    /// Taps the screen point of `o` (its box collider's centre, else its position) in the next
    /// frame, and runs that frame.
    void tap(Object* o, double dt = 1.0 / 60.0) {
        ASSERT_NE(o, nullptr);
        Camera* cam = mainCamera(*rt);
        ASSERT_NE(cam, nullptr);
        Vec3 at = o->transform().position();
        if (auto c = o->get<BoxCollider>()) at = o->transform().transformPoint(c->center);
        auto pixel = cam->worldToScreen(at, rt->screen());
        ASSERT_TRUE(pixel.has_value()) << o->name;
        rt->input().press(*pixel);
        rt->frame(dt);
        rt->input().release();
    }
    void tap(const std::string& name, double dt = 1.0 / 60.0) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        tap(o, dt);
    }
    std::string text(const std::string& name) const {
        Object* o = find(name);
        if (!o) return "<no " + name + ">";
        auto t = o->get<TextMesh>();
        return t ? t->text : "<no text>";
    }
    int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
    /// Log lines starting with `prefix`.
    int countPrefix(const std::string& prefix) const {
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

private:
    std::string first_;
};

} // namespace orc::test
