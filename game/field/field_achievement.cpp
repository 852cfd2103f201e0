// The field's count of the story's flag achievement.
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"

void FieldMap::checkFlagAchievement() {
    if (app == nullptr) {
        return;
    }
    if (countFlagsInRange() > getFlagRangeTotal() - 1) {
        app->unlockTrophy(6);
    }
}
