#pragma once
// Helpers for runtime tests: a throw-away data folder of scene files, a runtime on it whose log
// lines are kept (test behaviours write what happens to them into the log), and searches in
// that log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace orc::test {

/// The text of a fixture file (tests/fixtures/NAME.json).
inline std::string fixtureText(const std::string& name) {
    std::ifstream in(std::filesystem::path(ORCADE_FIXTURES) / (name + ".json"));
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << "fixture " << name;
    return s.str();
}

/// A temporary data folder; scenes and prefabs are written into it as texts.
class TempData {
public:
    TempData() {
        static int counter = 0; // distinct folders within one test process
        path_ = std::filesystem::temp_directory_path() /
                ("orcade_rt_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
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
    /// Writes a file at a path relative to the folder.
    void write(const std::string& rel, const std::string& text) const { std::ofstream(path_ / rel) << text; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// A runtime on a temporary data folder, its log kept line by line.
struct World {
    TempData data;
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> log;

    explicit World(uint32_t seed = 1) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.seed = seed;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { log.push_back(l); };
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
    int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

} // namespace orc::test
