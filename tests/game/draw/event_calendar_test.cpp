// The event calendar's weekdays (each known year counted from its own first
// weekday) and its state as the field constructs it.
#include <gtest/gtest.h>

#include "game/draw/event_calendar.h"

namespace {

TEST(EventCalendar, WeekdaysOfTheThreeKnownYearsAndZeroElsewhere) {
    struct Case {
        std::int32_t month, day, year, weekday;
    };
    const Case cases[] = {
        {1, 1, 1505, 6},   {1, 2, 1505, 0},  {3, 1, 1505, (59 + 6) % 7},  // 1 January 1505 is a 6
        {1, 1, 1506, 0},   {12, 31, 1506, 364 % 7},                        // 1 January 1506 is a 0
        {3, 1, 1504, 1},   {2, 10, 1504, 3},  {4, 1, 1504, 32 % 7},         // 1504 counts from 1 March
        {12, 31, 1504, (31 + 275) % 7},
        {6, 15, 1503, 0},  {6, 15, 1507, 0},  {0, 1, 1505, 0},  {13, 1, 1505, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventCalendar::weekday(c.month, c.day, c.year), c.weekday) << c.month << "/" << c.day << "/" << c.year;
    }
}

TEST(EventCalendar, StartsInactiveWithItsMonthLengthsAndOnlyItsStepAdvancesIt) {
    EventCalendar calendar;
    EXPECT_FALSE(calendar.isActive());
    EXPECT_EQ(calendar.m_monthLengths[1], 28);
    EXPECT_EQ(calendar.m_monthLengths[11], 31);
    EXPECT_FLOAT_EQ(calendar.m_values[3].current, 1.0f);
    EXPECT_EQ(calendar.m_words[0], 0xFFFF0000u);
    calendar.m_values[0].set(2.0f, 1.0f, 0);
    calendar.update(0.5f);
    EXPECT_FLOAT_EQ(calendar.m_values[0].current, 1.0f);
    EXPECT_EQ(calendar.getStepCount(), 1u);
}

}  // namespace
