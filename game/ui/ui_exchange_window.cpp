// The shard and medal exchange windows: their counters, rows, totals,
// commits and drawing.
#include "game/ui/ui_exchange_window.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_option_sub.h"
#include "game/ui/ui_panel_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr std::uint16_t kSeCursor = 35005;
constexpr std::uint16_t kAlignLeft = 0;
constexpr std::uint16_t kAlignRight = 2;
constexpr float kFadeTime = 0.075f;

// The cursor methods call this before looking at the state, so the sound plays even when the
// cursor cannot move, as with up on row 0.
void playCursorSe() {
    if (KX3App* app = getApp()) {
        (void)app->playSe(kSeCursor, 1.0f);
    }
}

// May be null. The windows then count the player as owning 0, and their commits move nothing.
ItemManager* items() {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

PTexture2D* sheetOr(std::uint32_t slot) { return UIServices::systemTexture(slot); }

// The caller owns the result and deletes it in releaseChildren. The width of 40 at scale 0.6 gives
// 24, the step by which the digit arrows move.
UIItem_Num* digits(UIItem* parent, float x, float y, std::uint16_t align, float scale) {
    UIItem_Num* made = UIItem_Num::create(parent, 0.0f, 960.0f, 40.0f, 56.0f, 40.0f, static_cast<std::int16_t>(align),
                                          x, y, sheetOr(UIServices::kImageWindow4), 1.0f);
    if (made != nullptr) {
        made->numScale = scale;
        made->outline = 1;
    }
    return made;
}

void drawLabel(float x, float y, const char* text, float alpha) {
    if (KX3App* app = getApp(); app != nullptr && text != nullptr && text[0] != '\0') {
        (void)app->drawPlainTextAt(x, y, text, 0xFFFFFFu, 0.0f, alpha, 40.0f, 1.0f, 0xFF000000u, 0, 3);
    }
}

// A region of a sheet at its own size in the panel's world colours, with an
// extra glow added.
void drawRegion(PTexture2D* sheet, const UIItem::WorldState& world, float x, float y, float u, float v, float w,
                float h, float glow = 0.0f) {
    // A sheet that is not there leaves the plate out and the rest of the window still draws.
    if (sheet == nullptr) {
        return;
    }
    // Regions are given in texels and turned into fractions of the sheet: on a sheet 1024 wide, u
    // 624 with width 176 runs from 0.609 to 0.781.
    const float tw = UIDraw::textureWidth(sheet);
    const float th = UIDraw::textureHeight(sheet);
    const float colour[4] = {world.color.getX(), world.color.getY(), world.color.getZ(), world.color.getW()};
    // The glow goes on top of the panel's own added colour in the four components alike, so 0
    // leaves the panel's look unchanged.
    const float add[4] = {world.addColor.getX() + glow, world.addColor.getY() + glow, world.addColor.getZ() + glow,
                          world.addColor.getW() + glow};
    (void)UIDraw::texture(sheet, x, y, 0.0f, 0.0f, w, h, u / tw, v / th, (u + w) / tw, (v + h) / th, 0.0f, colour, add,
                          0);
}

// One plate of a window's labels: its place in the window, its texels in
// the shop sheet and its size.
struct LabelPlate {
    float x;
    float y;
    float u;
    float v;
    float w;
    float h;
};

// Where a window's labels go: its world place and alpha, the shop sheet.
struct LabelCanvas {
    explicit LabelCanvas(const UIItem::WorldState& state)
        : world(state),
          x(state.positionWithOffset().getX()),
          y(state.positionWithOffset().getY()),
          sheet(sheetOr(UIServices::kImageWindow7)) {}
    // Plate places are relative to the window, so the labels move with it.
    void plate(const LabelPlate& p, float glow = 0.0f) const {
        drawRegion(sheet, world, x + p.x, y + p.y, p.u, p.v, p.w, p.h, glow);
    }
    template <std::size_t N>
    void plates(const LabelPlate (&list)[N]) const {
        for (const LabelPlate& p : list) {
            plate(p);
        }
    }
    void text(float dx, float dy, const char* label) const { drawLabel(x + dx, y + dy, label, world.alpha); }

    // Held by reference: the state handed to the constructor must outlive the canvas.
    const UIItem::WorldState& world;
    float x;
    float y;
    PTexture2D* sheet;
};

}  // namespace

