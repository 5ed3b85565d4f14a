#include "game/level/LevelGoal.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/common/Placement.h"
#include "game/common/Pop.h"
#include "game/common/TimeText.h"
#include "game/level/GameLogic.h"
#include "game/level/GameMenu.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

namespace {

/// The Russian word for "keys" that goes with the number n (1 ключ, 3 ключа, 10 ключей).
const char* russianKeys(int32_t n) {
    const int32_t units = std::abs(n) % 10;
    const int32_t tens = std::abs(n) % 100;
    if (units == 1 && tens != 11) return "ключ";
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return "ключа";
    return "ключей";
}

/// The Russian word for "coins" that goes with the number n (1 монета, 3 монеты, 10 монет).
const char* russianCoins(int32_t n) {
    const int32_t units = std::abs(n) % 10;
    const int32_t tens = std::abs(n) % 100;
    if (units == 1 && tens != 11) return "монета";
    if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) return "монеты";
    return "монет";
}

void setChildText(Object& card, const char* child, const std::string& text) {
    if (Object* c = card.child(child))
        if (auto* t = c->get<TextMesh>()) t->text = text;
}

} // namespace

void LevelGoal::declare(TypeBuilder<LevelGoal>& b) {
    b.field("fade", &LevelGoal::fade).field("timer", &LevelGoal::timer).field("hintAlpha", &LevelGoal::hintAlpha);
}

std::string LevelGoal::title(const std::string& scene, bool survival, int32_t lang) {
    const bool ru = lang == 1;
    if (survival) return ru ? "Выживание" : "Survival";
    int32_t n = 0;
    const char* end = scene.data() + scene.size();
    auto [p, ec] = std::from_chars(scene.data(), end, n);
    if (scene.empty() || ec != std::errc() || p != end) return ru ? "Бонусный уровень" : "Bonus level";
    return (ru ? "Уровень " : "Level ") + std::to_string(n);
}

std::string LevelGoal::goal(int32_t keysNeed, bool survival, int32_t lang) {
    const bool ru = lang == 1;
    if (survival) return ru ? "Продержитесь подольше" : "Survive as long as you can";
    // The hub reads a goal of 0 as 10 before its first frame; the card may be first.
    const int32_t n = keysNeed == 0 ? 10 : keysNeed;
    if (ru) return "Соберите " + std::to_string(n) + " " + russianKeys(n);
    return "Collect " + std::to_string(n) + (n == 1 ? " key" : " keys");
}

std::string LevelGoal::starGoals(float parTime, int32_t coinTarget, int32_t lang) {
    const bool ru = lang == 1;
    std::string out;
    if (parTime > 0.0f) out += "\u2605 " + timeText(parTime) + (ru ? " или быстрее" : " or faster");
    if (coinTarget > 0) {
        if (!out.empty()) out += "   ";
        out += "\u2605 " + std::to_string(coinTarget) + " " +
               (ru                ? russianCoins(coinTarget)
                : coinTarget == 1 ? "coin"
                                  : "coins");
    }
    return out;
}

void LevelGoal::start() {
    Runtime& rt = runtime();
    GameMenu* hub = GameMenu::of(rt);
    const bool survival = hub && hub->Survival;
    const int32_t lang = keys::Lang.get(rt.prefs());
    setChildText(*object(), "goal_title", title(rt.sceneName(), survival, lang));
    setChildText(*object(), "goal_text", goal(hub ? hub->KeysNeed : 0, survival, lang));
    setChildText(*object(), "goal_stars", survival || !hub ? "" : starGoals(hub->ParTime, hub->CoinTarget, lang));
    if (TextMesh* hint = hintText()) hintAlpha = hint->color.a;
    showHint(true);
}

TextMesh* LevelGoal::hintText() const {
    Object* hint = object()->child("goal_hint");
    return hint ? hint->get<TextMesh>() : nullptr;
}

void LevelGoal::showHint(bool beforeFirstFrame) {
    TextMesh* hint = hintText();
    if (!hint) return;
    // The level takes no start in its first second: the hint waits until a touch would count.
    // (Before the first frame the schedule may not have set its lockout clock yet.)
    Object* point = runtime().find("CameraPoint");
    auto* schedule = point ? point->get<GameLogic>() : nullptr;
    const bool counts =
        !schedule || !schedule->enabled() || schedule->START || (!beforeFirstFrame && schedule->timer < 2.0f);
    hint->color.a = counts ? hintAlpha : 0.0f;
}

void LevelGoal::update() {
    Runtime& rt = runtime();
    GameMenu* hub = GameMenu::of(rt);
    if (!hub) return;
    // A pause before the first touch puts its own panel where the card is: the card goes at
    // once (the pause holds the time a fade would take).
    if (hub->trig == 0) {
        setLocalY(object(), 100.0f);
        setEnabled(false);
        return;
    }
    // The clock starts with the player's first touch; until then the card stays.
    if (!(hub->TIME > 0.0f)) return showHint(false);
    const float dt = rt.deltaTime();
    timer += dt;
    const float step = fade > 0.0f ? dt / fade : 1.0f;
    fadeTree(*object(), step);
    if (timer >= fade) {
        setLocalY(object(), 100.0f);
        setEnabled(false);
    }
}

ORC_COMPONENT(LevelGoal, "LevelGoal")

} // namespace orc
