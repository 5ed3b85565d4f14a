#pragma once
// Helpers for the hazard and pickup tests: a throw-away data folder holding one fixture scene
// (with text edits), a runtime on it with its log kept, and frame loops by game time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace orc::test {

/// One fixture scene played at 60 frames per second.
class Sandbox {
public:
    static constexpr double kDt = 1.0 / 60.0;

    explicit Sandbox(const std::string& fixture, const std::vector<std::pair<std::string, std::string>>& edits = {},
                     uint32_t seed = 1, PrefStore* prefs = nullptr) {
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("orcade_hz_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir_ / "scenes");
        std::ifstream in(std::filesystem::path(ORCADE_FIXTURES) / (fixture + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        EXPECT_FALSE(body.empty()) << fixture;
        for (auto& [from, to] : edits) {
            const auto at = body.find(from);
            EXPECT_NE(at, std::string::npos) << fixture << ": " << from;
            if (at != std::string::npos) body.replace(at, from.size(), to);
        }
        std::ofstream(dir_ / "scenes" / "s.json") << body;
        RuntimeConfig cfg;
        cfg.dataDir = dir_.string();
        cfg.seed = seed;
        cfg.prefs = prefs;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { log.emplace_back(rt->time(), l); };
        auto err = rt->loadSceneNow("s");
        EXPECT_FALSE(err) << *err;
    }
    ~Sandbox() {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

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
    std::string dataDir() const { return dir_.string(); }

    std::unique_ptr<Runtime> rt;
    std::vector<std::pair<float, std::string>> log; ///< Game clock and text of each log line.

private:
    std::filesystem::path dir_;
};

} // namespace orc::test
