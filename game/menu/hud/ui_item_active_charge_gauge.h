// The party's AP at the lower left of the field screen: a row of cells, one
// per 100 AP of capacity, filling from the bottom, with a glow when AP rises
// and a slow pulse while a cell is full. An item of the field's UI script of
// its own (index 4), not a child of the HUD root; the field fades it with
// HUD bit 0x20.
#pragma once

#include <cstdint>

#include "game/camp/charge_gauge.h"
#include "game/ui/ui_item.h"

class UIItem_ActiveChargeGauge : public UIItem, public FieldChargeGauge {
public:
    // Work 121 holds the capacity in hundreds; the row ends at 130 cells.
    static constexpr std::uint32_t kCapacityWork = 121;
    static constexpr std::int32_t kMaxCells = 130;
    // Set: the gauge is never drawn (it still follows the AP).
    static constexpr std::uint16_t kHiddenFlag = 941;
    // The field-state bit under which it shows only during a battle.
    static constexpr std::uint32_t kFieldStateBit = 0x100;
    static constexpr float kCellWidth = 32.0f;
    static constexpr float kCellHeight = 37.0f;
    static constexpr float kCellStep = 14.0f;

    UIItem_ActiveChargeGauge();
    ~UIItem_ActiveChargeGauge() override = default;

    void fadeIn(float time) override;
    void fadeOut(float time) override;
    void setPosition(float px, float py) override;
    bool isOnScreen() const override;
    bool isShown() const;
    // The number of cells the capacity gives.
    static std::int32_t cellCount();
    // The filled share that cell k shows of the shown AP: 0 empty, 1 full,
    // a part within 0.1..0.9.
    static float cellFill(std::uint16_t shown, std::int32_t cell);
    bool update(float dt) override;
    void render() override;
};
