#include "game/battle/result/result_level_count.h"

#include "game/ui/ui_item.h"

namespace ResultLevelCount {

float rectWidth(const UIItem& item) {
    const float w = item.getSize().getX();
    return w > 0.0f ? w : item.cursorRect[2] - item.cursorRect[0];
}

float rectHeight(const UIItem& item) {
    const float h = item.getSize().getY();
    return h > 0.0f ? h : item.cursorRect[3] - item.cursorRect[1];
}

void playLevelUpPop(UIItem* sprite, float x) {
    if (sprite == nullptr) {
        return;
    }
    const float h = rectHeight(*sprite);
    sprite->moveTo(x, 0.85f * h, 0.0f, 0);
    sprite->moveTo(x, 0.55f * h, 1.0f, 2);
    sprite->fadeTo(1.0f, 0.0f, 0);
    sprite->fadeTo(0.0f, 1.5f, 5);
    // The sprites add the additive colour's red, green and blue whatever its
    // alpha, so the flash fades them to nothing rather than only its alpha.
    sprite->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    sprite->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0);
}

}  // namespace ResultLevelCount
