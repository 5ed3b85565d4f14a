// The local date and time text the daily bonus cuts its day stamp from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

#include "engine/platform/Platform.h"

namespace orc {
namespace {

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
