// Local time on Linux.
// Implements: the wall clock broken down in the time zone of TZ or the system.
// Does not: report daylight-saving state or the time zone's name.
#include "platform/os/local_time.h"

#include <ctime>

namespace Platform {

bool getLocalTime(LocalTime* time) {
    timespec now;
    tm parts;
    if (time == nullptr || ::clock_gettime(CLOCK_REALTIME, &now) != 0 || ::localtime_r(&now.tv_sec, &parts) == nullptr) {
        return false;
    }
    time->year = static_cast<std::uint16_t>(parts.tm_year + 1900);
    time->month = static_cast<std::uint16_t>(parts.tm_mon + 1);
    time->dayOfWeek = static_cast<std::uint16_t>(parts.tm_wday);
    time->day = static_cast<std::uint16_t>(parts.tm_mday);
    time->hour = static_cast<std::uint16_t>(parts.tm_hour);
    time->minute = static_cast<std::uint16_t>(parts.tm_min);
    // A leap second shows as 59, as the target never reports 60.
    time->second = static_cast<std::uint16_t>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    time->milliseconds = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
    return true;
}

}  // namespace Platform
