/*
 * Plays a change of date: the start date fades out, a ring of day numbers turns to the end date,
 * and the end date fades in before the screen goes black. open builds the widgets and sets the day
 * wheel's goal. update then steps through numbered states, pausing while a timer or the blackout's
 * fade runs, and updatePages places a small set of reused number pages from the wheels' angles.
 * render draws the model first, then the flat pieces and pages, and the blackout on top. close
 * takes it all down, at the end of a run as well as before a new one.
 */
#include "game/draw/screens/event_calendar_screen.h"

#include <algorithm>
#include <new>

#include "engine/core/angles.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"

using Zizuz::PRendering::PTexture2D;
using Vector2 = Zizuz::Math::Vector2;
using Vector4 = Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;

namespace {

// Degrees between neighbouring pages on the day and month wheels. The limits in updatePages depend
// on them: the day focus from 115.25 to 127.75 is exactly one 12.5 step wide, so a changed step
// needs new limits too.
constexpr float kPageStep = 12.5f;
constexpr float kMonthStep = 60.0f;

struct Colour {
    float r, g, b;
};
// The number colours of the two styles: the first and second layer as
// added, and what the days of other weekdays go to when in focus.
constexpr Colour kFirst[2] = {{0.753f, 0.784f, 0.937f}, {0.176f, 0.102f, 0.2f}};
constexpr Colour kSecond[2] = {{0.933f, 0.937f, 0.765f}, {0.898f, 0.718f, 0.392f}};
// For style 1 both focus colours equal the base colours, so there only weekday 0 changes colour in
// focus.
constexpr Colour kFirstFocus[2] = {{0.043f, 0.161f, 0.278f}, {0.176f, 0.102f, 0.2f}};
constexpr Colour kSecondFocus[2] = {{0.0f, 0.741f, 0.957f}, {0.898f, 0.718f, 0.392f}};
// Days of weekday 0 in focus.
constexpr Colour kFirstSunday = {0.659f, 0.0f, 0.0f};
constexpr Colour kSecondSunday = {0.796f, 0.408f, 0.639f};

// How much a page at the angle is in focus: 1 at the centre between the
// bounds, falling off over 6.25 degrees to either side.
float emphasis(float e, float low, float high) {
    // The clamp at the end is needed because the second branch alone reaches 2 just above low.
    // With bounds 115.25 and 127.75, an angle of 121.5 gives 1, 124.625 gives 0.5, and 109 or
    // 127.75 gives 0.
    float f = 0.0f;
    if (e <= low) {
        f = 1.0f - (low - e) / 6.25f;
    } else if (e <= high) {
        f = (high - e) / 6.25f;
    }
    return std::min(1.0f, std::max(0.0f, f));
}

// Blends from base to focus by h, without a transition. The current alpha is passed back in
// because colorTo takes all four channels and only the colour is meant to change.
void tint(UIItem* item, const Colour& base, const Colour& focus, float h) {
    const float a = item->getColorValue().current.getW();
    item->colorTo(base.r + (focus.r - base.r) * h, base.g + (focus.g - base.g) * h, base.b + (focus.b - base.b) * h, a,
                  0.0f, 0);
}

// A missing item counts as done, so a widget that was not built cannot hold up the states in
// update.
bool fadeDone(const UIItem* item) { return item == nullptr || !item->getColorValue().isRunning(); }

}  // namespace

EventCalendarScreen::~EventCalendarScreen() { close(); }

// Gives the number a day page shows. The offset counts from the start date, and open passes
// negative ones for the days before it.
std::int32_t EventCalendarScreen::dayAfterStart(std::int32_t offset) const {
    std::uint16_t lengths[12];
    for (std::uint32_t m = 0; m < 12; ++m) {
        lengths[m] = static_cast<std::uint16_t>(monthDays[m]);
    }
    return calendarAddDays(lengths, startMonth, startDay, offset, nullptr);
}

