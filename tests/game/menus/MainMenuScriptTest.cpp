// The main menu: status texts, stages, taps, starting play, quitting, switches and purchases.
#include <functional>
#include <limits>
#include <map>

#include "game/menus/MainMenuScript.h"

#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/menus/LevelGenerateNew.h"
#include "tests/TestKit.h"

namespace orc {
namespace {

using test::MenuWorld;

MainMenuScript* menuOf(MenuWorld& w) { return w.find("MainMenu")->get<MainMenuScript>(); }

// A missing object gives a readable placeholder instead of a null access, so a failed comparison
// names the box that was not found.
std::string look(MenuWorld& w, const std::string& box) {
    Object* o = w.find(box);
    return o ? o->get<SpriteRenderer>()->sprite : "<no " + box + ">";
}

// The opacity of the loading overlay is the progress of a start or a quit: both raise it by the
// frame time and act once it reaches 1.
float overlayAlpha(MenuWorld& w) { return w.find("bp_loading")->get<SpriteRenderer>()->color[3]; }

// What is on record before the menu starts. An empty optional leaves its key unwritten, which is
// how a first start looks; the cases fill the fields by position, so their order matters.
struct Stored {
    std::optional<int32_t> bonus, level, coins, jr, sounds;
    std::optional<float> timer;
    // This one is no stored preference: it is set on the level grid and is the whole of which
    // "level" is a share.
    int32_t levelCount = 22;
};

// The expected state after one frame. soundsAfter is checked twice, as the stored switch and as
// the volume, since the two must agree after the start.
struct StartTexts {
    Stored stored;
    const char *opened, *best, *completed, *coins, *joyLook, *soundLook;
    int32_t soundsAfter;
};

TEST(MainMenuScript, StartUpWritesTheStatusTextsAndSwitchLooks) {
    // In the second row one bonus level of two gives 50%, 75.9 s are cut to 1:15, and 7 levels of
    // 22 are 31.8, cut to 31%. A record above zero lets the stored sound switch stand.
    const StartTexts cases[] = {
        // First start: sound is forced on while no survival time is on record.
        {{}, "0%", "0:00", "0%", "0", "off", "on", 1},
        {{1, 7, 120, 1, 0, 75.9f}, "50%", "1:15", "31%", "120", "on", "off", 0},
        {{2, 22, 5, 0, 1, 9.99f}, "100%", "0:09", "100%", "5", "off", "on", 1},
        {{0, 0, 0, 0, 0, 59.5f}, "0%", "0:59", "0%", "0", "off", "off", 0},
        {{0, 0, 0, 0, 0, 60.0f}, "0%", "1:00", "0%", "0", "off", "off", 0},
        {{0, 0, 0, 0, 0, 600.0f}, "0%", "10:00", "0%", "0", "off", "off", 0},
        // A player who switched sound off but has no record yet hears it again.
        {{0, 0, 0, 0, 0, 0.0f}, "0%", "0:00", "0%", "0", "off", "on", 1},
        // 1 of 30 is 3.33...: cut toward zero.
        {{0, 1, 0, 0, 0, 1.0f, 30}, "0%", "0:01", "3%", "0", "off", "off", 0},
        // Values written by something else: a look that does not exist leaves the scene's look;
        // a bonus count past the two bonus levels there are counts as 2.
        {{3, 0, 0, 5, 0, 1.0f}, "100%", "0:01", "0%", "0", "scene look", "off", 0},
        // Records no clock reaches show the largest time, never a wrapped one; the largest balance.
        {{0, 0, 2147483647, 0, 0, 1e30f}, "0%", "2147483647:59", "0%", "2147483647", "off", "off", 0},
        {{0, 0, 0, 0, 0, std::numeric_limits<float>::infinity()}, "0%", "2147483647:59", "0%", "0", "off", "off", 0},
    };
    for (const StartTexts& c : cases) {
        SCOPED_TRACE(std::string(c.opened) + " " + c.best + " " + c.completed);
        MenuWorld w({{"NewMenu", "menu_main"}});
        const Stored& s = c.stored;
        if (s.bonus) w.prefs->setInt("bonus", *s.bonus);
        if (s.level) w.prefs->setInt("level", *s.level);
        if (s.coins) w.prefs->setInt("coins", *s.coins);
        if (s.jr) w.prefs->setInt("jr", *s.jr);
        if (s.sounds) w.prefs->setInt("sounds", *s.sounds);
        if (s.timer) w.prefs->setFloat("timer", *s.timer);
        w.begin();
        // The count must be set between begin() and the first frame, because that frame writes the
        // percentage from it.
        w.find("levels")->get<LevelGenerateNew>()->LevelCount = s.levelCount;
        w.frames(1);
        EXPECT_EQ(w.text("l_opened"), c.opened);
        EXPECT_EQ(w.text("best"), c.best);
        EXPECT_EQ(w.text("l_completed"), c.completed);
        for (const char* t : {"coins", "coins1", "coins2"}) EXPECT_EQ(w.text(t), c.coins) << t;
        EXPECT_EQ(look(w, "checkbox"), c.joyLook);
        EXPECT_EQ(look(w, "checkbox2"), c.soundLook);
        EXPECT_EQ(w.prefs->getInt("sounds"), c.soundsAfter);
        EXPECT_FLOAT_EQ(w.rt->volume(), static_cast<float>(c.soundsAfter));
    }
}

TEST(MainMenuScript, StageButtonsMoveThePanelsOnTheNextFrame) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    w.frames(1);
    MainMenuScript* m = menuOf(w);
    // The panels share this parent, which moves up 10 units per stage, so stage 5 puts it at y 50.
    Object* stage = w.find("MenuStage");
    struct Step {
        const char* button;
        int32_t stage;
    };
    // "back" goes to 1 from the stages 2 to 5, and to 0 from 0 and 1.
    const Step steps[] = {{"back", 0}, {"Play", 1},   {"b_company", 2}, {"back", 1},        {"b_bonus", 3},
                          {"back", 1}, {"b_shop", 4}, {"back", 1},      {"b_survival1", 5}, {"back", 1},
                          {"back", 0}, {"b_shop", 4}, {"Play", 1}};
    int clicks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        // Kept to tell the two halves of a stage change apart: the tap's frame changes the number,
        // and the parent follows one frame later.
        const float before = stage->transform().localPosition().y;
        w.tap(s.button);
        EXPECT_EQ(m->stage, s.stage) << "changed at once";
        EXPECT_FLOAT_EQ(stage->transform().localPosition().y, before) << "the panels move next frame";
        w.frames(1);
        EXPECT_FLOAT_EQ(stage->transform().localPosition().y, 10.0f * static_cast<float>(s.stage));
        EXPECT_EQ(w.audio.count("click"), ++clicks) << "every stage button clicks";
        EXPECT_EQ(m->Name, "") << "cleared at the end of the frame";
        EXPECT_EQ(m->NameGO.get(), nullptr);
    }
}

