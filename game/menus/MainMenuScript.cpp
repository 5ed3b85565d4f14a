#include "game/menus/MainMenuScript.h"

#include <algorithm>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/GameSounds.h"
#include "game/common/Placement.h"
#include "game/common/TapPicking.h"
#include "game/common/TimeText.h"
#include "game/level/LevelStars.h"
#include "game/menus/CoinFlight.h"
#include "game/menus/LevelGenerateNew.h"
#include "game/menus/MenuTexts.h"
#include "game/menus/OnItemShop.h"
#include "game/menus/StarBadge.h"
#include "game/menus/StorePage.h"
#include "game/player_data/CoinBalance.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

namespace {

/// The price a button shows as its own text. A text that is not a whole number is no price,
/// and neither is a negative one: paying a negative price would hand out coins.
std::optional<int32_t> priceOf(const Object& button) {
    auto text = button.get<TextMesh>();
    if (!text) return std::nullopt;
    auto price = readWholeNumber(text->text);
    if (!price || *price < 0) return std::nullopt;
    return price;
}

bool isLevelNumber(const std::string& name) {
    if (name.empty() || name.size() > 2) return false;
    auto n = readWholeNumber(name);
    return n && *n >= 1;
}

} // namespace

const std::unordered_map<std::string, void (*)(MainMenuScript&)>& MainMenuScript::buttonHandlers() {
    // Button names differ from one another and from level numbers, so at most one runs a tap.
    static const std::unordered_map<std::string, void (*)(MainMenuScript&)> table = {
        {"1_mines", [](MainMenuScript& m) { m.startBonusLevel(); }},
        {"2_laberint", [](MainMenuScript& m) { m.startBonusLevel(); }},
        {"b_survival", [](MainMenuScript& m) { m.startSurvival(); }},
        {"buy", [](MainMenuScript& m) { m.buyLevel(); }},
        {"buyS", [](MainMenuScript& m) { m.buyUpgrade(); }},
        {"play_bonus", [](MainMenuScript& m) { m.takeReviewReward(); }},
        {"b_survival1", [](MainMenuScript& m) { m.selectStage(5); }},
        {"b_company", [](MainMenuScript& m) { m.selectStage(2); }},
        {"b_bonus", [](MainMenuScript& m) { m.selectStage(3); }},
        {"b_shop", [](MainMenuScript& m) { m.selectStage(4); }},
        {"Play", [](MainMenuScript& m) { m.selectStage(1); }},
        {"back", [](MainMenuScript& m) { m.selectStage(m.stage >= 2 ? 1 : 0); }},
        {"rightjoy", [](MainMenuScript& m) { m.switchJoystickSide(); }},
        {"sounds", [](MainMenuScript& m) { m.switchSound(); }},
        {"exit", [](MainMenuScript& m) { m.quit(); }},
    };
    return table;
}

void MainMenuScript::declare(TypeBuilder<MainMenuScript>& b) {
    b.field("Name", &MainMenuScript::Name)
        .field("NameGO", &MainMenuScript::NameGO)
        .field("bpl", &MainMenuScript::bpl)
        .field("Play", &MainMenuScript::Play)
        .field("best", &MainMenuScript::best)
        .field("MenuStage", &MainMenuScript::MenuStage)
        .field("stage", &MainMenuScript::stage)
        .field("spr1", &MainMenuScript::spr1)
        .field("checkbox", &MainMenuScript::checkbox)
        .field("checkbox2", &MainMenuScript::checkbox2)
        .field("load", &MainMenuScript::load)
        .field("ok", &MainMenuScript::ok)
        .field("ok2", &MainMenuScript::ok2)
        .field("requested", &MainMenuScript::requested_, false)
        .field("quitRequested", &MainMenuScript::quitRequested_, false);
}

void MainMenuScript::awake() {
    Runtime& rt = runtime();
    bpl = rt.find("bp_loading");
    Play = rt.find("Play");
    best = rt.find("best");
    MenuStage = rt.find("MenuStage");
    checkbox = rt.find("checkbox");
    checkbox2 = rt.find("checkbox2");
}

