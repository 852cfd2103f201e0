/*
 * Runs a one-shot title bar as a small state machine that takes at most one step per update.
 * setTitle shows the widget, lays out the text and rewinds to kStart; the updates that follow
 * start the fades and the opening slide, wait for them, hold, fade out and hide the widget. The
 * widget owns the bar and the text and hands both its own world alpha, so one fade on the widget
 * dims the two together.
 */
#include "game/battle/hud/ui_btl_action_title.h"

#include <algorithm>
#include <initializer_list>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

UIBtlActionTitle::UIBtlActionTitle(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* row = find(table, kLayoutRow);
    float barHeight = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::int16_t leftCap = 0;
    std::int16_t rightCap = 0;
    if (row != nullptr) {
        layoutWidth = width(row);
        barHeight = height(row);
        u = row->layout[kSourceLeft];
        v = row->layout[kSourceTop];
        leftCap = row->layout[kSourceRight];
        rightCap = row->layout[kSourceBottom];
    }
    // The bar's picture is laid out at the layout width: what its caps leave
    // is the middle's span.
    const auto middle = static_cast<std::int16_t>(std::max(0.0f, layoutWidth - leftCap - rightCap));
    bar = UIItem_Line::create(this, layoutWidth, barHeight, u, v, leftCap, middle, rightCap, image(row, ui));
    text = UIItem_Text::create(this, "", kTextSize, true, true, 0.0f, 0.0f, 0.0f);
    for (UIItem* child : {static_cast<UIItem*>(bar), static_cast<UIItem*>(text)}) {
        if (child != nullptr) {
            // The title hands them its world alpha itself.
            child->clearFlags(kInheritAlpha);
            child->fadeTo(0.0f, 0.0f, 0);
        }
    }
    moveTo(960.0f, 108.0f, 0.0f, 0);
    fadeTo(0.0f, 0.0f, 0);
    hide();
}

UIBtlActionTitle::~UIBtlActionTitle() {
    delete bar;
    delete text;
}

// Gives an empty string, never null, when there is no text item or it holds no string.
const char* UIBtlActionTitle::getTitle() const {
    return text != nullptr && text->getText() != nullptr ? text->getText() : "";
}

void UIBtlActionTitle::setTitle(const char* title) {
    show();
    if (text != nullptr) {
        text->setText(title != nullptr ? title : "", 0.0f);
        const Vector2 measured = text->getTextSize();
        const float w = measured.getX();
        const float h = measured.getY();
        const float cap = bar != nullptr ? static_cast<float>(bar->leftWidth) : 0.0f;
        // The bar grows for a long title: with a cap of 40 and a text 600 wide it asks for 40 + 84
        // + 600 = 724, unless the layout width is larger.
        const float barWidth = std::max(layoutWidth, cap + 2.0f * kTextSize + w);
        if (bar != nullptr) {
            bar->setWidth(barWidth, 0.0f, 0);
            bar->moveTo(-barWidth * 0.5f, -bar->getSize().getY() * 0.5f, 0.0f, 0);
        }
        text->moveTo(-w * 0.5f, -h * 0.5f, 0.0f, 0);
    }
    displayState = kStart;
    timer = 0.0f;
}

bool UIBtlActionTitle::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    switch (displayState) {
        case kStart:
            fadeTo(0.0f, 0.0f, 0);
            fadeTo(1.0f, kFadeTime, 0);
            if (bar != nullptr) {
                // The bar starts at a quarter of its width, and the offset of 0.375 is half of the
                // missing three quarters, so it opens from its middle: at 800 wide it begins as
                // 200 shifted by 300.
                bar->setWidth(0.25f * layoutWidth, 0.0f, 0);
                bar->setWidth(layoutWidth, kOpenTime, 2);
                bar->offsetTo(0.375f * layoutWidth, 0.0f, 0.0f, 0);
                bar->offsetTo(0.0f, 0.0f, kOpenTime, 2);
            }
            displayState = kFadingIn;
            break;
        case kFadingIn:
            if (!BattleWidgets::isFadeRunning(this)) {
                displayState = kHolding;
            }
            break;
        // The hold is counted from the end of the fade (0.125 s), so the bar, which takes 0.5 s to
        // open, is still widening during its first part.
        case kHolding:
            timer += dt;
            if (timer >= kHoldTime) {
                displayState = kStartFadeOut;
            }
            break;
        case kStartFadeOut:
            fadeTo(0.0f, kFadeTime, 0);
            displayState = kFadingOut;
            break;
        case kFadingOut:
            if (!BattleWidgets::isFadeRunning(this)) {
                hide();
                displayState = kIdle;
            }
            break;
        default:
            break;
    }
    // Tested after the switch, so the children are no longer updated in the very step that hides
    // the title.
    if ((getFlags() & kHidden) == 0) {
        BattleWidgets::updateAtAlpha({bar, text}, getWorldAlpha(true), dt);
    }
    return true;
}

void UIBtlActionTitle::render() {
    if ((getFlags() & kHidden) != 0) {
        return;
    }
    if (bar != nullptr) {
        bar->render();
    }
    if (text != nullptr) {
        text->render();
    }
}
