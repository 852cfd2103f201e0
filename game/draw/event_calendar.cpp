#include "game/draw/event_calendar.h"

#include <cstring>

EventCalendar::EventCalendar() {
    for (std::uint32_t n = 0; n < 3; ++n) {
        m_values[n].set(0.0f, 0.0f, 0);
    }
    m_values[3].set(1.0f, 0.0f, 0);
    std::memcpy(m_monthLengths, kMonthLengths, sizeof m_monthLengths);
}

std::int32_t EventCalendar::weekday(std::int32_t month, std::int32_t day, std::int32_t year) {
    if (month < 1 || month > 12) {
        return 0;
    }
    std::int32_t dayOfYear = day;
    for (std::int32_t m = 1; m < month; ++m) {
        dayOfYear += kMonthLengths[m - 1];
    }
    switch (year) {
        case 1504: {
            // That year is counted from 1 March, weekday 1.
            std::int32_t value = day;
            for (std::int32_t m = 3; m < month; ++m) {
                value += kMonthLengths[m - 1];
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
}
