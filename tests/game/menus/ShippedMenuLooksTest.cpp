// The shipped menu tells the player what he can afford and where he stands in the campaign.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Renderers.h"
#include "game/menus/PriceTag.h"

namespace orc {
namespace {

// Runs the real menu scene from the game's data directory on an in-memory store, without a window
// or saved progress. The constructor stores level and coins first, then loads the scene and plays
// two frames, so the menu's components have read the values before a test looks. The tests then
// walk the live objects and compare what they show with the stored numbers.
struct ShippedMenu {
    // Declared before the runtime, which holds a plain pointer to it: members are destroyed in
    // reverse order, so the store outlives its user.
    std::unique_ptr<PrefStore> prefs = makeMemoryPrefStore();
    std::unique_ptr<Runtime> rt;
    ShippedMenu(int32_t level, int32_t coins) {
        prefs->setInt("level", level);
        prefs->setInt("coins", coins);
        RuntimeConfig cfg;
        cfg.dataDir = ORCADE_DATA_DIR;
        cfg.prefs = prefs.get();
        rt = std::make_unique<Runtime>(cfg);
        rt->onLog = [](const std::string&) {};
        auto err = rt->loadSceneNow("NewMenu");
        EXPECT_FALSE(err) << *err;
        for (int i = 0; i < 2; ++i) rt->frame(1.0 / 60.0);
    }
};

TEST(ShippedMenu, EveryPriceShowsWhetherTheBalanceCoversIt) {
    for (int32_t coins : {0, 45, 100000}) {
        SCOPED_TRACE(coins);
        ShippedMenu m(0, coins);
        int buttons = 0;
        for (Object* o : m.rt->allObjects()) {
            if (o->name != "buy" && o->name != "buyS") continue;
            ++buttons;
            auto* tag = o->get<PriceTag>();
            ASSERT_NE(tag, nullptr) << o->parent()->name << "/" << o->name << " has no price tag";
            const auto* text = o->get<TextMesh>();
            // The expected side comes from the tag's own rule, so this checks that the colour
            // follows the rule, not the rule itself.
            const bool poor = PriceTag::unaffordable(text->text, coins);
            EXPECT_EQ(text->color, poor ? tag->poorText : tag->richText) << o->parent()->name << " at " << text->text;
        }
        // Without this the loop would pass on a scene with no price buttons.
        EXPECT_GT(buttons, 0);
    }
}

TEST(ShippedMenu, TheCampaignGridShowsWonOpenAndLockedLevels) {
    ShippedMenu m(3, 0);
    Object* levels = m.rt->find("levels");
    ASSERT_NE(levels, nullptr);
    for (auto& icon : levels->children()) {
        const int n = std::stoi(icon->name);
        Object* lock = icon->child("lock");
        Object* done = icon->child("done");
        ASSERT_TRUE(lock && done) << n;
        // With 3 stored, levels 1 to 3 are done, 4 shows neither mark, and 5 onward are locked.
        EXPECT_EQ(done->activeSelf(), n <= 3) << n;
        EXPECT_EQ(lock->activeSelf(), n > 4) << n;
    }
}

} // namespace
} // namespace orc
