#include "game/common/TimeText.h"

#include <cmath>

namespace orc {

int32_t timeMinutes(float seconds) { return static_cast<int32_t>(std::floor(seconds / 60.0f)); }

int32_t timeSeconds(float seconds) {
    const float m = static_cast<float>(timeMinutes(seconds));
    return static_cast<int32_t>(std::trunc(seconds - 60.0f * m));
}

std::string timeText(float seconds) {
    // A clock that starts below zero shows 0:00 rather than "-1:55" for its first frame.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const int32_t s = timeSeconds(seconds);
    return std::to_string(timeMinutes(seconds)) + (s >= 10 ? ":" : ":0") + std::to_string(s);
}

} // namespace orc
