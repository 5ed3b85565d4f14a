#pragma once
// Pictures written as PNG files (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace orc {

/// Writes `rgba` (width × height pixels, four bytes each, top row first) to `path`; false
/// with the reason in `error` when it cannot.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

} // namespace orc