// A small bounded formatter for text that comes from data. It knows %d with an optional 0 and
// width, and %%; anything else is copied as text, so a stray %s cannot read an argument that is
// not there. "%02d/%d" with 3 and 12 gives "03/12".
void formatIntegers(char* out, std::uint32_t size, const char* format, const std::int32_t* values,
                    std::uint32_t count) {
    // With no room for a terminator nothing is written at all.
    if (out == nullptr || size == 0) {
        return;
    }
    std::uint32_t at = 0;
    std::uint32_t used = 0;
    const auto put = [&](char c) {
        // One byte is kept back for the terminator and the excess is dropped: a size of 4 turns
        // "abcdef" into "abc".
        if (at + 1 < size) {
            out[at++] = c;
        }
    };
    for (const char* p = format != nullptr ? format : ""; *p != '\0'; ++p) {
        if (*p != '%') {
            put(*p);
            continue;
        }
        if (p[1] == '%') {
            put('%');
            // Skips the second percent sign, and the loop's own step then moves past it.
            ++p;
            continue;
        }
        // Flags "0" and a width of at most two digits, then "d".
        const char* q = p + 1;
        const bool zero = *q == '0';
        if (zero) {
            ++q;
        }
        std::int32_t width = 0;
        // The limit of two digits keeps the width at 99 or less. In "%123d" the 3 is met where the
        // d should be, so the whole sequence comes out as plain text.
        for (std::int32_t n = 0; n < 2 && *q >= '0' && *q <= '9'; ++n, ++q) {
            width = width * 10 + (*q - '0');
        }
        // p stays on the percent sign, so the characters after it are copied as ordinary text on
        // the next turns. No value is used up, and a lone % at the end of the format is also
        // handled here.
        if (*q != 'd') {
            put('%');
            continue;
        }
        char number[32];
        // A format that asks for more values than were given prints 0 for the missing ones.
        const std::int32_t value = used < count && values != nullptr ? values[used] : 0;
        ++used;
        std::snprintf(number, sizeof number, zero ? "%0*d" : "%*d", width, value);
        for (const char* c = number; *c != '\0'; ++c) {
            put(*c);
        }
        // Leaves p on the d, which the loop's step then skips.
        p = q;
    }
    // put stops at size - 1, so this index is inside the buffer.
    out[at] = '\0';
}

// Values are kept as whole tenths so that rows can be summed without floating-point drift: 7 at a
// rate of 1.5 gives 105, meaning 10.5. Halves round away from zero.
std::int64_t vuveTenths(std::int32_t amount, float rate) {
    return std::llround(static_cast<double>(amount) * static_cast<double>(rate) * 10.0);
}

// ---- UIItem_ExchangeWindow ----

UIItem_ExchangeWindow::~UIItem_ExchangeWindow() { releaseChildren(); }

void UIItem_ExchangeWindow::create(PTexture2D* sheetA, PTexture2D* sheetB) {
    // Children of an earlier create are deleted first, so the window can be built again without
    // leaking them.
    releaseChildren();
    sheets[0] = sheetA;
    sheets[1] = sheetB;
    frame = UIItem_Frame::create(this, 849, 513, 0, 0, 36, 36, 36, 36, 72, 72,
                                 sheetOr(UIServices::kImageWindow1), false);
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        const float y = 58.0f + 49.0f * static_cast<float>(kind);
        const auto k = static_cast<std::uint32_t>(kind);
        // numbers is one flat array: a column's base index plus the kind. Rows are 49 apart
        // starting at 58, so kind 2 sits at y 156.
        numbers[kOwned + k] = digits(this, 503.0f, y, kAlignRight, 0.6f);
        numbers[kAmount + k] = digits(this, 626.0f, y, kAlignRight, 0.6f);
        numbers[kEquals + k] = digits(this, 668.0f, y, kAlignRight, 0.6f);
        numbers[kValue + k] = digits(this, 855.0f, y, kAlignRight, 0.6f);
        // The decimal is left-aligned at the x where the right-aligned whole part ends, so the two
        // join up. It is smaller and set 8 lower.
        numbers[kTenths + k] = digits(this, 855.0f, y + 8.0f, kAlignLeft, 0.45f);
        if (numbers[kEquals + k] != nullptr) {
            // Set once here, because update does not write this column again.
            numbers[kEquals + k]->setText("=");
        }
        if (numbers[kTenths + k] != nullptr) {
            numbers[kTenths + k]->colorTo(0.6f, 0.6f, 0.6f, 1.0f, 0.0f, 0);
        }
    }
    numbers[kTotal] = digits(this, 819.0f, 465.0f, kAlignRight, 0.6f);
    numbers[kTotalTenths] = digits(this, 819.0f, 473.0f, kAlignLeft, 0.45f);
    line = UIItem_Line::create(this, 874.0f, 48.0f, 0.0f, 400.0f, 64, 160, 64, sheetOr(UIServices::kImageWindow7));
    if (line != nullptr) {
        line->moveTo(22.0f, 454.0f, 0.0f, 0);
    }
    reset();
}

