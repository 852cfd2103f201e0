// The event calendar's sequence on screen: the calendar model, the wheels of
// day and month numbers turning from the start to the end date, the weekday
// and the caption of each date fading out and in, the black bars and the
// fades from and to black.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/draw/event_calendar.h"

class UIItem;
class UIItem_3D;
class UIItem_Num;
class UIItem_Sprite2;
namespace Zizuz::PRendering {
class PTexture2D;
}

class EventCalendarScreen : public EventCalendarSequence {
public:
    static constexpr std::uint32_t kMonthPages = 3;
    static constexpr std::uint32_t kDayPages = 9;
    static constexpr const char* kImagePackage = "I_EV_CALENDAR";
    // The digit cells of the number wheels in the image: the numbers, then
    // their second layer below them.
    static constexpr float kDigitWidth = 120.0f;
    static constexpr float kDigitHeight = 160.0f;
    static constexpr float kDigitAdvance = 100.0f;

    struct Page {
        UIItem_Num* first = nullptr;
        UIItem_Num* second = nullptr;
        std::int16_t value = 0;  // 0: free
        std::int16_t weekday = 0;
        float angle = 0.0f;
        bool passed = false;
    };

    EventCalendarScreen() = default;
    ~EventCalendarScreen() override;
    EventCalendarScreen(const EventCalendarScreen&) = delete;
    EventCalendarScreen& operator=(const EventCalendarScreen&) = delete;

    void open(std::int32_t startMonth, std::int32_t startDay, std::int32_t startWeekday, std::int32_t startCaption,
              std::int32_t endMonth, std::int32_t endDay, std::int32_t endCaption, std::int32_t year,
              std::int32_t style);
    void update(float dt) override;
    void render() override;
    void render3D() override;
    bool isActive() const override { return active; }
    void close();

    UIItem* root = nullptr;
    UIItem_Sprite2* blackout = nullptr;
    UIItem_3D* model = nullptr;
    Zizuz::PRendering::PTexture2D* image = nullptr;
    std::uint32_t imageGroup = 0;
    bool active = false;
    bool drawn = false;
    std::uint8_t state = 0;
    float timer = 0.0f;
    float holdTime = 3.0f;
    LerpedValue<float> dayWheel;
    LerpedValue<float> monthWheel;
    LerpedValue<float> startFade;
    LerpedValue<float> endFade;
    std::int16_t monthDays[12] = {};
    std::int16_t year = 0;
    std::int16_t startMonth = 0;
    std::int16_t startDay = 0;
    std::int16_t startWeekday = 0;
    std::int16_t endWeekday = 0;
    std::int16_t startCaption = 0;
    std::int16_t endCaption = 0;
    std::int16_t nextWeekday = 0;
    std::int16_t dayCount = 0;
    std::int16_t nextDayOffset = 0;
    std::int16_t monthCount = 0;
    std::uint8_t style = 0;
    Page monthPages[kMonthPages];
    Page dayPages[kDayPages];

private:
    bool addPage(Page* pages, std::uint32_t count, std::int32_t value, std::int32_t weekday, float angle, bool passed,
                 bool month);
    // The date `offset` days after the start.
    std::int32_t dayAfterStart(std::int32_t offset) const;
    void updatePages();
    void drawDate(std::int32_t weekday, std::int32_t caption, float opacity, const float* tint,
                  const float* added) const;
    void piece(float x, float y, float width, float height, float left, float top, float right, float bottom,
               const float* tint, const float* added) const;
};

// Makes every event calendar show its sequence from here on.
void installEventCalendarScreen();
