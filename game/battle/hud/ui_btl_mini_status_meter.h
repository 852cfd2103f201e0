// The small meters over one fighter's head: HP, EP, CP and the fourth
// gauge, shown for a moment when refreshed, stacked diagonally in a fixed
// order, each labelled, with two optional HP marks.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleTable;
class UiBtlStatusMeter;
class UIScript;

class UIBtlMiniStatusMeter : public UIItem {
public:
    static constexpr std::uint32_t kGauges = 4;
    // The label rows of hp, ep, cp and the fourth gauge, and the fourth's
    // grey mark.
    static constexpr std::int32_t kLabelRows[kGauges] = {10115, 10116, 10117, 10118};
    static constexpr std::int32_t kGreyLabelRow = 10119;
    static constexpr float kShowTime = 1.25f;
    static constexpr float kQuickShowTime = 0.1f;
    static constexpr float kStackTime = 0.125f;

    UIBtlMiniStatusMeter(BattleCharWork* character, const BattleTable* table, UIScript* ui);
    ~UIBtlMiniStatusMeter() override;
    UIBtlMiniStatusMeter(const UIBtlMiniStatusMeter&) = delete;
    UIBtlMiniStatusMeter& operator=(const UIBtlMiniStatusMeter&) = delete;
    const char* getName() const override { return "UIBtlMiniStatusMeter"; }

    // The gauge of the kind (0 HP, 1 EP, 2 CP, 3 the fourth) from the
    // fighter's status, starting from the value shown (the status window's
    // when given); shown for a moment unless persistent.
    void refresh(std::int32_t kind, std::uint8_t tag, bool persistent, const UiBtlStatusMeter* shownFrom);
    // Gauges whose tag is 0 (every one with all) out of sight at once.
    void hideGauges(bool all);
    UiBtlStatusMeter* gauge(std::int32_t kind) const { return kind >= 0 && kind < 4 ? gauges[kind] : nullptr; }
    bool update(float dt) override;
    void render() override;

    UiBtlStatusMeter* gauges[kGauges] = {};
    std::uint8_t tags[kGauges] = {};
    BattleCharWork* character = nullptr;
    bool visible = true;
    bool quickFade = false;

private:
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
};
