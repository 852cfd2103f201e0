// The event calendar's sequence: its timing from the fade out of black to
// the fade back into it, the day and month wheels and their pages, and what
// a player sees of it on the Vulkan device, drawn from an image package
// written into a scratch game root.
#include "game/draw/screens/event_calendar_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "game/ui/ui_num.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/game/draw/screens/event_calendar_picture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

using CalendarTest::captionColour;

class CalendarVulkan : public DrawTest::PackageVulkanFixture {
protected:
    CalendarVulkan() : PackageVulkanFixture("calendar") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        installEventCalendarScreen();
    }
    void releaseLoaded() override {
        m_calendar.close();
        setEventCalendarMaker(nullptr);
    }

    void writeImage() { writeTexturePackage(EventCalendarScreen::kImagePackage, CalendarTest::calendarPicture()); }
    EventCalendarScreen& screen() { return *static_cast<EventCalendarScreen*>(m_calendar.getSequence()); }
    // Steps of a thirtieth of a second until the state is reached (at most 20 s).
    float runUntilState(std::uint8_t state) {
        float time = 0.0f;
        while (m_calendar.getSequence() != nullptr && screen().state != state && time < 20.0f) {
            m_calendar.update(1.0f / 30.0f);
            time += 1.0f / 30.0f;
        }
        return time;
    }
    void open(std::int32_t fromMonth, std::int32_t fromDay, std::int32_t toMonth, std::int32_t toDay,
              std::int32_t year = 1505, std::int32_t style = 0) {
        m_calendar.open(fromMonth, fromDay, EventCalendar::weekday(fromMonth, fromDay, year), 0, toMonth, toDay, 3,
                        year, style);
        ASSERT_NE(m_calendar.getSequence(), nullptr);
    }
    std::int32_t pageWithValue(const EventCalendarScreen::Page* pages, std::uint32_t count, std::int32_t value) {
        for (std::uint32_t n = 0; n < count; ++n) {
            if (pages[n].value == value) {
                return static_cast<std::int32_t>(n);
            }
        }
        return -1;
    }

    EventCalendar m_calendar;
};

TEST_F(CalendarVulkan, AMonthChangeTurnsTheMonthWheelAndAddsThePageOfTheNewMonth) {
    writeImage();
    open(4, 30, 5, 2);
    EventCalendarScreen& s = screen();
    EXPECT_EQ(s.dayCount, 2);
    EXPECT_EQ(s.startWeekday, 6) << "30 April 1505";
    EXPECT_EQ(s.endWeekday, 1);
    EXPECT_EQ(s.dayWheel.target, -25.0f);
    EXPECT_FLOAT_EQ(s.dayWheel.duration, 1.25f);
    // The pages two days before to five days after: 28 April to 5 May, with
    // the start and the days before it passed.
    for (std::int32_t day : {28, 29, 30, 1, 2, 3, 4, 5}) {
        const std::int32_t n = pageWithValue(s.dayPages, EventCalendarScreen::kDayPages, day);
        ASSERT_GE(n, 0) << day;
        EXPECT_EQ(s.dayPages[n].passed, day >= 28) << day;
    }
    EXPECT_EQ(s.dayPages[pageWithValue(s.dayPages, EventCalendarScreen::kDayPages, 1)].weekday, 0) << "1 May";
    EXPECT_EQ(s.monthPages[0].value, 4);
    EXPECT_EQ(s.monthCount, 1);

    // The black fades away over 0.6 s, the start date waits 0.75 s and fades
    // out over 0.5 s; then the wheels turn.
    const float waited = runUntilState(2);
    EXPECT_NEAR(waited, 0.6f + 0.75f, 0.1f);
    runUntilState(3);
    EXPECT_EQ(s.dayWheel.current, -25.0f);
    EXPECT_EQ(s.monthWheel.current, -60.0f) << "1 May came into focus";
    EXPECT_EQ(s.monthCount, 2);
    const std::int32_t may = pageWithValue(s.monthPages, EventCalendarScreen::kMonthPages, 5);
    ASSERT_GE(may, 0);
    EXPECT_EQ(s.monthPages[may].angle, -60.0f);
    EXPECT_EQ(pageWithValue(s.monthPages, EventCalendarScreen::kMonthPages, 4), -1) << "April turned out of sight";
    // The page of the focused day is drawn at full size.
    const std::int32_t two = pageWithValue(s.dayPages, EventCalendarScreen::kDayPages, 2);
    ASSERT_GE(two, 0);
    EXPECT_NEAR(s.dayPages[two].first->getScaleValue().current.getX(), 1.0f, 1e-3f);
}

