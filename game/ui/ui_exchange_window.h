// The shop's exchange windows. UIItem_ExchangeWindow turns the eight kinds
// of crystal shards into money: one row per kind with the owned count, the
// amount to give (edited digit by digit), the money it brings and a total.
// UIItem_ExchangeWindow2 has a single counter, the eighth kind for money or
// money for casino medals at 10 a medal. Money is kept in tenths, so that
// fractional rates add up exactly.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"
#include "game/ui/ui_text.h"

class UIItem_Frame;
class UIItem_Line;
class UIItem_Num;

namespace Zizuz::PRendering {
class PTexture2D;
}

// Formats a text-table format holding only integer conversions ("%d",
// "%3d", "%05d", "%%"): anything else is copied as it stands, and missing
// values print 0, so a format from the data can never read past them.
void formatIntegers(char* out, std::uint32_t size, const char* format, const std::int32_t* values,
                    std::uint32_t count);
// Money for an amount at a rate, in tenths, taken to the nearest tenth.
std::int64_t vuveTenths(std::int32_t amount, float rate);

class UIItem_ExchangeWindow : public UIItem, public UIItemParts_CounterCursor {
public:
    static constexpr std::int32_t kKinds = 8;
    static constexpr std::int16_t kExchangeRow = 9;
    static constexpr std::uint32_t kNumbers = 42;
    // Where each kind's numbers stand in `numbers`: owned counts, amounts,
    // "=" signs, money, the total, the money's tenths, the total's tenth.
    static constexpr std::uint32_t kOwned = 0;
    static constexpr std::uint32_t kAmount = 8;
    static constexpr std::uint32_t kEquals = 16;
    static constexpr std::uint32_t kValue = 24;
    static constexpr std::uint32_t kTotal = 32;
    static constexpr std::uint32_t kTenths = 33;
    static constexpr std::uint32_t kTotalTenths = 41;

    UIItem_ExchangeWindow() = default;
    ~UIItem_ExchangeWindow() override;

    // Builds the children; the shop menu sets the parent and the place.
    void create(Zizuz::PRendering::PTexture2D* sheetA, Zizuz::PRendering::PTexture2D* sheetB);
    void cursorDown();
    void cursorUp();
    void cursorLeft();
    void cursorRight();
    // 1: the exchange is asked for.
    std::int32_t decide();
    // 1: leave the window.
    std::int32_t cancel();
    // The current row's amount, its money at the row's rate and the total;
    // nothing until the shop has handed over its record and rates.
    void setAmount(std::int32_t amount);
    void setRowAmount(std::int32_t amount) { setAmount(amount); }
    bool hasFractionalRates() const;
    void commit();
    void reset();
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;
    // The headings, the kinds' names, the total's plates, the exchange
    // button and the digit arrows, after the numbers.
    void renderBody();
    void releaseChildren();
    // The total's whole money and its tenth.
    std::int64_t getTotalTenths() const { return totalTenths; }

    Zizuz::PRendering::PTexture2D* sheets[2] = {};
    void* m_shopRecord = nullptr;
    // Rates 1-8: the money for one shard of kinds 0-7.
    const float* m_rates = nullptr;
    UIItem_Frame* frame = nullptr;
    UIItem_Num* numbers[kNumbers] = {};
    UIItem_Line* line = nullptr;
    std::int32_t m_amounts[kKinds] = {};
    std::int64_t vuveTenthsOf[kKinds] = {};
    std::int64_t totalTenths = 0;
    float pulsePhase = 0.0f;
    float pulse = 0.4f;
    std::uint16_t state = 0;
    std::int16_t row = 0;
    std::int32_t savedAmount = 0;
    LerpedValue<float> rowCursorFade;
    LerpedValue<float> digitCursorFade;

private:
    void stepCounter(void (UIItemParts_CounterCursor::*edit)());
    void fadeCursors(float rowAlpha, float digitAlpha);
};

class UIItem_ExchangeWindow2 : public UIItem, public UIItemParts_CounterCursor {
public:
    static constexpr std::uint32_t kNumbers = 7;
    static constexpr std::int16_t kShardsToVuve = 0;
    static constexpr std::int16_t kVuveToMedals = 1;
    static constexpr std::int32_t kVuvePerMedal = 10;
    static constexpr std::uint32_t kCap = 9999999;

    UIItem_ExchangeWindow2() = default;
    ~UIItem_ExchangeWindow2() override;

    // Builds the children; the shop menu sets the parent and the place.
    void create(Zizuz::PRendering::PTexture2D* sheetA, Zizuz::PRendering::PTexture2D* sheetB);
    void cursorDown();
    void cursorUp();
    void cursorLeft();
    void cursorRight();
    void commit();
    void setMaximum();
    bool update(float dt) override;
    void render() override;
    // The headings, the caption, the rate line and the digit arrows.
    void renderBody();
    void releaseChildren();
    float rate() const { return rateRecord != nullptr ? *rateRecord : 0.0f; }

    Zizuz::PRendering::PTexture2D* sheets[2] = {};
    void* m_shopRecord = nullptr;
    // The money for one shard of the eighth kind.
    const float* rateRecord = nullptr;
    UIItem_Frame* frame = nullptr;
    UIItem_Num* numbers[kNumbers] = {};
    UIItem_Line* lines[2] = {};
    std::uint32_t amount = 0;
    std::int64_t resultTenths = 0;
    std::int64_t resultCopyTenths = 0;
    std::int16_t direction = kShardsToVuve;

private:
    void afterEdit();
};
