// The event calendar's weekdays (each known year counted from its own first
// weekday) and its state as the field constructs it.
#include <gtest/gtest.h>

#include "game/draw/event_calendar.h"

namespace {

// Weekdays run from 0 to 6 and carry across the years: 31 December 1504 is 306 % 7 = 5, the day
// before the 6 that opens 1505. A date before 1 March 1504 counts backwards, 10 February being 19
// days earlier: 1 - 19 = -18, which is 3 modulo 7. Unknown years and months 0 and 13 also give 0,
// so that result alone does not prove a known date.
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
    // Half of a one-second linear ease from 0 to 2 gives 1; the values move although the calendar
    // has not been opened.
    calendar.m_values[0].set(2.0f, 1.0f, 0);
    calendar.update(0.5f);
    EXPECT_FLOAT_EQ(calendar.m_values[0].current, 1.0f);
    EXPECT_EQ(calendar.getStepCount(), 1u);
}

TEST(EventCalendar, AddingDaysWrapsMonthsAndYearBothWays) {
    struct Case {
        std::int32_t month, day, delta, outMonth, outDay;
    };
    const Case cases[] = {
        {3, 1, -2, 2, 27},   {12, 31, 1, 1, 1},  {4, 30, 2, 5, 2},  {1, 1, -1, 12, 31},
        {3, 1, -60, 12, 31}, {3, 15, -75, 12, 30}, {6, 10, 0, 6, 10}, {11, 20, 45, 1, 4},
    };
    for (const Case& c : cases) {
        std::int32_t month = 0;
        // The day is returned and the month written through the pointer, even for a delta of 0. No
        // year goes in or comes out, so February has 28 days and a caller must notice a crossed
        // year itself. From 1 March, -59 reaches 1 January and -60 reaches 31 December.
        const std::int32_t day = calendarAddDays(EventCalendar::kMonthLengths, c.month, c.day, c.delta, &month);
        EXPECT_EQ(month, c.outMonth) << c.month << "/" << c.day << " + " << c.delta;
        EXPECT_EQ(day, c.outDay) << c.month << "/" << c.day << " + " << c.delta;
        EXPECT_GE(day, 1) << "never a day of 0 or less";
    }
    EXPECT_EQ(calendarWeekday(EventCalendar::kMonthLengths, 3, 1, 1504), 1);
    EXPECT_EQ(calendarWeekday(EventCalendar::kMonthLengths, 12, 31, 1504), 5);
}

TEST(EventCalendar, OpeningASpanTurnsTheDayWheelByItsLength) {
    EventCalendar calendar;
    calendar.open(4, 30, 2, 0, 5, 2, 1, 1505, 0);
    EXPECT_TRUE(calendar.isActive());
    EXPECT_EQ(calendar.m_dayCount, 2);
    // The end weekday follows from the third argument, not from the date: 2 + 2 days = 4, and in
    // the next span 6 + 10 = 16, which is 2 modulo 7.
    EXPECT_EQ(calendar.m_endWeekday, 4);
    const LerpedValue<float>& wheel = calendar.m_values[EventCalendar::kDayWheel];
    EXPECT_EQ(wheel.target, -25.0f);
    EXPECT_EQ(wheel.duration, 1.25f);
    EXPECT_EQ(wheel.kind, 3);
    EXPECT_EQ(calendar.m_holdTime, 3.0f);
    EXPECT_EQ(calendar.m_state, 0);

    calendar.open(3, 25, 6, 0, 4, 4, 1, 1505, 0);
    EXPECT_EQ(calendar.m_dayCount, 10);
    // Longer spans turn for longer, but not in proportion: 2 days take 1.25 seconds and 10 days
    // 2.75.
    EXPECT_FLOAT_EQ(calendar.m_values[EventCalendar::kDayWheel].duration, 2.75f);
    EXPECT_EQ(calendar.m_endWeekday, 2);

    calendar.open(7, 7, 1, 3, 7, 7, 3, 1506, 1);
    EXPECT_EQ(calendar.m_dayCount, 0);
    EXPECT_FLOAT_EQ(calendar.m_values[EventCalendar::kDayWheel].duration, 1.2f);
    EXPECT_EQ(calendar.m_state, 2) << "the same date starts at the turn";
    EXPECT_EQ(calendar.m_holdTime, 3.5f);
    EXPECT_EQ(calendar.m_values[EventCalendar::kStartFade].current, 1.0f);
}

}  // namespace
