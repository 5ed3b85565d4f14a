#pragma once
// Reading the values of command-line flags, shared by orcade and orcade-sim.
#include <string>

namespace orc {

/// The whole text as a whole number; false for anything else (signs allowed, no trailing text).
bool parseWholeNumber(const std::string& text, long long& out);
/// The whole text as a number; false for anything else.
bool parseNumber(const std::string& text, double& out);

} // namespace orc
