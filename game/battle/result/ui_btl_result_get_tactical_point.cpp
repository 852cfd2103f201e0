/*
 * Runs a banner through slide, hold and fade with a small state machine. setText fills it, makes
 * it opaque at once and arms the hold timer; update then moves the state on, and the background is
 * passed before the text for drawing. The slide is only waited for here, so the caller has to
 * start the move; with none running, the next update goes straight to the hold.
 */
#include "game/battle/result/ui_btl_result_get_tactical_point.h"

#include <initializer_list>

#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"

UIBtlResult_GetTacticalPoint::UIBtlResult_GetTacticalPoint(const BattleUIData* row, UIScript* ui, UIItem* parentItem) {
    using namespace BattleUiRows;
    setParent(parentItem);
    background = makeSprite(row, ui, this, 0.0f);
    if (background != nullptr) {
        background->moveTo(0.0f, 0.0f, 0.0f, 0);
        background->clearFlags(kInheritAlpha);
    }
    backgroundWidth = width(row);
    const float x = row != nullptr ? row->layout[kPosX] : 0.0f;
    // Centres the 32-unit line in the row: a height of 64 gives y = 16.
    text = UIItem_Text::create(this, "", 32.0f, false, false, x, height(row) * 0.5f - 16.0f, 0.0f);
    if (text != nullptr) {
        text->clearFlags(kInheritAlpha);
    }
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlResult_GetTacticalPoint::~UIBtlResult_GetTacticalPoint() {
    delete text;
    delete background;
}

void UIBtlResult_GetTacticalPoint::setText(const char* words, bool highlight) {
    if (background != nullptr) {
        if (highlight) {
            // Only the tint changes; the current alpha is passed back in so that it stays as it
            // is.
            background->colorTo(0.8f, 0.0f, 1.0f, background->getColorValue().current.getW(), 0.0f, 0);
        } else {
            background->colorTo(1.0f, 1.0f, 1.0f, background->getColorValue().current.getW(), 0.0f, 0);
        }
    }
    if (text != nullptr) {
        text->setText(words != nullptr ? words : "", 0.75f * backgroundWidth);
    }
    fadeTo(1.0f, 0.0f, 0);
    timer = kHoldTime;
    state = kSlidingIn;
}

bool UIBtlResult_GetTacticalPoint::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    switch (state) {
        case kSlidingIn:
            if (!BattleWidgets::isMoveRunning(this)) {
                state = kHolding;
            }
            break;
        case kHolding:
            timer -= dt;
            // Strictly below zero: with steps of 0.25 the hold of 0.5 passes 0.25 and 0.0 and ends
            // on the third update.
            if (timer < 0.0f) {
                fadeTo(0.0f, kFadeTime, 0);
                timer = 0.0f;
                state = kFadingOut;
            }
            break;
        case kFadingOut:
            if (!BattleWidgets::isFadeRunning(this)) {
                state = kIdle;
            }
            break;
        // Cuts a slide or hold short: the fade starts on the next update, whatever is left on the
        // timer.
        case kCloseNow:
            fadeTo(0.0f, kFadeTime, 0);
            timer = 0.0f;
            state = kFadingOut;
            break;
        default:
            break;
    }
    BattleWidgets::updateAtAlpha({background, text}, getWorldAlpha(true), dt);
    return true;
}

void UIBtlResult_GetTacticalPoint::render() {
    BattleWidgets::renderEach({background, text});
}