// Pointers are cleared after the delete, since create and the destructor both come through here
// and may find the children already gone.
void UIItem_ExchangeWindow::releaseChildren() {
    delete frame;
    frame = nullptr;
    for (UIItem_Num*& number : numbers) {
        delete number;
        number = nullptr;
    }
    delete line;
    line = nullptr;
}

void UIItem_ExchangeWindow::reset() {
    // State 0 is choosing a row and state 1 is editing that row's amount; the cursor methods,
    // decide and cancel branch on it.
    state = 0;
    row = 0;
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        m_amounts[kind] = 0;
        vuveTenthsOf[kind] = 0;
    }
    totalTenths = 0;
    // Starts with the row cursor shown and the digit cursor hidden, with no fade time, to match
    // state 0.
    rowCursorFade.set(1.0f, 0.0f, 0);
    digitCursorFade.set(0.0f, 0.0f, 0);
}

// Fades the two cursors together. decide passes (0, 1) when an edit begins, and (1, 0) is passed
// when it ends.
void UIItem_ExchangeWindow::fadeCursors(float rowAlpha, float digitAlpha) {
    rowCursorFade.set(rowAlpha, kFadeTime, 0);
    digitCursorFade.set(digitAlpha, kFadeTime, 0);
}

void UIItem_ExchangeWindow::setAmount(std::int32_t amount) {
    // Without the shop record and rates there is nothing to price with, and the exchange row has
    // no amount of its own, so the stored values stay untouched.
    if (m_shopRecord == nullptr || m_rates == nullptr || row < 0 || row >= kKinds) {
        return;
    }
    m_amounts[row] = amount;
    // The rates of the rows begin at index 1 of the table, so row 0 uses m_rates[1].
    vuveTenthsOf[row] = vuveTenths(amount, m_rates[row + 1]);
    // The total is summed afresh from the rows rather than adjusted, so lowering an amount needs
    // no special case: rows worth 105 and 20 tenths give 125.
    totalTenths = 0;
    for (const std::int64_t tenths : vuveTenthsOf) {
        totalTenths += tenths;
    }
}

// Decides whether the decimals are drawn and where update puts the total.
bool UIItem_ExchangeWindow::hasFractionalRates() const {
    if (m_shopRecord == nullptr || m_rates == nullptr) {
        return false;
    }
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        const float rate = m_rates[kind + 1];
        // Rounds the fraction to one digit: 1.5 gives 5. A rate a hair under 2 rounds to 10, and
        // the % 10 turns that into 0 so that float noise does not count as a fraction.
        if (std::lround((rate - std::trunc(rate)) * 10.0f) % 10 != 0) {
            return true;
        }
    }
    return false;
}

void UIItem_ExchangeWindow::stepCounter(void (UIItemParts_CounterCursor::*edit)()) {
    (this->*edit)();
    // The edit changes counterValue alone; this carries it into the row's amount, its value and
    // the total.
    setAmount(counterValue);
}

void UIItem_ExchangeWindow::cursorDown() {
    playCursorSe();
    if (state == 1) {
        stepCounter(&UIItemParts_CounterCursor::counterDown);
        return;
    }
    // Going down from the last kind lands on the exchange button.
    row = row >= kKinds - 1 ? kExchangeRow : static_cast<std::int16_t>(row + 1);
}

void UIItem_ExchangeWindow::cursorUp() {
    playCursorSe();
    if (state == 1) {
        stepCounter(&UIItemParts_CounterCursor::counterUp);
        return;
    }
    // Up from the button returns to the last kind, and row 0 is the top: there is no wrap-around.
    row = row == kExchangeRow ? static_cast<std::int16_t>(kKinds - 1) : static_cast<std::int16_t>(std::max(0, row - 1));
}

