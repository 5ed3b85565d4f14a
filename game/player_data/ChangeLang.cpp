#include "game/player_data/ChangeLang.h"

#include "engine/core/Runtime.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void ChangeLang::declare(TypeBuilder<ChangeLang>&) {}

void ChangeLang::awake() {
    // Before the menu has its say the start-up scene plays at the stored volume; a first launch
    // (nothing stored) is therefore silent until the menu turns sound on.
    runtime().setVolume(static_cast<float>(keys::Sounds.get(runtime().prefs())));
}

void ChangeLang::start() {
    Runtime& rt = runtime();
    PrefStore& prefs = rt.prefs();
    if (keys::Coins.get(prefs) <= 0) keys::Coins.set(prefs, 0);
    if (keys::Level.get(prefs) <= 0) keys::Level.set(prefs, 0);

    Transform& t = object()->transform();
    const Vec3 p = t.position();
    t.setPosition({p.x, 100.0f, p.z});

    // Decided afresh at every launch, so a phone switched back to English speaks English again.
    keys::Lang.set(prefs, isRussian(rt.platform().language()) ? 1 : 0);
    rt.loadScene("NewMenu");
}

bool ChangeLang::isRussian(const std::string& code) {
    if (code.size() < 2 || code.compare(0, 2, "ru") != 0) return false;
    return code.size() == 2 || code[2] == '_' || code[2] == '-' || code[2] == '.';
}

ORC_COMPONENT(ChangeLang, "ChangeLang")

} // namespace orc
