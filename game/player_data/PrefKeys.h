#pragma once
// Every stored key of the game, with its type and what it means, written once. Reads pass no
// default: a key never written reads 0, 0.0 or the empty text.
#include "engine/prefs/PrefStore.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace orc::keys {

/// The kind of value a key holds.
enum class PrefType { Int, Float, Text };

/// One stored key as the table lists it.
struct PrefKey {
    std::string_view name;    ///< The exact, case-sensitive key.
    PrefType type;            ///< What it holds.
    std::string_view meaning; ///< Range and encoding.
};

/// A stored key whose value has the type T (int32_t, float or std::string); reads and writes go
/// through it so that no call site names the store's typed getter or converts the name.
template <class T> struct Key {
    std::string_view name;    ///< The exact, case-sensitive key.
    std::string_view meaning; ///< Range and encoding.

    /// The key's value; 0, 0.0 or the empty text when it was never written.
    T get(const PrefStore& prefs) const {
        const std::string key(name);
        if constexpr (std::is_same_v<T, int32_t>)
            return prefs.getInt(key);
        else if constexpr (std::is_same_v<T, float>)
            return prefs.getFloat(key);
        else
            return prefs.getString(key);
    }
    /// Replaces the key's value.
    void set(PrefStore& prefs, const T& value) const {
        const std::string key(name);
        if constexpr (std::is_same_v<T, int32_t>)
            prefs.setInt(key, value);
        else if constexpr (std::is_same_v<T, float>)
            prefs.setFloat(key, value);
        else
            prefs.setString(key, value);
    }
    /// The key's line in the table.
    constexpr PrefKey entry() const {
        if constexpr (std::is_same_v<T, int32_t>)
            return {name, PrefType::Int, meaning};
        else if constexpr (std::is_same_v<T, float>)
            return {name, PrefType::Float, meaning};
        else
            return {name, PrefType::Text, meaning};
    }
};

using IntKey = Key<int32_t>;      ///< A key holding a 32-bit integer.
using FloatKey = Key<float>;      ///< A key holding a 32-bit float.
using TextKey = Key<std::string>; ///< A key holding a text.

inline constexpr IntKey Coins{"coins", "coin balance; never negative through the game's own writes"};
inline constexpr IntKey Level{"level", "highest campaign level finished; levels 1..level+1 are open; only raised"};
inline constexpr IntKey Lang{"lang", "0 English, 1 Russian; set from the system language at every launch"};
inline constexpr IntKey Sounds{"sounds", "1 sound on, 0 off; the global volume"};
inline constexpr IntKey Jr{"jr", "1 right-hand joystick (joy2), 0 left-hand (joy1)"};
inline constexpr FloatKey Timer{"timer", "best survival time in seconds; 0.0 means none yet"};
inline constexpr IntKey Bonus{"bonus", "bonus levels bought, 0..2; shown as bonus x 50 %"};
inline constexpr IntKey Review{"Review", "1 once the review reward was taken; never back to 0"};
inline constexpr IntKey Speed{"speed", "hero speed upgrade level; speed x (1 + 0.07 x level)"};
inline constexpr IntKey Lucky{"lucky", "coin luck upgrade level; longest coin interval / (1 + level / 10)"};
inline constexpr IntKey Shield{"shield", "permanent shield upgrade level; 0 none, higher keeps more pieces"};
inline constexpr TextKey Gifta{"Gifta", "day stamp (01..31) of the last daily gift"};
inline constexpr TextKey Rewarda{"Rewarda", "day stamp (01..31) of the last rewarded-video bonus"};

/// The fixed keys. Further families are keyed by names at run time: the level of each shop item
/// (the item object's name, an int), each bonus level bought (its icon's name, which is the
/// scene name, an int 0/1), a level's best stars ("stars" + scene name, an int 0..3) and the
/// coins its new stars left on its grid icon ("starcoins" + scene name, an int); the last two
/// are written and read in game/level/LevelStars.
inline constexpr std::array<PrefKey, 13> All = {
    Coins.entry(),  Level.entry(), Lang.entry(),  Sounds.entry(), Jr.entry(),    Timer.entry(),   Bonus.entry(),
    Review.entry(), Speed.entry(), Lucky.entry(), Shield.entry(), Gifta.entry(), Rewarda.entry(),
};

/// The highest level the shop sells of each upgrade that play reads: the `MaxLvl` of its item in
/// the menu scene (a test holds the two together).
inline constexpr int32_t SpeedTop = 5;
inline constexpr int32_t LuckyTop = 5;
inline constexpr int32_t ShieldTop = 4;
/// The number of bonus levels there are to buy.
inline constexpr int32_t BonusTop = 2;

/// `key`'s value held to 0..`top`: what play and the menu count, so that a value the game never
/// writes (a store edited by hand) cannot send the hero off the level or overflow a sum.
inline int32_t heldTo(const PrefStore& prefs, const IntKey& key, int32_t top) {
    return std::clamp(key.get(prefs), int32_t{0}, top);
}

/// The other state of a stored 0/1 switch. Any non-zero value counts as on, as every reader of
/// the switches takes it, so flipping it gives 0; no value overflows.
inline int32_t flippedSwitch(int32_t value) { return value != 0 ? 0 : 1; }

/// The day stamp of a local date text "MM/DD/YYYY HH:MM:SS": its day of the month, two
/// characters. Empty when the text is too short.
inline std::string_view dayStamp(std::string_view localDateTime) {
    if (localDateTime.size() < 5) return {};
    return localDateTime.substr(3, 2);
}

} // namespace orc::keys
