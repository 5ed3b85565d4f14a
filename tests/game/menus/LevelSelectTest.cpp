// The campaign grid of the main menu and the simple level menu with its own grid.
#include <algorithm>
#include <limits>

#include "game/menus/LevelGenerateNew.h"
#include "game/menus/LevelGeneration.h"
#include "game/menus/MainMenuScript.h"
#include "game/menus/Menu.h"

#include "engine/assets/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "game/menus/LevelGrid.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

/// Row and column of campaign icon n: rows of seven, the fourth row takes the rest.
std::pair<int, int> cell(int n) {
    // Counting starts at 1, hence the n - 1: icon 7 ends the first row at column 6 and icon 8
    // opens the second at column 0.
    if (n <= 21) return {(n - 1) / 7, (n - 1) % 7};
    // The fourth row does not wrap after seven: icon 30 stands at column 8, which makes nine icons
    // in that row.
    return {3, n - 22};
}

TEST(LevelGenerateNew, LaysOutRowsOfSevenAndLocksWhatIsNotReachable) {
    struct Case {
        int32_t count, level;
    };
    // Nothing won opens icon 1 alone, and five won open 1 to 6. With 30 levels the fourth row
    // grows past seven, and 22 won of 22 puts the next level past the last icon, so nothing stays
    // locked.
    for (const Case c : {Case{22, 0}, Case{22, 5}, Case{30, 21}, Case{22, 22}}) {
        SCOPED_TRACE(std::to_string(c.count) + " levels, " + std::to_string(c.level) + " done");
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt("level", c.level);
        w.begin();
        Object* levels = w.find("levels");
        // This grid is built in the frames after begin(), so the count can still be changed on the
        // component here. LevelGeneration builds its grid during creation and needs the scene file
        // edited instead.
        levels->get<LevelGenerateNew>()->LevelCount = c.count;
        w.frames(2);
        ASSERT_EQ(static_cast<int>(levels->children().size()), c.count);
        for (int n = 1; n <= c.count; ++n) {
            SCOPED_TRACE(n);
            Object* icon = levels->children()[static_cast<size_t>(n - 1)].get();
            EXPECT_EQ(icon->name, std::to_string(n));
            auto [r, col] = cell(n);
            // Positions are relative to "levels", with the first icon at its origin and steps of
            // 0.7: icon 9 is in row 1, column 1, and so at (0.7, -0.7).
            const Vec3 p = icon->transform().localPosition();
            EXPECT_NEAR(p.x, 0.7f * static_cast<float>(col), 1e-4f);
            EXPECT_NEAR(p.y, -0.7f * static_cast<float>(r), 1e-4f);
            EXPECT_NEAR(p.z, 0.0f, 1e-4f);
            const bool open = n <= c.level + 1;
            EXPECT_EQ(icon->get<BoxCollider>()->enabled(), open);
            EXPECT_FLOAT_EQ(icon->get<SpriteRenderer>()->color[3], open ? 1.0f : 0.5f);
            EXPECT_FLOAT_EQ(icon->get<SpriteRenderer>()->color[0], 1.0f) << "only the alpha changes";
            EXPECT_EQ(icon->child("num")->get<TextMesh>()->text, std::to_string(n)) << "labelled with its name";
        }
    }
}

TEST(LevelGenerateNew, BelowTwoLevelsOnlyTheTemplateStays) {
    for (int32_t count : {1, 0, -3}) {
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.begin();
        Object* levels = w.find("levels");
        levels->get<LevelGenerateNew>()->LevelCount = count;
        w.frames(2);
        EXPECT_EQ(levels->children().size(), 1u) << count;
        EXPECT_EQ(w.text("num"), "1");
        // The share is taken of LevelCount, so a count of 0 or below has no percentage and shows a
        // dash, while one level with none won is a plain 0%.
        EXPECT_EQ(w.text("l_completed"), count >= 1 ? "0%" : "-") << "no share of no levels";
    }
}

