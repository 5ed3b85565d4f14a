#include "game/menus/LevelGrid.h"

#include "engine/core/Runtime.h"

namespace orc {

LevelState levelState(int64_t n, int64_t finished) {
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
