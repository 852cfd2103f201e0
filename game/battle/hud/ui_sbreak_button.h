// The small button that tells whether a character may use its S-craft now:
// a base plate, a fill while CP is full, a glow that pulses while the
// S-craft is usable and a cover over it when it is not.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_Sprite;
class UIScript;

class UISBreakButton : public UIItem {
public:
    static constexpr std::int32_t kBaseRow = 10237;
    static constexpr std::int32_t kFillRow = 10238;
    static constexpr std::int32_t kGlowRow = 10239;
    static constexpr std::int32_t kCoverRow = 10240;
    // The modes: not usable, usable, usable with full CP.
    static constexpr std::int32_t kNotUsable = 0;
    static constexpr std::int32_t kUsable = 1;
    static constexpr std::int32_t kFull = 2;
    static constexpr float kGlowLow = 0.25f;
    static constexpr float kGlowHigh = 0.5f;
    static constexpr float kGlowLeg = 0.25f;

    UISBreakButton(const BattleTable* table, UIScript* ui);
    ~UISBreakButton() override;
    UISBreakButton(const UISBreakButton&) = delete;
    UISBreakButton& operator=(const UISBreakButton&) = delete;
    const char* getName() const override { return "UISBreakButton"; }

    bool update(float dt) override;
    void render() override;

    UIItem_Sprite* base = nullptr;
    UIItem_Sprite* fill = nullptr;
    UIItem_Sprite* glow = nullptr;
    UIItem_Sprite* cover = nullptr;
    std::int32_t mode = kNotUsable;
    std::uint8_t covered = 0;
};