TEST(MainMenuScript, TapsThatNameNoButtonChangeNothing) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    w.frames(1);
    // An object without the tag, a two-letter name that is no number, a locked level icon.
    for (const char* name : {"untagged", "ab", "2"}) {
        SCOPED_TRACE(name);
        w.tap(name);
        w.frames(1);
        EXPECT_EQ(menuOf(w)->stage, 0);
        EXPECT_EQ(menuOf(w)->ok, 0);
        // A click sound means that a button was recognised, so silence shows the tap was dropped
        // before any action and not merely without effect.
        EXPECT_EQ(w.audio.count("click"), 0);
    }
    w.tap("1_mines"); // not bought: its collider is off, the tap goes through
    EXPECT_EQ(menuOf(w)->ok, 0);
}

TEST(MainMenuScript, ParentOfATappedButtonIsLogged) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    w.frames(1);
    w.tap("rightjoy");
    EXPECT_EQ(w.count("settings"), 1);
    w.tap("Play"); // a top-level button has no parent to name
    // The log still holds just the "settings" line from the first tap, so the tap on "Play" added
    // nothing, not even an empty line.
    EXPECT_EQ(w.log.size(), 1u);
}

struct StartCase {
    const char* button;  ///< What is tapped.
    const char* scene;   ///< What loads.
    const char* panel;   ///< What shrinks away.
    bool playMoves;      ///< "Play" goes to x 900.
    int32_t bonusBought; ///< Stored before, so that a bonus icon can be tapped.
};

