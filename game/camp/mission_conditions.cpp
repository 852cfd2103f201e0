// Mission conditions refreshed from the application's game data.
#include "game/camp/mission_conditions.h"

#include "framework/core/text_helpers.h"
#include "game/missions/mission_mgr.h"

void refreshRecipeConditions(MissionMgr& missions, std::int32_t learnt, std::int32_t excellent,
                             std::int32_t strange) {
    frameworkLog(2, "マスターミッション判定：レシピ数：%d   逸品数：%d   珍妙：%d\n", learnt, excellent, strange);
    // A count of 0 leaves its counter as it is.
    const std::int32_t counts[3] = {learnt, excellent, strange};
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (counts[n] != 0) {
            // The array order fixes the targets: learnt goes to condition 20, excellent to 21 and
            // strange to 22, so reordering counts would silently move a count to another
            // condition.
            missions.setCondValue(20 + n, counts[n]);
        }
    }
}

void notifyMissionEvent(MissionMgr& missions, std::uint32_t kind, std::int32_t value) {
    missions.setCondValue(kind, value);
}

void notifyMissionEventAdd(MissionMgr& missions, std::uint32_t kind, std::int32_t amount) {
    missions.addCondValue(kind, amount);
}

void updateMasterQuartzMission(MissionMgr& missions, std::int32_t highestLevel) {
    // Level 0 passes and is stored; a negative value, such as the -1 for no master quartz, leaves
    // condition 4 as it was.
    if (highestLevel >= 0) {
        missions.setCondValue(4, highestLevel);
    }
}