void MainMenuScript::start() {
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    setObjectText(rt, "l_opened", openedText(keys::heldTo(prefs, keys::Bonus, keys::BonusTop)));

    // Until a survival run is on record, every start of the menu turns sound back on.
    const float record = keys::Timer.get(prefs);
    if (record == 0.0f) keys::Sounds.set(prefs, 1);
    if (Object* b = best.get())
        if (auto t = b->get<TextMesh>()) t->text = timeText(record);

    const int32_t sounds = keys::Sounds.get(prefs);
    showLook(checkbox.get(), keys::Jr.get(prefs));
    showLook(checkbox2.get(), sounds);
    rt.setVolume(static_cast<float>(sounds));

    showCoins(rt);

    // A page cannot close itself: there the menu offers no way to quit, and nothing stands
    // in the button's place at the foot of the start panel.
    if (!rt.platform().canQuit()) setWorldY(rt.find("exit"), 900.0f);

    if (Object* levels = rt.find("levels"))
        if (auto grid = levels->get<LevelGenerateNew>())
            if (auto text = completedText(keys::Level.get(prefs), grid->LevelCount))
                setObjectText(rt, "l_completed", *text);
}

void MainMenuScript::update() {
    // The stage as it stood when the frame began: a stage tapped now shows from the next frame.
    setLocalY(MenuStage.get(), 10.0f * static_cast<float>(stage));

    if (runtime().input().pointerDown && ok2 != 1) Rays();

    // Coins that new stars left on a level's icon: the first tap there takes them.
    if (!Name.empty() && collectStarCoins()) {
    } else if (isLevelNumber(Name))
        startLevel();
    else if (auto handler = buttonHandlers().find(Name); handler != buttonHandlers().end())
        handler->second(*this);
    Name.clear();
    NameGO.reset();

    if (ok == 1 && fade() && load != requested_) {
        // Asked for once per name: a scene that cannot be loaded is logged by the runtime once
        // and the menu stays, instead of asking (and logging) again every frame.
        requested_ = load;
        runtime().loadScene(load);
    }
    if (ok2 == 1 && fade() && !quitRequested_) {
        quitRequested_ = true;
        runtime().platform().quit();
    }
}

void MainMenuScript::Rays() {
    Object* button = tappedButton(runtime());
    if (!button) return;
    Name = button->name;
    NameGO = button;
    if (Object* p = button->parent()) runtime().log(p->name);
}

int32_t MainMenuScript::ParseM(float t) { return timeMinutes(t); }

int32_t MainMenuScript::ParseS(float t) { return timeSeconds(t); }

bool MainMenuScript::collectStarCoins() {
    Runtime& rt = runtime();
    Object* icon = NameGO.get();
    if (!icon || !icon->get<StarBadge>()) return false;
    const int32_t taken = takeStarReward(rt.prefs(), Name);
    if (taken <= 0) return false;
    playClick();
    playSound(rt, sounds::GiftCoins);
    showCoins(rt);
    rt.send(icon, "Show");
    // A few coins fly from the icon to the balance, one after another.
    if (Object* coin = rt.find("FlyCoin")) {
        const int32_t shown = std::min(taken, 6);
        for (int32_t i = 0; i < shown; ++i) {
            Object* copy = rt.instantiate(coin, icon->transform().position() + Vec3(0.0f, 0.0f, -0.2f),
                                          coin->transform().rotation());
            if (!copy) continue;
            if (auto flight = copy->get<CoinFlight>()) {
                flight->delay = 0.08f * static_cast<float>(i);
                flight->setEnabled(true);
            }
        }
    }
    return true;
}

void MainMenuScript::startLevel() {
    ok = 1;
    load = Name;
    bringOverlayIn();
    movePlayAway();
    playClick();
    shrinkAway("levels");
}

void MainMenuScript::startBonusLevel() {
    ok = 1;
    load = Name;
    bringOverlayIn();
    playClick();
    shrinkAway("s3");
}

void MainMenuScript::startSurvival() {
    ok = 1;
    load = "Survival1";
    bringOverlayIn();
    movePlayAway();
    playClick();
    shrinkAway("s5");
}

void MainMenuScript::buyLevel() {
    playClick();
    Object* button = NameGO.get();
    if (!button) return;
    Object* icon = button->parent();
    auto price = priceOf(*button);
    // Too few coins, or a button that sells nothing: the click alone, nothing stored.
    if (!icon || !price) return;
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    // The price, the level and the count are kept together or not at all.
    bool bought = false;
    int32_t bonus = 0;
    prefs.transaction([&] {
        const int32_t coins = keys::Coins.get(prefs);
        if (coins < *price) return;
        keys::Coins.set(prefs, coins - *price);
        prefs.setInt(icon->name, 1);
        bonus = std::min(keys::heldTo(prefs, keys::Bonus, keys::BonusTop) + 1, keys::BonusTop);
        keys::Bonus.set(prefs, bonus);
        bought = true;
    });
    if (!bought) return; // the click alone, nothing stored
    playSound(rt, sounds::Buy);
    rt.send(icon, "Show");
    showCoins(rt);
    setObjectText(rt, "l_opened", openedText(bonus));
}