TEST(MainMenuScript, StartsFadeInAndLoadOnceTheOverlayIsOpaque) {
    // One case for each way to start play. A level icon and a bonus icon load the scene they are
    // named after, while "b_survival" maps to "Survival1". The bonus start is the one that leaves
    // "Play" where it stands.
    const StartCase cases[] = {
        {"1", "1", "levels", true, 0},
        {"1_mines", "1_mines", "s3", false, 1},
        {"b_survival", "Survival1", "s5", true, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.button);
        MenuWorld w({{"NewMenu", "menu_main"}, {c.scene, "menu_target"}});
        // A bonus icon can be tapped only after its purchase is on record. For the other two cases
        // this stores 0, which reads the same as no value.
        w.prefs->setInt("1_mines", c.bonusBought);
        w.begin();
        w.frames(1);
        MainMenuScript* m = menuOf(w);
        const float playY = w.find("Play")->transform().position().y;
        // A frame time that adds up exactly: the overlay is opaque after four frames.
        w.tap(c.button, 0.25);
        EXPECT_EQ(m->ok, 1);
        EXPECT_EQ(m->load, c.scene);
        EXPECT_FLOAT_EQ(w.find("bp_loading")->transform().localPosition().y, 0.0f);
        EXPECT_FLOAT_EQ(w.find("Play")->transform().position().x, c.playMoves ? 900.0f : -2.5f);
        EXPECT_FLOAT_EQ(w.find("Play")->transform().position().y, playY);
        EXPECT_EQ(w.find("settings")->transform().position().y, 900.0f) << "the switches leave the view";
        // The shrinking is done by a component added to the panel during the tap's frame, so it
        // must be the last in the list.
        EXPECT_EQ(w.find(c.panel)->components().back()->typeName(), "ScaleMinimize");
        EXPECT_EQ(w.audio.count("click"), 1);
        // The tap's own frame already takes part in the fade. At 0.25 a frame the overlay stands
        // at 0.25 now, at 0.75 after two more and at 1 after the fourth.
        EXPECT_FLOAT_EQ(overlayAlpha(w), 0.25f);
        w.frames(2, 0.25);
        EXPECT_FLOAT_EQ(overlayAlpha(w), 0.75f);
        EXPECT_EQ(w.rt->sceneName(), "NewMenu");
        w.frames(1, 0.25); // alpha reaches 1: the load is asked for
        EXPECT_EQ(w.rt->sceneName(), "NewMenu");
        // The request is carried out in the frame after the one that made it, so the old scene
        // keeps its name for one frame longer.
        w.frames(1, 0.25);
        EXPECT_EQ(w.rt->sceneName(), c.scene);
        EXPECT_NE(w.find("arrived"), nullptr);
    }
}

TEST(MainMenuScript, AStartTapDuringALoadReplacesTheScene) {
    MenuWorld w({{"NewMenu", "menu_main"}, {"Survival1", "menu_target"}});
    // Three levels won open icons 1 to 4, so the tap on "3" below is accepted and starts a load.
    w.prefs->setInt("level", 3);
    w.begin();
    w.frames(1);
    w.tap("3", 0.25);
    w.frames(1, 0.25);
    w.tap("b_survival", 0.25); // taps are still picked while a load is under way
    EXPECT_EQ(menuOf(w)->load, "Survival1");
    EXPECT_FLOAT_EQ(overlayAlpha(w), 0.75f) << "the fade goes on from where it was";
    // The first of these frames brings the overlay from 0.75 to 1 and asks for the load, and the
    // second carries it out. The folder has no scene "3", so the first choice could not have
    // loaded here.
    w.frames(2, 0.25);
    EXPECT_EQ(w.rt->sceneName(), "Survival1");
}

