#include "engine/platform/Platform.h"

#include <cstdio>

namespace orc {

std::string formatLocalDateTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[80]; // room for any int the fields may hold, so the text is never cut
    // The year in 64 bits: tm_year + 1900 overflows an int from the year 2147483647 on.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04lld %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  static_cast<long long>(tm.tm_year) + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool isWebAddress(const std::string& url) {
    std::string rest;
    if (url.rfind("https://", 0) == 0)
        rest = url.substr(8);
    else if (url.rfind("http://", 0) == 0)
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string HeadlessPlatform::localDateTime() const {
    return now.empty() ? formatLocalDateTime(std::time(nullptr)) : now;
}

bool HeadlessPlatform::openUrl(const std::string& url) {
    if (!isWebAddress(url)) return false;
    if (onUrl) onUrl(url);
    return true;
}

void HeadlessPlatform::quit() {
    quitRequested = true;
    if (onQuit) onQuit();
}

} // namespace orc
