/*
 * Builds a bar, a name and a value text from table rows and draws them as one line. The
 * constructor fixes the bar, the name and the points, while the value text stays empty until
 * setAwards formats it. The line owns its three children and passes update and render on to them,
 * unless its own update reports false or the line is hidden.
 */
#include "game/battle/result/ui_btl_result_tactical_bonus.h"

#include <cstdio>
#include <initializer_list>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_text.h"

namespace {

constexpr float kLineHeight = 48.0f;
// The name column is as wide as this string at the name's size.
constexpr const char* kNameReference = "AABBCCDDEEFFGG";

}  // namespace

UIBtlResult_TacticalBonus::UIBtlResult_TacticalBonus(const BattleTable* table, UIScript* ui, UIItem* parentItem,
                                                     std::uint32_t kind) {
    using namespace BattleUiRows;
    setParent(parentItem);
    const TacticalBonus* bonus = table != nullptr ? table->findTactical(static_cast<std::uint16_t>(kind)) : nullptr;
    points = bonus != nullptr ? bonus->bonus : 0.0f;
    const BattleUIData* row = find(table, 10506);
    bar = new UIItem_BtlLineV();
    bar->setParent(this);
    float barWidth = 0.0f;
    if (row != nullptr) {
        const auto& v = row->layout;
        // The strip's texel width is also the bar's width on screen, so the bar is not scaled
        // sideways. The row's kPosX and kPosY cells serve here as the cap height and the middle
        // height, not as a position.
        barWidth = static_cast<float>(v[kSourceRight] - v[kSourceLeft]);
        bar->setData(barWidth, kLineHeight, v[kSourceLeft], v[kSourceTop], barWidth, v[kPosX], v[kPosY],
                     image(row, ui));
    } else {
        // Without a layout row barWidth stays 0: the name then starts at the left edge and the
        // value right after the column.
        bar->hide();
    }
    const float column = UIDraw::textWidth(kNameReference, 32.0f);
    // Centres the 32 high name in the 48 high line: (48 - 32) * 0.5 = 8. The smaller value text
    // sits 3.4 lower, at 11.4.
    const float y = (kLineHeight - 32.0f) * 0.5f;
    nameText = UIItem_Text::create(this, "", 32.0f, true, false, 0.2f * barWidth, y, 1.0f);
    if (nameText != nullptr) {
        nameText->setText(bonus != nullptr ? bonus->name.c_str() : "", column);
    }
    valueText = UIItem_Text::create(this, "", 25.2f, true, true, 0.2f * barWidth + column, y + 3.4f, 1.0f);
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlResult_TacticalBonus::~UIBtlResult_TacticalBonus() {
    delete valueText;
    delete nameText;
    delete bar;
}

void UIBtlResult_TacticalBonus::setAwards(std::int32_t count) {
    awards = count;
    char text[32];
    // Points of 1.5 and a count of 3 give "+1.5 * 3"; the product itself is not worked out here.
    std::snprintf(text, sizeof text, "+%.1f * %d", static_cast<double>(points), count);
    if (valueText != nullptr) {
        valueText->setText(text, 0.0f);
    }
}

bool UIBtlResult_TacticalBonus::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(valueText)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UIBtlResult_TacticalBonus::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    // The bar comes first so that both texts lie over it.
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(nameText), static_cast<UIItem*>(valueText)}) {
        if (child != nullptr) {
            child->render();
        }
    }
}
