/*
 * Takes the leading letters of the first non-empty variable, lowercased, as the language code;
 * anything that does not yield two or three letters becomes "en".
 */
#include "engine/platform/Locale.h"

#include <cctype>
#include <cstdlib>

namespace orc {

std::string languageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lcAll, lcMessages, lang})
        if (v && *v) {
            chosen = v;
            break;
        }
    if (!chosen) return "en";
    std::string code;
    for (const char* p = chosen; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
        code.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
    // "C.UTF-8" stops at the dot as "c" and gives "en", even if a later variable names a language.
    if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return "en";
    return code;
}

std::string systemLanguage() {
    return languageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace orc
