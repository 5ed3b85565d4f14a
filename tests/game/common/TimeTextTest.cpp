/*
 * Checks the clock text against its separate minute and second counts over ordinary times, then at
 * the limits of the 32-bit minute count and below zero.
 */
#include "game/common/TimeText.h"

#include <gtest/gtest.h>

#include <limits>

namespace orc {
namespace {

TEST(TimeText, MinutesThenSecondsWithALeadingZeroBelowTen) {
    struct Case {
        float seconds;
        const char* text;
        int32_t m, s;
    };
    // Fractions are cut off, not rounded: 59.99 stays "0:59", and 65.7 gives 65 whole seconds, so
    // 1 and 5.
    const Case cases[] = {
        {0.0f, "0:00", 0, 0},     {9.5f, "0:09", 0, 9},     {9.99f, "0:09", 0, 9},      {10.0f, "0:10", 0, 10},
        {59.99f, "0:59", 0, 59},  {60.0f, "1:00", 1, 0},    {65.7f, "1:05", 1, 5},      {75.0f, "1:15", 1, 15},
        {600.0f, "10:00", 10, 0}, {605.5f, "10:05", 10, 5}, {3599.9f, "59:59", 59, 59}, {6000.0f, "100:00", 100, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(timeText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(timeMinutes(c.seconds), c.m) << c.seconds;
        EXPECT_EQ(timeSeconds(c.seconds), c.s) << c.seconds;
    }
}

TEST(TimeText, TimesPastTheLargestMinuteCountShowItInsteadOfWrapping) {
    const float inf = std::numeric_limits<float>::infinity();
    // The last value is the tightest: 2147483648 minutes, one more than an int32_t holds.
    for (float seconds : {1e30f, 3.4e38f, inf, 60.0f * 2147483648.0f}) {
        EXPECT_EQ(timeText(seconds), "2147483647:59") << seconds;
        EXPECT_EQ(timeMinutes(seconds), 2147483647) << seconds;
    }
    // The count itself goes down to the int32_t minimum, though the text stops at zero.
    EXPECT_EQ(timeMinutes(-1e30f), -2147483647 - 1);
    EXPECT_EQ(timeText(-inf), "0:00");
    // NaN fails every ordered comparison and has no defined conversion to an integer.
    EXPECT_EQ(timeText(std::numeric_limits<float>::quiet_NaN()), "0:00");
    EXPECT_EQ(timeMinutes(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(timeSeconds(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(TimeText, ATimeBelowZeroReadsZero) {
    EXPECT_EQ(timeText(-5.0f), "0:00");
    // Rounding down would make this -1 second.
    EXPECT_EQ(timeText(-0.01f), "0:00");
}

} // namespace
} // namespace orc
