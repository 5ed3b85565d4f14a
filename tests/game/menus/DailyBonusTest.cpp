// The daily gift and the rewarded bonus, each once a day by the day of the month.
#include "game/menus/DailyBonus.h"

#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

// World height, because the objects are hung under "s0" at the start and their local height then
// depends on that parent.
float worldY(MenuWorld& w, const char* name) { return w.find(name)->transform().position().y; }

TEST(DailyBonus, FirstStartOffersBothAndJoinsThemToTheStartPanel) {
    MenuWorld w({{"NewMenu", "menu_daily"}});
    w.begin();
    w.frames(1);
    for (const char* n : {"DailyBonus_button", "Rewarded", "text_you_receive"}) {
        EXPECT_EQ(w.find(n)->parent(), w.find("s0")) << n;
    }
    EXPECT_FLOAT_EQ(worldY(w, "DailyBonus_button"), 2.0f) << "world position kept";
    EXPECT_FLOAT_EQ(worldY(w, "Rewarded"), 2.0f);
    EXPECT_NE(w.find("text_you_receive"), nullptr);
}

TEST(DailyBonus, TheGiftPaysTwentyHidesItselfAndTheTextLeavesAfterTwoSeconds) {
    MenuWorld w({{"NewMenu", "menu_daily"}});
    w.prefs->setInt("coins", 7);
    w.begin();
    w.frames(1);
    w.tap("DailyBonus_button");
    EXPECT_EQ(w.prefs->getString("Gifta"), "05");
    // The gift is added to the stored balance: 7 + 20 = 27. The three coin texts must follow in
    // the same frame as the tap.
    EXPECT_EQ(w.prefs->getInt("coins"), 27);
    for (const char* t : {"coins", "coins1", "coins2"}) EXPECT_EQ(w.text(t), "27") << t;
    EXPECT_FLOAT_EQ(w.find("DailyBonus_button")->transform().localPosition().y, 900.0f);
    w.tap("other"); // a tap on another button gives nothing more
    EXPECT_EQ(w.prefs->getInt("coins"), 27);
    w.frames(100); // 1.7 s after the claim
    EXPECT_NE(w.find("text_you_receive"), nullptr);
    // Together with the 100 frames before, this makes about 2.2 s since the claim, just past the
    // two seconds after which the text is removed.
    w.frames(30);
    EXPECT_EQ(w.find("text_you_receive"), nullptr);
}

TEST(DailyBonus, ABalanceNearTheLargestStaysThereInsteadOfWrapping) {
    // A wrapped balance would read negative, and the next start would reset it to 0.
    MenuWorld w({{"NewMenu", "menu_daily"}});
    // The balance starts at 2147483642, so the gift of 20 would pass the largest int32 by 15. It
    // must stop at 2147483647, and the later reward of 10 must leave it there.
    w.prefs->setInt("coins", 2147483647 - 5);
    w.begin();
    w.frames(1);
    w.tap("DailyBonus_button");
    EXPECT_EQ(w.prefs->getInt("coins"), 2147483647);
    w.tap("Rewarded");
    EXPECT_EQ(w.prefs->getInt("coins"), 2147483647);
    EXPECT_EQ(w.text("coins"), "2147483647");
}

TEST(DailyBonus, TheRewardedBonusPaysTenAndAsksForAVideo) {
    MenuWorld w({{"NewMenu", "menu_daily"}});
    w.begin();
    w.frames(1);
    w.tap("Rewarded");
    EXPECT_EQ(w.find("CallAd1")->transform().position(), Vec3(0, 3, 0));
    EXPECT_EQ(w.prefs->getString("Rewarda"), "05");
    EXPECT_EQ(w.prefs->getInt("coins"), 10);
    EXPECT_EQ(w.text("coins2"), "10");
    EXPECT_FLOAT_EQ(w.find("Rewarded")->transform().localPosition().y, 900.0f);
    // 200 frames are well over three seconds, so a removal timer started by this claim would have
    // run out by now.
    w.frames(200);
    EXPECT_NE(w.find("text_you_receive"), nullptr) << "only the daily gift takes the text away";
    // Each bonus has a stamp of its own, so claiming the reward leaves the gift open: 10 + 20 =
    // 30.
    w.tap("DailyBonus_button");
    EXPECT_EQ(w.prefs->getInt("coins"), 30) << "both gifts on one day";
}

TEST(DailyBonus, AClaimCountsForTheSameDayNumberOfAnyMonth) {
    struct Case {
        const char* now;
        const char* gifta;
        const char* rewarda;
        bool giftHidden, rewardHidden;
    };
    // A button is hidden when its stamp equals the two-digit day in the date. On the 5th "05"
    // hides it, on the 6th the same stamp offers it again, and "5" never equals "05".
    const Case cases[] = {
        {"03/05/2026 09:00:00", "05", "", true, false}, {"03/06/2026 00:00:01", "05", "05", false, false},
        {"04/05/2026 23:59:59", "05", "", true, false}, // a month later: still "today"
        {"03/05/2026 09:00:00", "", "05", false, true}, {"12/31/2026 09:00:00", "31", "31", true, true},
        {"03/05/2026 09:00:00", "5", "", false, false}, // a stamp is two characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.now) + " gift " + c.gifta + " reward " + c.rewarda);
        MenuWorld w({{"NewMenu", "menu_daily"}});
        // The date and both stamps must be in place before begin(), since the start of the scene
        // decides what is offered.
        w.platform.now = c.now;
        w.prefs->setString("Gifta", c.gifta);
        w.prefs->setString("Rewarda", c.rewarda);
        w.begin();
        w.frames(1);
        EXPECT_FLOAT_EQ(worldY(w, "DailyBonus_button"), c.giftHidden ? 900.0f : 2.0f);
        EXPECT_FLOAT_EQ(worldY(w, "Rewarded"), c.rewardHidden ? 900.0f : 2.0f);
        w.frames(1);
        // One claimed bonus is enough to remove the text at the start: with the gift stamped "05"
        // on the 5th and no reward stamp, the reward is still offered but the text is gone.
        EXPECT_EQ(w.find("text_you_receive") != nullptr, !c.giftHidden && !c.rewardHidden);
    }
}

} // namespace
} // namespace orc