void MainMenuScript::buyUpgrade() {
    playClick();
    Object* button = NameGO.get();
    if (!button) return;
    Object* item = button->parent();
    auto price = priceOf(*button);
    if (!item || !price) return;
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    // The item's highest level, past which nothing is sold (its button is shut there anyway).
    const OnItemShop* shop = button->get<OnItemShop>();
    const int32_t top = shop ? shop->MaxLvl : std::numeric_limits<int32_t>::max();
    // The price and the level are kept together or not at all.
    bool bought = false;
    prefs.transaction([&] {
        const int32_t coins = keys::Coins.get(prefs);
        const int32_t level = prefs.getInt(item->name);
        if (coins < *price || level >= top) return;
        keys::Coins.set(prefs, coins - *price);
        prefs.setInt(item->name, level + 1);
        bought = true;
    });
    if (!bought) return; // the click alone, nothing stored
    playSound(rt, sounds::Buy);
    rt.send(item, "Show");
    showCoins(rt);
}

void MainMenuScript::takeReviewReward() {
    Runtime& rt = runtime();
    playClick();
    if (auto url = storePageUrl(rt))
        if (!rt.platform().openUrl(*url)) rt.log("the store page could not be opened");
    Object* offer = NameGO.get() ? NameGO->parent() : nullptr;
    if (offer) rt.destroy(offer, 1.0f);
    PrefStore& prefs = rt.prefs();
    prefs.transaction([&] {
        payCoins(prefs, 10);
        keys::Review.set(prefs, 1);
    });
    if (offer) offer->addComponent("ScaleMinimize");
    showCoins(rt);
}

void MainMenuScript::selectStage(int32_t newStage) {
    playClick();
    stage = newStage;
}

void MainMenuScript::switchJoystickSide() {
    PrefStore& prefs = runtime().prefs();
    int32_t jr = 0;
    prefs.transaction([&] {
        jr = keys::flippedSwitch(keys::Jr.get(prefs));
        keys::Jr.set(prefs, jr);
    });
    showLook(checkbox.get(), jr);
    playClick();
}

void MainMenuScript::switchSound() {
    PrefStore& prefs = runtime().prefs();
    int32_t sounds = 0;
    prefs.transaction([&] {
        sounds = keys::flippedSwitch(keys::Sounds.get(prefs));
        keys::Sounds.set(prefs, sounds);
    });
    showLook(checkbox2.get(), sounds);
    // The click starts before the volume changes, so switching sound off still clicks.
    playClick();
    runtime().setVolume(static_cast<float>(sounds));
}

void MainMenuScript::quit() {
    Runtime& rt = runtime();
    playClick();
    bringOverlayIn();
    movePlayAway();
    ok2 = 1;
    // The farewell is the same in both languages.
    setObjectText(rt, "best_t 1", "Good luck!");
    setWorldY(best.get(), 999.0f);
    // The advert controller shows an interstitial when it stands at (0, 1, 0).
    setWorldY(rt.find("CallAd"), 1.0f);
}

bool MainMenuScript::fade() {
    if (Object* box = checkbox.get()) setWorldY(box->parent(), 900.0f);
    Object* overlay = bpl.get();
    auto sprite = overlay ? overlay->get<SpriteRenderer>() : nullptr;
    if (!sprite) return false;
    sprite->color[3] = sprite->color[3] + runtime().deltaTime();
    return sprite->color[3] >= 1.0f;
}

void MainMenuScript::bringOverlayIn() { setLocalY(bpl.get(), 0.0f); }

void MainMenuScript::movePlayAway() { setWorldX(Play.get(), 900.0f); }

void MainMenuScript::playClick() {
    if (auto click = object()->get<AudioSource>()) click->play();
}

void MainMenuScript::showLook(Object* box, int32_t value) {
    if (!box || value < 0 || static_cast<size_t>(value) >= spr1.size()) return;
    if (auto sprite = box->get<SpriteRenderer>()) sprite->sprite = spr1[static_cast<size_t>(value)];
}

void MainMenuScript::shrinkAway(const std::string& name) {
    if (Object* o = runtime().find(name)) o->addComponent("ScaleMinimize");
}

ORC_COMPONENT(MainMenuScript, "MainMenuScript")

} // namespace orc