TEST(MainMenuScript, ASceneThatCannotLoadIsAskedForOnce) {
    MenuWorld w({{"NewMenu", "menu_main"}}); // no scene "1"
    w.begin();
    w.frames(1);
    w.tap("1", 0.25);
    // The overlay is opaque after three of these frames. The other 17 leave time for a repeated
    // request, which would show as a second log line.
    w.frames(20, 0.25);
    EXPECT_EQ(w.rt->sceneName(), "NewMenu");
    EXPECT_EQ(w.countPrefix("cannot load scene \"1\""), 1);
}

TEST(MainMenuScript, QuitFadesOutThenQuitsAndStopsPickingTaps) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    w.frames(1);
    w.tap("exit", 0.25);
    MainMenuScript* m = menuOf(w);
    EXPECT_EQ(m->ok2, 1);
    EXPECT_EQ(w.text("best_t 1"), "Good luck!");
    EXPECT_FLOAT_EQ(w.find("best")->transform().position().y, 999.0f);
    // The advert is requested by moving the "CallAd" object, and its height tells what is wanted.
    EXPECT_EQ(w.find("CallAd")->transform().position(), Vec3(0, 1, 0)) << "asks for an interstitial";
    EXPECT_FLOAT_EQ(w.find("Play")->transform().position().x, 900.0f);
    EXPECT_FLOAT_EQ(w.find("bp_loading")->transform().localPosition().y, 0.0f);
    w.tap("Play", 0.25); // no longer picked
    EXPECT_EQ(m->stage, 0);
    EXPECT_FALSE(w.platform.quitRequested);
    w.frames(1, 0.25);
    // The ignored tap on "Play" ran a frame too, so three frames of 0.25 have passed since "exit"
    // was hit. The next one reaches 1 and quits.
    EXPECT_FLOAT_EQ(overlayAlpha(w), 0.75f);
    EXPECT_FALSE(w.platform.quitRequested);
    w.frames(1, 0.25);
    EXPECT_TRUE(w.platform.quitRequested);
}

TEST(MainMenuScript, OnlyAPlatformThatCanQuitOffersExit) {
    for (const bool quits : {true, false}) {
        SCOPED_TRACE(quits);
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.platform.quits = quits;
        w.begin();
        w.frames(1);
        const float y = w.find("exit")->transform().position().y;
        // The two sides must agree both ways: the button is at 900 when the platform cannot quit,
        // and anywhere else when it can.
        EXPECT_EQ(y == 900.0f, !quits) << "out of view in a page";
        if (!quits) continue;
        w.tap("exit", 0.25);
        EXPECT_EQ(menuOf(w)->ok2, 1) << "the window quits as before";
    }
}

TEST(MainMenuScript, TheFarewellIsTheSameInBothLanguages) {
    for (const int32_t lang : {0, 1, 2}) {
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt("lang", lang);
        w.begin();
        w.frames(1);
        w.tap("exit", 0.25);
        EXPECT_EQ(w.text("best_t 1"), "Good luck!") << lang;
    }
}

TEST(MainMenuScript, QuitWithoutAnAdvertObjectStillQuits) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.begin();
    // With the object gone there is nothing to move for the advert request, and the quit must go
    // on without it.
    w.rt->destroy(w.find("CallAd"));
    w.frames(1);
    w.tap("exit", 0.25);
    // The tap's frame and these three make 4 * 0.25 = 1, the same length of fade as with an advert
    // object.
    w.frames(3, 0.25);
    EXPECT_TRUE(w.platform.quitRequested);
}

TEST(MainMenuScript, QuitDuringALoadFadesTwiceAsFastAndLoadsFirst) {
    MenuWorld w({{"NewMenu", "menu_main"}, {"1", "menu_target"}});
    w.begin();
    w.frames(1);
    // Steps of 0.125 add up without rounding in a float, so the alphas can be followed exactly:
    // 0.125 after this frame, then 0.25 more per frame once the quit fades as well.
    w.tap("1", 0.125);
    EXPECT_FLOAT_EQ(overlayAlpha(w), 0.125f);
    w.tap("exit", 0.125);
    EXPECT_FLOAT_EQ(overlayAlpha(w), 0.375f) << "both fades raise it in one frame";
    w.frames(2, 0.125);
    EXPECT_FLOAT_EQ(overlayAlpha(w), 0.875f);
    w.frames(1, 0.125); // 1.125: the load is asked for first, then the quit
    EXPECT_TRUE(w.platform.quitRequested);
}