TEST(LevelGenerateNew, AnOpenIconStartsItsLevelALockedOneCannotBeTapped) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.prefs->setInt("level", 5);
    w.begin();
    w.frames(2);
    MainMenuScript* menu = w.find("MainMenu")->get<MainMenuScript>();
    w.tap("7"); // locked: its collider is off
    EXPECT_EQ(menu->ok, 0);
    w.tap("6");
    EXPECT_EQ(menu->ok, 1);
    // The name of the icon doubles as the name of the scene to load, which is why the icons must
    // be named by their level number.
    EXPECT_EQ(menu->load, "6");
}

struct GenCase {
    int32_t count, startName, level;
};

TEST(LevelGeneration, NumbersOpensAndPlacesItsIconsAndHidesTheTemplate) {
    // With labels from 11, nine levels won open nothing (9 + 1 < 11) and ten open just the first
    // icon. The last case has everything open and six icons in the third row.
    for (const GenCase c : {GenCase{16, 1, 3}, GenCase{16, 11, 9}, GenCase{16, 11, 10}, GenCase{20, 1, 30}}) {
        SCOPED_TRACE(std::to_string(c.count) + " from " + std::to_string(c.startName) + ", level " +
                     std::to_string(c.level));
        MenuWorld w({{"menu", "menu_levelgen"}});
        w.prefs->setInt("level", c.level);
        // The generator works at creation: the scene's own settings are edited in the file.
        std::string text = test::fixtureText("menu_levelgen");
        // If the fixture no longer holds the text, find returns npos and replace throws
        // std::out_of_range, so the test fails instead of running on unedited settings.
        auto edit = [&](const std::string& from, const std::string& to) {
            text.replace(text.find(from), from.size(), to);
        };
        edit("\"LevelCount\": 16", "\"LevelCount\": " + std::to_string(c.count));
        edit("\"StartName\": 1", "\"StartName\": " + std::to_string(c.startName));
        w.write("scenes/menu.json", text);
        w.begin();
        Object* grid = w.find("grid");
        // The template lies outside the grid, so the children are copies only. In the campaign
        // grid the template itself is the first icon.
        ASSERT_EQ(static_cast<int>(grid->children().size()), c.count);
        // The panel stood at 100, so the template was put at 3 - (100 - 100) = 3 before copying.
        const Vec3 origin(-7.0f, 3.0f, 2.0f);
        for (int i = 1; i <= c.count; ++i) {
            SCOPED_TRACE(i);
            Object* icon = grid->children()[static_cast<size_t>(i - 1)].get();
            EXPECT_EQ(icon->name, std::to_string(i));
            // The third row takes whatever is left after 14 icons, so icon 20 stands in row 2 at
            // column 5.
            const int row = i <= 7 ? 0 : i <= 14 ? 1 : 2;
            const int col = i <= 7 ? i - 1 : i <= 14 ? i - 8 : i - 15;
            const Vec3 p = icon->transform().position();
            EXPECT_NEAR(p.x, origin.x + 2.5f * static_cast<float>(col), 1e-3f);
            EXPECT_NEAR(p.y, origin.y - 3.0f * static_cast<float>(row), 1e-3f);
            EXPECT_NEAR(p.z, origin.z, 1e-3f);
            EXPECT_NEAR(icon->transform().eulerAngles().z, 10.0f, 1e-3f);
            // Name and label differ here: the name counts from 1 within the grid, while the label
            // counts from StartName. With StartName 11 the icon named "1" shows "11", and the
            // shown number decides whether it is open.
            const int shown = c.startName + i - 1;
            for (auto& child : icon->children()) EXPECT_EQ(child->get<TextMesh>()->text, std::to_string(shown));
            const bool open = c.level + 1 >= shown;
            EXPECT_EQ(icon->tag, open ? "button" : "Untagged");
            EXPECT_EQ(icon->get<BoxCollider>()->enabled(), open);
            // The alphas run the other way from the campaign grid: an open icon is at 0.8 and a
            // locked one at 1, so lock state cannot be read from a dimmed look in both.
            EXPECT_FLOAT_EQ(icon->get<SpriteRenderer>()->color[3], open ? 0.8f : 1.0f);
            EXPECT_FLOAT_EQ(icon->child("number")->get<TextMesh>()->offsetZ, open ? -0.1f : 0.0f) << "the last child";
            EXPECT_FLOAT_EQ(icon->child("shadow")->get<TextMesh>()->offsetZ, 0.0f);
        }
        // The generator counts StartName itself up as it numbers the icons, so the field ends one
        // past the last label: 16 icons from 11 leave 27.
        EXPECT_EQ(grid->get<LevelGeneration>()->StartName, c.startName + c.count);
        EXPECT_FLOAT_EQ(w.find("tpl")->transform().position().y, -999.0f);
        EXPECT_FLOAT_EQ(w.find("tpl")->transform().position().x, -7.0f);
    }
}

