// Mission conditions refreshed from the application's game data.
#include "game/camp/mission_conditions.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

void refreshRecipeConditions() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const KX3App::RecipeCounts counts = app->countRecipes(true);
    MissionTableSet& missions = app->getMissionTracker();
    missions.setCondValue(20, counts.learnt);
    missions.setCondValue(21, counts.excellent);
    missions.setCondValue(22, counts.strange);
    frameworkLog(2, "マスターミッション判定：レシピ数：%d   逸品数：%d   珍妙：%d\n", counts.learnt, counts.excellent,
                 counts.strange);
}
