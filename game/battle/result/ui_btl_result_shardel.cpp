/*
 * Shows an icon with two numbers beside it. Callers write gained and total straight into the
 * fields, and update formats both again each frame, so no setter has to be called after a change.
 * The row owns its two text items and steps, draws and deletes them itself.
 */
#include "game/battle/result/ui_btl_result_shardel.h"

#include <cstdio>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/ui/ui_text.h"

UIBtlResult_Shardel::UIBtlResult_Shardel(UIItem* parentItem, std::uint32_t kind)
    : iconId(kFirstIcon + static_cast<std::int32_t>(kind)) {
    // The icon follows from the kind: kind 2 gives 87 + 2 = 89.
    setParent(parentItem);
    gainedText = UIItem_Text::create(this, "", 30.0f, true, false, 32.0f, 0.0f, 1.0f);
    totalText = UIItem_Text::create(this, "", 30.0f, true, false, 224.0f, 0.0f, 1.0f);
    // The row starts transparent and has to be faded in from outside.
    fadeTo(0.0f, 0.0f, 0);
}

UIBtlResult_Shardel::~UIBtlResult_Shardel() {
    delete totalText;
    delete gainedText;
}

bool UIBtlResult_Shardel::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    char text[32];
    // The sign is printed for gains too, padded to six places: 50 becomes three spaces and "+50".
    std::snprintf(text, sizeof text, "%+6d", gained);
    if (gainedText != nullptr) {
        gainedText->setText(text, 0.0f);
        (void)gainedText->update(dt);
    }
    std::snprintf(text, sizeof text, "%6u", total);
    if (totalText != nullptr) {
        totalText->setText(text, 0.0f);
        (void)totalText->update(dt);
    }
    return true;
}

void UIBtlResult_Shardel::render() {
    if (isUIItemHidden(this)) {
        return;
    }
    if (KX3App* app = getApp()) {
        const Vector2 at = getWorldPosition(true, true);
        float colour[4] = {1.0f, 1.0f, 1.0f, getWorldAlpha(true)};
        (void)app->drawIcon(iconId, at.getX(), at.getY(), 32.0f, 32.0f, colour, 1.0f);
    }
    for (UIItem* text : {static_cast<UIItem*>(gainedText), static_cast<UIItem*>(totalText)}) {
        if (text != nullptr) {
            text->render();
        }
    }
}
