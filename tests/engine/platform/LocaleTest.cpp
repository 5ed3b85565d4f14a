// The system language from the locale variables, in the C library's order; the local date and
// time text the daily bonus cuts its day stamp from.
#include "engine/platform/Locale.h"
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace orc {
namespace {

TEST(Locale, TheFirstSetVariableGivesTheLanguage) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, "en_GB.UTF-8", "en"},
        {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", "ru"},
        {"", "ru_UA", "en_US.UTF-8", "ru"},
        {nullptr, "de_DE@euro", nullptr, "de"},
        {nullptr, nullptr, "C", "en"},
        {nullptr, nullptr, "POSIX", "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "RU", "ru"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(languageFromLocale(k.all, k.messages, k.lang), k.expected)
            << (k.all ? k.all : "-") << " " << (k.messages ? k.messages : "-") << " " << (k.lang ? k.lang : "-");
}

TEST(LocalDateTime, ReadsMonthFirstAndKeepsYearsPastTheLargestInt) {
    // In UTC, so that the texts are the same on every machine.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    EXPECT_EQ(formatLocalDateTime(1772721000), "03/05/2026 14:30:00");
    // A year whose number no longer fits beside 1900 in an int: 2147485547 is 1900 + INT_MAX.
    const std::time_t far = static_cast<std::time_t>(67768036160140800LL);
    const std::string text = formatLocalDateTime(far);
    EXPECT_NE(text.find("/2147485547 "), std::string::npos) << text;
    if (zone)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace
} // namespace orc
