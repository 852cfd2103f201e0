// One line of the item result panel: a bar with the item's icon and name,
// squeezed to 320 pixels when longer, and its count after the count sign.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class BattleTable;
class UIItem_BtlLineV;
class UIItem_Text;
class UIScript;

class UIBtlResult_Item : public UIItem {
public:
    static constexpr float kNameWidth = 320.0f;

    // The bar from layout row 10506; transparent at first.
    UIBtlResult_Item(const BattleTable* table, UIScript* ui, UIItem* parent);
    ~UIBtlResult_Item() override;
    const char* getName() const override { return "UIBtlResult_Item"; }

    // The item's icon, name and count; an item without a row changes nothing.
    void setItem(std::uint16_t itemId, std::int32_t count);
    bool update(float dt) override;
    void render() override;

    UIItem_BtlLineV* bar = nullptr;
    UIItem_Text* nameText = nullptr;
    UIItem_Text* countText = nullptr;
    std::int32_t iconId = 0;
};
