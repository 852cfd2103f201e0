// The bar gauge of the battle HUD for HP, EP, CP and the fourth gauge of the
// mini meters: a cropped bar against a maximum, a second bar that shows a
// rise at once and drains a fall, CP split into two halves drawn by two bar
// pairs, and the value as a number coloured by its level.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/ui/ui_item.h"

class BattleTable;
class UIBtlNum;
class UIItem_Sprite;
class UIItem_Sprite2;
class UIScript;

class UiBtlStatusMeter : public UIItem {
public:
    // The meter's kinds.
    static constexpr std::int32_t kPlain = -1;
    static constexpr std::int32_t kHp = 0;
    static constexpr std::int32_t kEp = 1;
    static constexpr std::int32_t kCp = 2;
    static constexpr std::int32_t kFourth = 3;
    // A row id that stands for none.
    static constexpr std::int32_t kNoRow = 4095;
    static constexpr std::int32_t kGlyphRow = 10332;
    // Where the number of a split CP meter stands.
    static constexpr std::int32_t kCpNumberRow = 10097;
    static constexpr float kNumberScale = 0.7f;
    // The parent's scale, rotation, colour and add colour not inherited.
    static constexpr std::uint32_t kOwnLook = 0xC5000u;

    // The rows give the frame, the fill of the bars and (kind 2) the fill of
    // the second half; the icon and the number are made only for a row other
    // than kNoRow (or 0), the number only with a digit count other than -1.
    UiBtlStatusMeter(const BattleTable* table, UIScript* ui, std::int32_t frameRow, std::int32_t fillRow,
                     std::int32_t secondHalfRow, std::int32_t kind, std::int32_t iconRow, std::int32_t numberRow,
                     std::int32_t digits);
    ~UiBtlStatusMeter() override;
    UiBtlStatusMeter(const UiBtlStatusMeter&) = delete;
    UiBtlStatusMeter& operator=(const UiBtlStatusMeter&) = delete;
    const char* getName() const override { return "UiBtlStatusMeter"; }

    // Animates to the value of the maximum (at once when immediate); true
    // when it started a change.
    bool setValue(std::uint32_t value, std::uint32_t max, bool immediate, float duration);
    // The bar cropped to the fraction of its texels over the duration; a
    // sliver stays for a value above 0 and a bar short of full never looks
    // full.
    void setBarFraction(UIItem_Sprite2* bar, float fraction, float duration);
    // The main bars light up and return over a quarter of a second.
    void flash();
    // The value the meter shows now.
    std::int32_t displayed() const { return value.current; }

    bool update(float dt) override;
    void render() override;

    UIItem_Sprite* frame = nullptr;
    UIItem_Sprite2* frontBar = nullptr;
    UIItem_Sprite2* mainBar = nullptr;
    UIItem_Sprite2* thirdBar = nullptr;
    UIItem_Sprite2* secondFrontBar = nullptr;
    UIItem_Sprite2* secondMainBar = nullptr;
    UIBtlNum* number = nullptr;
    UIItem_Sprite* icon = nullptr;
    LerpedValue<std::int32_t> value;
    std::int32_t kind = kPlain;
    std::uint32_t pendingValue = 0;
    std::uint32_t maximum = 0;
    float pendingDuration = 0.0f;
    std::uint8_t pending = 0;
    std::uint8_t grey = 0;
    std::uint8_t alert = 0;
    std::uint8_t compact = 0;
    std::uint8_t dim = 0;

private:
    void colourBars();
    void colourNumber();
};
