#pragma once
// Every stored key of the game, with its type and what it means. Reads pass no default: a key
// never written reads 0, 0.0 or the empty text.
#include <array>
#include <string_view>

namespace orc::keys {

/// The kind of value a key holds.
enum class PrefType { Int, Float, Text };

/// One stored key.
struct PrefKey {
    std::string_view name;    ///< The exact, case-sensitive key.
    PrefType type;            ///< What it holds.
    std::string_view meaning; ///< Range and encoding.
};

inline constexpr std::string_view Coins = "coins";     ///< int: coin balance, never negative.
inline constexpr std::string_view Level = "level";     ///< int: highest campaign level finished.
inline constexpr std::string_view Lang = "lang";       ///< int: 0 English, 1 Russian.
inline constexpr std::string_view Sounds = "sounds";   ///< int: 1 sound on, 0 off.
inline constexpr std::string_view Jr = "jr";           ///< int: 1 right-hand joystick, 0 left.
inline constexpr std::string_view Timer = "timer";     ///< float: best survival time, seconds.
inline constexpr std::string_view Bonus = "bonus";     ///< int: bonus levels bought, 0..2.
inline constexpr std::string_view Review = "Review";   ///< int: 1 once the review reward was taken.
inline constexpr std::string_view Speed = "speed";     ///< int: hero speed upgrade level.
inline constexpr std::string_view Lucky = "lucky";     ///< int: coin luck upgrade level.
inline constexpr std::string_view Shield = "shield";   ///< int: permanent shield upgrade level.
inline constexpr std::string_view Gifta = "Gifta";     ///< text: day stamp of the last daily gift.
inline constexpr std::string_view Rewarda = "Rewarda"; ///< text: day stamp of the last rewarded bonus.

/// The fixed keys. Two further families are keyed by object names at run time: the level of
/// each shop item (the item object's name, an int) and each bonus level bought (its icon's
/// name, which is the scene name, an int 0/1).
inline constexpr std::array<PrefKey, 13> All = {{
    {Coins, PrefType::Int, "coin balance; never negative through the game's own writes"},
    {Level, PrefType::Int, "highest campaign level finished; levels 1..level+1 are open; only raised"},
    {Lang, PrefType::Int, "0 English, 1 Russian; set from the system language at every launch"},
    {Sounds, PrefType::Int, "1 sound on, 0 off; the global volume"},
    {Jr, PrefType::Int, "1 right-hand joystick (joy2), 0 left-hand (joy1)"},
    {Timer, PrefType::Float, "best survival time in seconds; 0.0 means none yet"},
    {Bonus, PrefType::Int, "bonus levels bought, 0..2; shown as bonus x 50 %"},
    {Review, PrefType::Int, "1 once the review reward was taken; never back to 0"},
    {Speed, PrefType::Int, "hero speed upgrade level; speed x (1 + 0.07 x level)"},
    {Lucky, PrefType::Int, "coin luck upgrade level; longest coin interval / (1 + level / 10)"},
    {Shield, PrefType::Int, "permanent shield upgrade level; 0 none, higher keeps more pieces"},
    {Gifta, PrefType::Text, "day stamp (01..31) of the last daily gift"},
    {Rewarda, PrefType::Text, "day stamp (01..31) of the last rewarded-video bonus"},
}};

/// The day stamp of a local date text "MM/DD/YYYY HH:MM:SS": its day of the month, two
/// characters. Empty when the text is too short.
inline std::string_view dayStamp(std::string_view localDateTime) {
    if (localDateTime.size() < 5) return {};
    return localDateTime.substr(3, 2);
}

} // namespace orc::keys
