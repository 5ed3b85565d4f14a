// The start-up scene: sound switch, repaired balance and progress, language, then the menu.
#include "game/player_data/ChangeLang.h"

#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

struct Launch {
    const char* system;                                ///< The system language the platform reports.
    std::optional<int32_t> coins, level, sounds, lang; ///< Stored before the launch (none: missing).
    int32_t wantLang, wantCoins, wantLevel;
    float wantVolume;      ///< Global volume while the start-up scene is on screen.
    const char* wantTitle; ///< The menu's translated text.
};

TEST(ChangeLang, RepairsTheStoreSetsTheLanguageAndOpensTheMenu) {
    const Launch launches[] = {
        // First launch on a Russian phone: nothing stored, so silent until the menu says otherwise.
        {"ru", {}, {}, {}, {}, 1, 0, 0, 0.0f, "Играть"},
        // Back on an English phone after a Russian launch; values broken by something else.
        {"en", -5, -3, 1, 1, 0, 0, 0, 1.0f, "Play"},
        // A language close to Russian is not Russian; healthy values stay as they are.
        {"uk", 42, 7, 0, 1, 0, 42, 7, 0.0f, "Play"},
        {"be", 0, 0, 1, {}, 0, 0, 0, 1.0f, "Play"},
        {"ru_RU", 3, 1, 1, 0, 1, 3, 1, 1.0f, "Играть"},
    };
    for (const Launch& c : launches) {
        SCOPED_TRACE(c.system);
        MenuWorld w({{"start", "menu_start"}, {"NewMenu", "menu_lang"}});
        w.platform.lang = c.system;
        if (c.coins) w.prefs->setInt("coins", *c.coins);
        if (c.level) w.prefs->setInt("level", *c.level);
        if (c.sounds) w.prefs->setInt("sounds", *c.sounds);
        if (c.lang) w.prefs->setInt("lang", *c.lang);
        w.begin();
        EXPECT_FLOAT_EQ(w.rt->volume(), c.wantVolume) << "set when the start-up scene is made";

        Vec3 lastSeen{0.0f};
        int frames = 0;
        while (w.rt->sceneName() != "NewMenu" && frames < 5) {
            w.frames(1);
            ++frames;
            if (Object* s = w.find("Start")) lastSeen = s->transform().position();
        }
        ASSERT_EQ(w.rt->sceneName(), "NewMenu");
        EXPECT_EQ(lastSeen, Vec3(2, 100, 3)) << "moved out of view, x and z kept";
        EXPECT_EQ(w.prefs->getInt("lang"), c.wantLang);
        EXPECT_EQ(w.prefs->getInt("coins"), c.wantCoins);
        EXPECT_EQ(w.prefs->getInt("level"), c.wantLevel);
        auto all = w.prefs->all();
        EXPECT_TRUE(all.count("coins") && all.count("level")) << "written even when they read 0";
        w.frames(2);
        EXPECT_EQ(w.text("title"), c.wantTitle);
        EXPECT_NE(w.find("Music"), nullptr) << "the music survives the scene change";
    }
}

TEST(ChangeLang, OnlyRussianCodesCountAsRussian) {
    for (const char* yes : {"ru", "ru_RU", "ru-RU", "ru_UA.UTF-8"}) EXPECT_TRUE(ChangeLang::isRussian(yes)) << yes;
    for (const char* no : {"", "r", "en", "uk", "be", "rue", "kk", "RU_ru"})
        EXPECT_FALSE(ChangeLang::isRussian(no)) << no;
}

} // namespace
} // namespace orc
