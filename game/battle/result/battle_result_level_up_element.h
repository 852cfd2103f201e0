// One stat line of the level-up panel: a bar, the stat's label, the old
// value and, when there is one, an arrow and the new value.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_BtlLineV;
class UIItem_Sprite2;
class UIItem_WaveSprite;
class UIScript;

class BattleResultLevelUpElement : public UIItem {
public:
    BattleResultLevelUpElement(const BattleTable* table, UIScript* ui, UIItem* parent);
    ~BattleResultLevelUpElement() override;
    const char* getName() const override { return "BattleResultLevelUpElement"; }

    // Shows the line with the values (new 0: no arrow and no new value).
    void setValues(std::uint32_t oldValue, std::uint32_t newValue);
    bool update(float dt) override;
    void render() override;

    UIItem_BtlLineV* bar = nullptr;
    UIItem_Sprite2* label = nullptr;
    UIItem_WaveSprite* arrow = nullptr;
    std::uint32_t oldValue = 0;
    std::uint32_t newValue = 0;
};
