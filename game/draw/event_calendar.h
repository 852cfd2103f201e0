// The event calendar: the 3D calendar display an event shows for days
// passing in the story. While it is active the field's step only advances
// it. Here: its date arithmetic, the span an opening computes (days, end
// weekday, the wheel's turn and timing, the hold), its eased values, its step
// and the month lengths. Its model, number wheels and overlay are widgets,
// which sit above this library: the sequence that shows them is made by the
// maker the widget side installs at start-up; without one the calendar only
// runs its eased values and stays open until closed.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"

class EventCalendar;

// The shown sequence of an opened calendar, made for each opening.
class EventCalendarSequence {
public:
    virtual ~EventCalendarSequence() = default;
    virtual void update(float dt) = 0;
    virtual void render() = 0;
    virtual void render3D() = 0;
    // False once the sequence has closed itself.
    virtual bool isActive() const = 0;
};
using EventCalendarMaker = EventCalendarSequence* (*)(std::int32_t startMonth, std::int32_t startDay,
                                                      std::int32_t startWeekday, std::int32_t startCaption,
                                                      std::int32_t endMonth, std::int32_t endDay,
                                                      std::int32_t endCaption, std::int32_t year, std::int32_t style);
void setEventCalendarMaker(EventCalendarMaker maker);

class EventCalendar {
public:
    static constexpr std::uint16_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

    // The eased values: the day and month wheels (degrees) and the fades of
    // the start and the end date.
    static constexpr std::uint32_t kDayWheel = 0;
    static constexpr std::uint32_t kMonthWheel = 1;
    static constexpr std::uint32_t kStartFade = 2;
    static constexpr std::uint32_t kEndFade = 3;
    static constexpr float kDegreesPerDay = 12.5f;

    EventCalendar();
    ~EventCalendar();
    EventCalendar(const EventCalendar&) = delete;
    EventCalendar& operator=(const EventCalendar&) = delete;
    // Starts the span from the start to the end date (months 1 to 12).
    void open(std::int32_t startMonth, std::int32_t startDay, std::int32_t startWeekday, std::int32_t startCaption,
              std::int32_t endMonth, std::int32_t endDay, std::int32_t endCaption, std::int32_t year,
              std::int32_t style);
    // 0-6 for the years 1504 to 1506 (each counted from its own first
    // weekday), 0 for any other year.
    static std::int32_t weekday(std::int32_t month, std::int32_t day, std::int32_t year);
    bool isActive() const { return m_active != 0; }
    void setActive(bool on) { m_active = on ? 1 : 0; }
    // Advances the eased values and the sequence; counts its steps. The
    // calendar closes when its sequence has.
    void update(float time);
    // The 2D and the 3D pass of the sequence.
    void render();
    void render3D();
    void close();
    EventCalendarSequence* getSequence() const { return m_sequence; }
    std::uint32_t getStepCount() const { return m_steps; }

    LerpedValue<float> m_values[4];
    std::int16_t m_year = 0;
    std::int16_t m_startMonth = 0;
    std::int16_t m_startDay = 0;
    std::int16_t m_startWeekday = 0;
    std::int16_t m_endWeekday = 0;
    std::int16_t m_startCaption = 0;
    std::int16_t m_endCaption = 0;
    std::int16_t m_dayCount = 0;
    std::uint8_t m_style = 0;
    std::uint8_t m_state = 0;
    float m_holdTime = 3.0f;
    std::int32_t m_stepState = 0;
    std::uint32_t m_words[2] = {0xFFFF0000u, 0x0000FFFFu};
    std::uint16_t m_monthLengths[12];

private:
    EventCalendarSequence* m_sequence = nullptr;
    std::uint8_t m_active = 0;
    std::uint32_t m_steps = 0;
};

// The weekday (0 to 6) of a date in the years 1504 to 1506 (0 for others).
std::int32_t calendarWeekday(const std::uint16_t monthDays[12], std::int32_t month, std::int32_t day, std::int32_t year);
// The day of month `delta` days (negative: back) after the date, its month
// into outMonth; the months wrap around the year.
std::int32_t calendarAddDays(const std::uint16_t monthDays[12], std::int32_t month, std::int32_t day,
                             std::int32_t delta, std::int32_t* outMonth);
