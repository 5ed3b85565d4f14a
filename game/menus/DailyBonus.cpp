#include "game/menus/DailyBonus.h"

#include "engine/core/Runtime.h"
#include "game/common/GameSounds.h"
#include "game/common/Placement.h"
#include "game/common/TapPicking.h"
#include "game/menus/MenuTexts.h"
#include "game/player_data/CoinBalance.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void DailyBonus::declare(TypeBuilder<DailyBonus>& b) { b.field("text_you_receive", &DailyBonus::text_you_receive); }

void DailyBonus::awake() { text_you_receive = runtime().find("text_you_receive"); }

void DailyBonus::start() {
    Runtime& rt = runtime();
    Object* own = object();
    if (Object* s0 = rt.find("s0")) {
        own->setParent(s0, true);
        if (Object* text = text_you_receive.get()) text->setParent(s0, true);
    }
    const std::string stamp = today();
    // The stamp holds only the day of the month: the same day of a later month counts as today.
    const bool giftTaken = own->name == "DailyBonus_button" && keys::Gifta.get(rt.prefs()) == stamp;
    const bool rewardTaken = own->name == "Rewarded" && keys::Rewarda.get(rt.prefs()) == stamp;
    if (giftTaken || rewardTaken) {
        setWorldY(own, 900.0f);
        if (Object* text = text_you_receive.get()) rt.destroy(text);
    }
}

void DailyBonus::update() {
    Runtime& rt = runtime();
    if (!rt.input().pointerDown) return;
    Object* hit = tappedButton(rt);
    if (!hit) return;
    Object* own = object();
    PrefStore& prefs = rt.prefs();
    if (hit->name == "DailyBonus_button" && own->name == "DailyBonus_button") {
        // The stamp and the coins are kept together: a stamp without its coins would lose the gift.
        prefs.transaction([&] {
            keys::Gifta.set(prefs, today());
            payCoins(prefs, 20);
        });
        setLocalY(own, 900.0f);
        if (Object* text = text_you_receive.get()) rt.destroy(text, 2.0f);
        showCoins(rt);
        playSound(rt, sounds::GiftCoins);
    }
    if (hit->name == "Rewarded" && own->name == "Rewarded") {
        // The advert controller on "CallAd1" shows a rewarded video when it stands at (0, 3, 0).
        setWorldY(rt.find("CallAd1"), 3.0f);
        prefs.transaction([&] {
            keys::Rewarda.set(prefs, today());
            payCoins(prefs, 10);
        });
        setLocalY(own, 900.0f);
        showCoins(rt);
        playSound(rt, sounds::GiftCoins);
    }
}

std::string DailyBonus::today() const { return std::string(keys::dayStamp(runtime().platform().localDateTime())); }

ORC_COMPONENT(DailyBonus, "DailyBonus")

} // namespace orc
