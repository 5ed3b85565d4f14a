#pragma once
// The grid of the simple level menu: numbered icons below the panel "menu_level".
#include "engine/core/Behaviour.h"

namespace orc {

/// Builds `LevelCount` icons in rows of seven (the third row takes the rest) and opens the
/// reachable ones; hides the template afterwards.
class LevelGeneration : public Behaviour {
public:
    int32_t LevelCount = 0; ///< Number of icons to build.
    ObjectRef LevelIcon;    ///< The template icon; hidden after the build.
    int32_t StartName = 1;  ///< The number on the first icon; raised by one per icon while building.
    float x = 0.0f;         ///< World x of the next icon.
    float y = 0.0f;         ///< World y of the next icon.
    float z = 0.0f;         ///< World z of the next icon.
    static void declare(TypeBuilder<LevelGeneration>& b);
    /// A `LevelCount` past what a grid makes is a problem.
    void check(const ValidateContext& ctx, std::vector<std::string>& problems) const;

    /// Builds the grid, before `Menu` lowers the panel in its start-up.
    void awake() override;
    /// Places the template above the panel and clones it once per icon.
    void Generate();
};

} // namespace orc
