#pragma once
// The names of the game's sounds, made in code by the recipes of GameSounds.cpp. Scene files
// name them in an AudioSource's "clip"; code plays them with `playSound`.
#include <cstdint>
#include <string>

namespace orc {

class Runtime;

namespace sounds {
inline constexpr const char* Click = "click";            ///< A button.
inline constexpr const char* Coin = "coin";              ///< A coin picked up.
inline constexpr const char* Key = "key";                ///< A key picked up.
inline constexpr const char* Bonus = "bonus";            ///< A bonus picked up.
inline constexpr const char* Shot = "shot";              ///< A tower fires.
inline constexpr const char* Land = "land";              ///< A lobbed shell lands.
inline constexpr const char* Boom = "boom";              ///< A mine goes off.
inline constexpr const char* Hit = "hit";                ///< The hero is hit and dies.
inline constexpr const char* Win = "win";                ///< A level is won.
inline constexpr const char* Buy = "buy";                ///< A purchase went through.
inline constexpr const char* Music = "music";            ///< The menu music (a loop).
inline constexpr const char* LevelMusic = "music_level"; ///< The music of a level (a loop).
inline constexpr const char* Defeat = "defeat";          ///< The defeat panel comes: the run is lost.
inline constexpr const char* Laser = "laser";            ///< A laser's beam burning (a loop).
inline constexpr const char* Monster = "monster";        ///< A monster appears.
inline constexpr const char* Chase = "chase";            ///< A monster takes a new bearing on the hero.
inline constexpr const char* Block = "block";            ///< A shield piece stops a shot.
inline constexpr const char* BonusEnd = "bonus_end";     ///< A timed bonus runs out.
inline constexpr const char* Rise = "rise";              ///< A tower wakes and rises.
inline constexpr const char* GiftCoins = "gift_coins";   ///< Coins of the daily gift or the video.
inline constexpr const char* ShotSplash = "shot_splash"; ///< A splash tower lobs a shell.
inline constexpr const char* ShotSlow = "shot_slow";     ///< A slowing tower fires.
inline constexpr const char* ShotMine = "shot_mine";     ///< A mine tower lobs a mine.
inline constexpr const char* ShotLaser = "shot_laser";   ///< A laser tower starts aiming.
} // namespace sounds

/// Plays the sound `clip` once at `volume` (0..1, before the global volume), from no object.
void playSound(Runtime& rt, const std::string& clip, float volume = 1.0f);

/// Starts the looped sound `clip`; the handle to stop it with, 0 when it could not start.
uint32_t startLoop(Runtime& rt, const std::string& clip, float volume = 1.0f);
/// Stops a loop started by `startLoop` and sets `handle` to 0.
void stopLoop(Runtime& rt, uint32_t& handle);

/// A short buzz of the device in the hand (a phone, a game controller), `milliseconds` long;
/// none while the sound is switched off.
void buzz(Runtime& rt, int milliseconds);

/// How long the buzzes last, in milliseconds.
namespace buzzes {
inline constexpr int Hit = 40;    ///< A shield piece stops a shot: the hero felt it.
inline constexpr int Death = 160; ///< The hero is hit and dies.
} // namespace buzzes

} // namespace orc
