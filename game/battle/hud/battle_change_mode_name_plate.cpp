/*
 * Shows a bar with a name on it for a fixed time, then fades it out. setText sizes the bar and
 * centres the text on it, and show(mode) reads that width to centre the bar on the screen, so the
 * text has to be set first. After that, update watches the base item's eased values: the end of
 * the rotation ease starts the fade-out, the end of the slide starts the flash, and state keeps
 * either from starting twice.
 */
#include "game/battle/hud/battle_change_mode_name_plate.h"

#include "game/battle/battle_ui_rows.h"
#include "game/battle/battle_widget_state.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"

BattleChangeModeNamePlate::BattleChangeModeNamePlate(const BattleTable* table, UIScript* ui) {
    using namespace BattleUiRows;
    const BattleUIData* row = find(table, kLayoutRow);
    float w = 0.0f;
    float h = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    std::int16_t cap = 0;
    std::int16_t middle = 0;
    if (row != nullptr) {
        w = width(row);
        h = height(row);
        u = row->layout[kSourceLeft];
        v = row->layout[kSourceTop];
        // These two values serve as widths: the third goes to both the left and the right cap, the
        // fourth to the piece between them.
        cap = row->layout[kSourceRight];
        middle = row->layout[kSourceBottom];
    }
    m_capWidth = cap;
    plate = UIItem_Line::create(this, w, h, u, v, cap, middle, cap, image(row, ui));
    text = UIItem_Text::create(this, "", kTextSize, true, true, 0.0f, 0.0f, 1.0f);
    // The flash is the plate's added colour, which both pieces take.
    for (UIItem* child : {static_cast<UIItem*>(plate), static_cast<UIItem*>(text)}) {
        if (child != nullptr) {
            child->addFlags(kParentAddColour);
        }
    }
    hide();
}

BattleChangeModeNamePlate::~BattleChangeModeNamePlate() {
    delete plate;
    delete text;
}

const char* BattleChangeModeNamePlate::getText() const {
    return text != nullptr && text->getText() != nullptr ? text->getText() : "";
}

void BattleChangeModeNamePlate::setText(const char* value, float r, float g, float b, float a) {
    if (text == nullptr) {
        return;
    }
    text->setText(value != nullptr ? value : "", 0.0f);
    const Vector2 measured = text->getTextSize();
    float plateWidth = measured.getX();
    float plateHeight = measured.getY();
    if (plate != nullptr) {
        // With caps of 20 and a text 200 wide, the bar becomes 240 and the text starts at (240 -
        // 200) / 2 = 20, just past the left cap.
        plateWidth = 2.0f * m_capWidth + measured.getX();
        plate->setWidth(plateWidth, 0.0f, 0);
        plateHeight = plate->getSize().getY();
    }
    text->moveTo((plateWidth - measured.getX()) * 0.5f, (plateHeight - measured.getY()) * 0.5f, 0.0f, 0);
    text->colorTo(r, g, b, a, 0.0f, 0);
}

void BattleChangeModeNamePlate::show(std::int32_t showMode) {
    show();
    // Alpha drops to 0 at once, so a plate shown again while still visible fades in from nothing.
    colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    fadeTo(1.0f, kFadeInTime, 0);
    const float plateWidth = plate != nullptr ? plate->getTargetWidth() : 0.0f;
    const float x = (1920.0f - plateWidth) * 0.5f;
    if (showMode == kAppear) {
        moveTo(x, kRestY, 0.0f, 0);
    } else if (showMode == kSlideUp) {
        moveTo(x, kRestY + kSlideDistance, 0.0f, 0);
        moveTo(x, kRestY, kFadeInTime, 2);
    }
    // The rotation stays 0: its ease only times the display.
    rotateTo(0.0f, kShowTime, 0);
    state = kShown;
    elapsed = 0.0f;
    mode = showMode;
}

void BattleChangeModeNamePlate::hide(bool fast) {
    if (state == kHiding) {
        return;
    }
    state = kHiding;
    fadeTo(0.0f, fast ? kFastFadeOutTime : kFadeOutTime, 0);
    // The display time ends with the hide, so the plate hides with its fade.
    rotateTo(0.0f, 0.0f, 0);
    addFlags(kAutoHide);
}

bool BattleChangeModeNamePlate::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    // Both eases start in show, so this fires about 1.5 seconds later. The alpha target test skips
    // a plate that is already meant to be transparent.
    if (!getRotationValue().isRunning() && !BattleWidgets::isFadeRunning(this) &&
        getColorValue().target.getW() > 0.1f && state != kHiding) {
        state = kHiding;
        fadeTo(0.0f, kFadeOutTime, 0);
        addFlags(kAutoHide);
    }
    // A hide begun during the slide has set state to kHiding, so no flash follows it.
    if (mode == kSlideUp && state == kShown && !BattleWidgets::isMoveRunning(this)) {
        addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
        addColorTo(1.0f, 1.0f, 1.0f, 0.0f, kFlashTime, 2);
        state = kFlashed;
    }
    for (UIItem* child : {static_cast<UIItem*>(plate), static_cast<UIItem*>(text)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    elapsed += dt;
    return true;
}

void BattleChangeModeNamePlate::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    BattleWidgets::renderEach({plate, text});
}