// Fills the first free page, or returns false with nothing changed when none is left. A value of 0
// marks a page as free, so days and months must count from 1. The page's place is not set here:
// updatePages derives it from the angle.
bool EventCalendarScreen::addPage(Page* pages, std::uint32_t count, std::int32_t value, std::int32_t weekday,
                                  float angle, bool passed, bool month) {
    for (std::uint32_t n = 0; n < count; ++n) {
        Page& page = pages[n];
        // A page lacking a layer never receives a value, which is why updatePages can tint the
        // second layer without testing it.
        if (page.value != 0 || page.first == nullptr || page.second == nullptr) {
            continue;
        }
        page.first->setText("%d", value);
        page.second->setText("%d", value);
        const Colour& first = kFirst[style];
        const Colour& second = kSecond[style];
        page.first->colorTo(first.r, first.g, first.b, page.first->getColorValue().current.getW(), 0.0f, 0);
        page.first->scaleTo(0.25f, 0.25f, 0.0f, 0);
        // Month pages are built with alpha 0 and become visible here; day pages are built with
        // alpha 1.
        if (month) {
            page.first->fadeTo(1.0f, 0.0f, 0);
        }
        page.first->show();
        page.second->colorTo(second.r, second.g, second.b, page.second->getColorValue().current.getW(), 0.0f, 0);
        // The second layer was created one digit height lower and is now laid over its parent's
        // origin.
        page.second->moveTo(0.0f, 0.0f, 0.0f, 0);
        page.angle = angle;
        page.value = static_cast<std::int16_t>(value);
        page.weekday = static_cast<std::int16_t>(weekday);
        page.passed = passed;
        return true;
    }
    return false;
}