void UIItem_ExchangeWindow::cursorLeft() {
    playCursorSe();
    if (state == 1) {
        stepCounter(&UIItemParts_CounterCursor::counterLeft);
        return;
    }
    // While choosing, left jumps to the first row and right to the exchange button.
    row = 0;
}

void UIItem_ExchangeWindow::cursorRight() {
    playCursorSe();
    if (state == 1) {
        stepCounter(&UIItemParts_CounterCursor::counterRight);
        return;
    }
    row = kExchangeRow;
}

// Returns 1 when the exchange button is chosen, which is the caller's cue to go on with the
// exchange. Starting or ending an edit returns 0.
std::int32_t UIItem_ExchangeWindow::decide() {
    // Confirming an edit has nothing to store, since stepCounter has already written the amount at
    // each change.
    if (state == 1) {
        fadeCursors(1.0f, 0.0f);
        state = 0;
        return 0;
    }
    if (row == kExchangeRow) {
        return 1;
    }
    if (row < 0 || row >= kKinds) {
        return 0;
    }
    // savedAmount is what cancel puts back.
    savedAmount = counterValue = m_amounts[row];
    const ItemManager* manager = items();
    // The player cannot offer more than is owned. The count is unsigned and the counter signed, so
    // it is capped at 0x7FFFFFFF before the cast.
    setCounterMaximum(manager != nullptr ? static_cast<std::int32_t>(std::min<std::uint32_t>(
                                               manager->getShardel(static_cast<std::uint32_t>(row)), 0x7FFFFFFF))
                                         : 0);
    // Set again now that the new maximum is known: the edit starts from the stored amount, held to
    // what is owned.
    counterValue = std::min(savedAmount, counterMaximum);
    fadeCursors(0.0f, 1.0f);
    state = 1;
    return 0;
}

// Returns 1 when no edit was open, so the caller can leave the window. During an edit it undoes
// the changes and returns 0, back at row choice.
std::int32_t UIItem_ExchangeWindow::cancel() {
    if (state == 0) {
        return 1;
    }
    counterValue = savedAmount;
    setRowAmount(savedAmount);
    fadeCursors(1.0f, 0.0f);
    state = 0;
    return 0;
}

void UIItem_ExchangeWindow::commit() {
    ItemManager* manager = items();
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        // The test for a positive amount comes before the cast to unsigned, where a negative one
        // would turn into a huge number.
        if (manager != nullptr && m_amounts[kind] > 0) {
            manager->subShardel(static_cast<std::uint32_t>(kind), static_cast<std::uint32_t>(m_amounts[kind]));
        }
        // The row is cleared after it is taken, so a repeated commit does not take the same shards
        // again.
        m_amounts[kind] = 0;
        vuveTenthsOf[kind] = 0;
    }
    if (manager != nullptr && totalTenths > 0) {
        // The fraction is dropped once, from the total and not per row: two rows of 1.5 add up to
        // 30 tenths and pay 3, where cutting each row would pay 2.
        manager->addVuve(static_cast<std::uint32_t>(std::min<std::int64_t>(totalTenths / 10, 0xFFFFFFFF)));
    }
    totalTenths = 0;
    counterValue = 0;
}

Vector2 UIItem_ExchangeWindow::getCursorPosition() const {
    const Vector2 at = getWorldPosition(true, true);
    // Rows are 49 apart, and from row 8 on there is a further gap of 15. Row 2 gives 54 + 98 + 20
    // = 172 below the window's top.
    const float y = at.getY() + 54.0f + 49.0f * static_cast<float>(row) + (row >= 8 ? 15.0f : 0.0f) + 20.0f;
    const float x = row == kExchangeRow ? at.getX() + 54.0f + 370.0f : at.getX() + 54.0f - 7.0f;
    return Vector2(x, y);
}

