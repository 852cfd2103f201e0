/*
 * Shows one item as a bar with two texts over it. The constructor builds the three children under
 * a transparent parent, setItem looks the item up and rewrites both texts, and update and render
 * walk the children in the order bar, name, count, skipping a null one. setItem does not touch the
 * alpha, so the caller has to fade the line in.
 */
#include "game/battle/result/ui_btl_result_item.h"

#include <cstdio>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_text.h"

UIBtlResult_Item::UIBtlResult_Item(const BattleTable* table, UIScript* ui, UIItem* parentItem) {
    using namespace BattleUiRows;
    setParent(parentItem);
    const BattleUIData* row = find(table, 10506);
    bar = new UIItem_BtlLineV();
    bar->setParent(this);
    float barHeight = 0.0f;
    if (row != nullptr) {
        const auto& v = row->layout;
        barHeight = height(row);
        bar->setData(width(row), barHeight, v[kSourceLeft], v[kSourceTop], width(row), v[kPosX], v[kPosY],
                     image(row, ui));
    } else {
        bar->hide();
    }
    // Centres the 32-unit text on the bar: a height of 40 gives 4. Without the layout row the
    // height stays 0 and y becomes -16, with the bar hidden.
    const float y = (barHeight - 32.0f) * 0.5f;
    nameText = UIItem_Text::create(this, "", 32.0f, true, true, 32.0f, y, 1.0f);
    countText = UIItem_Text::create(this, "", 32.0f, true, true, 384.0f, y, 1.0f);
    if (countText != nullptr) {
        countText->proportional = 0;
    }
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlResult_Item::~UIBtlResult_Item() {
    delete countText;
    delete nameText;
    delete bar;
}

void UIBtlResult_Item::setItem(std::uint16_t itemId, std::int32_t count) {
    const KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const ItemData* row = items != nullptr ? items->getItemData(itemId, 0) : nullptr;
    // Returning here keeps the icon and both texts of the item set before.
    if (row == nullptr) {
        return;
    }
    iconId = items->getItemIconId(row->action.category, row);
    char text[128];
    // The width of four right-aligns the count: 7 becomes three spaces and a 7.
    std::snprintf(text, sizeof text, "%s%4d", getSystemText(36), count);
    if (countText != nullptr) {
        countText->setText(text, 0.0f);
    }
    // The icon id goes in front of the name as text markup: id 12 gives #12I, then the name.
    std::snprintf(text, sizeof text, "#%dI%s", iconId, row->action.name.text());
    if (nameText != nullptr) {
        nameText->setText(text, kNameWidth);
    }
}

bool UIBtlResult_Item::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(countText)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UIBtlResult_Item::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(countText)}) {
        if (child != nullptr) {
            child->render();
        }
    }
}
