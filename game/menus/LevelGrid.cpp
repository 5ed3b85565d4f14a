/*
 * Caps how many icons a grid may build, clones and places the template icon, and turns a level
 * number and the player's progress into the marks shown on it.
 */
#include "game/menus/LevelGrid.h"

#include "engine/core/Runtime.h"

namespace orc {

int32_t levelIconsToMake(Runtime& rt, const std::string& grid, int32_t count) {
    // A zero or negative count passes through unchanged; just the upper end is cut, so 120 becomes
    // 99.
    if (count <= kMostLevelIcons) return count;
    rt.log(grid + ": LevelCount " + std::to_string(count) + " is more than the " + std::to_string(kMostLevelIcons) +
           " level icons a grid makes; making " + std::to_string(kMostLevelIcons));
    return kMostLevelIcons;
}

void checkLevelCount(const std::string& type, int32_t count, std::vector<std::string>& problems) {
    if (count > kMostLevelIcons)
        problems.push_back(type + ": LevelCount " + std::to_string(count) + " is more than the " +
                           std::to_string(kMostLevelIcons) + " level icons a grid makes");
}

LevelState levelState(int64_t n, int64_t finished) {
    // With finished at 4, level 4 is done, 5 is open and 6 is locked; with finished at 0, level 1
    // is open.
    if (n <= finished) return LevelState::Done;
    if (n <= finished + 1) return LevelState::Open;
    return LevelState::Locked;
}

Object* placeLevelIcon(Runtime& rt, Object& icon, const Vec3& at, Object* parent, const std::string& name) {
    Object* copy = rt.instantiate(&icon, at, icon.transform().rotation());
    if (!copy) return nullptr;
    if (parent) copy->setParent(parent, true);
    copy->name = name;
    return copy;
}

void showLevelMarks(Object& icon, LevelState state) {
    for (auto& c : icon.children()) {
        if (c->name == "lock") c->setActive(state == LevelState::Locked);
        if (c->name == "done") c->setActive(state == LevelState::Done);
    }
}

} // namespace orc