bool UIItem_ExchangeWindow::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // The cosine below repeats after 2, so wrapping the phase there causes no jump and keeps it
    // small.
    pulsePhase = std::fmod(pulsePhase + dt, 2.0f);
    // Swings between 0.4 at phase 0 and 0.8 at phase 1. renderBody uses it as the exchange
    // button's glow.
    pulse = 0.4f + 0.4f * (0.5f - 0.5f * std::cos(pulsePhase * 3.1415927f));
    const ItemManager* manager = items();
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        const auto k = static_cast<std::uint32_t>(kind);
        // Read again at each update, so the count follows the inventory after a commit.
        const std::int32_t owned = manager != nullptr ? static_cast<std::int32_t>(std::min<std::uint32_t>(
                                                            manager->getShardel(static_cast<std::uint32_t>(kind)),
                                                            0x7FFFFFFF))
                                                      : 0;
        // Split into two fields: 105 tenths shows 10 in the value column and 5 in the small one.
        const std::int64_t tenths = vuveTenthsOf[kind];
        if (numbers[kOwned + k] != nullptr) {
            numbers[kOwned + k]->setText("%5d -", owned);
        }
        if (numbers[kAmount + k] != nullptr) {
            // The leading zeros of the amount are dimmed.
            numbers[kAmount + k]->dimReference = m_amounts[kind];
            numbers[kAmount + k]->setText("%05d", m_amounts[kind]);
        }
        if (numbers[kValue + k] != nullptr) {
            numbers[kValue + k]->setText("%7d", static_cast<std::int32_t>(tenths / 10));
        }
        if (numbers[kTenths + k] != nullptr) {
            numbers[kTenths + k]->setText("C%1d", static_cast<std::int32_t>(tenths % 10));
        }
    }
    // With decimals shown the total moves 36 to the left, ending at 819 where its own decimal
    // begins. Otherwise it lines up with the value column at 855.
    const float totalX = hasFractionalRates() ? 819.0f : 855.0f;
    if (numbers[kTotal] != nullptr) {
        numbers[kTotal]->setText("%8d", static_cast<std::int32_t>(totalTenths / 10));
        numbers[kTotal]->moveTo(totalX, 465.0f, 0.0f, 0);
    }
    if (numbers[kTotalTenths] != nullptr) {
        numbers[kTotalTenths]->setText("C%1d", static_cast<std::int32_t>(totalTenths % 10));
    }
    // The window updates its children itself, after their texts and places for this frame have
    // been set.
    for (UIItem* child : {static_cast<UIItem*>(frame), static_cast<UIItem*>(line)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    for (UIItem_Num* number : numbers) {
        if (number != nullptr) {
            (void)number->update(dt);
        }
    }
    (void)rowCursorFade.update(dt);
    (void)digitCursorFade.update(dt);
    return true;
}

void UIItem_ExchangeWindow::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // Drawn from back to front: frame, line, cursor bar, numbers, then the labels in renderBody.
    if (frame != nullptr) {
        frame->render();
    }
    if (line != nullptr) {
        line->render();
    }
    // The bar marks a kind's row; the exchange row is shown by the button's glow instead. The
    // frame is needed here because it supplies the bar's width and alpha.
    if (row >= 0 && row < kKinds && frame != nullptr) {
        const Vector2 at = getWorldPosition(true, true);
        const float colour[4] = {1.0f, 1.0f, 1.0f, optionCursorPulse() * frame->getWorldAlpha(true)};
        drawOptionCursorBar(sheetOr(UIServices::kImageWindow1), at.getX() + 54.0f,
                            at.getY() + 54.0f + 49.0f * static_cast<float>(row), frame->getSize().getX(), 36.0f,
                            colour);
    }
    const bool tenths = hasFractionalRates();
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        // This index test is what tells decimals from the other numbers, so the decimal fields
        // must lie from kTenths up and the rest below it.
        const bool decimal = n >= kTenths;
        if (numbers[n] != nullptr && (tenths || !decimal)) {
            numbers[n]->render();
        }
    }
    renderBody();
}

