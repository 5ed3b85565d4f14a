/*
 * Lays out the campaign icons by cloning one template, which itself stands for level 1. The parent
 * of the clones is found in awake, before start builds the grid that needs it. Stored progress
 * decides the state of each icon.
 */
#include "game/menus/LevelGenerateNew.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/menus/LevelGrid.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void LevelGenerateNew::declare(TypeBuilder<LevelGenerateNew>& b) {
    b.field("LevelIco", &LevelGenerateNew::LevelIco)
        .field("LevelCount", &LevelGenerateNew::LevelCount)
        .field("levels", &LevelGenerateNew::levels)
        .validate(&LevelGenerateNew::check);
}

void LevelGenerateNew::check(const ValidateContext&, std::vector<std::string>& problems) const {
    checkLevelCount("LevelGenerateNew", LevelCount, problems);
}

void LevelGenerateNew::awake() { levels = runtime().find("levels"); }

void LevelGenerateNew::start() { Generate(); }

void LevelGenerateNew::Generate() {
    Runtime& rt = runtime();
    Object* icon = LevelIco.get();
    if (!icon) return;
    const int32_t finished = keys::Level.get(rt.prefs());
    const Vec3 origin = icon->transform().localPosition();
    // Marked before the early return below, so a campaign of one level still shows its state.
    showLevelMarks(*icon, levelState(1, finished));
    if (LevelCount < 2) return;
    const int32_t count = levelIconsToMake(rt, object()->name, LevelCount);
    float a = origin.x;
    float b = origin.y;
    for (int32_t i = 1; i < count; ++i) {
        a += 0.7f;
        // Three full rows of seven; everything after the third row stays on the fourth.
        if (i == 7 || i == 14 || i == 21) {
            // The reset follows the step to the right, so at i = 7 level 8 lands exactly below
            // level 1.
            b -= 0.7f;
            a = origin.x;
        }
        const int32_t n = i + 1;
        Object* clone = placeLevelIcon(rt, *icon, icon->transform().position(), levels.get(), std::to_string(n));
        if (!clone) continue;
        Vec3 p = clone->transform().localPosition();
        // The grid is measured in local units from the template's local position; only z is kept
        // from the placement.
        clone->transform().setLocalPosition({a, b, p.z});
        const LevelState state = levelState(n, finished);
        if (state == LevelState::Locked) {
            if (auto sprite = clone->get<SpriteRenderer>()) sprite->color[3] = 0.5f;
            // Without its collider a locked icon stays visible, at half alpha, but cannot be hit.
            if (auto box = clone->get<BoxCollider>()) box->setEnabled(false);
        }
        showLevelMarks(*clone, state);
    }
}

ORC_COMPONENT(LevelGenerateNew, "LevelGenerateNew")

} // namespace orc
