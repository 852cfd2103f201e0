/*
 * Draws two pieces of the result screen: a level-up panel whose stat lines put an old number
 * beside a new one, and a panel that shows a single number. The level-up panel follows its state
 * field: update turns kShow into a fade-in and kHide into alpha 0. A stat line is built hidden and
 * stays undrawn until setValues shows its bar, because its render tests the bar's hidden flag.
 * Both panels start at alpha 0 and take their layout from rows of the battle table.
 */
#include "game/battle/result/battle_result_level_up.h"

#include <cstdio>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/battle/result/battle_result_level_up_element.h"
#include "game/battle/result/ui_btl_result_total_exp.h"
#include "game/battle/result/ui_item_btl_line_v.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::int32_t kArrowIcon = 125;

Zizuz::PRendering::PTexture2D* numberSheet() { return UIServices::systemTexture(UIServices::kImageWindow4); }

UIItem_Num* resultNumber(UIItem* parent, float x, float y, float scale) {
    UIItem_Num* number = UIItem_Num::create(parent, 0.0f, 960.0f, 40.0f, 56.0f, 38.0f, 0, x, y, numberSheet(), 1.0f);
    if (number != nullptr) {
        number->scaleTo(scale, scale, 0.0f, 0);
    }
    return number;
}

// A bar from layout row 10506 of the given size.
UIItem_BtlLineV* resultBar(const BattleTable* table, UIScript* ui, UIItem* parent, float barWidth, float barHeight) {
    using namespace BattleUiRows;
    // The result is never null, so it may be used untested: without row 10506 the bar still
    // exists, but hidden and with no data set.
    auto* bar = new UIItem_BtlLineV();
    bar->setParent(parent);
    const BattleUIData* row = find(table, 10506);
    if (row != nullptr) {
        const auto& v = row->layout;
        bar->setData(barWidth, barHeight, v[kSourceLeft], v[kSourceTop], width(row), v[kPosX], v[kPosY],
                     image(row, ui));
    } else {
        bar->hide();
    }
    return bar;
}

void drawValue(float x, float y, std::uint32_t value, const Zizuz::Math::Vector4& c) {
    // A 32-bit value has at most ten digits, so 16 bytes hold it with its terminator. Shorter
    // values are padded on the left to five places: 42 becomes three blanks and 42.
    char text[16];
    std::snprintf(text, sizeof text, "%5u", value);
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    drawBitmapText(x, y, text, 0.0f, 960.0f, 40.0f, 56.0f, 38.0f, 0, numberSheet(), colour, nullptr, 0, 24.0f, nullptr);
}

}  // namespace

// ---- One stat line ----

BattleResultLevelUpElement::BattleResultLevelUpElement(const BattleTable* table, UIScript* ui, UIItem* parentItem) {
    setParent(parentItem);
    const BattleUIData* row = BattleUiRows::find(table, 10506);
    bar = resultBar(table, ui, this, BattleUiRows::width(row), BattleUiRows::height(row));
    bar->moveTo(0.0f, 6.0f, 0.0f, 0);
    bar->hide();
    label = UIItem_Sprite2::create(this, 0, 0, 0, 0, 0, 0, 0, 0, 24.0f, 12.0f, nullptr, 1.0f);
    if (label != nullptr) {
        label->hide();
    }
    // getIconTexture fills in the four edges. Without an app they stay 0, and the arrow is asked
    // for with no size and no texture instead of being left out.
    float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
    const KX3App* app = getApp();
    Zizuz::PRendering::PTexture2D* icons =
        app != nullptr ? app->getIconTexture(kArrowIcon, &l, &t, &r, &b, 0.0f, 0.0f, true) : nullptr;
    arrow = UIItem_WaveSprite::create(this, 0, 0, r - l, b - t, l, t, r, b, 215.6f, 6.0f, icons, 1.0f);
    if (arrow != nullptr) {
        arrow->setWave(0.25f * (r - l), 0.0f, 0.5f, true, 3);
        arrow->hide();
    }
}

BattleResultLevelUpElement::~BattleResultLevelUpElement() {
    delete arrow;
    delete label;
    delete bar;
}

// With 120 and 131 both numbers and the arrow show; with 120 and 0 only 120 does. Showing the bar
// is what lets render draw the line at all.
void BattleResultLevelUpElement::setValues(std::uint32_t before, std::uint32_t after) {
    oldValue = before;
    newValue = after;
    bar->show();
    if (label != nullptr) {
        label->show();
    }
    if (arrow != nullptr) {
        after != 0 ? arrow->show() : arrow->hide();
    }
}

