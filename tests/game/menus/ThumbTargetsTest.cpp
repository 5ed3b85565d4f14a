// Every screen a phone player touches, measured through the camera at 360x640: each button's
// touch area at least 48x48 px, no two touch areas overlapping, 8 px between buttons (the level
// grid's cells may meet: its rows of seven leave no room), and no text under 12 px (its em, as
// a page's font size).
// ORCADE_THUMB_TABLE=1 prints the table of docs/thumb-targets.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderers.h"
#include "engine/render/UiRoot.h"
#include "game/menus/MainMenuScript.h"

namespace orc {
namespace thumb_targets {
namespace {

const Vec2 kPhone{360.0f, 640.0f};
constexpr float kTarget = 48.0f; ///< Least side of a touch area, px.
constexpr float kGap = 8.0f;     ///< Least room between two touch areas, px.
constexpr float kText = 12.0f;   ///< Least font size of a text (its em), px.
/// The game's font, DejaVu Sans, has 2048 units an em and 2384 a line; a text's size is its line.
constexpr float kEmPerLine = 2048.0f / 2384.0f;

struct Rect {
    Vec2 min{1e9f}, max{-1e9f};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool onScreen() const { return max.x > 0 && max.y > 0 && min.x < kPhone.x && min.y < kPhone.y; }
};

/// The room between two rectangles (negative: they overlap by that much).
float gapBetween(const Rect& a, const Rect& b) {
    const float dx = std::max(a.min.x - b.max.x, b.min.x - a.max.x);
    const float dy = std::max(a.min.y - b.max.y, b.min.y - a.max.y);
    return std::max(dx, dy);
}

struct Button {
    std::string path;
    Rect area;
    bool gridCell; ///< A cell of the level grid "levels".
};

struct Text {
    std::string path;
    std::string text;
    float px; ///< Font size (em) on the screen.
};

/// What one screen offers.
struct Screen {
    std::string name;
    std::vector<Button> buttons;
    std::vector<Text> texts;
};

std::string pathOf(const Object& o) {
    std::string p = o.name.str();
    for (const Object* q = o.parent(); q; q = q->parent()) p = q->name.str() + "/" + p;
    return p;
}

bool under(const Object& o, const Object* root) {
    for (const Object* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

/// The buttons and texts of the interface on screen now, below `root` (everything when null).
Screen measure(Runtime& rt, const std::string& name, const Object* root = nullptr) {
    Screen s{name, {}, {}};
    Camera* cam = mainCamera(rt);
    if (!cam) return s;
    for (Object* o : rt.allObjects()) {
        if (!o->activeInHierarchy() || !underUi(*o) || (root && !under(*o, root))) continue;
        if (auto box = o->get<BoxCollider>(); box && box->enabled() && o->tag == "button") {
            Rect r;
            bool seen = true;
            // The box's middle face across the view: a thin button's depth would only add the
            // perspective of its near face.
            for (int i = 0; i < 4; ++i) {
                const Vec3 corner =
                    box->center + box->size * 0.5f * Vec3(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, 0.0f);
                const auto p = cam->worldToScreen(o->transform().transformPoint(corner), kPhone);
                if (!p) {
                    seen = false;
                    break;
                }
                r.min = glm::min(r.min, *p);
                r.max = glm::max(r.max, *p);
            }
            const bool cell = o->parent() && o->parent()->name == "levels";
            if (seen && r.onScreen()) s.buttons.push_back({pathOf(*o), r, cell});
        }
        if (auto t = o->get<TextMesh>(); t && !t->text.empty() && t->color.a > 0.0f) {
            const Vec3 at = o->transform().position();
            const Vec3 up = o->transform().transformPoint(Vec3(0, t->size, 0));
            const auto a = cam->worldToScreen(at, kPhone);
            const auto b = cam->worldToScreen(up, kPhone);
            if (a && b && a->x >= 0 && a->y >= 0 && a->x <= kPhone.x && a->y <= kPhone.y)
                s.texts.push_back({pathOf(*o), t->text, glm::length(*b - *a) * kEmPerLine});
        }
    }
    return s;
}

struct Shipped {
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;
    explicit Shipped(const std::string& scene) {
        // Every level open, so that every cell of the grid can be tapped.
        prefs->setInt("level", 22);
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.prefs = prefs.get();
        cfg.screen = kPhone;
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [](const std::string&) {};
        auto err = rt->loadSceneNow(scene);
        EXPECT_FALSE(err) << *err;
        frames(3);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt->frame(1.0 / 60.0);
    }
    void place(const std::string& panel, float y) {
        if (Object* p = rt->find(panel))
            p->transform().setLocalPosition({p->transform().localPosition().x, y, p->transform().localPosition().z});
    }
};

std::vector<Screen> everyScreen() {
    std::vector<Screen> out;
    {
        Shipped menu("NewMenu");
        const char* stages[] = {"menu: start",        "menu: mode", "menu: campaign",
                                "menu: bonus levels", "menu: shop", "menu: survival"};
        for (int32_t k = 0; k < 6; ++k) {
            menu.rt->findComponent<MainMenuScript>()->stage = k;
            menu.frames(2);
            out.push_back(measure(*menu.rt, stages[k]));
        }
    }
    for (const char* scene : {"1", "Survival1"}) {
        Shipped level(scene);
        const std::string in = std::string(" (") + scene + ")";
        out.push_back(measure(*level.rt, "level: play" + in));
        for (const char* panel : {"MenuPause", "MenuFinish", "Defeat"}) {
            if (!level.rt->find(panel)) continue;
            level.place("goal", 100.0f);
            level.place(panel, 0.0f);
            out.push_back(measure(*level.rt, std::string("level: ") + panel + in, level.rt->find(panel)));
            level.place(panel, 100.0f);
        }
    }
    return out;
}

TEST(ThumbTargets, EveryButtonTakesAThumbAndEveryTextReadsAt360x640) {
    const std::vector<Screen> screens = everyScreen();
    std::ostringstream table;
    table << "| Screen | What | Size (px) | Least room to a neighbour (px) |\n|---|---|---|---|\n";
    char buf[160];
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        EXPECT_FALSE(s.buttons.empty() && s.texts.empty()) << "nothing measured";
        for (size_t i = 0; i < s.buttons.size(); ++i) {
            const Button& b = s.buttons[i];
            EXPECT_GE(std::min(b.area.width(), b.area.height()), kTarget - 0.5f)
                << b.path << ": " << b.area.width() << "x" << b.area.height();
            float least = 1e9f;
            for (size_t j = 0; j < s.buttons.size(); ++j) {
                if (j == i) continue;
                const Button& c = s.buttons[j];
                const float gap = gapBetween(b.area, c.area);
                least = std::min(least, gap);
                if (j < i) continue;
                EXPECT_GE(gap, -0.5f) << b.path << " and " << c.path << " overlap";
                if (!(b.gridCell && c.gridCell)) {
                    EXPECT_GE(gap, kGap - 0.5f) << b.path << " and " << c.path;
                }
            }
            std::snprintf(buf, sizeof buf, "| %s | button %s | %.0f x %.0f | %s |\n", s.name.c_str(), b.path.c_str(),
                          b.area.width(), b.area.height(),
                          least > 1e8f ? "-" : std::to_string(static_cast<int>(least)).c_str());
            table << buf;
        }
        float smallest = 1e9f;
        std::string which;
        for (const Text& t : s.texts) {
            EXPECT_GE(t.px, kText - 0.05f) << t.path << " \"" << t.text << "\"";
            if (t.px < smallest) {
                smallest = t.px;
                which = t.path;
            }
        }
        if (!s.texts.empty()) {
            std::snprintf(buf, sizeof buf, "| %s | smallest of %zu texts: %s | %.1f em | |\n", s.name.c_str(),
                          s.texts.size(), which.c_str(), smallest);
            table << buf;
        }
    }
    if (std::getenv("ORCADE_THUMB_TABLE")) std::printf("%s", table.str().c_str());
}

} // namespace
} // namespace thumb_targets
} // namespace orc
