#pragma once
// Small shared pieces of the menu scene: the texts it writes and prices.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orc {

class Object;
class Runtime;

/// Sets the text of the active object `name`; nothing when it is missing or has no text.
void setObjectText(Runtime& runtime, std::string_view name, const std::string& text);
/// Writes the stored balance into the coin texts "coins", "coins1" and "coins2".
void showCoins(Runtime& runtime);
/// The "l_opened" text for `bonus` bonus levels bought: "0%", "50%", "100%".
std::string openedText(int32_t bonus);
/// The "l_completed" text: the share of `levelCount` levels finished, rounded toward zero.
/// None when `levelCount` is below 1 (no share can be given).
std::optional<std::string> completedText(int32_t level, int32_t levelCount);
/// A price as a button shows it: a whole number, optionally signed, surrounded by nothing but
/// blanks and within 32 bits. None for anything else, which is not a price.
std::optional<int32_t> readWholeNumber(const std::string& text);

} // namespace orc
