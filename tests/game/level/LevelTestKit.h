#pragma once
// Helpers for tests that play a small level scene: a data folder made of fixture files, a
// runtime on it, taps on named objects and frame loops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <unistd.h>
#include <vector>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"

namespace orc::test {

/// A scene of a test data folder: a fixture file under a scene name, with text edits.
struct SceneFile {
    std::string name;    ///< Scene name in the folder ("5", "Survival1", "NewMenu").
    std::string fixture; ///< Fixture file name without ".json".
    std::vector<std::pair<std::string, std::string>> edits = {}; ///< Each first text (once) becomes the second.
};

/// A throw-away data folder whose scenes are copies of fixture files under chosen names.
class DataDir {
public:
    explicit DataDir(const std::vector<SceneFile>& scenes) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("orcade_level_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_ / "scenes");
        for (auto& s : scenes) {
            std::ifstream in(std::filesystem::path(ORCADE_FIXTURES) / (s.fixture + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            std::string body = text.str();
            EXPECT_FALSE(body.empty()) << s.fixture;
            for (auto& [from, to] : s.edits) {
                const auto at = body.find(from);
                EXPECT_NE(at, std::string::npos) << s.fixture << ": " << from;
                if (at != std::string::npos) body.replace(at, from.size(), to);
            }
            std::ofstream(path_ / "scenes" / (s.name + ".json")) << body;
        }
    }
    ~DataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    std::filesystem::path path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A runtime on a data folder with its log kept.
struct Level {
    DataDir data;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> logLines;

    Level(const std::vector<SceneFile>& scenes, const std::string& first, PrefStore* prefs = nullptr,
          uint32_t seed = 1)
        : data(scenes) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs;
        cfg.seed = seed;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { logLines.push_back(l); };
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
        Camera* cam = mainCamera(*rt);
        ASSERT_NE(cam, nullptr);
        Vec3 at = o->transform().position();
        if (auto c = o->get<BoxCollider>()) at = o->transform().transformPoint(c->center);
        auto pixel = cam->worldToScreen(at, rt->screen());
        ASSERT_TRUE(pixel.has_value()) << name;
        rt->input().press(*pixel);
        rt->frame(dt);
        rt->input().release();
    }
    /// Puts the object `name` onto the hero, so that they touch in the next physics step.
    void touchHero(const std::string& name) {
        Object* o = find(name);
        ASSERT_NE(o, nullptr) << name;
        o->transform().setPosition(find("Hero")->transform().position() + Vec3(0, 0.5f, 0));
    }
    std::string text(const std::string& name) const {
        Object* o = find(name);
        if (!o) return "<no " + name + ">";
        auto t = o->get<TextMesh>();
        return t ? t->text : "<no text>";
    }
    int logCount(const std::string& line) const { return static_cast<int>(std::count(logLines.begin(), logLines.end(), line)); }
};

} // namespace orc::test