void UIItem_ExchangeWindow::renderBody() {
    const LabelCanvas canvas(getWorldState());
    // The four column heads, then the total's two plates.
    static constexpr LabelPlate kPlates[] = {{79.0f, 16.0f, 624.0f, 432.0f, 176.0f, 32.0f},
                                             {316.0f, 16.0f, 624.0f, 464.0f, 176.0f, 32.0f},
                                             {496.0f, 16.0f, 624.0f, 496.0f, 176.0f, 32.0f},
                                             {698.0f, 16.0f, 624.0f, 528.0f, 176.0f, 32.0f}};
    // Inside this method the name hides the index kTotal that create and update use for numbers.
    static constexpr LabelPlate kTotal[] = {{70.0f, 469.0f, 816.0f, 496.0f, 128.0f, 32.0f},
                                            {860.0f, 469.0f, 968.0f, 496.0f, 56.0f, 32.0f}};
    canvas.plates(kPlates);
    for (std::int32_t kind = 0; kind < kKinds; ++kind) {
        // The names of the kinds are consecutive system texts starting at 432.
        canvas.text(38.0f, 54.0f + 49.0f * static_cast<float>(kind), getSystemText(432 + kind));
    }
    canvas.plates(kTotal);
    // The exchange button glows while it is chosen.
    canvas.plate({334.0f, 506.0f, 0.0f, 480.0f, 288.0f, 48.0f}, row == kExchangeRow ? pulse : 0.0f);
    canvas.text(382.0f, 512.0f, getSystemText(442));
    // The arrows over the digit being edited, faded in while editing.
    float colour[4];
    float add[4];
    getWorldColours(*this, colour, add);
    // The arrows are drawn in both states; outside an edit this factor fades them to nothing.
    colour[3] *= digitCursorFade.current;
    // digitPosition counts from 1 at the rightmost digit, and a digit is 24 wide: position 3 puts
    // the arrows 48 to the left, at 574.
    const float digit = static_cast<float>(digitPosition - 1);
    const float arrowY = canvas.y + 51.0f + 49.0f * static_cast<float>(row) + (row >= 8 ? 15.0f : 0.0f);
    drawPanelScrollArrows(canvas.x + 622.0f - 24.0f * digit, arrowY, colour, add);
}

// ---- UIItem_ExchangeWindow2 ----

UIItem_ExchangeWindow2::~UIItem_ExchangeWindow2() { releaseChildren(); }

void UIItem_ExchangeWindow2::create(PTexture2D* sheetA, PTexture2D* sheetB) {
    releaseChildren();
    sheets[0] = sheetA;
    sheets[1] = sheetB;
    frame = UIItem_Frame::create(this, 849, 255, 0, 0, 36, 36, 36, 36, 72, 72,
                                 sheetOr(UIServices::kImageWindow1), false);
    // The indexes are used directly elsewhere: 0 the owned count, 1 the amount, 2 the equals sign,
    // 3 and 4 the result with its decimal, 5 and 6 the same figure again as the total.
    numbers[0] = digits(this, 479.0f, 190.0f, kAlignRight, 0.6f);
    numbers[1] = digits(this, 602.0f, 190.0f, kAlignRight, 0.6f);
    numbers[2] = digits(this, 644.0f, 190.0f, kAlignRight, 0.6f);
    numbers[3] = digits(this, 831.0f, 190.0f, kAlignRight, 0.6f);
    numbers[4] = digits(this, 831.0f, 198.0f, kAlignLeft, 0.45f);
    numbers[5] = digits(this, 831.0f, 255.0f, kAlignRight, 0.6f);
    numbers[6] = digits(this, 831.0f, 263.0f, kAlignLeft, 0.45f);
    if (numbers[2] != nullptr) {
        numbers[2]->setText("=");
    }
    for (const std::uint32_t n : {4u, 6u}) {
        if (numbers[n] != nullptr) {
            numbers[n]->colorTo(0.6f, 0.6f, 0.6f, 1.0f, 0.0f, 0);
        }
    }
    const float ys[2] = {108.0f, 235.0f};
    for (std::uint32_t n = 0; n < 2; ++n) {
        lines[n] = UIItem_Line::create(this, 874.0f, 8.0f, 560.0f, 664.0f, 96, 96, 80,
                                       sheetOr(UIServices::kImageWindow5));
        if (lines[n] != nullptr) {
            lines[n]->moveTo(22.0f, ys[n], 0.0f, 0);
        }
    }
    // Reads direction to work out the limit, so direction must be set before create, or setMaximum
    // called again after changing it.
    setMaximum();
}

void UIItem_ExchangeWindow2::releaseChildren() {
    delete frame;
    frame = nullptr;
    for (UIItem_Num*& number : numbers) {
        delete number;
        number = nullptr;
    }
    for (UIItem_Line*& each : lines) {
        delete each;
        each = nullptr;
    }
}