void EventCalendarScreen::open(std::int32_t fromMonth, std::int32_t fromDay, std::int32_t fromWeekday,
                               std::int32_t fromCaption, std::int32_t toMonth, std::int32_t toDay,
                               std::int32_t toCaption, std::int32_t calendarYear, std::int32_t calendarStyle) {
    // An earlier run has to be taken down first, since its pointers are overwritten below.
    close();
    active = true;
    state = 0;
    drawn = false;
    timer = 0.0f;
    style = static_cast<std::uint8_t>(calendarStyle != 0 ? 1 : 0);
    for (std::uint32_t m = 0; m < 12; ++m) {
        monthDays[m] = static_cast<std::int16_t>(EventCalendar::kMonthLengths[m]);
    }
    root = UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f);
    PTexture2D* white = getApplicationSpriteTexture();
    blackout = UIItem_Sprite2::create(nullptr, 0.0f, 0.0f, 1920.0f, 1080.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, white,
                                      1.0f);
    if (blackout != nullptr) {
        // Starts fully black and clears over 0.6 s; update stays in state 0 until this fade has
        // ended.
        blackout->colorTo(0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
        blackout->fadeTo(0.0f, 0.6f, 0);
    }
    model = new UIItem_3D;
    if (model != nullptr) {
        (void)model->create(style == 0 ? "I_3D_CALENDAR" : "I_3D_CALENDAR2", -1);
        model->moveTo(0.0f, 0.0f, 0.0f, 0);
        model->fadeTo(1.0f, 0.0f, 0);
        model->viewDistance.set(90.0f, 0.0f, 0);
        model->setParent(root);
    }

    FAssetLoader* loader = getAssetLoader();
    std::uint32_t group = 0;
    if (loader != nullptr && loader->load(kImagePackage, &group, nullptr, nullptr) == 0) {
        // Kept even when the package turns out to hold no texture, so that close can unload it. A
        // group of 0 means there is nothing to unload.
        imageGroup = group;
        const FAsset* asset = loader->findAsset(kImagePackage);
        image = asset != nullptr ? findFirstObject<PTexture2D>(getFirstCluster(asset)) : nullptr;
    }
    if (image == nullptr) {
        frameworkLog(1, "EventCalendar::loadImage( %s, %s ) is failed\n", kImagePackage, kImagePackage);
    }

    // Builds one page under root, hidden until addPage fills it. The second number is a child of
    // the first, so hiding or moving the first takes both along.
    const auto makePage = [&](Page& page, float alpha) {
        page = Page();
        page.first = UIItem_Num::create(root, 0.0f, 0.0f, kDigitWidth, kDigitHeight, kDigitAdvance, 3, 0.0f, 0.0f, image,
                                        alpha);
        if (page.first == nullptr) {
            return;
        }
        page.first->hide();
        page.second = UIItem_Num::create(page.first, 0.0f, kDigitHeight, kDigitWidth, kDigitHeight, kDigitAdvance, 3,
                                         0.0f, 0.0f, image, 1.0f);
    };
    for (Page& page : monthPages) {
        makePage(page, 0.0f);
    }
    for (Page& page : dayPages) {
        makePage(page, 1.0f);
    }
    if (model != nullptr) {
        (void)model->update(0.0f);
    }

    year = static_cast<std::int16_t>(calendarYear);
    startMonth = static_cast<std::int16_t>(fromMonth);
    startDay = static_cast<std::int16_t>(fromDay);
    startWeekday = static_cast<std::int16_t>(fromWeekday);
    startCaption = static_cast<std::int16_t>(fromCaption);
    endCaption = static_cast<std::int16_t>(toCaption);

    std::int32_t days = 0;
    // Months become 0 to 11, even from numbers outside 1 to 12: 13 gives 0 and 0 gives 11.
    const std::int32_t first = ((fromMonth - 1) % 12 + 12) % 12;
    const std::int32_t last = ((toMonth - 1) % 12 + 12) % 12;
    if (first == last) {
        days = toDay - fromDay;
    } else {
        // Adds the rest of the first month, the whole months between and the days of the last.
        // From the 28th of a 30-day month to the 3rd of the next is 2 + 3 = 5. The index wraps, so
        // a span may cross the new year.
        days = monthDays[first] - fromDay;
        for (std::int32_t m = (first + 1) % 12; m != last; m = (m + 1) % 12) {
            days += monthDays[m];
        }
        days += toDay;
    }
    dayCount = static_cast<std::int16_t>(days);
    // The second modulus keeps the result in 0 to 6 for a negative count. Five days on from
    // weekday 4 gives 9 % 7 = 2.
    endWeekday = static_cast<std::int16_t>(((days + fromWeekday) % 7 + 7) % 7);

    dayWheel.set(0.0f, 0.0f, 0);
    // Up to 4 days share the minimum of 1.25 s; 5 days take 1.375 s and end at -62.5 degrees. The
    // goal is set here, but the wheel stands still until update reaches state 2.
    const float turn = days == 0 ? 1.2f : std::max(1.25f, 0.275f * static_cast<float>(days));
    dayWheel.set(-kPageStep * static_cast<float>(days), turn, 3);
    monthWheel.set(0.0f, 0.0f, 0);

    monthCount = 1;
    (void)addPage(monthPages, kMonthPages, startMonth, 0, 0.0f, false, true);
    // The weekday two days before the start, where the ring begins: weekday 1 gives -1, wrapped to
    // 6.
    nextWeekday = static_cast<std::int16_t>(fromWeekday - 2 < 0 ? fromWeekday - 2 + 7 : fromWeekday - 2);
    // Fills the ring from two days before the start to five after. Pages up to the start count as
    // passed already, so a start on the 1st does not turn the month wheel.
    for (std::int32_t k = -2; k <= 5; ++k) {
        (void)addPage(dayPages, kDayPages, dayAfterStart(k), nextWeekday, kPageStep * static_cast<float>(k), k <= 0,
                      false);
        nextWeekday = static_cast<std::int16_t>((nextWeekday + 1) % 7);
    }
    // The next day to join the ring. It and nextWeekday must advance together, or the pages take
    // the colour of the wrong weekday.
    nextDayOffset = 6;

    // Both values say how far a date is faded out: the start date begins visible at 0, the end
    // date hidden at 1.
    startFade.set(0.0f, 0.0f, 0);
    endFade.set(1.0f, 0.0f, 0);
    holdTime = 3.0f;
    // With the same day at both ends the start date is hidden at once, the wait and fade of states
    // 0 and 1 are skipped, and the end date is held half a second longer.
    if (first == last && fromDay == toDay) {
        startFade.set(1.0f, 0.0f, 0);
        state = 2;
        holdTime = 3.5f;
    }
}

