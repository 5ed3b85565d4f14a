// Prices the balance does not cover look so; a refused purchase is the click alone.
#include "game/menus/PriceTag.h"

#include "engine/physics/Collider.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

/// The menu fixture with a price tag on the speed item's button, whose graphics are a sprite.
void writeTaggedMenu(MenuWorld& w) {
    // The scene file has to be edited and written back before begin(), so each test calls this
    // first and only then sets coins and starts the world.
    std::string text = test::fixtureText("menu_main");
    // Replaces the first match only, and the fragment must match the fixture character for
    // character, spaces included.
    auto edit = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    edit(R"({"type": "OnItemShop", "MaxLvl": 3, "CostLvl": ["100", "250", "500"]})",
         R"({"type": "OnItemShop", "MaxLvl": 3, "CostLvl": ["100", "250", "500"]}, {"type": "PriceTag"})");
    // Of the two children named "btn" the first gets the sprite. Its colour is the one the
    // affordable case expects to find untouched.
    edit(
        R"({"name": "btn"}, {"name": "btn"},)",
        R"({"name": "btn", "components": [{"type": "SpriteRenderer", "color": [1, 0.84, 0.25, 1]}]}, {"name": "btn"},)");
    w.write("scenes/NewMenu.json", text);
}

// Pins the comparison at its boundary: 99 coins against 100 are too few, while exactly 100 are
// enough. Each case starts a fresh world, so no colour carries over from the case before.
TEST(PriceTag, APriceAboveTheBalanceLooksUnaffordable) {
    struct Case {
        int32_t coins;
        bool poor;
    };
    // The first price is 100.
    for (const Case c : {Case{0, true}, Case{99, true}, Case{100, false}, Case{5000, false}}) {
        SCOPED_TRACE(c.coins);
        MenuWorld w({{"NewMenu", "menu_main"}});
        writeTaggedMenu(w);
        w.prefs->setInt("coins", c.coins);
        w.begin();
        w.frames(2);
        Object* buyS = w.find("speed")->child("buyS");
        auto* tag = buyS->get<PriceTag>();
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(buyS->get<TextMesh>()->color, c.poor ? tag->poorText : tag->richText);
        EXPECT_EQ(buyS->child("btn")->get<SpriteRenderer>()->color,
                  c.poor ? tag->poorColor : Color(1, 0.84f, 0.25f, 1));
    }
}

TEST(PriceTag, ABalanceThatFallsBelowThePriceTurnsItUnaffordable) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    writeTaggedMenu(w);
    w.prefs->setInt("coins", 300);
    w.begin();
    w.frames(2);
    Object* buyS = w.find("speed")->child("buyS");
    auto* tag = buyS->get<PriceTag>();
    EXPECT_EQ(buyS->get<TextMesh>()->color, tag->richText) << "100 of 300";
    // The tap pays 100 of the 300 coins and raises the item to its next price, so one purchase
    // changes both sides of the comparison: 200 coins now stand against 250.
    w.tap(buyS);
    w.frames(1);
    EXPECT_EQ(w.audio.count("buy"), 1);
    EXPECT_EQ(buyS->get<TextMesh>()->text, "250");
    EXPECT_EQ(buyS->get<TextMesh>()->color, tag->poorText) << "250 of 200";
    // Written straight to the store with no message sent, so the tag has to notice the new balance
    // by itself within one frame. 250 against 250 is enough again.
    w.prefs->setInt("coins", 250);
    w.frames(1);
    EXPECT_EQ(buyS->get<TextMesh>()->color, tag->richText) << "the daily gift or a level paid in";
}

TEST(PriceTag, ARefusedPurchaseIsTheClickAloneAndLeavesTheButtonWhereItIs) {
    // Too few coins, or a price that is no number: the click, and nothing sent, moved or stored.
    struct Case {
        const char* button; ///< Path of the price button.
        const char* price;  ///< Its text; null keeps the scene's.
    };
    for (const Case c : {Case{"speed/buyS", nullptr}, Case{"speed/buyS", "free"}, Case{"1_mines/buy", nullptr}}) {
        SCOPED_TRACE(std::string(c.button) + " " + (c.price ? c.price : ""));
        MenuWorld w({{"NewMenu", "menu_main"}});
        writeTaggedMenu(w);
        w.prefs->setInt("coins", 40);
        w.begin();
        w.frames(2);
        const std::string path(c.button);
        // Splits "speed/buyS" into the object to find, "speed", and its child, "buyS".
        const auto slash = path.find('/');
        Object* button = w.find(path.substr(0, slash))->child(path.substr(slash + 1));
        // Set after the starting frames, in which the item shows its own price, so that "free" is
        // still there when the tap comes.
        if (c.price) button->get<TextMesh>()->text = c.price;
        const Vec3 home = button->transform().localPosition();
        w.tap(button);
        // Twelve frames give a late sound or a movement time to show up before the checks.
        w.frames(12);
        // Fatal on a wrong count, because the next line reads the first entry.
        ASSERT_EQ(w.audio.played.size(), 1u) << "the click and no other sound";
        EXPECT_EQ(w.audio.played[0].clip, "click");
        EXPECT_EQ(w.prefs->getInt("coins"), 40) << "nothing is taken";
        EXPECT_EQ(button->transform().localPosition(), home) << "the button does not move";
    }
}

} // namespace
} // namespace orc