// Starts a fresh exchange: clears the amount and both results, then sets the counter's limit from
// what the player holds now.
void UIItem_ExchangeWindow2::setMaximum() {
    amount = 0;
    resultTenths = resultCopyTenths = 0;
    counterValue = 0;
    const ItemManager* manager = items();
    std::int64_t maximum = 0;
    if (manager != nullptr) {
        if (direction == kVuveToMedals) {
            // Computed in signed 64 bits so that a medal count above the cap gives a negative
            // room, which the next step turns into 0, rather than a huge unsigned number.
            const std::int64_t room = static_cast<std::int64_t>(kCap) - manager->getMedals();
            // The smaller of the room left and what the vuve can buy: room for 2 with vuve for 5
            // gives 2. The division drops a remainder too small for one more medal.
            maximum = std::min<std::int64_t>(std::max<std::int64_t>(0, room), manager->getVuve() / kVuvePerMedal);
        } else {
            maximum = manager->getShardel(7);
        }
    }
    setCounterMaximum(static_cast<std::int32_t>(std::min<std::int64_t>(maximum, 0x7FFFFFFF)));
}

void UIItem_ExchangeWindow2::afterEdit() {
    // Without the records the displayed amount and results stay as they were, though the counter
    // itself has moved.
    if (m_shopRecord == nullptr || rateRecord == nullptr) {
        return;
    }
    amount = static_cast<std::uint32_t>(counterValue);
    // For medals the result is the price, exact and in tenths like the other direction's; it is
    // widened before multiplying so that a large count cannot overflow 32 bits.
    resultTenths = direction == kVuveToMedals ? static_cast<std::int64_t>(counterValue) * kVuvePerMedal * 10
                                              : vuveTenths(counterValue, rate());
    // The copy is the figure shown as the total and the one commit moves.
    resultCopyTenths = resultTenths;
}

// The four cursor methods share one order: sound, counter step, then afterEdit, which needs the
// new counterValue to work out amount and results.
void UIItem_ExchangeWindow2::cursorDown() {
    playCursorSe();
    counterDown();
    afterEdit();
}

void UIItem_ExchangeWindow2::cursorUp() {
    playCursorSe();
    counterUp();
    afterEdit();
}

void UIItem_ExchangeWindow2::cursorLeft() {
    playCursorSe();
    counterLeft();
    afterEdit();
}

void UIItem_ExchangeWindow2::cursorRight() {
    playCursorSe();
    counterRight();
    afterEdit();
}

void UIItem_ExchangeWindow2::commit() {
    ItemManager* manager = items();
    if (manager != nullptr) {
        // Whole vuve, with the fraction dropped: 37 tenths move 3.
        const std::uint32_t moved = static_cast<std::uint32_t>(std::min<std::int64_t>(resultCopyTenths / 10, 0xFFFFFFFF));
        // The same figure is a cost in one direction and a gain in the other: vuve pays for
        // medals, while shards of kind 7 are turned into vuve.
        if (direction == kVuveToMedals) {
            manager->subVuve(moved);
            manager->addMedal(amount);
        } else {
            manager->subShardel(7, amount);
            manager->addVuve(moved);
        }
    }
    // Runs after the transfer so that the new limit comes from the new holdings. It also clears
    // the amount, so a second commit moves nothing.
    setMaximum();
}

bool UIItem_ExchangeWindow2::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    const ItemManager* manager = items();
    // This is the shard count in both directions; render leaves the field out when medals are
    // bought.
    const std::int32_t owned =
        manager != nullptr ? static_cast<std::int32_t>(std::min<std::uint32_t>(manager->getShardel(7), 0x7FFFFFFF)) : 0;
    if (numbers[0] != nullptr) {
        numbers[0]->setText("%5d -", owned);
    }
    if (numbers[1] != nullptr) {
        // Set together with the text, so the number can dim the leading zeros of this amount.
        numbers[1]->dimReference = static_cast<std::int32_t>(amount);
        // Medal amounts are padded to seven digits and shard amounts to five.
        numbers[1]->setText(direction == kVuveToMedals ? "%07d" : "%05d", static_cast<std::int32_t>(amount));
    }
    if (numbers[3] != nullptr) {
        numbers[3]->setText("%7d", static_cast<std::int32_t>(resultTenths / 10));
    }
    if (numbers[4] != nullptr) {
        numbers[4]->setText("C%1d", static_cast<std::int32_t>(resultTenths % 10));
    }
    if (numbers[5] != nullptr) {
        numbers[5]->setText("%8d", static_cast<std::int32_t>(resultCopyTenths / 10));
    }
    if (numbers[6] != nullptr) {
        numbers[6]->setText("C%1d", static_cast<std::int32_t>(resultCopyTenths % 10));
    }
    for (UIItem* child : {static_cast<UIItem*>(frame), static_cast<UIItem*>(lines[0]), static_cast<UIItem*>(lines[1])}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    for (UIItem_Num* number : numbers) {
        if (number != nullptr) {
            (void)number->update(dt);
        }
    }
    return true;
}

