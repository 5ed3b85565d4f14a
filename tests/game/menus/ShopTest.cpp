// Shop items and bonus level icons showing their stored state.
#include "game/menus/OnItemShop.h"
#include "game/menus/OnLevelBuy.h"

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

// Checks that shop items and bonus level icons show what the store holds. Most tests write a
// stored value, start the menu fixture and read the resulting texts, colours, colliders and child
// objects. Others change the store while the menu runs and send "Show", which makes the object
// read it again. The price validation is tested on a bare component without a world.
int childrenNamed(Object* o, const char* name) {
    int n = 0;
    for (auto& c : o->children()) n += c->name == name;
    return n;
}

TEST(OnItemShop, ShowsTheNextPriceAndTheLevelAndRetiresAtTheTop) {
    struct Case {
        const char* item;
        int32_t stored;
        const char* price;
        const char* level;
        bool retired;
    };
    const Case cases[] = {
        {"speed", 0, "100", "0", false},  {"speed", 1, "250", "1", false}, {"speed", 2, "500", "2", false},
        {"speed", 3, "", "3", true},      {"speed", 7, "", "7", true}, // above the top is shown as the top
        {"speed", -1, "", "-1", false}, // written by something else: no price, nothing sold
        {"lucky", 2, "", "2", false},   // fewer prices than levels: no price
        {"lucky", 0, "free", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " " + std::to_string(c.stored));
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt(c.item, c.stored);
        w.begin();
        w.frames(2);
        Object* buyS = w.find(c.item)->child("buyS");
        EXPECT_EQ(buyS->get<TextMesh>()->text, c.price);
        EXPECT_EQ(buyS->get<OnItemShop>()->ItemLvl, c.stored);
        // Searched by loop, so an item without a "lvl" child is simply not checked for it.
        for (auto& child : buyS->children())
            if (child->name == "lvl") {
                EXPECT_EQ(child->get<TextMesh>()->text, c.level);
            }
        // The fixture's "speed" button has two children named "btn" and "lucky" has none. Retiring
        // has to remove both, not just the first.
        EXPECT_EQ(childrenNamed(buyS, "btn"), c.retired ? 0 : (std::string(c.item) == "speed" ? 2 : 0));
        // Only retirement turns the collider off. An item with an empty price, such as speed at
        // -1, can still be tapped.
        EXPECT_EQ(buyS->get<BoxCollider>()->enabled(), !c.retired);
    }
}

TEST(OnItemShop, ShowRereadsTheStore) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    w.frames(1);
    Object* speed = w.find("speed");
    // Changed after the start, when the item still shows level 0, so the new price can only come
    // from the message.
    w.prefs->setInt("speed", 2);
    w.rt->send(speed, "Show");
    EXPECT_EQ(speed->child("buyS")->get<TextMesh>()->text, "500");
    EXPECT_EQ(speed->child("buyS")->child("lvl")->get<TextMesh>()->text, "2");
}

TEST(OnItemShop, ValidationNamesMissingAndUnreadablePrices) {
    OnItemShop shop;
    shop.MaxLvl = 3;
    // One list with two faults: two prices for three levels, and an unreadable one at index 1. The
    // count is reported first.
    shop.CostLvl = {"100", "lots"};
    std::vector<std::string> problems;
    shop.check({}, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("only 2 prices"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("CostLvl[1] \"lots\""), std::string::npos) << problems[1];
    shop.CostLvl = {"100", "250", "500"};
    // Emptied so that only the second check's findings are counted.
    problems.clear();
    shop.check({}, problems);
    EXPECT_TRUE(problems.empty());
}

// 2 and -1 are there to show that a value merely other than zero does not unlock.
TEST(OnLevelBuy, OnlyExactlyOneUnlocksTheIcon) {
    for (int32_t stored : {0, 1, 2, -1}) {
        SCOPED_TRACE(stored);
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt("1_mines", stored);
        w.begin();
        w.frames(2);
        Object* icon = w.find("1_mines");
        const bool open = stored == 1;
        EXPECT_EQ(icon->get<BoxCollider>()->enabled(), open);
        EXPECT_EQ(icon->get<SpriteRenderer>()->color,
                  open ? Color(0.4f, 1.0f, 0.5f, 1.0f) : Color(0.4f, 0.3f, 0.5f, 1.0f));
        // The price button exists exactly while the level is locked.
        EXPECT_EQ(icon->child("buy") != nullptr, !open);
    }
}

TEST(OnLevelBuy, AnIconWithoutAPriceButtonUnlocksToo) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    Object* icon = w.find("2_laberint");
    w.rt->destroy(icon->child("buy"));
    // Lets the removal take effect, so that "Show" meets an icon that has no price button.
    w.frames(1);
    w.prefs->setInt("2_laberint", 1);
    w.rt->send(icon, "Show");
    EXPECT_TRUE(icon->get<BoxCollider>()->enabled());
}

} // namespace
} // namespace orc
