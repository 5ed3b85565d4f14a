#pragma once
// The campaign grid of the main menu: one template icon, cloned once per further level.
#include "engine/core/Behaviour.h"
#include "game/common/Campaign.h"

namespace orc {

/// Builds the level icons under "levels" in rows of seven and locks the levels not yet open.
class LevelGenerateNew : public Behaviour {
public:
    ObjectRef LevelIco;                   ///< The template icon, which is also level 1's icon.
    int32_t LevelCount = kCampaignLevels; ///< Number of campaign levels (the menu's completed share uses it too).
    ObjectRef levels;                     ///< The grid object "levels"; the clones go below it.
    static void declare(TypeBuilder<LevelGenerateNew>& b);
    /// A `LevelCount` past what a grid makes is a problem.
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;

    /// Finds "levels".
    void awake() override;
    /// Builds the grid.
    void start() override;
    /// Clones the template for levels 2 to `LevelCount`.
    void Generate();
};

} // namespace orc