TEST(MainMenuScript, SwitchesFlipTheStoredValueAndTheLook) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.prefs->setFloat("timer", 30.0f); // a record exists, so sound keeps its stored value
    w.begin();
    w.frames(1);
    // The key has not been written yet and reads as 0, so the first tap must turn the switch on.
    EXPECT_EQ(w.prefs->getInt("jr"), 0);
    w.tap("rightjoy");
    EXPECT_EQ(w.prefs->getInt("jr"), 1);
    EXPECT_EQ(look(w, "checkbox"), "on");
    w.tap("rightjoy");
    EXPECT_EQ(w.prefs->getInt("jr"), 0);
    EXPECT_EQ(look(w, "checkbox"), "off");

    w.tap("sounds"); // on: the click plays at full volume
    EXPECT_EQ(w.prefs->getInt("sounds"), 1);
    EXPECT_EQ(look(w, "checkbox2"), "on");
    EXPECT_FLOAT_EQ(w.rt->volume(), 1.0f);
    w.tap("sounds"); // off: the click starts before the volume goes down
    EXPECT_EQ(w.prefs->getInt("sounds"), 0);
    EXPECT_EQ(look(w, "checkbox2"), "off");
    EXPECT_FLOAT_EQ(w.rt->volume(), 0.0f);
    // Four clicks in order: two from "rightjoy", then two from "sounds". The entries at 2 and 3
    // are therefore the switching on and off, and `master` holds the volume at the moment each
    // click started.
    ASSERT_EQ(w.audio.played.size(), 4u);
    EXPECT_FLOAT_EQ(w.audio.played[2].master, 0.0f) << "switching on: clicked before the volume rose";
    EXPECT_FLOAT_EQ(w.audio.played[3].master, 1.0f) << "switching off: clicked before the volume fell";
}

TEST(MainMenuScript, BonusLevelsAreBoughtWithAnExactBalanceAndRefusedWithLess) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.prefs->setInt("coins", 99);
    w.begin();
    w.frames(1);
    Object* mines = w.find("1_mines");
    // The price button is reached through its icon, because the other bonus icon has a child named
    // "buy" as well and a search by name could find either.
    Object* buy = mines->child("buy");
    w.tap(buy);
    EXPECT_EQ(w.prefs->getInt("coins"), 99) << "one coin short";
    EXPECT_EQ(w.prefs->getInt("1_mines"), 0);
    EXPECT_EQ(w.audio.count("click"), 1) << "a refusal still clicks";
    // The balance is changed in the store behind the menu's back. That the next tap buys shows the
    // price is checked against the stored value, not one remembered from the start.
    w.prefs->setInt("coins", 100);
    w.tap(buy);
    // The icon answers the purchase in the following frame: it drops its price button, turns its
    // collider on and takes its full colour.
    w.frames(1);
    EXPECT_EQ(w.prefs->getInt("coins"), 0) << "an exact balance buys";
    EXPECT_EQ(w.prefs->getInt("1_mines"), 1);
    EXPECT_EQ(w.prefs->getInt("bonus"), 1);
    EXPECT_EQ(w.text("l_opened"), "50%");
    for (const char* t : {"coins", "coins1", "coins2"}) EXPECT_EQ(w.text(t), "0") << t;
    EXPECT_EQ(mines->child("buy"), nullptr) << "the icon removed its price button";
    EXPECT_TRUE(mines->get<BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(mines->get<SpriteRenderer>()->color[1], 1.0f);

    w.prefs->setInt("coins", 300);
    w.tap(w.find("2_laberint")->child("buy"));
    // The second bonus level costs 250, so 300 leaves 50, and two bought of two make the opened
    // share 100%.
    EXPECT_EQ(w.prefs->getInt("coins"), 50);
    EXPECT_EQ(w.text("l_opened"), "100%");
    EXPECT_EQ(w.text("coins1"), "50");
}

