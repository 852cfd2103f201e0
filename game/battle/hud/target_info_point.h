// One attack-attribute efficacy of the target information panel: an icon
// and a row of four pips (lit, off or undisclosed), a "?" when the player
// has not learned it; the special variant frames four pips for the target's
// break state.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class CustomSprite;
class UIItem_Sprite;
class UIScript;
struct BattleUIData;

class TargetInfoPoint : public UIItem {
public:
    static constexpr std::uint32_t kPips = 4;
    static constexpr std::uint8_t kSpecial = 255;
    static constexpr std::int32_t kIconRow = 10428;
    static constexpr std::int32_t kPipRow = 10429;
    static constexpr std::int32_t kFrameRow = 10427;
    static constexpr std::int32_t kSpecialPipRow = 10443;
    // The cells of a pip's strip.
    enum Cell : std::uint32_t { kOff = 0, kOn = 1, kUndisclosed = 2 };
    // The count that hides the special variant's pips.
    static constexpr std::int8_t kPipsHidden = -2;

    // Index 0..3: the normal variant with icon cell index; 255 the special
    // one, whose "?" centres on the owner window (null: on itself).
    TargetInfoPoint(std::uint8_t index, const CustomSprite* owner, const BattleTable* table, UIScript* ui);
    ~TargetInfoPoint() override;
    TargetInfoPoint(const TargetInfoPoint&) = delete;
    TargetInfoPoint& operator=(const TargetInfoPoint&) = delete;
    const char* getName() const override { return "TargetInfoPoint"; }

    // The count is read as a signed byte before it is capped at 4, so 255
    // stays undisclosed ("?"); the pip after the last lit one blinks when
    // blinkNext is set, the count is 1..3 and the pips are neither hidden nor
    // undisclosed.
    void setPips(std::int32_t count, bool blinkNext, bool hidden, bool undisclosed);
    void fadeTo(float alpha, float duration, std::int32_t curve) override;
    bool update(float dt) override;
    void render() override;

    bool isBlinking() const { return blinkNext != 0 && count >= 1 && count <= 3; }
    // The cell pip n shows.
    std::uint32_t cellOf(std::uint32_t n) const { return n < kPips ? m_cells[n] : kOff; }

    UIItem_Sprite* icon = nullptr;
    UIItem_Sprite* frame = nullptr;
    UIItem_Sprite* pips[kPips] = {};
    std::int8_t count = 0;
    std::uint8_t blinkNext = 0;
    std::uint8_t special = 0;
    const CustomSprite* owner = nullptr;

private:
    void drawUnknown(float x, float y, float alpha) const;

    const BattleUIData* m_pipRow = nullptr;
    UIScript* m_ui = nullptr;
    std::uint32_t m_cells[kPips] = {};
};
