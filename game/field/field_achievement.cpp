// The field's count of the story's flag achievement.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

void FieldMap::checkFlagAchievement() {
    if (app == nullptr) {
        return;
    }
    std::uint32_t set = 0;
    for (std::uint32_t flag = 5120; flag <= 6063; flag += 2) {
        set += app->checkFlag(static_cast<std::uint16_t>(flag)) ? 1 : 0;
    }
    if (set > 202) {
        app->unlockTrophy(6);
    }
}
