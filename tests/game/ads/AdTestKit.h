#pragma once
// Helpers for advert tests: a throw-away data folder of fixture scenes and a deployment file,
// and a runtime with the house-ad service driven the way orcade-sim drives it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/HouseAdService.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScreenPoint.h"

namespace orc::test {

/// A data folder with scenes copied from fixtures, and `deployment.json` from a fixture (or none).
class AdDataDir {
public:
    /// `scenes`: scene name to fixture name (without ".json"). `deployment`: fixture name of the
    /// deployment file, or empty for none.
    AdDataDir(const std::map<std::string, std::string>& scenes, const std::string& deployment) {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("orcade_ads_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(path_ / "scenes");
        const std::filesystem::path fixtures(ORCADE_FIXTURES);
        for (const auto& [scene, fixture] : scenes)
            std::filesystem::copy_file(fixtures / (fixture + ".json"), path_ / "scenes" / (scene + ".json"));
        if (!deployment.empty())
            std::filesystem::copy_file(fixtures / (deployment + ".json"), path_ / "deployment.json");
    }
    ~AdDataDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    /// Replaces the first `from` in the file of `scene` with `to`; false when it is not there.
    bool edit(const std::string& scene, const std::string& from, const std::string& to) const {
        const auto path = path_ / "scenes" / (scene + ".json");
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        const auto at = body.find(from);
        if (at == std::string::npos) return false;
        body.replace(at, from.size(), to);
        std::ofstream(path) << body;
        return true;
    }
    /// Replaces the deployment file with `text`.
    void writeDeployment(const std::string& text) const { std::ofstream(path_ / "deployment.json") << text; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

/// A runtime on an advert data folder with a house-ad service, stepped as orcade-sim steps it.
struct AdWorld {
    AdDataDir data;
    std::unique_ptr<HouseAdService> ads;   ///< Declared before the runtime: it outlives the adverts' holders.
    std::unique_ptr<Runtime> rt;
    std::vector<std::string> shown;        ///< Kinds of advert shown, in order.
    int rewards = 0;                       ///< Rewarded videos paid out.
    std::vector<std::string> logLines;

    AdWorld(const std::map<std::string, std::string>& scenes, const std::string& first,
            const std::string& deployment = "ads_deployment", bool headless = true, PrefStore* prefs = nullptr)
        : data(scenes, deployment) {
        RuntimeConfig cfg;
        cfg.dataDir = data.str();
        cfg.prefs = prefs;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [this](const std::string& l) { logLines.push_back(l); };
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
    /// A frame with a tap on the screen point of the active object `name`.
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
