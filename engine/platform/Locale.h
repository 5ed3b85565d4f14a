#pragma once
// The user's language from the system's locale settings.
#include <string>

namespace orc {

/// The two-letter language of the first set locale variable, in the order the C library reads
/// them (LC_ALL, then LC_MESSAGES, then LANG): "ru_RU.UTF-8" gives "ru". "C", "POSIX" and
/// nothing at all give "en". Null or empty arguments count as unset.
std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// The same, read from this process's environment.
std::string systemLanguage();

} // namespace orc
