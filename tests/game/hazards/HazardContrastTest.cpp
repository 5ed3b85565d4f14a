// Every hazard stands out from every floor, for every eye: `orcade --screenshot` draws the
// shipped hazards (their looks as the prefabs have them, without their behaviours) on the floor
// of each level theme, and each must show a patch of at least 3:1 luminance contrast against
// the floor round it, as seen with normal vision and as simulated for deuteranopia and
// protanopia. Needs a display server (Xvfb) for the window; skipped without one.
// ORCADE_CONTRAST_TABLE=1 prints the table of docs/hazard-contrast.md.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/ScreenshotKit.h"

namespace orc {
namespace hazard_contrast {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr float kContrast = 3.0f; ///< Least luminance contrast of a hazard against its floor.
constexpr int kPatch = 12;        ///< Pixels of it that must reach that contrast, at 540x960.
const Vec2 kShot{540.0f, 960.0f};

/// A hazard as the level shows it: a prefab's object (or one of its descendants), where it
/// stands, and how far round it to look, in world units.
struct Hazard {
    const char* what;
    const char* prefab;
    const char* child; ///< Null: the prefab's own object; else a path of child names split by '/'.
    Vec3 at;
    float radius;
    bool pop = false; ///< A pop of the HUD: keeps its own look (a text) and faces the camera.
};

const Hazard kHazards[] = {
    {"shot", "StandartBullet", nullptr, {-3, 0.9f, 2.5f}, 0.4f},
    {"splash shell", "SplashBullet", nullptr, {0, 1.0f, 2.5f}, 0.45f},
    {"slowing shot", "SlowBullet", nullptr, {3, 0.9f, 2.5f}, 0.5f},
    {"mine shell", "MineBullet", nullptr, {-3, 1.0f, -1}, 0.4f},
    {"mine", "Mine", nullptr, {0, 0, -1}, 0.6f},
    {"landing mark", "Dunger", nullptr, {3, 0.02f, -1.2f}, 1.35f},
    {"laser beam", "Laser", "lighting", {-3.5f, 0.9f, -3.5f}, 0.5f},
    // The "+1" over a picked key or coin is drawn on the same floors.
    {"key pop", "LevelHud", "Feedback/PopKey", {-2.5f, 1.0f, 5.5f}, 0.45f, true},
    {"coin pop", "LevelHud", "Feedback/PopCoin", {2.5f, 1.0f, 5.5f}, 0.45f, true},
};

/// Linear light of an sRGB channel 0..255.
float linear(int c) {
    const float v = static_cast<float>(c) / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

enum class Eye { Normal, Deuteranopia, Protanopia };
const char* eyeName(Eye e) {
    return e == Eye::Normal ? "normal" : e == Eye::Deuteranopia ? "deuteranopia" : "protanopia";
}

/// Relative luminance of a pixel as `eye` sees it (Machado, Oliveira and Fernandes 2009, full
/// severity, applied in linear light).
float luminance(const unsigned char* p, Eye eye) {
    Vec3 c(linear(p[0]), linear(p[1]), linear(p[2]));
    if (eye == Eye::Deuteranopia)
        c = Vec3(0.367322f * c.r + 0.860646f * c.g - 0.227968f * c.b,
                 0.280085f * c.r + 0.672501f * c.g + 0.047413f * c.b,
                 -0.011820f * c.r + 0.042940f * c.g + 0.968881f * c.b);
    else if (eye == Eye::Protanopia)
        c = Vec3(0.152286f * c.r + 1.052583f * c.g - 0.204868f * c.b,
                 0.114503f * c.r + 0.786281f * c.g + 0.099216f * c.b,
                 -0.003882f * c.r - 0.048116f * c.g + 1.051998f * c.b);
    c = glm::clamp(c, Vec3(0.0f), Vec3(1.0f));
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

float contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

/// Gives the ids inside `o`, and the references to them, the prefix `p`: two prefabs in one file
/// may use the same ids.
void prefixIds(json& o, const std::string& p) {
    if (o.is_object()) {
        for (auto& [k, v] : o.items()) {
            if ((k == "id" || k == "ref") && v.is_string())
                v = p + v.get<std::string>();
            else
                prefixIds(v, p);
        }
    } else if (o.is_array()) {
        for (json& v : o) prefixIds(v, p);
    }
}

/// The scene of one theme: the level's camera over a floor of the theme's colour, the hazards
/// on it with their behaviours taken off (they would fly, fall or wait out of view).
json themeScene(const json& theme) {
    json objects = json::array();
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 11, -7}},
                       {"rotation", {58, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"fov", 60}, {"near", 0.3}, {"far", 200}}}}});
    objects.push_back(
        {{"name", "Ground"},
         {"position", {0, -0.05, 0}},
         {"scale", {40, 0.1, 40}},
         {"components", {{{"type", "MeshRenderer"}, {"mesh", "cube"}, {"color", theme["ground"]}, {"floor", true}}}}});
    for (const Hazard& h : kHazards) {
        std::ifstream in(fs::path(ORCADE_DATA_DIR) / "prefabs" / (std::string(h.prefab) + ".json"));
        json o = json::parse(in)["objects"][0];
        if (h.child) {
            std::stringstream path(h.child);
            for (std::string step; std::getline(path, step, '/');) {
                json part;
                for (const json& c : o["children"])
                    if (c.value("name", "") == step) part = c;
                o = part;
            }
        }
        o["name"] = h.what;
        o["position"] = {h.at.x, h.at.y, h.at.z};
        o["rotation"] = h.pop ? json{58, 0, 0} : json{0, 90, 0};
        json looks = json::array();
        if (h.pop)
            for (const json& c : o["components"])
                if (c.value("type", "") == "TextMesh" || c.value("type", "") == "SpriteRenderer") looks.push_back(c);
        o["components"] = looks;
        prefixIds(o, std::string(h.prefab) + "_");
        objects.push_back(o);
    }
    return {{"format", 1}, {"objects", objects}};
}

