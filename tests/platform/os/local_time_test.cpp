/*
 * Sets the process's time zone to two known values in turn, reads the local time under each, and
 * compares the results with the C library's clock and with each other. The old zone is put back
 * before the comparisons.
 */
#include "platform/os/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

TEST(LocalTime, FollowsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string savedZone = saved != nullptr ? saved : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Platform::LocalTime utc = {};
    ASSERT_TRUE(Platform::getLocalTime(&utc));
    const std::time_t now = std::time(nullptr);
    std::tm expected = {};
    ::gmtime_r(&now, &expected);
    ::setenv("TZ", "UTC-9", 1);  // nine hours east
    ::tzset();
    Platform::LocalTime east = {};
    ASSERT_TRUE(Platform::getLocalTime(&east));
    if (saved != nullptr) {
        ::setenv("TZ", savedZone.c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();

    EXPECT_EQ(utc.year, expected.tm_year + 1900);
    EXPECT_EQ(utc.month, expected.tm_mon + 1);
    EXPECT_EQ(utc.day, expected.tm_mday);
    EXPECT_EQ(utc.dayOfWeek, expected.tm_wday);
    EXPECT_LT(utc.milliseconds, 1000);
    EXPECT_LE(utc.second, 59);
    // Unless the hour turned between the readings, the zones are 9 hours apart.
    const int difference = (east.hour - utc.hour + 24) % 24;
    // With 20 in UTC and 5 in the east, (5 - 20 + 24) % 24 still gives 9 across midnight.
    EXPECT_TRUE(difference == 9 || difference == 10) << difference;
    EXPECT_FALSE(Platform::getLocalTime(nullptr));
}

}  // namespace
