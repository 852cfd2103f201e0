/*
 * Turns scenario works and flags into a list of textured quads for the date block, then draws that
 * list. The static layout function decides everything about content and position and touches no
 * renderer, while render only supplies the world position and colour and converts texels to
 * texture coordinates. Since nothing is cached, a changed work or flag shows on the next frame.
 * Pieces are drawn in the order they are added, so the plate has to come first and the name,
 * digits and counter after it. A running row coordinate stacks the lower parts, so a part left out
 * pulls the following ones up.
 */
#include "game/menu/hud/ui_item_active_calendar.h"

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "game/menu/hud/hud_images.h"

namespace {

// Set: the date block is not shown (with the endless floors and the solo
// party).
constexpr std::uint16_t kUndatedFlag = 826;
// The alternative party in use: the one-person mode.
constexpr std::uint16_t kSoloFlag = 814;
constexpr std::uint16_t kThirdGroupNameFlag = 889;
// These are indices into the scenario works, not values; the values are read afresh in each layout
// call.
constexpr std::uint32_t kChapterWork = 3;
constexpr std::uint32_t kMonthWork = 4;
constexpr std::uint32_t kDayWork = 5;
constexpr std::uint32_t kDayPartWork = 6;
constexpr std::uint32_t kWeekdayWork = 9;
constexpr std::uint32_t kCounterWork = 10;
constexpr std::uint32_t kCounterShownWork = 11;
constexpr std::uint32_t kGroupWork = 92;
constexpr float kDigitAdvance = 22.0f;
constexpr float kSeparatorTrim = 4.0f;
// Cell 10 follows the digits 0 to 9 in the same strip of 32-texel cells, so the separator is cut
// at texels 320 to 352 by the same formula as a digit.
constexpr std::int32_t kSeparatorCell = 10;

// The month's or day's digits, tens left out when zero.
std::uint32_t splitDigits(std::int32_t value, std::int32_t* out) {
    // Writes at most two cells and returns how many, so the value must lie within 0 to 99; the
    // callers clamp first. 12 gives 1 and 2, while 7 gives the single cell 7.
    if (value >= 10) {
        out[0] = value / 10;
        out[1] = value % 10;
        return 2;
    }
    out[0] = value;
    return 1;
}

}  // namespace

void UIItem_ActiveCalendar::Layout::add(float x, float y, float width, float height, float left, float top,
                                        float right, float bottom) {
    // A full list drops further pieces silently. The fullest layout needs 14: plate, two for the
    // name, five date cells, weekday, day part, and four for a two-digit counter.
    if (count == kMaxPieces) {
        return;
    }
    Piece& piece = pieces[count++];
    piece.x = x;
    piece.y = y;
    piece.width = width;
    piece.height = height;
    piece.texels[0] = left;
    piece.texels[1] = top;
    piece.texels[2] = right;
    piece.texels[3] = bottom;
}

