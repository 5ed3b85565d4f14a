/*
 * Formats coins and progress as text, writes text onto objects found by name, and parses numbers
 * back out of text. Buttons carry their prices as plain text, so readWholeNumber decides both what
 * the menu charges and which price tags look too dear. It lets negative numbers through, so a
 * caller that wants a price must refuse them itself.
 */
#include "game/menus/MenuTexts.h"

#include <charconv>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/render/Renderers.h"
#include "game/player_data/PrefKeys.h"

namespace orc {

void setObjectText(Runtime& runtime, std::string_view name, const std::string& text) {
    Object* o = runtime.find(name);
    if (!o) return;
    if (auto t = o->get<TextMesh>()) t->text = text;
}

void showCoins(Runtime& runtime) {
    const std::string balance = std::to_string(keys::Coins.get(runtime.prefs()));
    for (std::string_view name : {"coins", "coins1", "coins2"}) setObjectText(runtime, name, balance);
}

std::string openedText(int32_t bonus) {
    // Computed as a float and written as a number, as the share of two bonus levels.
    const float share = static_cast<float>(bonus) * 0.5f * 100.0f;
    return shortestText(share) + "%";
}

std::optional<std::string> completedText(int32_t level, int32_t levelCount) {
    if (levelCount < 1) return std::nullopt;
    // Seven of 30 levels gives 23.33 and shows 23%; the check above keeps a zero count from being
    // divided by.
    const float share = static_cast<float>(level) / static_cast<float>(levelCount) * 100.0f;
    return std::to_string(static_cast<long long>(std::trunc(share))) + "%";
}

std::optional<int32_t> readWholeNumber(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    if (b < e && text[b] == '+') {
        ++b; // from_chars takes "-" but not "+"
        // Without this check, "+-5" would be read as -5.
        if (b < e && text[b] == '-') return std::nullopt;
    }
    if (b == e) return std::nullopt;
    int32_t value = 0;
    auto res = std::from_chars(text.data() + b, text.data() + e, value);
    // The number must use up the text: "12a" stops at the letter, and 3000000000 does not fit.
    if (res.ec != std::errc() || res.ptr != text.data() + e) return std::nullopt;
    return value;
}

} // namespace orc
