#pragma once
// What both level grids share: copying the template icon into its place and showing whether a
// level is locked, open or done.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace orc {

class Runtime;

/// The most level icons a grid copies: the menu starts levels "1" to "99" by name, and a grid of
/// millions would fill the memory. A larger `LevelCount` is cut to this with one line.
inline constexpr int32_t kMostLevelIcons = 99;

/// `count` held to kMostLevelIcons, with one line in the log naming `grid` when it was cut.
int32_t levelIconsToMake(Runtime& rt, const std::string& grid, int32_t count);

/// A validation problem when `count` is more than a grid makes.
void checkLevelCount(const std::string& type, int32_t count, std::vector<std::string>& problems);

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
