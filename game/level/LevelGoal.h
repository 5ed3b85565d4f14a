#pragma once
// The card over a level before the player's first touch: which level this is and what wins it.
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

namespace orc {

class TextMesh;

/// On the goal card. Before the first frame it writes its child "goal_title" (the level's
/// number, or the kind of level), its child "goal_text" (the keys to collect, or the survival
/// goal) and its child "goal_stars" (what earns the other two stars) in the stored language;
/// its hint "goal_hint" shows from the moment a touch starts the level; once the clock runs it
/// fades out over `fade` seconds and moves out of view, and a pause sends it out of view at once.
class LevelGoal : public Behaviour {
public:
    float fade = 0.4f;      ///< Seconds the card takes to fade once play has started.
    float timer = 0.0f;     ///< Seconds of fading so far.
    float hintAlpha = 1.0f; ///< The alpha of the hint "goal_hint" as the scene has it.
    static void declare(TypeBuilder<LevelGoal>& b);

    void start() override;
    void update() override;

    /// The title for a scene: "Level 3", "Survival", "Bonus level" (`lang` 1: in Russian).
    static std::string title(const std::string& scene, bool survival, int32_t lang);
    /// The goal: "Collect 10 keys", or the survival goal (`lang` 1: in Russian).
    static std::string goal(int32_t keysNeed, bool survival, int32_t lang);
    /// The two stars beyond the win: "★ 0:45 or faster   ★ 15 coins" (`lang` 1: in Russian);
    /// a par time or coin target of 0 or less is left out, and with neither the text is empty.
    static std::string starGoals(float parTime, int32_t coinTarget, int32_t lang);

private:
    /// The text of the child "goal_hint", or null.
    TextMesh* hintText() const;
    /// Shows the hint once a touch starts the level, and hides it before.
    void showHint(bool beforeFirstFrame);
};

} // namespace orc
