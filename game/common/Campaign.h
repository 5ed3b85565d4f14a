#pragma once
// The campaign's length in one place: the menu's level grid, each level's "next" button and the
// menu's completed share count to it. The scene data agrees: NewMenu's grid and the level files
// "1" to the last are checked against it by the tests.
#include <cstdint>

namespace orc {

/// The campaign's levels, scenes "1" to "22".
inline constexpr int32_t kCampaignLevels = 22;

} // namespace orc