TEST(LevelGeneration, NoIconsBelowOneButTheTemplateIsHidden) {
    MenuWorld w({{"menu", "menu_levelgen"}});
    std::string text = test::fixtureText("menu_levelgen");
    // The second argument is the length of the searched text, 16 characters, and must change with
    // it; the 14 used for StartName further down is counted the same way.
    text.replace(text.find("\"LevelCount\": 16"), 16, "\"LevelCount\": 0");
    w.write("scenes/menu.json", text);
    w.begin();
    EXPECT_TRUE(w.find("grid")->children().empty());
    EXPECT_FLOAT_EQ(w.find("tpl")->transform().position().y, -999.0f);
}

TEST(LevelGrids, ALevelCountPastWhatAGridMakesIsCutThereWithOneLine) {
    constexpr int32_t huge = std::numeric_limits<int32_t>::max();
    {
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.begin();
        Object* levels = w.find("levels");
        levels->get<LevelGenerateNew>()->LevelCount = huge;
        // Clearing the log here leaves just the lines of the two frames that build the grid, so
        // the count below shows that the cut is reported once and not per icon.
        w.log.clear();
        w.frames(2);
        EXPECT_EQ(static_cast<int32_t>(levels->children().size()), kMostLevelIcons);
        EXPECT_EQ(
            std::count_if(w.log.begin(), w.log.end(),
                          [](const std::string& l) { return l.find("LevelCount 2147483647") != std::string::npos; }),
            1);
    }
    {
        // Numbers counted up from near the largest stop there instead of wrapping.
        MenuWorld w({{"menu", "menu_levelgen"}});
        std::string text = test::fixtureText("menu_levelgen");
        text.replace(text.find("\"LevelCount\": 16"), 16, "\"LevelCount\": " + std::to_string(huge));
        // Numbering starts five below the largest int32, so the limit is reached after five icons
        // while the grid goes on. StartName has to stay at the largest value from there.
        text.replace(text.find("\"StartName\": 1"), 14, "\"StartName\": " + std::to_string(huge - 5));
        w.write("scenes/menu.json", text);
        w.begin();
        EXPECT_EQ(static_cast<int32_t>(w.find("grid")->children().size()), kMostLevelIcons);
        EXPECT_EQ(w.find("grid")->get<LevelGeneration>()->StartName, huge);
        // And validation names it.
        const auto problems = validateData(*w.rt, w.data.str());
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("LevelCount 2147483647"), std::string::npos) << problems[0];
    }
}

TEST(Menu, ThePanelGoesUpAndDownAndLoadsOnlyWhileUp) {
    MenuWorld w({{"menu", "menu_levelgen"}, {"3", "menu_target"}});
    w.begin();
    w.frames(1);
    Menu* m = w.find("Menu")->get<Menu>();
    Object* panel = w.find("menu_level");
    auto y = [&] { return panel->transform().position().y; };
    EXPECT_FLOAT_EQ(y(), 0.0f) << "lowered before the first frame";

    // Writing Name directly stands in for a tap, because the level buttons cannot be relied on to
    // be in reach while the panel is down. The name must also be used up, or it would load the
    // scene once the panel is raised.
    m->Name = "3"; // a level button while the panel is down
    w.frames(2);
    EXPECT_EQ(w.rt->sceneName(), "menu");
    EXPECT_EQ(m->Name, "");

    w.tap("b_play");
    EXPECT_FLOAT_EQ(y(), 100.0f);
    m->Name = "b_back";
    w.frames(2);
    EXPECT_FLOAT_EQ(y(), 0.0f) << "lowered, nothing loaded";
    EXPECT_EQ(w.rt->sceneName(), "menu");

    // The first "b_play" raises the panel. The second finds it up, is tried as a scene and fails
    // with one log line; the menu must still take "3" afterwards.
    m->Name = "b_play";
    w.frames(1);
    m->Name = "b_play"; // while up it is first taken as a scene name
    w.frames(2);
    EXPECT_EQ(w.countPrefix("cannot load scene \"b_play\""), 1);
    m->Name = "3";
    w.frames(2);
    EXPECT_EQ(w.rt->sceneName(), "3");
}

