#include "game/battle/result/result_level_count.h"

#include "game/ui/ui_item.h"

namespace ResultLevelCount {

void playLevelUpPop(UIItem* sprite, float x) {
    if (sprite == nullptr) {
        return;
    }
    const float h = sprite->getSize().getY();
    sprite->moveTo(x, 0.85f * h, 0.0f, 0);
    sprite->moveTo(x, 0.55f * h, 1.0f, 2);
    sprite->fadeTo(1.0f, 0.0f, 0);
    sprite->fadeTo(0.0f, 1.5f, 5);
    sprite->addColorTo(1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0);
    sprite->addColorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.25f, 0);
}

}  // namespace ResultLevelCount
