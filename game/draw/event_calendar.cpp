/*
 * Works out the days between two dates and runs the eased values and the sequence that show them
 * passing. open computes the span and has the installed maker build the sequence, which the
 * calendar then owns; update advances both and closes the calendar once the sequence reports
 * itself inactive. A maker has to be installed before open for there to be a sequence. The free
 * date functions keep no state and take their month table from the caller.
 */
#include "game/draw/event_calendar.h"

#include <cstring>

namespace {

// Shared by all calendars; a new maker takes effect at the next open and leaves a sequence already
// made alone.
EventCalendarMaker s_maker = nullptr;

}  // namespace

void setEventCalendarMaker(EventCalendarMaker maker) { s_maker = maker; }

EventCalendar::~EventCalendar() { delete m_sequence; }

// The pointer is cleared because open and the destructor delete it again, which does nothing on
// null. The eased values and the step count stay as they are.
void EventCalendar::close() {
    delete m_sequence;
    m_sequence = nullptr;
    m_active = 0;
}

// Both conditions count: setActive(false) hides a sequence that still exists, and a calendar
// opened without a maker is active but has none.
void EventCalendar::render() {
    if (m_active != 0 && m_sequence != nullptr) {
        m_sequence->render();
    }
}

void EventCalendar::render3D() {
    if (m_active != 0 && m_sequence != nullptr) {
        m_sequence->render3D();
    }
}

EventCalendar::EventCalendar() {
    for (std::uint32_t n = 0; n < 3; ++n) {
        m_values[n].set(0.0f, 0.0f, 0);
    }
    m_values[3].set(1.0f, 0.0f, 0);
    std::memcpy(m_monthLengths, kMonthLengths, sizeof m_monthLengths);
}

std::int32_t EventCalendar::weekday(std::int32_t month, std::int32_t day, std::int32_t year) {
    return calendarWeekday(kMonthLengths, month, day, year);
}

std::int32_t calendarWeekday(const std::uint16_t monthDays[12], std::int32_t month, std::int32_t day, std::int32_t year) {
    if (month < 1 || month > 12) {
        return 0;
    }
    std::int32_t dayOfYear = day;
    for (std::int32_t m = 1; m < month; ++m) {
        dayOfYear += monthDays[m - 1];
    }
    // With the standard month lengths the years join up: 31 December 1504 gives 306 % 7 = 5 and 1
    // January 1505 gives 6; 31 December 1505 gives 370 % 7 = 6 and 1 January 1506 gives 0.
    switch (year) {
        case 1504: {
            // That year is counted from 1 March, weekday 1.
            std::int32_t value = day;
            for (std::int32_t m = 3; m < month; ++m) {
                value += monthDays[m - 1];
            }
            return ((value % 7) + 7) % 7;
        }
        case 1505:
            return (((dayOfYear - 1 + 6) % 7) + 7) % 7;
        case 1506:
            return (((dayOfYear - 1) % 7) + 7) % 7;
        default:
            return 0;
    }
}

void EventCalendar::update(float time) {
    ++m_steps;
    for (LerpedValue<float>& value : m_values) {
        (void)value.update(time);
    }
    if (m_sequence != nullptr) {
        m_sequence->update(time);
        // Checked only after the sequence's update has returned, since close deletes it.
        if (!m_sequence->isActive()) {
            close();
        }
    }
}

std::int32_t calendarAddDays(const std::uint16_t monthDays[12], std::int32_t month, std::int32_t day,
                             std::int32_t delta, std::int32_t* outMonth) {
    std::int32_t m = ((month - 1) % 12 + 12) % 12;
    std::int32_t d = day;
    if (delta >= 0) {
        d += delta;
        // 30 January plus 5: 35 is over 31, so it becomes 4 February.
        while (d > monthDays[m]) {
            d -= monthDays[m];
            m = (m + 1) % 12;
        }
    } else {
        // Months back until the rest fits in one: more than a month back
        // keeps stepping instead of leaving a day of 0 or less.
        std::int32_t magnitude = -delta;
        // 3 March minus 5: March uses up 3, the other 2 come off 28 February, giving 26 February.
        while (d - magnitude <= 0) {
            m = (m + 11) % 12;
            magnitude -= d;
            d = monthDays[m];
        }
        d -= magnitude;
    }
    if (outMonth != nullptr) {
        *outMonth = m + 1;
    }
    return d;
}

void EventCalendar::open(std::int32_t startMonth, std::int32_t startDay, std::int32_t startWeekday,
                         std::int32_t startCaption, std::int32_t endMonth, std::int32_t endDay,
                         std::int32_t endCaption, std::int32_t year, std::int32_t style) {
    delete m_sequence;
    m_sequence = s_maker != nullptr ? s_maker(startMonth, startDay, startWeekday, startCaption, endMonth, endDay,
                                              endCaption, year, style)
                                    : nullptr;
    m_active = 1;
    m_state = 0;
    m_style = static_cast<std::uint8_t>(style != 0 ? 1 : 0);
    m_year = static_cast<std::int16_t>(year);
    m_startMonth = static_cast<std::int16_t>(startMonth);
    m_startDay = static_cast<std::int16_t>(startDay);
    m_startWeekday = static_cast<std::int16_t>(startWeekday);
    m_startCaption = static_cast<std::int16_t>(startCaption);
    m_endCaption = static_cast<std::int16_t>(endCaption);
    std::int32_t days = 0;
    if (startMonth == endMonth) {
        days = endDay - startDay;
    } else {
        // The rest of the start month, the whole months between, then the end day: 28 January to 3
        // March is 3 + 28 + 3 = 34. Month indices wrap, so 30 December to 2 January is 1 + 2 = 3.
        std::int32_t m = ((startMonth - 1) % 12 + 12) % 12;
        days = m_monthLengths[m] - startDay;
        for (m = (m + 1) % 12; m != ((endMonth - 1) % 12 + 12) % 12; m = (m + 1) % 12) {
            days += m_monthLengths[m];
        }
        days += endDay;
    }
    m_dayCount = static_cast<std::int16_t>(days);
    m_endWeekday = static_cast<std::int16_t>(((days + startWeekday) % 7 + 7) % 7);
    LerpedValue<float>& dayWheel = m_values[kDayWheel];
    dayWheel.set(0.0f, 0.0f, 0);
    // One to four days share the minimum of 1.25; from five on the time grows with the span, so
    // ten days turn the wheel by -125 degrees in 2.75.
    const float duration = days == 0 ? 1.2f : (0.275f * days > 1.25f ? 0.275f * days : 1.25f);
    dayWheel.set(-kDegreesPerDay * static_cast<float>(days), duration, 3);
    m_values[kMonthWheel].set(0.0f, 0.0f, 0);
    m_values[kStartFade].set(0.0f, 0.0f, 0);
    m_values[kEndFade].set(1.0f, 0.0f, 0);
    m_holdTime = 3.0f;
    // With no days to pass, the start date's fade is set to 1 at once and the state begins at 2.
    if (startMonth == endMonth && startDay == endDay) {
        m_values[kStartFade].set(1.0f, 0.0f, 0);
        m_state = 2;
        m_holdTime = 3.5f;
    }
}