TEST(Menu, ExitQuitsAtOnce) {
    MenuWorld w({{"menu", "menu_levelgen"}});
    w.begin();
    w.frames(1);
    w.find("Menu")->get<Menu>()->Name = "b_exit";
    w.frames(1);
    EXPECT_TRUE(w.platform.quitRequested);
}

} // namespace
} // namespace orc

namespace orc {
namespace {

/// Which of an icon's marks show: "lock", "done", both or none.
std::string marksOf(Object& icon) {
    std::string out;
    // The order of this list fixes the result: an icon that wrongly shows both marks reads
    // "lock+done". activeSelf looks at the mark's own switch, not at its parents.
    for (const char* mark : {"lock", "done"})
        if (Object* m = icon.child(mark); m && m->activeSelf()) out += out.empty() ? mark : std::string("+") + mark;
    return out.empty() ? "none" : out;
}

/// Loads `fixture` as `scene` with "lock" and "done" marks on its template icon, put before the
/// child that begins with `before`, and `level` levels won.
void withMarks(MenuWorld& w, const std::string& scene, const std::string& fixture, const std::string& before,
               int32_t level) {
    // Both marks start switched off, so a mark that shows was switched on by the grid. The text
    // ends with a comma because it goes in front of an existing child in the JSON list.
    const std::string marks = R"({"name": "lock", "active": false, "components": [{"type": "SpriteRenderer"}]},
        {"name": "done", "active": false, "components": [{"type": "SpriteRenderer"}]},
        )";
    std::string text = test::fixtureText(fixture);
    // A replaced length of 0 makes this an insertion in front of the first match of `before`.
    text.replace(text.find(before), 0, marks);
    w.write("scenes/" + scene + ".json", text);
    w.prefs->setInt("level", level);
    w.begin();
}

TEST(LevelGrids, MarkLockedLevelsWithALockAndWonLevelsAsDone) {
    // Both grids tell the three states apart the same way: won levels done, the next one
    // plain and open, the rest locked.
    for (int32_t level : {0, 3, 22}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // With 3 won, icons 1 to 3 are done, 4 is plain and 5 onwards are locked. With 22 won, the
        // plain one would be 23, past both grids, so every icon is done.
        auto expected = [&](int n) { return n <= level ? "done" : n == level + 1 ? "none" : "lock"; };
        {
            MenuWorld w({{"NewMenu", "menu_main"}});
            withMarks(w, "NewMenu", "menu_main", R"({"name": "num")", level);
            w.frames(2);
            Object* levels = w.find("levels");
            ASSERT_EQ(levels->children().size(), 22u);
            for (int n = 1; n <= 22; ++n)
                EXPECT_EQ(marksOf(*levels->children()[static_cast<size_t>(n - 1)]), expected(n))
                    << "campaign icon " << n;
        }
        {
            MenuWorld w({{"menu", "menu_levelgen"}});
            // The marks go in front of "shadow" so that "number" stays the last child, which is
            // the one the generator moves forward to -0.1. Added at the end, they would take its
            // place.
            withMarks(w, "menu", "menu_levelgen", R"({"name": "shadow")", level);
            Object* grid = w.find("grid");
            ASSERT_EQ(grid->children().size(), 16u);
            for (int n = 1; n <= 16; ++n) {
                Object* icon = grid->children()[static_cast<size_t>(n - 1)].get();
                EXPECT_EQ(marksOf(*icon), expected(n)) << "simple menu icon " << n;
                EXPECT_FLOAT_EQ(icon->child("number")->get<TextMesh>()->offsetZ, n <= level + 1 ? -0.1f : 0.0f)
                    << "the marks come before the texts, which keep their order";
            }
        }
    }
}

} // namespace
} // namespace orc