TEST(MainMenuScript, UpgradesAreBoughtUpToTheHighestLevel) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    w.prefs->setInt("coins", 1000);
    w.prefs->setInt("speed", 1);
    w.begin();
    w.frames(1);
    Object* buyS = w.find("speed")->child("buyS");
    // The price belongs to the current level: 250 to go from 1 to 2, then 500 to go from 2 to 3.
    // The balance runs 1000, 750, 250.
    EXPECT_EQ(w.text("buyS"), "250");
    w.tap(buyS);
    EXPECT_EQ(w.prefs->getInt("speed"), 2);
    EXPECT_EQ(w.prefs->getInt("coins"), 750);
    EXPECT_EQ(buyS->get<TextMesh>()->text, "500") << "the next price at once";
    w.tap(buyS);
    w.frames(1);
    EXPECT_EQ(w.prefs->getInt("speed"), 3);
    EXPECT_EQ(w.prefs->getInt("coins"), 250);
    EXPECT_EQ(w.text("coins2"), "250");
    // Level 3 is the top: the price text is emptied and the collider switched off, so the last tap
    // cannot reach the button even though 250 coins are left.
    EXPECT_EQ(buyS->get<TextMesh>()->text, "");
    EXPECT_FALSE(buyS->get<BoxCollider>()->enabled());
    w.tap(buyS); // at the top level the button cannot be hit
    EXPECT_EQ(w.prefs->getInt("speed"), 3);
    EXPECT_EQ(w.prefs->getInt("coins"), 250);
}

/// The memory store, telling which writes came inside which outermost transaction.
class ChangeRecordingStore final : public PrefStore {
public:
    std::vector<std::vector<std::string>> changes; ///< The keys written, one list per transaction.
    std::vector<std::string> loose;                ///< Keys written outside any transaction.

    int32_t getInt(const std::string& key) const override { return values_->getInt(key); }
    float getFloat(const std::string& key) const override { return values_->getFloat(key); }
    std::string getString(const std::string& key) const override { return values_->getString(key); }
    // The comma operator notes the key first and then passes the write on, so the lists follow the
    // order in which the writes were made.
    void setInt(const std::string& key, int32_t value) override { noted(key), values_->setInt(key, value); }
    void setFloat(const std::string& key, float value) override { noted(key), values_->setFloat(key, value); }
    void setString(const std::string& key, const std::string& value) override {
        noted(key), values_->setString(key, value);
    }
    std::map<std::string, PrefValue> all() const override { return values_->all(); }
    void transaction(const std::function<void()>& change) override {
        // A new list is opened at depth 0 only. A transaction begun inside another adds its keys
        // to the outer list, so the number of lists is the number of outermost changes.
        if (depth_++ == 0) changes.emplace_back();
        change();
        --depth_;
    }

private:
    // Inside a transaction `changes` has at least one entry, because the outermost call added it
    // before running the change; back() is therefore valid whenever depth_ is above zero.
    void noted(const std::string& key) { (depth_ > 0 ? changes.back() : loose).push_back(key); }
    // The values themselves live in a plain memory store; this class adds the bookkeeping around
    // it.
    std::unique_ptr<PrefStore> values_ = makeMemoryPrefStore();
    int depth_ = 0;
};