void EventCalendarScreen::updatePages() {
    for (Page& page : dayPages) {
        if (page.value == 0 || page.first == nullptr) {
            continue;
        }
        // A page is centred at 121.5. Day k has the angle 12.5 * k and so arrives when the wheel
        // stands at -12.5 * k; with the wheel at -25, day 3 is at 134.
        const float e = dayWheel.current + 121.5f + page.angle;
        Vector2 at(0.0f, 1000.0f);
        (void)rotate2D(at, e * kDegreesToRadians);
        page.first->moveTo(at.getX() + 1910.0f, at.getY() + 1046.0f, 0.0f, 0);
        const float h = emphasis(e, 115.25f, 127.75f);
        page.first->scaleTo(0.25f + 0.75f * h, 0.25f + 0.75f * h, 0.0f, 0);
        const bool sunday = page.weekday == 0;
        tint(page.first, kFirst[style], sunday ? kFirstSunday : kFirstFocus[style], h);
        tint(page.second, kSecond[style], sunday ? kSecondSunday : kSecondFocus[style], h);
        // Runs once per page, half a step before the centre, as the page enters the focus range.
        if (!page.passed && e <= 127.75f) {
            page.passed = true;
            if (page.value == 1) {
                // A new month comes into focus.
                const float angle = -kMonthStep * static_cast<float>(monthCount);
                // The new month gets the very angle the wheel turns to, so it ends centred at 118.
                // In the first change the wheel goes to -60: the new page moves from 58 to 118 and
                // the old one from 118 to 178.
                monthWheel.set(angle, 0.75f, 3);
                (void)addPage(monthPages, kMonthPages, (startMonth - 1 + monthCount) % 12 + 1, 0, angle, false, true);
                // Raised only after the angle and the month were taken from it. With start month
                // 11 and a count of 2, the page shows (10 + 2) % 12 + 1 = 1.
                monthCount = static_cast<std::int16_t>(monthCount + 1);
                for (Page& other : dayPages) {
                    if (other.value == 1) {
                        other.passed = true;
                    }
                }
            }
        }
        // Three steps past the centre, at 121.5 - 37.5, the page is given up. Its value is zeroed
        // before addPage runs, so there is at least this slot for the day joining at the far end
        // of the ring.
        if (e <= 84.0f) {
            page.first->hide();
            page.value = 0;
            (void)addPage(dayPages, kDayPages, dayAfterStart(nextDayOffset), nextWeekday,
                          kPageStep * static_cast<float>(nextDayOffset), false, false);
            nextWeekday = static_cast<std::int16_t>((nextWeekday + 1) % 7);
            nextDayOffset = static_cast<std::int16_t>(nextDayOffset + 1);
        }
    }
    for (Page& page : monthPages) {
        if (page.value == 0 || page.first == nullptr) {
            continue;
        }
        // The month wheel is subtracted, so its pages move to larger angles as its value falls,
        // while the day pages move to smaller ones.
        const float e = 118.0f - monthWheel.current + page.angle;
        Vector2 at(0.0f, -1000.0f);
        (void)rotate2D(at, e * kDegreesToRadians);
        const float shift = page.value >= 1 && page.value <= 9 ? 65.0f : 0.0f;
        page.first->moveTo(at.getX() - 400.0f + shift, at.getY() + 55.0f, 0.0f, 0);
        const float h = emphasis(e, 111.75f, 124.25f);
        page.first->scaleTo(0.25f + 0.75f * h, 0.25f + 0.75f * h, 0.0f, 0);
        tint(page.first, kFirst[style], kFirstFocus[style], h);
        tint(page.second, kSecond[style], kSecondFocus[style], h);
        // An old month is freed 50 degrees past the centre, before its 60 degree turn is over. No
        // month is added here; that happens when a day 1 comes into focus.
        if (e >= 168.0f) {
            page.first->hide();
            page.value = 0;
        }
    }
}

