// Scene texts in both languages.
#include "game/player_data/Lang.h"

#include "engine/prefs/PrefStore.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::Level;

// Stored value 0 picks the English text and 1 the Russian. Any other value leaves the scene's own
// text alone. An empty translation still counts as a text, so "blank" really goes blank in
// English.
TEST(Lang, PicksTheStoredLanguageOnceAndLeaves) {
    struct Case {
        int32_t lang;
        const char* title;
        const char* blank;
    };
    const Case cases[] = {
        {0, "Pause", ""}, {1, "Пауза", "Пусто"}, {2, "scene text", "scene text"}, {-1, "scene text", "scene text"}};
    for (const Case& c : cases) {
        auto prefs = makeMemoryPrefStore();
        prefs->setInt("lang", c.lang);
        Level l({{"t", "level_lang"}}, "t", prefs.get());
        l.frames(1);
        EXPECT_EQ(l.text("title"), c.title) << c.lang;
        EXPECT_EQ(l.text("blank"), c.blank) << c.lang;
        EXPECT_EQ(l.find("title")->get<Lang>(), nullptr) << "removed itself";
        // Switches 0 to 1 and 1 to 0, so a text that still followed the setting would change.
        prefs->setInt("lang", 1 - c.lang);
        l.frames(2);
        EXPECT_EQ(l.text("title"), c.title) << "chosen once";
    }
}

} // namespace
} // namespace orc
