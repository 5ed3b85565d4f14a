#pragma once
// What both level grids share: copying the template icon into its place and showing whether a
// level is locked, open or done.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace orc {

class Runtime;

/// Where the player stands with a level.
enum class LevelState { Locked, Open, Done };

/// The state of level `n` when `finished` is the highest level won: won levels are done, the
/// one after them open, the rest locked.
LevelState levelState(int64_t n, int64_t finished);

/// Copies the template icon at the world point `at` with the template's rotation, puts the copy
/// under `parent` (keeping its world place) and names it `name`. Null when nothing was copied.
Object* placeLevelIcon(Runtime& rt, Object& icon, const Vec3& at, Object* parent, const std::string& name);

/// Shows the icon's marks for `state`: its child "lock" only while locked, its child "done" only
/// once done. An icon without these children shows nothing more.
void showLevelMarks(Object& icon, LevelState state);

} // namespace orc
