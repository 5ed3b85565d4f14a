#include "game/level/GameMenu.h"

#include <charconv>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/Picking.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "game/common/Campaign.h"
#include "game/common/GameSounds.h"
#include "game/common/Placement.h"
#include "game/common/TapPicking.h"
#include "game/common/TimeText.h"
#include "game/level/Control.h"
#include "game/level/LevelStars.h"
#include "game/player_data/CoinBalance.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

namespace {

/// Seconds the closing transition lasts.
constexpr float kTransition = 0.5f;
/// The first number after the last campaign level; its "next" is the menu.
constexpr int32_t kAfterLastLevel = kCampaignLevels + 1;

/// A scene name read as a campaign level number; none for "1_mines", "Survival1" and the like.
std::optional<int32_t> levelNumber(const std::string& scene) {
    int32_t n = 0;
    const char* end = scene.data() + scene.size();
    auto [p, ec] = std::from_chars(scene.data(), end, n);
    if (scene.empty() || ec != std::errc() || p != end) return std::nullopt;
    return n;
}

void setText(Object* o, const std::string& text) {
    if (!o) return;
    if (auto t = o->get<TextMesh>()) t->text = text;
}

} // namespace

void GameMenu::declare(TypeBuilder<GameMenu>& b) {
    b.field("Name", &GameMenu::Name)
        .field("Hit", &GameMenu::Hit)
        .field("MenuFinish", &GameMenu::MenuFinish)
        .field("MenuPause", &GameMenu::MenuPause)
        .field("hero", &GameMenu::hero)
        .field("b_pause", &GameMenu::b_pause)
        .field("joy", &GameMenu::joy)
        .field("CameraPoint", &GameMenu::CameraPoint)
        .field("Survival", &GameMenu::Survival)
        .field("coins", &GameMenu::coins)
        .field("keys", &GameMenu::keys)
        .field("KeysNeed", &GameMenu::KeysNeed)
        .field("t_best_t", &GameMenu::t_best_t)
        .field("t_best2", &GameMenu::t_best2)
        .field("key_count", &GameMenu::key_count)
        .field("TIME", &GameMenu::TIME)
        .field("trig", &GameMenu::trig)
        .field("ends", &GameMenu::ends)
        .field("end_plane", &GameMenu::end_plane)
        .field("timer", &GameMenu::timer)
        .field("timer2", &GameMenu::timer2)
        .field("load", &GameMenu::load)
        .field("ParTime", &GameMenu::ParTime)
        .field("CoinTarget", &GameMenu::CoinTarget)
        .field("StarCoins", &GameMenu::StarCoins)
        .field("stars", &GameMenu::stars)
        .message("Finish", &GameMenu::Finish);
}

GameMenu* GameMenu::of(Runtime& runtime) {
    Object* cam = runtime.findWithTag("MainCamera");
    return cam ? cam->get<GameMenu>() : nullptr;
}

int32_t GameMenu::ParseM(float t) { return timeMinutes(t); }
int32_t GameMenu::ParseS(float t) { return timeSeconds(t); }

void GameMenu::awake() {
    Runtime& rt = runtime();
    MenuPause = rt.find("MenuPause");
    hero = rt.find("Hero");
    b_pause = rt.find("b_pause");
    joy = rt.find("joy");
    CameraPoint = rt.find("CameraPoint");
    // The scene carries both finish panels; the one of this level's mode goes by "MenuFinish".
    if (Survival) {
        if (Object* campaign = rt.find("MenuFinish2")) rt.destroy(campaign);
    } else {
        if (Object* survival = rt.find("MenuFinish")) rt.destroy(survival);
        if (Object* campaign = rt.find("MenuFinish2")) campaign->name = "MenuFinish";
    }
}

void GameMenu::start() {
    Runtime& rt = runtime();
    if (KeysNeed == 0) KeysNeed = 10;
    MenuFinish = rt.find("MenuFinish");
    t_best2 = rt.find("t_best2");
    key_count = rt.find("key_count");
    end_plane = rt.find("end_plane");
    defeat_ = rt.find("Defeat");
    // The joystick gets its name when its chooser wakes; a scene that lists the chooser after
    // the camera still has it named by now.
    if (!joy) joy = rt.find("joy");
}

void GameMenu::update() {
    Runtime& rt = runtime();
    setText(key_count.get(), std::to_string(keys) + " / " + std::to_string(KeysNeed));

    Rays();

    // A result panel in view has its own buttons; a pause would stack its panel on it.
    const bool result = resultInView();
    if (result) {
        setWorldY(b_pause.get(), 999.0f);
        if (Object* j = joy.get()) j->setActive(false);
    }
    if (Name == "b_play" || (Name == "b_pause" && !result)) togglePause();
    if (Name == "b_menu") {
        rt.setTimeScale(1.0f);
        playClick();
        ends = 1;
        load = "NewMenu";
        if (Object* h = Hit.get()) h->transform().setLocalScale(h->transform().localScale() * 0.85f);
        signalAdvert();
    }
    if (Name == "b_restart") {
        // A restart from the pause panel would otherwise sit frozen: the transition runs on
        // game time. The restarted level plays at normal speed.
        rt.setTimeScale(1.0f);
        playClick();
        ends = 1;
        load = rt.sceneName();
        if (Object* h = Hit.get()) h->transform().setLocalScale(h->transform().localScale() * 0.85f);
        if (TIME > 15.0f) signalAdvert();
    }
    if (Name == "b_next") {
        // Bonus and survival levels have no number and no next level: they lead to the menu.
        const auto n = levelNumber(rt.sceneName());
        if (n && *n + 1 != kAfterLastLevel)
            load = std::to_string(*n + 1);
        else
            load = "NewMenu";
        ends = 1;
        signalAdvert();
    }
    Name.clear();
    Hit.reset();

    if (ends == 1) closingTransition();
    winWalk();
}

