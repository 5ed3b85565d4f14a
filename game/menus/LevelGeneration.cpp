/*
 * Builds one panel of level icons at creation, cloning a template under its own object and opening
 * the levels the player has reached. The place in the grid and the level number are counted apart,
 * so a panel can begin at any level. Building advances StartName, so a second Generate would
 * number on from where the first ended.
 */
#include "game/menus/LevelGeneration.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderers.h"
#include "game/menus/LevelGrid.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void LevelGeneration::declare(TypeBuilder<LevelGeneration>& b) {
    b.field("LevelCount", &LevelGeneration::LevelCount)
        .field("LevelIcon", &LevelGeneration::LevelIcon)
        .field("StartName", &LevelGeneration::StartName)
        .field("x", &LevelGeneration::x)
        .field("y", &LevelGeneration::y)
        .field("z", &LevelGeneration::z)
        .validate(&LevelGeneration::check);
}

void LevelGeneration::check(const ValidateContext&, std::vector<std::string>& problems) const {
    checkLevelCount("LevelGeneration", LevelCount, problems);
}

void LevelGeneration::awake() { Generate(); }

void LevelGeneration::Generate() {
    Runtime& rt = runtime();
    Object* icon = LevelIcon.get();
    if (!icon) return;
    Transform& t = icon->transform();
    // The panel waits 100 units up until the menu lowers it; the grid is laid out 3 units
    // above wherever the panel will come to rest.
    if (Object* panel = rt.find("menu_level")) {
        const float ym = panel->transform().position().y;
        Vec3 p = t.position();
        // A panel waiting at y = 100 puts the first row at 3, one at 110 puts it at 13.
        p.y = 3.0f - (100.0f - ym);
        t.setPosition(p);
    }
    const Vec3 start = t.position();
    x = start.x;
    y = start.y;
    z = start.z;
    const int64_t finished = keys::Level.get(rt.prefs());
    const int32_t count = levelIconsToMake(rt, object()->name, LevelCount);
    for (int32_t i = 1; i <= count; ++i) {
        // The third row starts here, before icon 15 is placed, while the second is prepared at the
        // end of pass 7. Later icons all stay on the third row.
        if (i == 15) {
            x = start.x;
            y -= 3.0f;
        }
        // The clone is given its place i, but its text and state go by StartName: if that begins
        // at 16, the first clone gets "1" and shows 16.
        if (Object* clone = placeLevelIcon(rt, *icon, Vec3(x, y, z), object(), std::to_string(i))) {
            Object* last = nullptr;
            for (auto& c : clone->children()) {
                if (auto text = c->get<TextMesh>()) text->text = std::to_string(StartName);
                last = c.get();
            }
            const LevelState state = levelState(StartName, finished);
            // A locked clone keeps the tag, collider and alpha it got from the template.
            if (state != LevelState::Locked) {
                if (last)
                    if (auto text = last->get<TextMesh>()) text->offsetZ = -0.1f;
                if (auto sprite = clone->get<SpriteRenderer>()) sprite->color[3] = 0.8f;
                clone->tag = "button";
                if (auto box = clone->get<BoxCollider>()) box->setEnabled(true);
            }
            showLevelMarks(*clone, state);
        }
        x += 2.5f;
        // Stops at the largest value, because signed overflow is undefined behaviour.
        if (StartName < std::numeric_limits<int32_t>::max()) ++StartName;
        if (i == 7) {
            x = start.x;
            y -= 3.0f;
        }
    }
    Vec3 p = t.position();
    // The template is not one of the icons shown, so it is moved far below once the clones are
    // made.
    p.y = -999.0f;
    t.setPosition(p);
}

ORC_COMPONENT(LevelGeneration, "LevelGeneration")

} // namespace orc
