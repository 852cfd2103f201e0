/*
 * Counts a value down and draws it as a row of digit cells. The value lives in the application's
 * work at workIndex, not in the object, so update and render each read it afresh. A value of 0
 * means idle: it is neither counted nor drawn. update also sets isSuspended, which keeps render
 * from drawing, and does nothing until field and workIndex are set.
 */
#include "game/field/mg_timer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint32_t kFallbackImage = 1;
constexpr std::uint32_t kWindow4Image = 6;
// The digit cells of "I_WINDOW4": '0'-'9' then ':' in a row at this texel
// height, each 40 x 56, drawn 24 pixels apart.
constexpr float kCellWidth = 40.0f;
constexpr float kCellHeight = 56.0f;
constexpr float kCellTop = 904.0f;
constexpr float kAdvance = 24.0f;
constexpr std::int32_t kClockIcon = 95;

}  // namespace

void MgTimer::format(std::int32_t hundredths, char* out, std::uint32_t size) {
    // A negative count shows as zero. 123456 gives "20:34:56"; the minutes are not wrapped, so
    // they take a third digit from 600000 on.
    const std::int32_t v = hundredths > 0 ? hundredths : 0;
    (void)std::snprintf(out, size, "%02d:%02d:%02d", v / 6000, v / 100 % 60, v % 100);
}

void MgTimer::update(float dt) {
    if (workIndex < 0 || field == nullptr) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // Returning before the base update stops the slide as well as the count.
    if (field->isMenuOpen(-1) || field->isEventScriptRunning()) {
        isSuspended = 1;
        return;
    }
    isSuspended = 0;
    AnimeSprite::update(dt);
    if (isAnimating()) {
        return;
    }
    std::int32_t value = app->getWork(static_cast<std::uint32_t>(workIndex));
    // Without this test a finished timer would start its end function again on every update.
    if (value == 0) {
        return;
    }
    // Whole hundredths come off the work; the rest of the step waits for
    // the next one, so the count keeps time at any frame rate.
    carry += dt * 100.0f;
    // At dt = 1/60 the carry is 1.667: 1 comes off and 0.667 stays; the next step makes 2.333, so
    // 2 come off.
    const float whole = std::floor(carry);
    carry -= whole;
    value -= static_cast<std::int32_t>(whole);
    if (value <= 0) {
        value = 0;
        carry = 0.0f;
        (void)field->startEventFunction(&field->getSceneScript(), endFunction);
    }
    app->setWork(static_cast<std::uint32_t>(workIndex), value);
}

void MgTimer::render() {
    KX3App* app = getApp();
    if (app == nullptr || workIndex < 0 || isSuspended != 0) {
        return;
    }
    const std::int32_t value = app->getWork(static_cast<std::uint32_t>(workIndex));
    if (value == 0) {
        return;
    }
    KX3App::SystemImage image = app->getSystemImage(kWindow4Image);
    if (image.texture == nullptr) {
        image = app->getSystemImage(kFallbackImage);
    }
    // A size of zero would divide by zero in the texture coordinates below.
    const float w = image.width > 0.0f ? image.width : 1.0f;
    const float h = image.height > 0.0f ? image.height : 1.0f;
    char text[16];
    format(value, text, sizeof text);
    const float x = m_position[0];
    const float y = m_position[1];
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // 999 draws red as "00:09:99", while 1000 is still white.
    if (value < kRedBelow) {
        colour[1] = colour[2] = 0.2f;
    }
    for (std::uint32_t n = 0; text[n] != '\0'; ++n) {
        // The colon is the cell after the ten digits. '7' takes texels 280 to 320; cells are 40
        // wide but 24 apart, so neighbours overlap by 16 pixels.
        const std::int32_t cell = text[n] == ':' ? 10 : text[n] - '0';
        const float left = x + kAdvance * static_cast<float>(n);
        const float u = kCellWidth * static_cast<float>(cell);
        (void)drawTextureRect(image.texture, left, y, left + kCellWidth, y + kCellHeight, u / w, kCellTop / h,
                              (u + kCellWidth) / w, (kCellTop + kCellHeight) / h, 0.0f, colour, nullptr, nullptr, 0);
    }
    float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    (void)app->drawIcon(kClockIcon, x - 32.0f, y, 48.0f, 48.0f, white, 1.0f);
}