void UIItem_ExchangeWindow2::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (frame != nullptr) {
        frame->render();
    }
    for (UIItem_Line* each : lines) {
        if (each != nullptr) {
            each->render();
        }
    }
    const float r = rate();
    // The same one-digit rounding as in hasFractionalRates, applied to this window's single rate.
    const bool tenths = std::lround((r - std::trunc(r)) * 10.0f) % 10 != 0;
    for (std::uint32_t n = 0; n < kNumbers; ++n) {
        // Leaves out the owned count when buying medals, and the two decimals when the rate is
        // whole.
        if (numbers[n] == nullptr || (n == 0 && direction == kVuveToMedals) || ((n == 4 || n == 6) && !tenths)) {
            continue;
        }
        numbers[n]->render();
    }
    renderBody();
}

void UIItem_ExchangeWindow2::renderBody() {
    const LabelCanvas canvas(getWorldState());
    // The column heads of each direction (the medals' have no second one).
    static constexpr LabelPlate kShardHeads[] = {{66.0f, 27.0f, 624.0f, 400.0f, 176.0f, 32.0f},
                                                 {292.0f, 140.0f, 624.0f, 464.0f, 176.0f, 32.0f},
                                                 {456.0f, 140.0f, 624.0f, 496.0f, 176.0f, 32.0f},
                                                 {682.0f, 140.0f, 624.0f, 528.0f, 176.0f, 32.0f}};
    static constexpr LabelPlate kMedalHeads[] = {{66.0f, 27.0f, 832.0f, 528.0f, 176.0f, 32.0f},
                                                 {456.0f, 140.0f, 832.0f, 592.0f, 176.0f, 32.0f},
                                                 {682.0f, 140.0f, 832.0f, 560.0f, 176.0f, 32.0f}};
    if (direction == kVuveToMedals) {
        canvas.plates(kMedalHeads);
    } else {
        canvas.plates(kShardHeads);
    }
    canvas.text(54.0f, 186.0f, getSystemText(direction == kShardsToVuve ? 439 : 440));
    canvas.plate({54.0f, 249.0f, 816.0f, 496.0f, 128.0f, 32.0f});
    // The rate line: texts of the data used as formats, integers only.
    char line[128];
    const float r = rate();
    const std::int32_t whole = static_cast<std::int32_t>(std::trunc(r));
    // A rate of 2.5 splits into 2 and 5, since the formatter takes integers and no floats.
    const std::int32_t tenth = static_cast<std::int32_t>(std::lround((r - std::trunc(r)) * 10.0f) % 10);
    // Each text expects its own number of values: 447 takes the medal price, 445 the whole part
    // and the tenth, 446 the whole part alone.
    if (direction == kVuveToMedals) {
        const std::int32_t values[1] = {kVuvePerMedal};
        formatIntegers(line, sizeof line, getSystemText(447), values, 1);
    } else if (tenth != 0) {
        const std::int32_t values[2] = {whole, tenth};
        formatIntegers(line, sizeof line, getSystemText(445), values, 2);
    } else {
        const std::int32_t values[1] = {whole};
        formatIntegers(line, sizeof line, getSystemText(446), values, 1);
    }
    canvas.text(54.0f, 60.0f, line);
    // The arrows are placed from the amount field itself and follow it if it moves. They are not
    // faded, because this window has no separate row choice: the cursor keys edit the amount
    // directly.
    if (numbers[1] != nullptr) {
        float colour[4];
        float add[4];
        getWorldColours(*this, colour, add);
        const Vector2 at = numbers[1]->getWorldPosition(true, true);
        // Position 1 is the rightmost digit, and a step to the left is 24: position 3 puts the
        // arrows 48 + 3 = 51 left of the field's place.
        drawPanelScrollArrows(at.getX() - 24.0f * static_cast<float>(digitPosition - 1) - 3.0f, at.getY() - 7.0f,
                              colour, add);
    }
}
