// Paying into the coin balance holds it at the 32-bit bounds instead of wrapping.
#include "game/player_data/CoinBalance.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/PrefStore.h"

namespace orc {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The cases sit on both sides of the bound: kMax - 20 plus 20 lands on it exactly, while kMax - 19
// plus 20 would pass it by one and is held. Negative amounts are held at the lower bound in the
// same way.
TEST(CoinBalance, AddsAndSaturatesAtTheBounds) {
    struct Case {
        int32_t balance, amount, sum;
    };
    for (Case c : {Case{5, 20, 25}, Case{0, 0, 0}, Case{kMax - 20, 20, kMax}, Case{kMax - 19, 20, kMax},
                   Case{kMax, 10, kMax}, Case{kMax, kMax, kMax}, Case{kMin + 1, -5, kMin}, Case{kMax, -1, kMax - 1}}) {
        EXPECT_EQ(addedCoins(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;
    }
}

// A missing balance counts as 0, so the first payment stores 7.
TEST(CoinBalance, PayingWritesTheSaturatedBalance) {
    auto prefs = makeMemoryPrefStore();
    payCoins(*prefs, 7);
    EXPECT_EQ(prefs->getInt("coins"), 7);
    prefs->setInt("coins", kMax - 3);
    payCoins(*prefs, 20);
    EXPECT_EQ(prefs->getInt("coins"), kMax);
}

} // namespace
} // namespace orc
