#include "game/common/TimeText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orc {

namespace {

/// Minutes below this fit an int32_t; a time of more shows the largest count (a stored 1e30 or
/// inf) instead of a wrap.
constexpr float kMinuteLimit = 2147483648.0f;

} // namespace

int32_t timeMinutes(float seconds) {
    const float m = std::floor(seconds / 60.0f);
    if (std::isnan(m)) return 0;
    if (m >= kMinuteLimit) return std::numeric_limits<int32_t>::max();
    if (m < -kMinuteLimit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(m);
}

int32_t timeSeconds(float seconds) {
    const float m = std::floor(seconds / 60.0f);
    if (std::isnan(m)) return 0;
    // Past the largest minute count, the last second of that minute.
    if (m >= kMinuteLimit) return 59;
    if (m < -kMinuteLimit) return -59;
    // Far past a float's whole seconds (about 194 days) the difference loses its digits: keep it
    // a second of the minute.
    return static_cast<int32_t>(std::clamp(std::trunc(seconds - 60.0f * m), -59.0f, 59.0f));
}

std::string timeText(float seconds) {
    // A clock that starts below zero shows 0:00 rather than "-1:55" for its first frame.
    if (!(seconds > 0.0f)) seconds = 0.0f;
    const int32_t s = timeSeconds(seconds);
    return std::to_string(timeMinutes(seconds)) + (s >= 10 ? ":" : ":0") + std::to_string(s);
}

} // namespace orc