bool BattleResultLevelUpElement::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(label), static_cast<UIItem*>(arrow)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void BattleResultLevelUpElement::render() {
    if (isUIItemHidden(this) || (bar->getFlags() & kHidden) != 0) {
        return;
    }
    bar->render();
    if (label != nullptr) {
        label->render();
    }
    const Vector2 at = getWorldPosition(true, true);
    const Vector4 colour = getWorldColor(true);
    // The numbers are drawn directly, not as child items, so they need this line's world position
    // and colour to move and fade with the panel. A line at world x 500 puts the old value at 620
    // and the new one at 776.
    drawValue(at.getX() + 120.0f, at.getY() + 16.0f, oldValue, colour);
    if (newValue != 0) {
        if (arrow != nullptr) {
            arrow->render();
        }
        drawValue(at.getX() + 276.0f, at.getY() + 16.0f, newValue, colour);
    }
}

// ---- The panel ----

BattleResultLevelUp::BattleResultLevelUp(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const float frameWidth = width(find(table, 10503));
    const float frameHeight = height(find(table, 10503));
    frame = makeSprite(find(table, 10503), ui, this, 0.0f);
    title = makeSprite(find(table, 10509), ui, this, 1.0f);
    if (title != nullptr) {
        // Only the title's x is replaced; its y is kept. Horizontal places scale with the frame:
        // at a width of 800 the title goes to 520, the level to 660 and the stat lines to 224.
        title->moveTo(0.65f * frameWidth, title->getPosition().getY(), 0.0f, 0);
    }
    level = resultNumber(this, 0.825f * frameWidth, 8.0f, 0.75f);
    for (std::uint32_t n = 0; n < kLines; ++n) {
        lines[n] = new BattleResultLevelUpElement(table, ui, this);
        // The lines follow below the frame at steps of 44, so the last of the nine starts 352
        // under the frame's height.
        lines[n]->moveTo(0.28f * frameWidth, frameHeight + 44.0f * static_cast<float>(n), 0.0f, 0);
    }
    for (UIItem* piece : {static_cast<UIItem*>(frame), static_cast<UIItem*>(title)}) {
        if (piece != nullptr) {
            // Frame and title stop inheriting the panel's alpha because update passes it to them
            // through updateAtAlpha.
            piece->clearFlags(kInheritAlpha);
        }
    }
    fadeTo(0.0f, 0.0f, 0);
}

BattleResultLevelUp::~BattleResultLevelUp() {
    for (BattleResultLevelUpElement*& line : lines) {
        delete line;
        line = nullptr;
    }
    delete level;
    delete title;
    delete frame;
}

bool BattleResultLevelUp::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Moving on to kShown at once makes the fade start a single time; left in kShow, it would be
    // started again at every update. kHide is not left here, so alpha is set to 0 on each update
    // until the state changes.
    if (state == kShow) {
        fadeTo(1.0f, kFadeTime, 0);
        state = kShown;
    } else if (state == kHide) {
        fadeTo(0.0f, 0.0f, 0);
    }
    for (BattleResultLevelUpElement* line : lines) {
        (void)line->update(dt);
    }
    if (state != kIdle) {
        BattleWidgets::updateAtAlpha({frame, title}, getWorldAlpha(true), dt);
        if (level != nullptr) {
            (void)level->update(dt);
        }
    }
    return true;
}

void BattleResultLevelUp::render() {
    if (!(getWorldAlpha(true) > 0.0f)) {
        return;
    }
    for (BattleResultLevelUpElement* line : lines) {
        line->render();
    }
    for (UIItem* piece : {static_cast<UIItem*>(frame), static_cast<UIItem*>(title), static_cast<UIItem*>(level)}) {
        if (piece != nullptr) {
            piece->render();
        }
    }
}

// ---- The tactical-bonus total ----

UIBtlResult_TotalExp::UIBtlResult_TotalExp(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const Vector2 at = BattleUiRows::position(find(table, 10513));
    number = resultNumber(this, at.getX(), at.getY(), 0.6f);
    const BattleUIData* row = find(table, 10506);
    const float barWidth = row != nullptr ? static_cast<float>(row->layout[kSourceRight] - row->layout[kSourceLeft])
                                          : 0.0f;
    bar = resultBar(table, ui, this, barWidth, 67.2f);
    if (bar != nullptr) {
        bar->clearFlags(kInheritAlpha);
    }
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlResult_TotalExp::~UIBtlResult_TotalExp() {
    delete bar;
    delete number;
}

bool UIBtlResult_TotalExp::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // The constructor cleared the bar's alpha inheritance, so the bar must be handed the panel's
    // alpha before it is updated.
    BattleWidgets::holdAlpha(bar, getWorldAlpha(true));
    (void)bar->update(dt);
    if (number != nullptr) {
        (void)number->update(dt);
    }
    return true;
}

void UIBtlResult_TotalExp::render() {
    if (number != nullptr) {
        number->render();
    }
}
