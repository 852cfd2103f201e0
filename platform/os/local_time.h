// The wall-clock date and time in the user's time zone.
#pragma once

#include <cstdint>

namespace Platform {

struct LocalTime {
    std::uint16_t year;
    std::uint16_t month;      // 1 to 12
    std::uint16_t dayOfWeek;  // 0 = Sunday
    std::uint16_t day;        // 1 to 31
    std::uint16_t hour;
    std::uint16_t minute;
    std::uint16_t second;
    std::uint16_t milliseconds;
};

// False when the time cannot be read.
bool getLocalTime(LocalTime* time);

}  // namespace Platform
