// The tactical-bonus total on the result screen: a number over a bar,
// transparent until the victory sequence shows it.
#pragma once

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_BtlLineV;
class UIItem_Num;
class UIScript;

class UIBtlResult_TotalExp : public UIItem {
public:
    UIBtlResult_TotalExp(const BattleTable* table, UIScript* ui);
    ~UIBtlResult_TotalExp() override;
    const char* getName() const override { return "UIBtlResult_TotalExp"; }

    bool update(float dt) override;
    void render() override;

    UIItem_Num* number = nullptr;
    UIItem_BtlLineV* bar = nullptr;
};
