// The system language from the locale variables, in the C library's order.
#include "engine/platform/Locale.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace orc
