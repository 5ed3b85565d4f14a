#pragma once
// Paying coins into the balance.
#include <cstdint>

namespace orc {

class PrefStore;

/// `balance` + `amount`, held at the largest (or smallest) 32-bit value instead of wrapping:
/// a wrapped balance would turn negative and be reset to 0 at the next start.
int32_t addedCoins(int32_t balance, int32_t amount);

/// Adds `amount` to the stored coin balance, saturating; the read and the write are one
/// transaction.
void payCoins(PrefStore& prefs, int32_t amount);

} // namespace orc
