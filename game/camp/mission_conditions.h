// The mission conditions the menu screens keep up to date from the game data.
#pragma once

#include <cstdint>

class MissionMgr;

// Mission conditions 20, 21 and 22: the recipes learnt on a route of the
// current route mask (every row of the cooking notes), and among them the
// excellent and the strange dishes; a count of 0 sets nothing.
void refreshRecipeConditions(MissionMgr& missions, std::int32_t learnt, std::int32_t excellent,
                             std::int32_t strange);

// The mission condition of the kind takes the value, or gains the amount.
void notifyMissionEvent(MissionMgr& missions, std::uint32_t kind, std::int32_t value);
void notifyMissionEventAdd(MissionMgr& missions, std::uint32_t kind, std::int32_t amount);
// Mission condition 4: the highest level among the master quartz the party
// holds or its present characters carry; nothing when there is none (-1).
void updateMasterQuartzMission(MissionMgr& missions, std::int32_t highestLevel);
