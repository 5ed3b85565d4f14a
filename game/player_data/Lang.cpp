#include "game/player_data/Lang.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void Lang::declare(TypeBuilder<Lang>& b) {
    b.field("Russian", &Lang::Russian).field("English", &Lang::English).field("lang", &Lang::lang);
}

void Lang::start() {
    lang = keys::Lang.get(runtime().prefs());
    if (auto text = object()->get<TextMesh>()) {
        // A language the game does not know leaves the scene's own text.
        if (lang == 0)
            text->text = English;
        else if (lang == 1)
            text->text = Russian;
    }
    runtime().destroy(this);
}

ORC_COMPONENT(Lang, "Lang")

} // namespace orc