void UIItem_ActiveCalendar::layout(const KX3App& app, float x, float y, Layout& out) {
    out.count = 0;
    const bool solo = app.checkFlag(kSoloFlag);
    // This picks the plate, the name strip and the row start. The date digits and the weekday
    // depend on the compact flag alone.
    const bool dated = !solo && !app.isInfinityActive() && !app.checkFlag(kUndatedFlag);
    const std::int32_t group = app.getWork(kGroupWork);
    const bool counter = app.getWork(kCounterShownWork) >= 1;
    // The clamp keeps the counter to the two digits drawn below.
    const std::int32_t count = std::clamp(app.getWork(kCounterWork), 0, 99);
    const bool compact = app.checkFlag(kCompactFlag);
    const bool chapter = app.getWork(kChapterWork) != 0;

    // Only the plate moves by this offset; the text keeps its own rows. With a chapter set, no
    // solo mode, no counter and the compact flag on, it is -45 - 48 = -93.
    float top = counter ? -11.0f : -51.0f;
    if (chapter && !solo) {
        top = counter ? -2.0f : -45.0f;
    }
    if (compact) {
        top -= 48.0f;
    }
    if (!chapter) {
        out.add(x, y + top, 160.0f, 272.0f, 1025.0f, 0.0f, 1185.0f, 272.0f);
    } else if (!dated) {
        out.add(x, y + top, 160.0f, 272.0f, 0.0f, 480.0f, 160.0f, 752.0f);
    } else {
        // Any group other than 1 or 2, zero included, takes the third plate, at texel row 544.
        const float g = group == 2 ? 0.0f : group == 1 ? 272.0f : 544.0f;
        out.add(x, y + top, 160.0f, 272.0f, 1025.0f, g, 1185.0f, g + 272.0f);
    }
    if (dated) {
        const float a = group == 2                             ? 24.0f
                        : group == 1                           ? 48.0f
                        : app.checkFlag(kThirdGroupNameFlag) ? 96.0f
                                                               : 72.0f;
        // Two quads share one rectangle: the strip at texel row 0 first, then the group's own
        // strip over it.
        out.add(x + 24.0f, y + 52.0f, 110.0f, 24.0f, 672.0f, 0.0f, 782.0f, 24.0f);
        out.add(x + 24.0f, y + 52.0f, 110.0f, 24.0f, 672.0f, a, 782.0f, a + 24.0f);
    }
    // Without the name strip the digits start 29 pixels higher, at y + 64 instead of y + 93.
    float row = compact ? y + 27.0f : y + (dated ? 93.0f : 64.0f);
    if (!compact) {
        std::int32_t cells[5];
        // Clamping keeps each number to two digits, so month, separator and day fit the five
        // cells.
        std::uint32_t n = splitDigits(std::clamp(app.getWork(kMonthWork), 1, 12), cells);
        cells[n++] = kSeparatorCell;
        n += splitDigits(std::clamp(app.getWork(kDayWork), 1, 31), cells + n);
        // The row's pen positions: the separator sits 4 pixels closer on
        // each side.
        float at[5];
        float pen = 0.0f;
        // For 12 and 25 the pens are 0, 22, 40, 58 and 80: the separator steps back 4 from 44,
        // then advances only 18.
        for (std::uint32_t k = 0; k < n; ++k) {
            if (cells[k] == kSeparatorCell) {
                pen -= kSeparatorTrim;
            }
            at[k] = pen;
            pen += cells[k] == kSeparatorCell ? kDigitAdvance - kSeparatorTrim : kDigitAdvance;
        }
        // The last cell counts with its full 32 pixels, although cells advance by 22 and overlap.
        // For 12 and 25 the width is 80 + 32 = 112, so the row starts at x + 20 and stays centred
        // on x + 76.
        const float width = at[n - 1] + 32.0f;
        const float left = x + 76.0f - width * 0.5f;
        for (std::uint32_t k = 0; k < n; ++k) {
            const auto d = static_cast<float>(cells[k]);
            out.add(left + at[k], row, 32.0f, 48.0f, 32.0f * d, 288.0f, 32.0f * d + 32.0f, 336.0f);
        }
        // The weekday work is the row number in the texture: 3 selects texels 96 to 128.
        const auto w = static_cast<float>(app.getWork(kWeekdayWork));
        out.add(x + 24.0f, row + 42.0f, 112.0f, 32.0f, 0.0f, 32.0f * w, 112.0f, 32.0f * w + 32.0f);
        row += 42.0f;
    }
    const std::int32_t dayPart = app.getWork(kDayPartWork);
    // Zero or less draws nothing and leaves the row in place, so the counter closes the gap. 1
    // takes the upper picture and any larger value the lower.
    if (dayPart > 0) {
        const float p = dayPart == 1 ? 0.0f : 32.0f;
        out.add(x + 24.0f, row + 32.0f, 112.0f, 32.0f, 112.0f, p, 224.0f, p + 32.0f);
        row += 32.0f;
    }
    if (counter) {
        const float at = row + 30.0f;
        out.add(x + 29.0f, at, 56.0f, 56.0f, 408.0f, 288.0f, 464.0f, 344.0f);
        const bool two = count >= 10;
        // With two digits the sign moves 4 pixels left, and each digit is narrowed from 24 to
        // 21.12 pixels at full height. For 42 the sign stands at x + 77, the 4 at x + 95 and the 2
        // at x + 112.12.
        const float sign = x + 81.0f - (two ? 4.0f : 0.0f);
        out.add(sign, at, 24.0f, 56.0f, 440.0f, 352.0f, 464.0f, 408.0f);
        if (two) {
            const auto tens = static_cast<float>(count / 10);
            const auto ones = static_cast<float>(count % 10);
            out.add(sign + 18.0f, at + 14.0f, 21.12f, 32.0f, 24.0f * tens, 336.0f, 24.0f * tens + 24.0f, 368.0f);
            out.add(sign + 35.12f, at + 14.0f, 21.12f, 32.0f, 24.0f * ones, 336.0f, 24.0f * ones + 24.0f, 368.0f);
        } else {
            const auto d = static_cast<float>(count);
            out.add(sign + 22.0f, at + 14.0f, 24.0f, 32.0f, 24.0f * d, 336.0f, 24.0f * d + 24.0f, 368.0f);
        }
    }
}

void UIItem_ActiveCalendar::render() {
    KX3App* app = getApp();
    if (app == nullptr || app->checkFlag(kHiddenFlag)) {
        return;
    }
    const float alpha = getWorldAlpha(true) * HudImages::hudAlpha(*app);
    if (alpha == 0.0f) {
        return;
    }
    const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow2);
    const Vector4 world = getWorldColor(true);
    const Vector4 add = getWorldAddColor();
    // The fourth component is the combined alpha from above, not the world colour's own, so the
    // HUD fade reaches each piece.
    const float colour[4] = {world.getX(), world.getY(), world.getZ(), alpha};
    const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
    const Vector2 at = getWorldPosition(true, true);
    Layout pieces;
    layout(*app, at.getX(), at.getY(), pieces);
    for (std::uint32_t n = 0; n < pieces.count; ++n) {
        const Piece& p = pieces.pieces[n];
        float uv[4];
        HudImages::texels(image, p.texels[0], p.texels[1], p.texels[2], p.texels[3], uv);
        (void)drawTextureRect(image.texture, p.x, p.y, p.x + p.width, p.y + p.height, uv[0], uv[1], uv[2], uv[3], 0.0f,
                              colour, addColour, nullptr, 0);
    }
}