TEST_F(CalendarVulkan, TheSpanSetsTheWheelsTimeAndEqualDatesSkipToTheHold) {
    struct Case {
        std::int32_t fromMonth, fromDay, toMonth, toDay;
        std::int32_t days;
        float turn;
        std::uint8_t state;
        float hold;
    };
    const Case cases[] = {
        {3, 1, 3, 11, 10, 2.75f, 0, 3.0f},
        {12, 30, 1, 2, 3, 1.25f, 0, 3.0f},   // over the year's end
        {6, 15, 6, 15, 0, 1.2f, 2, 3.5f},   // the same date
    };
    for (const Case& c : cases) {
        open(c.fromMonth, c.fromDay, c.toMonth, c.toDay, 1506);
        EXPECT_EQ(screen().dayCount, c.days);
        EXPECT_FLOAT_EQ(screen().dayWheel.duration, c.turn) << c.days;
        EXPECT_EQ(screen().state, c.state);
        EXPECT_EQ(screen().holdTime, c.hold);
    }
}

TEST_F(CalendarVulkan, TheSequenceClosesItselfAfterTheHoldAndTheFadeToBlack) {
    ZizuzTest::RecordingSink log;
    open(4, 30, 5, 2);
    EXPECT_TRUE(log.contains(1, "EventCalendar::loadImage( I_EV_CALENDAR, I_EV_CALENDAR ) is failed\n"));
    EXPECT_EQ(screen().image, nullptr);
    // Without its image nothing is drawn, yet the sequence runs.
    const Image blank = drawFrame([&] { m_calendar.render(); });
    ASSERT_FALSE(blank.empty());
    EXPECT_TRUE(near(pixelAt(blank, 960, 10), 40, 40, 40, 2));
    runUntilState(4);
    const float hold = runUntilState(5);
    EXPECT_NEAR(hold, 3.0f, 0.1f);
    EXPECT_TRUE(m_calendar.isActive());
    float closing = 0.0f;
    while (m_calendar.isActive() && closing < 2.0f) {
        m_calendar.update(1.0f / 30.0f);
        closing += 1.0f / 30.0f;
    }
    EXPECT_FALSE(m_calendar.isActive());
    EXPECT_NEAR(closing, 0.4f, 0.1f) << "the fade to black, then closed";
    EXPECT_EQ(m_calendar.getSequence(), nullptr);
}

TEST_F(CalendarVulkan, TheHeldEndDateShowsItsWeekdayAndCaptionBetweenTheBars) {
    writeImage();
    open(4, 30, 5, 2);
    runUntilState(4);
    ASSERT_NE(screen().image, nullptr);
    const Image image = drawFrame([&] { m_calendar.render(); });
    ASSERT_FALSE(image.empty());
    // The end date (weekday 1) at full opacity, the start date faded out.
    EXPECT_TRUE(near(pixelAt(image, 1554, 572), 0, 255, 0)) << "weekday 1's row";
    // Caption 3 is the fourth line of the captions.
    const std::uint32_t line = captionColour(3);
    EXPECT_TRUE(near(pixelAt(image, 1440, 872), 0, (line >> 8) & 0xFF, 0x80)) << "the end caption";
    EXPECT_TRUE(near(pixelAt(image, 960, 10), 0, 0, 0, 2)) << "the top bar";
    EXPECT_TRUE(near(pixelAt(image, 960, 1070), 0, 0, 0, 2)) << "the bottom bar";
    EXPECT_TRUE(near(pixelAt(image, 950, 664), 128, 128, 128, 3)) << "a frame piece";
    EXPECT_TRUE(near(pixelAt(image, 30, 60), 40, 40, 40, 2)) << "no number of a free page";
    expectMatchesGolden("event_calendar_hold", image);
}

}  // namespace
