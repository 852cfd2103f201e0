// The event calendar: the 3D calendar display an event shows for a date.
// While it is active the field's step only advances it. Its look comes with
// the 2D layer; here it keeps its eased values, its step and the month
// lengths.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"

class EventCalendar {
public:
    static constexpr std::uint16_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    EventCalendar();
    // 0-6 for the years 1504 to 1506 (each counted from its own first
    // weekday), 0 for any other year.
    static std::int32_t weekday(std::int32_t month, std::int32_t day, std::int32_t year);
    bool isActive() const { return m_active != 0; }
    void setActive(bool on) { m_active = on ? 1 : 0; }
    // Advances the eased values; counts its steps.
    void update(float time);
    std::uint32_t getStepCount() const { return m_steps; }

    LerpedValue<float> m_values[4];
    std::int32_t m_stepState = 0;
    std::uint32_t m_words[2] = {0xFFFF0000u, 0x0000FFFFu};
    std::uint16_t m_monthLengths[12];

private:
    std::uint8_t m_active = 0;
    std::uint32_t m_steps = 0;
};
