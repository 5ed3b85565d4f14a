/*
 * Sums coins in 64 bits, clamps to 32, and stores the result.
 */
#include "game/player_data/CoinBalance.h"

#include <limits>

#include "game/player_data/PrefKeys.h"

namespace orc {

int32_t addedCoins(int32_t balance, int32_t amount) {
    // Widened before adding, so 2147483647 + 1 gives 2147483648 and the next line can catch it.
    const int64_t sum = static_cast<int64_t>(balance) + amount;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

void payCoins(PrefStore& prefs, int32_t amount) {
    // A balance never written reads 0, so the first payment stores `amount` itself.
    prefs.transaction([&] { keys::Coins.set(prefs, addedCoins(keys::Coins.get(prefs), amount)); });
}

} // namespace orc
