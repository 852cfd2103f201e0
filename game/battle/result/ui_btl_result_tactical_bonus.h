// One line of the tactical-bonus list: a bar with the kind's name, squeezed
// to the width of a reference string, and "+points * awards".
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_BtlLineV;
class UIItem_Text;
class UIScript;

class UIBtlResult_TacticalBonus : public UIItem {
public:
    // The bar from layout row 10506, the name of the kind's row.
    UIBtlResult_TacticalBonus(const BattleTable* table, UIScript* ui, UIItem* parent, std::uint32_t kind);
    ~UIBtlResult_TacticalBonus() override;
    const char* getName() const override { return "UIBtlResult_TacticalBonus"; }

    // "+%.1f * %d" of the points and the awards.
    void setAwards(std::int32_t count);
    bool update(float dt) override;
    void render() override;

    std::int32_t awards = 0;
    float points = 0.0f;
    UIItem_BtlLineV* bar = nullptr;
    UIItem_Text* nameText = nullptr;
    UIItem_Text* valueText = nullptr;
};
