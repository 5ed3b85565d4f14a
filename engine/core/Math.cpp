#include "engine/core/Math.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace orc {

Quat quatFromEuler(const Vec3& d) {
    // qy * qx * qz multiplied out by hand: it runs for every turn the game makes each frame.
    const Vec3 h = glm::radians(d) * 0.5f;
    const float cx = std::cos(h.x), sx = std::sin(h.x);
    const float cy = std::cos(h.y), sy = std::sin(h.y);
    const float cz = std::cos(h.z), sz = std::sin(h.z);
    const float w = cy * cx, x = cy * sx, y = cx * sy, z = -sx * sy; // qy * qx
    return Quat(w * cz - z * sz, x * cz + y * sz, y * cz - x * sz, w * sz + z * cz);
}

float wrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a >= 360.0f) a -= 360.0f;
    // Values a hair below 360 read back as 360 after rounding; report them as 0.
    if (a > 359.9999f) a = 0.0f;
    return a + 0.0f; // never -0
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm is column-major: m[col][row]. With R = Ry * Rx * Rz, row 1 column 2 is -sin(x).
    auto at = [&](int row, int col) { return m[col][row]; };
    const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: only y + z (or y - z) is defined; put it all in y.
        z = 0.0f;
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(const Vec3& direction, const Quat& fallback) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !std::isfinite(len)) return fallback;
    const Vec3 d = direction / len;
    const float yaw = std::atan2(d.x, d.z);
    const float pitch = std::asin(glm::clamp(-d.y, -1.0f, 1.0f));
    return quatFromEuler({glm::degrees(pitch), glm::degrees(yaw), 0.0f});
}

double shortFloat(float value) {
    if (!std::isfinite(value)) return 0.0;
    return std::strtod(shortestText(value).c_str(), nullptr);
}

std::string shortestText(float value) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#else
    // A standard library without floating-point to_chars (the browser build's): the fewest
    // significant digits that read back as the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    return buf;
#endif
}

} // namespace orc
