#pragma once
// The names of the game's sounds, made in code by the recipes of GameSounds.cpp. Scene files
// name them in an AudioSource's "clip"; code plays them with `playSound`.
#include <string>

namespace orc {

class Runtime;

namespace sounds {
inline constexpr const char* Click = "click"; ///< A button.
inline constexpr const char* Coin = "coin";   ///< A coin picked up.
inline constexpr const char* Key = "key";     ///< A key picked up.
inline constexpr const char* Bonus = "bonus"; ///< A bonus picked up.
inline constexpr const char* Shot = "shot";   ///< A tower fires.
inline constexpr const char* Land = "land";   ///< A lobbed shell lands.
inline constexpr const char* Boom = "boom";   ///< A mine goes off.
inline constexpr const char* Hit = "hit";     ///< The hero is hit and dies.
inline constexpr const char* Win = "win";     ///< A level is won.
inline constexpr const char* Buy = "buy";     ///< A purchase went through.
inline constexpr const char* Music = "music"; ///< The menu and level music (a loop).
} // namespace sounds

/// Plays the sound `clip` once at `volume` (0..1, before the global volume), from no object.
void playSound(Runtime& rt, const std::string& clip, float volume = 1.0f);

} // namespace orc
