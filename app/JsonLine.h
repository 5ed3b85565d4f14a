#pragma once
// One line of the headless output: every echoed text (script lines, object names, paths, stored
// texts) may hold bytes that are not UTF-8, and a run must never stop over one.
#include <string>

#include "engine/core/Registry.h"

namespace orc {

/// `value` as one line of JSON; a byte that is not UTF-8 becomes U+FFFD.
inline std::string jsonLine(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace orc
