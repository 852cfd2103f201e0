// The screen that gathers the master-quartz experience panels after the
// characters' rows have counted: it applies the quartz experience at once,
// with one level-up sound however many levels were gained.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class BattleResultExp;
class BattleTable;
class UIBtlResult_MasterQuartzExp;
class UIItem_Sprite;
class UIScript;

class BattleResultMasterQuartzExpList : public UIItem {
public:
    static constexpr float kFadeTime = 0.125f;
    enum State : std::int32_t { kIdle = 0, kOpen, kWaiting, kWaiting2, kApply, kShowing, kShowing2, kClose, kFadingOut };

    // The heading (row 10563) right-aligned on the background (row 10503).
    BattleResultMasterQuartzExpList(const BattleTable* table, UIScript* ui);
    ~BattleResultMasterQuartzExpList() override;
    const char* getName() const override { return "BattleResultMasterQuartzExpList"; }

    bool update(float dt) override;
    void render() override;
    // The rows' quartz records merged into the list: one record per quartz
    // (a main and a sub of the same quartz added together once), laid out
    // on row 10564; past 15 the rest shown as one "OTHER" line.
    void build(BattleResultExp* expPanel);

    UIItem_Sprite* header = nullptr;
    UIItem_Sprite* base = nullptr;
    // Borrowed: the panels belong to the characters' rows.
    Zizuz::PArray<UIBtlResult_MasterQuartzExp*> panels;
    std::int32_t state = kIdle;

private:
    const BattleTable* m_table = nullptr;
};
