/*
 * Shows a character's weapon attribute values as a row of columns, each a frame, an icon and a
 * bar. setCharacter() fetches the values and hands them to showValues(), which turns each into a
 * brightness and a cell of the sprite strips and remembers it in shown, so that equal values cost
 * nothing. update() copies the panel's alpha to the sprites, and render() draws them in two
 * passes.
 */
#include "game/battle/hud/ui_btl_status_weapon_attribute.h"

#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/missions/item_manager.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"

namespace {

using namespace BattleUiRows;

UIItem_Sprite2* sprite(const BattleUIData* row, UIScript* ui, UIItem* parent, float x, float y) {
    if (row == nullptr) {
        return nullptr;
    }
    const auto& r = row->layout;
    return UIItem_Sprite2::create(parent, r[kLeft], r[kTop], r[kRight], r[kBottom], r[kSourceLeft], r[kSourceTop],
                                  r[kSourceRight], r[kSourceBottom], x, y, image(row, ui), 0.0f);
}

// The base rectangle keeps its width whatever cell is showing, so it serves as the step between
// cells.
float texelWidth(const UIItem_Sprite2* item) {
    const Zizuz::Math::Vector4 base = item->getImageBaseUv(0);
    return base.getZ() - base.getX();
}

// The sprite shows cell n of its row, step texels to the right of its base.
void showFrame(UIItem_Sprite2* item, std::uint32_t n, float step) {
    if (item == nullptr) {
        return;
    }
    // Stepping from the base and not from the current rectangle keeps repeated calls from drifting
    // along the strip.
    const Zizuz::Math::Vector4 base = item->getImageBaseUv(0);
    const float dx = static_cast<float>(n) * step;
    item->animateImageUv(0, base.getX() + dx, base.getY(), base.getZ() + dx, base.getW(), 0.0f, 0);
}

}  // namespace

UIBtlStatus_WeaponAttribute::UIBtlStatus_WeaponAttribute(const BattleTable* table, UIScript* ui) {
    const BattleUIData* frameRow = find(table, kFrameRow);
    const BattleUIData* iconRow = find(table, kIconRow);
    const BattleUIData* barRow = find(table, kBarRow);
    const float step = frameRow != nullptr ? static_cast<float>(frameRow->layout[kSourceRight] -
                                                                frameRow->layout[kSourceLeft])
                                           : 0.0f;
    const Zizuz::Math::Vector2 home = BattleUiRows::position(frameRow);
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        // Columns stand 5 percent closer than a frame's width, on whole offsets: a width of 64
        // gives 0, 60 and 121. The icons use the frame row's position too, not one of their own.
        const float x = std::trunc(step * 0.95f * static_cast<float>(i)) + home.getX();
        frames[i] = sprite(frameRow, ui, this, x, home.getY());
        icons[i] = sprite(iconRow, ui, this, x, home.getY());
        // A bar is placed relative to its frame, so a column without a frame gets no bar.
        if (frames[i] != nullptr) {
            bars[i] = sprite(barRow, ui, frames[i], BattleUiRows::position(barRow).getX(),
                             BattleUiRows::position(barRow).getY());
        }
        // Each takes the panel's alpha itself.
        for (UIItem* item : {static_cast<UIItem*>(frames[i]), static_cast<UIItem*>(icons[i]),
                             static_cast<UIItem*>(bars[i])}) {
            if (item != nullptr) {
                item->clearFlags(kInheritAlpha);
            }
        }
    }
    // The panel starts invisible and appears only once it is faded in.
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlStatus_WeaponAttribute::~UIBtlStatus_WeaponAttribute() {
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        delete bars[i];
        delete icons[i];
        delete frames[i];
    }
}

void UIBtlStatus_WeaponAttribute::setCharacter(std::int32_t id) {
    if (id < 0) {
        // Forgets the remembered values without touching the sprites, so the next values are
        // compared with kNone.
        std::fill(shown, shown + kColumns, kNone);
        return;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    std::uint8_t values[kColumns] = {};
    // A failed lookup leaves the previous character's values on display.
    if (items == nullptr || !items->getStatusRow(static_cast<std::uint32_t>(id), 2, values)) {
        return;
    }
    showValues(values);
}

void UIBtlStatus_WeaponAttribute::showValues(const std::uint8_t values[kColumns]) {
    if (std::equal(values, values + kColumns, shown)) {
        return;
    }
    const float frameStep = frames[0] != nullptr ? texelWidth(frames[0]) : 0.0f;
    for (std::uint32_t j = 0; j < kColumns; ++j) {
        const std::uint8_t v = values[j];
        shown[j] = v;
        // A value of 0 dims the frame and icon to half brightness; their alpha is kept.
        const float b = v != 0 ? 1.0f : 0.5f;
        for (UIItem* item : {static_cast<UIItem*>(frames[j]), static_cast<UIItem*>(icons[j])}) {
            if (item != nullptr) {
                item->colorTo(b, b, b, item->getColorValue().current.getW(), 0.0f, 0);
            }
        }
        // Better values sit further left in the strip: 5 and above use cell 0, 4 cell 1, 3 cell 2,
        // and 2 or less cell 3.
        const std::uint32_t grade = v <= 2 ? 3u : v >= 5 ? 0u : 5u - v;
        showFrame(frames[j], grade, frameStep);
        // An icon's cell depends on the column alone, and it is stepped by the frame's width.
        showFrame(icons[j], j, frameStep);
        if (bars[j] != nullptr) {
            // The bar has a cell for each value from 5 (cell 0) down to 0 (cell 5). Larger values
            // are caught first, because the unsigned subtraction would wrap. The null test above
            // is needed by texelWidth(), which reads the item.
            showFrame(bars[j], v > 5 ? 0u : 5u - v, texelWidth(bars[j]));
        }
    }
}

bool UIBtlStatus_WeaponAttribute::update(float dt) {
    (void)UIItem::update(dt);
    const float alpha = getWorldAlpha(true);
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        for (UIItem* item : {static_cast<UIItem*>(frames[i]), static_cast<UIItem*>(icons[i]),
                             static_cast<UIItem*>(bars[i])}) {
            if (item != nullptr) {
                // The sprites do not inherit alpha, so it is set here on each update; inheriting
                // it as well would apply it twice.
                item->fadeTo(alpha, 0.0f, 0);
                (void)item->update(dt);
            }
        }
    }
    return true;
}

void UIBtlStatus_WeaponAttribute::render() {
    if (robotBattle != 0 || isUIItemHidden(this) || getWorldAlpha(true) < 0.01f) {
        return;
    }
    for (std::uint32_t i = 0; i < kColumns; ++i) {
        for (UIItem* item : {static_cast<UIItem*>(frames[i]), static_cast<UIItem*>(icons[i])}) {
            if (item != nullptr) {
                item->render();
            }
        }
    }
    // The bars wait until all frames are drawn, since neighbouring frames overlap slightly and
    // could otherwise cover them.
    for (UIItem_Sprite2* bar : bars) {
        if (bar != nullptr) {
            bar->render();
        }
    }
}
