#pragma once
// The argument a message carries to its handlers.
#include <cstdint>
#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace orc {

/// Nothing, a 32-bit integer, a float, a two-component value (a stick deflection) or a text.
using MessageArg = std::variant<std::monostate, int32_t, float, Vec2, std::string>;

/// The integer carried by a message, or `fallback` when it carries none.
inline int32_t messageInt(const MessageArg& arg, int32_t fallback = 0) {
    if (auto v = std::get_if<int32_t>(&arg)) return *v;
    if (auto f = std::get_if<float>(&arg)) return static_cast<int32_t>(*f);
    return fallback;
}

/// The two-component value carried by a message, or zero.
inline Vec2 messageVec2(const MessageArg& arg) {
    if (auto v = std::get_if<Vec2>(&arg)) return *v;
    return Vec2(0.0f);
}

} // namespace orc