void EventCalendarScreen::update(float dt) {
    if (!active) {
        return;
    }
    if (timer > 0.0f) {
        timer = std::max(0.0f, timer - dt);
    }
    // The clamp above lets the timer land on exactly 0. Until then, and while root or the blackout
    // is fading, the states, the date fades and both wheels stand still.
    if (timer == 0.0f && fadeDone(root) && fadeDone(blackout)) {
        (void)startFade.update(dt);
        (void)endFade.update(dt);
        switch (state) {
            case 0:
                timer = 0.75f;
                state = 1;
                break;
            case 1:
                startFade.set(1.0f, 0.5f, 3);
                state = 2;
                break;
            case 2:
                (void)dayWheel.update(dt);
                (void)monthWheel.update(dt);
                // Both wheels are awaited, because a month turn is started by a passing day and
                // can outlast the day wheel.
                if (!dayWheel.isRunning() && !monthWheel.isRunning()) {
                    endFade.set(0.0f, 0.5f, 3);
                    state = 3;
                }
                break;
            case 3:
                if (!endFade.isRunning()) {
                    timer = holdTime;
                    state = 4;
                }
                break;
            case 4:
                if (blackout != nullptr) {
                    blackout->fadeTo(1.0f, 0.4f, 0);
                }
                state = 5;
                break;
            // State 5 arrives here once the blackout has faded in. close has deleted the widgets
            // by then, so the update ends at once.
            default:
                close();
                return;
        }
    }
    updatePages();
    for (UIItem* item : {root, static_cast<UIItem*>(blackout), static_cast<UIItem*>(model)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (Page* pages : {monthPages, dayPages}) {
        const std::uint32_t count = pages == monthPages ? kMonthPages : kDayPages;
        for (std::uint32_t n = 0; n < count; ++n) {
            for (UIItem* item : {static_cast<UIItem*>(pages[n].first), static_cast<UIItem*>(pages[n].second)}) {
                if (item != nullptr) {
                    (void)item->update(dt);
                }
            }
        }
    }
    // The pages have had their first placement, so render may now draw the flat parts; before this
    // it shows just the model and the blackout.
    drawn = true;
}

// Source edges are given in texels and divided by the image's size, so image must not be null;
// render tests that before it draws a piece.
void EventCalendarScreen::piece(float x, float y, float width, float height, float left, float top, float right,
                                float bottom, const float* colour, const float* added) const {
    const float w = static_cast<float>(image->m_width);
    const float h = static_cast<float>(image->m_height);
    (void)drawTexture(image, x, y, 0.0f, 0.0f, width, height, left / w, top / h, right / w, bottom / h, 0.0f, colour,
                      added, 0);
}

// The opacity takes the place of the root's alpha, which lets each date fade by itself. A weekday
// outside 0 to 6 is clamped, while a caption outside 0 to 16 is left out.
void EventCalendarScreen::drawDate(std::int32_t weekday, std::int32_t caption, float opacity, const float* rootColour,
                                   const float* added) const {
    const float colour[4] = {rootColour[0], rootColour[1], rootColour[2], opacity};
    const float w = static_cast<float>(std::min(6, std::max(0, weekday)));
    piece(1250.0f, 524.0f, 608.0f, 96.0f, 1440.0f, 96.0f * w, 2048.0f, 96.0f * w + 96.0f, colour, added);
    if (caption < 0 || caption > 16) {
        return;
    }
    const auto lines = [](std::int32_t c) { return c >= 11 && c <= 14 ? 2 : 1; };
    // Captions 11 to 14 take two lines each, so a caption's first line is the sum of the lines
    // before it: caption 13 starts at 11 + 2 + 2 = 15.
    std::int32_t line = 0;
    for (std::int32_t c = 0; c < caption; ++c) {
        line += lines(c);
    }
    const auto drawLine = [&](std::int32_t l, float x, float y) {
        const float left = l < 9 ? 376.0f : 1212.0f;
        const float top = l < 9 ? 1008.0f + 112.0f * static_cast<float>(l) : 112.0f * static_cast<float>(l) - 336.0f;
        piece(x, y, 836.0f, 112.0f, left, top, left + 836.0f, top + 112.0f, colour, added);
    };
    if (lines(caption) == 1) {
        drawLine(line, 1022.0f, 816.0f);
    } else {
        drawLine(line, 947.0f, 726.5f);
        drawLine(line + 1, 1067.0f, 811.5f);
    }
}

void EventCalendarScreen::render() {
    // When the image or one of these widgets is missing nothing is drawn, not even the blackout,
    // though update still runs through its states.
    if (!active || root == nullptr || blackout == nullptr || model == nullptr || image == nullptr) {
        return;
    }
    model->render();
    const Vector4 world = root->getWorldColor(true);
    const Vector4 add = root->getWorldAddColor();
    const float rootAlpha = root->getWorldAlpha(true);
    const float colour[4] = {world.getX(), world.getY(), world.getZ(), rootAlpha};
    const float added[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    if (drawn) {
        const float s = style != 0 ? 64.0f : 0.0f;
        const float t = style != 0 ? 144.0f : 0.0f;
        piece(750.0f, 600.0f, 64.0f, 64.0f, 1200.0f, 432.0f + s, 1264.0f, 496.0f + s, colour, added);
        piece(354.0f, 640.0f, 192.0f, 48.0f, 1200.0f, 144.0f + t, 1392.0f, 192.0f + t, colour, added);
        piece(860.0f, 640.0f, 192.0f, 48.0f, 1200.0f, 192.0f + t, 1392.0f, 240.0f + t, colour, added);
        piece(1340.0f, 640.0f, 192.0f, 48.0f, 1200.0f, 240.0f + t, 1392.0f, 288.0f + t, colour, added);
        // Year 1506 has its own label; any other year uses the one 64 texels below it.
        const float labelTop = year == 1506 ? 0.0f : 64.0f;
        piece(234.0f, 240.0f, 240.0f, 64.0f, 1200.0f, labelTop, 1440.0f, labelTop + 64.0f, colour, added);
        const auto opacity = [&](float fade) { return std::min(1.0f, std::max(0.0f, rootAlpha * (1.0f - fade))); };
        drawDate(startWeekday, startCaption, opacity(startFade.current), colour, added);
        drawDate(endWeekday, endCaption, opacity(endFade.current), colour, added);

        for (Page* pages : {monthPages, dayPages}) {
            const std::uint32_t count = pages == monthPages ? kMonthPages : kDayPages;
            for (std::uint32_t n = 0; n < count; ++n) {
                if (pages[n].value == 0) {
                    continue;  // a free page is hidden with its second layer
                }
                // The second layer is drawn before its parent, so the first layer lies on top.
                for (UIItem* item : {static_cast<UIItem*>(pages[n].second), static_cast<UIItem*>(pages[n].first)}) {
                    if (item != nullptr && item->getWorldAlpha(true) != 0.0f) {
                        item->render();
                    }
                }
            }
        }
        const float black[4] = {0.0f, 0.0f, 0.0f, rootAlpha};
        PTexture2D* white = getApplicationSpriteTexture();
        // Black bars 29 pixels high along the top and bottom edges; the lower one ends at 1051 +
        // 29 = 1080.
        for (const float top : {0.0f, 1051.0f}) {
            (void)drawTextureRect(white, 0.0f, top, 1920.0f, top + 29.0f, 0.5f, 0.5f, 0.51f, 0.51f, 0.0f, black, added,
                                  nullptr, 0);
        }
    }
    blackout->render();
}

void EventCalendarScreen::render3D() {
    if (active && model != nullptr) {
        model->render3D();
    }
}

// Also run by open and the destructor, so it must work when nothing was built: a group of 0 is
// skipped and deleting null does nothing.
void EventCalendarScreen::close() {
    active = false;
    if (imageGroup != 0) {
        if (FAssetLoader* loader = getAssetLoader()) {
            (void)loader->unload(imageGroup, 0);
        }
    }
    imageGroup = 0;
    // The texture came out of the loaded package, so it is let go here and not deleted.
    image = nullptr;
    for (Page* pages : {monthPages, dayPages}) {
        const std::uint32_t count = pages == monthPages ? kMonthPages : kDayPages;
        for (std::uint32_t n = 0; n < count; ++n) {
            // Children go before parents: the second layer hangs on the first, and the pages and
            // the model hang on root, which is deleted last.
            delete pages[n].second;
            delete pages[n].first;
            pages[n] = Page();
        }
    }
    delete model;
    model = nullptr;
    delete blackout;
    blackout = nullptr;
    delete root;
    root = nullptr;
}

namespace {

// The screen returned is already open; null means memory ran out.
EventCalendarSequence* makeScreen(std::int32_t startMonth, std::int32_t startDay, std::int32_t startWeekday,
                                  std::int32_t startCaption, std::int32_t endMonth, std::int32_t endDay,
                                  std::int32_t endCaption, std::int32_t year, std::int32_t style) {
    EventCalendarScreen* screen = new (std::nothrow) EventCalendarScreen;
    if (screen != nullptr) {
        screen->open(startMonth, startDay, startWeekday, startCaption, endMonth, endDay, endCaption, year, style);
    }
    return screen;
}

}  // namespace

// Just registers the maker; no screen is built until it is called.
void installEventCalendarScreen() { setEventCalendarMaker(&makeScreen); }
