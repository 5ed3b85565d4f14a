#pragma once
// Stars of a level: one for the win, one for a time at or under the level's par time, one for
// at least the level's coin target. The best result of each level is kept in the store under
// "stars" followed by the scene name ("stars1", "stars1_mines"), 0 to 3. Each star won for the
// first time leaves coins on the level's icon in the grid.
#include <cstdint>
#include <string>

namespace orc {

class PrefStore;

/// The most stars a run can earn.
inline constexpr int32_t kMaxStars = 3;

/// Stars of a won run that took `time` seconds and collected `coins`. A par time or a coin
/// target of 0 or less is not on offer: that star cannot be earned.
int32_t starsEarned(float time, int32_t coins, float parTime, int32_t coinTarget);

/// The store key of a level's best stars: "stars" + the scene name.
std::string starsKey(const std::string& scene);

/// The level's best stars as stored, within 0..3 (a value written from outside is read as the
/// nearest of them).
int32_t bestStars(const PrefStore& prefs, const std::string& scene);

/// Keeps `earned` as the level's best when it beats the stored one; returns the best after it.
int32_t recordStars(PrefStore& prefs, const std::string& scene, int32_t earned);

/// The store key of the coins a level's new stars left on its icon in the level grid:
/// "starcoins" + the scene name. They wait there until a tap on the icon takes them.
std::string starRewardKey(const std::string& scene);

/// Adds `amount` coins to those waiting on the level's icon.
void addStarReward(PrefStore& prefs, const std::string& scene, int32_t amount);

/// Takes the coins waiting on the level's icon into the balance; returns how many (0: none).
int32_t takeStarReward(PrefStore& prefs, const std::string& scene);

/// Stars drawn as text: `n` filled stars, then empty ones up to three ("★★☆").
std::string starsText(int32_t n);

} // namespace orc