void GameMenu::Rays() {
    Object* o = tappedButton(runtime());
    if (!o) return;
    Name = o->name;
    Hit = o;
}

void GameMenu::togglePause() {
    playClick();
    trig = 1 - trig;
    runtime().setTimeScale(static_cast<float>(trig));
    setLocalY(MenuPause.get(), static_cast<float>(trig) * 100.0f);
    setLocalY(b_pause.get(), static_cast<float>(1 - trig) * 100.0f + 1.23f);
}

void GameMenu::closingTransition() {
    Runtime& rt = runtime();
    end_plane = rt.find("end_plane");
    const float dt = rt.deltaTime();
    timer += dt;
    if (timer >= kTransition) {
        if (Object* plane = end_plane.get()) rt.destroy(plane);
        rt.loadScene(load);
    } else if (Object* plane = end_plane.get()) {
        plane->transform().setLocalScale(plane->transform().localScale() - Vec3(2.0f * dt));
    }
}

void GameMenu::winWalk() {
    Runtime& rt = runtime();
    // Two keys taken in one physics step jump past the goal; a finished run never walks.
    if (keys >= KeysNeed && timer2 == 0.0f) {
        if (Object* h = hero.get()) {
            Vec3 e = h->transform().eulerAngles();
            e.y = 180.0f;
            h->transform().setEulerAngles(e);
            if (auto box = h->get<BoxCollider>()) rt.destroy(box);
            if (auto control = h->get<Control>()) control->setEnabled(false);
        }
        if (Object* skin = rt.find("skin_orc")) {
            if (auto a = skin->get<Animation>()) {
                a->setSpeed(0.8f);
                a->play("orc_panic");
            }
        }
        if (Camera* cam = mainCamera(rt)) cam->cullingMask = -5;
        keys = 999;
        setWorldY(b_pause.get(), 999.0f);
        if (Object* j = joy.get()) j->setActive(false);
        timer2 = 0.1f;
    } else if (timer2 == 0.0f) {
        return;
    }
    const float dt = rt.deltaTime();
    timer2 += dt;
    if (timer2 < 3.0f) {
        object()->transform().translate({0.0f, 0.0f, 3.0f * dt}, Space::Self);
    } else if (timer2 < 10.0f) {
        finish(1);
        timer2 = 20.0f;
    }
}

bool GameMenu::resultInView() const {
    Object* finishPanel = MenuFinish.get();
    if (finishPanel && finishPanel->transform().localPosition().y == 0.0f) return true;
    Object* defeat = defeat_.get();
    return defeat && defeat->transform().localPosition().y == 0.0f;
}

void GameMenu::Finish(const MessageArg& life) { finish(messageInt(life)); }

void GameMenu::finish(int32_t life) {
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    t_best2 = rt.find("t_best2");
    t_best_t = rt.find("t_best_t");
    MenuFinish = rt.find("MenuFinish");
    // Whatever ended the run, the keys can no longer start a win walk after it.
    timer2 = 20.0f;

    if (life == 1) playSound(rt, sounds::Win);
    if (life == 1 || Survival) {
        payCoins(prefs, coins);
        setLocalY(MenuFinish.get(), 0.0f);
        setWorldY(b_pause.get(), 999.0f);
        if (Object* j = joy.get()) j->setActive(false);
        setText(t_best_t.get(), timeText(TIME));
        if (Survival) {
            const int32_t L = keys::Lang.get(prefs);
            const float best = keys::Timer.get(prefs);
            if (best >= TIME) {
                const char* label = L == 1 ? "РЕКОРД: " : L == 0 ? "Best Time: " : "";
                setText(t_best2.get(), label + timeText(best));
            } else {
                keys::Timer.set(prefs, TIME);
                setText(t_best2.get(), L == 1 ? "Новый Рекорд!" : L == 0 ? "New Record!" : "");
            }
        } else {
            const int32_t stored = keys::Level.get(prefs);
            // Only numbered scenes are campaign levels; a bonus level leaves the progress alone.
            if (const auto n = levelNumber(rt.sceneName()); n && stored < *n) keys::Level.set(prefs, *n);
            if (life == 1) awardStars();
        }
        setText(rt.find("t_coins2"), std::to_string(coins));
    } else {
        setText(rt.find("t_coins_d"), std::to_string(coins / 2));
        payCoins(prefs, coins / 2);
    }

    if (Object* cp = CameraPoint.get())
        if (Component* schedule = findComponentOfType(cp, "GameLogic")) schedule->setEnabled(false);
}

void GameMenu::awardStars() {
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    const std::string& scene = rt.sceneName();
    stars = starsEarned(TIME, coins, ParTime, CoinTarget);
    const int32_t before = bestStars(prefs, scene);
    const int32_t best = recordStars(prefs, scene, stars);
    // Stars won for the first time leave their coins on the level's icon, to be taken there.
    if (best > before && StarCoins > 0) addStarReward(prefs, scene, (best - before) * StarCoins);
    const int32_t L = keys::Lang.get(prefs);
    setText(rt.find("t_stars"), starsText(stars));
    setText(rt.find("t_stars_best"), (L == 1 ? "Лучший результат: " : "Best: ") + starsText(best));
}

void GameMenu::signalAdvert() {
    if (Object* ad = runtime().find("CallAd1")) ad->transform().setPosition({0.0f, 1.0f, 0.0f});
}

void GameMenu::playClick() {
    if (auto sound = object()->get<AudioSource>()) sound->play();
}

ORC_COMPONENT(GameMenu, "GameMenu")

} // namespace orc