struct Measured {
    std::string theme, hazard;
    float best[3]; ///< Highest contrast reached by kPatch pixels, per eye.
};

TEST(HazardContrast, EveryHazardStandsOutOnEveryFloorForEveryEye) {
    const std::string bin = test::gameBinary();
    if (bin.empty()) GTEST_SKIP() << "orcade is not built";
    std::string prefix;
    if (test::onPath("xvfb-run"))
        prefix = "xvfb-run -a -s '-screen 0 640x1024x24' ";
    else if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display server (no xvfb-run, no DISPLAY)";

    const fs::path dir = fs::temp_directory_path() / ("orcade_contrast_" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    fs::copy(fs::path(ORCADE_DATA_DIR) / "prefabs", dir / "prefabs", fs::copy_options::recursive);
    std::ifstream levels(fs::path(ORCADE_DATA_DIR) / ".." / "tools" / "levels" / "levels.json");
    const json themes = json::parse(levels)["themes"];
    std::vector<Measured> table;

    for (const auto& [name, theme] : themes.items()) {
        SCOPED_TRACE(name);
        std::ofstream(dir / "scenes" / (name + ".json")) << themeScene(theme).dump();
        const fs::path out = dir / (name + ".png");
        const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 " + prefix + bin + " --data " +
                                dir.string() + " --prefs " + (dir / "p.sqlite").string() + " --scene " + name +
                                " --frames 3 --dt 0.02 --screenshot " + out.string() + " >" +
                                (dir / (name + ".log")).string() + " 2>&1";
        ASSERT_EQ(test::exitCode(std::system(cmd.c_str())), 0) << cmd;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(out.string().c_str(), &w, &h, &n, 3);
        ASSERT_NE(px, nullptr);

        // Where each hazard shows, from the same scene in a headless runtime.
        RuntimeConfig cfg;
        cfg.dataDir = dir.string();
        cfg.screen = Vec2(static_cast<float>(w), static_cast<float>(h));
        Runtime rt(cfg);
        rt.onLog = [](const std::string&) {};
        ASSERT_FALSE(rt.loadSceneNow(name));
        Camera* cam = mainCamera(rt);
        ASSERT_NE(cam, nullptr);
        for (const Hazard& hz : kHazards) {
            const auto c = cam->worldToScreen(hz.at, cfg.screen);
            const auto e = cam->worldToScreen(hz.at + Vec3(hz.radius, 0, 0), cfg.screen);
            ASSERT_TRUE(c && e) << hz.what;
            const int r = std::max(4, static_cast<int>(std::abs(e->x - c->x)));
            auto pixel = [&](int x, int y) {
                x = std::clamp(x, 0, w - 1);
                y = std::clamp(y, 0, h - 1);
                return px + (static_cast<size_t>(y) * w + x) * 3;
            };
            Measured m{name, hz.what, {}};
            for (const Eye eye : {Eye::Normal, Eye::Deuteranopia, Eye::Protanopia}) {
                // The floor round it: the median of a square band just outside its reach.
                std::vector<float> floor;
                const int cx = static_cast<int>(c->x), cy = static_cast<int>(c->y), o = r * 3 / 2 + 3;
                for (int i = -o; i <= o; ++i)
                    for (const auto& [x, y] :
                         {std::pair{cx + i, cy - o}, {cx + i, cy + o}, {cx - o, cy + i}, {cx + o, cy + i}})
                        floor.push_back(luminance(pixel(x, y), eye));
                std::nth_element(floor.begin(), floor.begin() + static_cast<std::ptrdiff_t>(floor.size() / 2),
                                 floor.end());
                const float ground = floor[floor.size() / 2];
                std::vector<float> seen;
                for (int y = cy - r; y <= cy + r; ++y)
                    for (int x = cx - r; x <= cx + r; ++x)
                        seen.push_back(contrast(luminance(pixel(x, y), eye), ground));
                std::sort(seen.begin(), seen.end(), std::greater<>());
                const float best = seen[std::min<size_t>(kPatch - 1, seen.size() - 1)];
                m.best[static_cast<int>(eye)] = best;
                EXPECT_GE(best, kContrast) << hz.what << " on " << name << " (" << eyeName(eye) << ")";
            }
            table.push_back(m);
        }
        stbi_image_free(px);
    }
    std::error_code ec;
    if (!std::getenv("ORCADE_CONTRAST_KEEP")) fs::remove_all(dir, ec);

    if (std::getenv("ORCADE_CONTRAST_TABLE")) {
        std::printf("| Floor | Hazard | Normal | Deuteranopia | Protanopia |\n|---|---|---|---|---|\n");
        for (const Measured& m : table)
            std::printf("| %s | %s | %.1f | %.1f | %.1f |\n", m.theme.c_str(), m.hazard.c_str(), m.best[0], m.best[1],
                        m.best[2]);
    }
}

} // namespace
} // namespace hazard_contrast
} // namespace orc
