#pragma once
// How the game writes a time: minutes, ":" (or ":0" below ten seconds), seconds.
#include <cstdint>
#include <string>

namespace orc {

/// Whole minutes of `seconds` (rounded down), in single precision as the clock counts.
int32_t timeMinutes(float seconds);
/// Whole seconds left over after the minutes, fraction dropped.
int32_t timeSeconds(float seconds);
/// "m:ss": 0 s reads 0:00, 9.99 s 0:09, 65.7 s 1:05, 605.5 s 10:05.
std::string timeText(float seconds);

} // namespace orc