TEST(MainMenuScript, EveryPurchaseAndRewardIsOneChangeOfTheStore) {
    // One change: a kill in the middle keeps all of it or none, never the price without the goods.
    struct Case {
        const char* what;
        // A function and not a name or pointer, since the button exists only once the world has
        // begun and some are reached through their parent.
        std::function<Object*(MenuWorld&)> button;
        std::vector<std::string> keys; ///< Written together, in this order.
    };
    const Case cases[] = {
        {"upgrade", [](MenuWorld& w) { return w.find("speed")->child("buyS"); }, {"coins", "speed"}},
        {"bonus level", [](MenuWorld& w) { return w.find("1_mines")->child("buy"); }, {"coins", "1_mines", "bonus"}},
        {"review reward", [](MenuWorld& w) { return w.find("play_bonus"); }, {"coins", "Review"}},
        {"switch", [](MenuWorld& w) { return w.find("rightjoy"); }, {"jr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w({{"NewMenu", "menu_main"}});
        auto recording = std::make_unique<ChangeRecordingStore>();
        // Ownership moves into w.prefs below, so this raw pointer is kept for reading the lists
        // and is valid as long as the world holds the store.
        ChangeRecordingStore* store = recording.get();
        store->setInt("coins", 1000);
        store->setFloat("timer", 30.0f);
        w.prefs = std::move(recording);
        w.begin();
        w.frames(1);
        // The setup above and the start of the menu write to the store too, so both lists are
        // emptied to leave only what the tap causes.
        store->changes.clear();
        store->loose.clear();
        Object* button = c.button(w);
        ASSERT_NE(button, nullptr);
        w.tap(button);
        // The streamed message is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(store->loose.empty()) << store->loose.front();
        // Two separate transactions for the price and the goods would give two lists and fail
        // here, even if all the right keys were written.
        ASSERT_EQ(store->changes.size(), 1u);
        EXPECT_EQ(store->changes[0], c.keys);
    }
}

TEST(MainMenuScript, StoredValuesOutOfTheirRangeCannotOverflowOrPassTheTop) {
    constexpr int32_t lowest = std::numeric_limits<int32_t>::min(), highest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        const char* key;
        int32_t stored;
        const char* tapped; ///< A path below the menu.
        int32_t after;      ///< The key's value after the tap.
        const char* opened; ///< The "l_opened" text then ("" to skip).
    };
    // The bonus count is brought into its range before it is used: -7 counts as 0 and becomes 1,
    // and the largest int32 counts as 2 and stays 2. A plain + 1 would overflow on the latter, as
    // 1 - value would on the lowest switch.
    const Case cases[] = {
        // Any non-zero switch counts as on, so a flip turns it off.
        {"lowest joystick side", "jr", lowest, "rightjoy", 0, ""},
        {"joystick side 2", "jr", 2, "rightjoy", 0, ""},
        {"lowest sound", "sounds", lowest, "sounds", 0, ""},
        {"highest sound", "sounds", highest, "sounds", 0, ""},
        // Two bonus levels at most: the count stays at 2.
        {"highest bonus count", "bonus", highest, "1_mines/buy", 2, "100%"},
        {"negative bonus count", "bonus", -7, "1_mines/buy", 1, "50%"},
        // An upgrade at or past its top (written by something else) is not sold again.
        {"upgrade at its top", "speed", 3, "speed/buyS", 3, ""},
        {"upgrade far past its top", "speed", highest, "speed/buyS", highest, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt("coins", 1000);
        // A record above zero keeps the start from forcing the sound switch to 1, which would
        // overwrite the stored value in the two sound cases before the tap.
        w.prefs->setFloat("timer", 30.0f);
        w.prefs->setInt(c.key, c.stored);
        w.begin();
        w.frames(1);
        const std::string path = c.tapped;
        // Without a slash, find returns npos and substr gives the whole path, so "rightjoy" names
        // the button itself, while "speed/buyS" first finds "speed" and then its child.
        Object* button = w.find(path.substr(0, path.find('/')));
        if (path.find('/') != std::string::npos) button = button->child(path.substr(path.find('/') + 1));
        ASSERT_NE(button, nullptr);
        // Past the top the button is shut; a second copy of the game could still have sold it.
        w.rt->send(button, "Show");
        // With the collider on again, the tap reaches the menu, so it is the menu's own check of
        // the stored level that has to refuse the sale.
        if (auto box = button->get<BoxCollider>()) box->setEnabled(true);
        w.tap(button);
        EXPECT_EQ(w.prefs->getInt(c.key), c.after);
        if (*c.opened) {
            EXPECT_EQ(w.text("l_opened"), c.opened);
        }
        if (std::string(c.key) == "speed") {
            EXPECT_EQ(w.prefs->getInt("coins"), 1000) << "nothing paid";
        }
    }
}

TEST(MainMenuScript, APriceThatIsNotAWholeNumberSellsNothing) {
    struct Case {
        const char* price;
        bool sells;
        int32_t coinsAfter;
    };
    // Spaces around the number and a leading plus are accepted. An exponent, a fraction, a
    // negative number and 99999999999, which does not fit an int32, are refused, as are words and
    // an empty text.
    const Case cases[] = {{"free", false, 500}, {"1e2", false, 500}, {"", false, 500},
                          {"12.5", false, 500}, {"-5", false, 500},  {"99999999999", false, 500},
                          {" 120 ", true, 380}, {"+120", true, 380}, {"0", true, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        MenuWorld w({{"NewMenu", "menu_main"}});
        w.prefs->setInt("coins", 500);
        w.begin();
        w.frames(1);
        Object* buyS = w.find("lucky")->child("buyS");
        // The menu takes the price from the button's own text when it is tapped, so changing the
        // text is enough to change what is asked.
        buyS->get<TextMesh>()->text = c.price;
        w.tap(buyS);
        EXPECT_EQ(w.prefs->getInt("coins"), c.coinsAfter);
        // The upgrade level tells a sale from a refusal where the balance cannot: at price "0" the
        // coins stay at 500 just as after a refusal, but "lucky" goes to 1.
        EXPECT_EQ(w.prefs->getInt("lucky"), c.sells ? 1 : 0);
    }
}

TEST(MainMenuScript, ReviewRewardOpensTheStorePageAndPaysEachTapWhileTheOfferLasts) {
    MenuWorld w({{"NewMenu", "menu_main"}});
    // The store page address comes from this file in the data folder, which has to be there before
    // the menu is used.
    w.write("deployment.json", R"({"storePageUrl": "https://store.example/orcade", "ads": {}})");
    w.prefs->setInt("coins", 5);
    w.begin();
    w.frames(1);
    w.tap("play_bonus");
    EXPECT_EQ(w.urls, std::vector<std::string>{"https://store.example/orcade"});
    EXPECT_EQ(w.prefs->getInt("coins"), 15);
    // The mark is set by the first tap but does not block the next one: the balance goes 5, 15, 25
    // until the offer has left the scene.
    EXPECT_EQ(w.prefs->getInt("Review"), 1);
    EXPECT_EQ(w.text("coins"), "15");
    w.tap("play_bonus");
    EXPECT_EQ(w.prefs->getInt("coins"), 25) << "every tap while the offer is there";
    w.frames(30); // half a second: the offer has shrunk away
    EXPECT_EQ(w.find("offer"), nullptr);
    EXPECT_EQ(w.find("play_bonus"), nullptr);
}

TEST(MainMenuScript, WithoutAUsableStorePageTheRewardIsStillPaid) {
    struct Case {
        const char* deployment; ///< nullptr: no file.
        const char* logStart;
    };
    // The ways the address can be unusable: no file, text that is not JSON, a missing entry, an
    // address of a kind that is not opened, and a value that is not text.
    const Case cases[] = {
        {nullptr, "no store page: cannot read"},
        {"{ not json", "no store page:"},
        {R"({"ads": {}})", "no store page:"},
        {R"({"storePageUrl": "file:///etc/passwd"})", "no store page:"},
        {R"j({"storePageUrl": "javascript:alert(1)"})j", "no store page:"},
        {R"({"storePageUrl": 7})", "no store page:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deployment ? c.deployment : "(none)");
        MenuWorld w({{"NewMenu", "menu_main"}});
        if (c.deployment) w.write("deployment.json", c.deployment);
        w.begin();
        w.frames(1);
        w.tap("play_bonus");
        EXPECT_TRUE(w.urls.empty());
        EXPECT_EQ(w.countPrefix(c.logStart), 1);
        // The shorter prefix would also match a line worded differently from the expected one, so
        // a count of 1 shows that no second message was written.
        EXPECT_EQ(w.countPrefix("no store page"), 1) << "one line";
        for (auto& l : w.log) EXPECT_EQ(l.find("passwd"), std::string::npos) << "the address is not logged";
        // The reward does not depend on the page: the 10 coins and the mark are stored although
        // nothing was opened.
        EXPECT_EQ(w.prefs->getInt("coins"), 10);
        EXPECT_EQ(w.prefs->getInt("Review"), 1);
    }
}

} // namespace
} // namespace orc
