/*
 * Scores a won run and keeps two numbers per scene in the store: the best star count and the coins
 * waiting on the level's icon. Both are guarded on reading, so a stored value out of range does no
 * more than count as the nearest sensible one.
 */
#include "game/level/LevelStars.h"

#include <algorithm>

#include "engine/prefs/PrefStore.h"
#include "game/player_data/CoinBalance.h"

namespace orc {

int32_t starsEarned(float time, int32_t coins, float parTime, int32_t coinTarget) {
    int32_t stars = 1;
    // The limit itself still earns the star: with a par time of 45, a run of exactly 45 seconds
    // counts.
    if (parTime > 0.0f && time <= parTime) ++stars;
    if (coinTarget > 0 && coins >= coinTarget) ++stars;
    return stars;
}

std::string starsKey(const std::string& scene) { return "stars" + scene; }

int32_t bestStars(const PrefStore& prefs, const std::string& scene) {
    return std::clamp(prefs.getInt(starsKey(scene)), 0, kMaxStars);
}

int32_t recordStars(PrefStore& prefs, const std::string& scene, int32_t earned) {
    const int32_t best = bestStars(prefs, scene);
    // An equal or worse run writes nothing, so a replay cannot lower the best.
    if (earned <= best) return best;
    prefs.setInt(starsKey(scene), std::min(earned, kMaxStars));
    return std::min(earned, kMaxStars);
}

std::string starRewardKey(const std::string& scene) { return "starcoins" + scene; }

void addStarReward(PrefStore& prefs, const std::string& scene, int32_t amount) {
    const std::string key = starRewardKey(scene);
    prefs.setInt(key, addedCoins(std::max(prefs.getInt(key), 0), amount));
}

int32_t takeStarReward(PrefStore& prefs, const std::string& scene) {
    const std::string key = starRewardKey(scene);
    const int32_t waiting = prefs.getInt(key);
    if (waiting <= 0) return 0;
    prefs.setInt(key, 0);
    payCoins(prefs, waiting);
    return waiting;
}

std::string starsText(int32_t n) {
    std::string out;
    // The loop length does not depend on n: 5 gives three filled stars, -1 three empty ones.
    for (int32_t i = 0; i < kMaxStars; ++i) out += i < n ? "\u2605" : "\u2606";
    return out;
}

} // namespace orc
