/*
 * Counts fishing progress from the save areas, the fish table and the party's items.
 * countFishKindsForMask() gathers one counter word and one listed flag for each of the 48 fish and
 * leaves the counting to the fish record functions; countCaughtFishKinds() here just works out the
 * mask for it. The achievement update combines the kinds of all groups with the rod parts held.
 */
#include "game/minigames/fishing/fishing_counts.h"

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/mission_conditions.h"
#include "game/minigames/fish_record.h"
#include "game/missions/item_manager.h"
#include "game/tables/notebook_collection_tables.h"

namespace {

// The same bits caughtFishBits() returns with allGroups set: 0x1 | 0x100 | 0x200 | 0x400.
constexpr std::uint32_t kAllGroupBits = 0x701;

std::uint32_t registeredFishKinds(const KX3App& app) {
    const NoteFishTable* table = app.getTables().noteFish;
    return table != nullptr ? table->countListedFish() : 0;
}

}  // namespace

std::uint32_t countFishKindsForMask(const KX3App& app, std::uint32_t mask) {
    const KX3App::SaveAreas* areas = app.getSaveAreas();
    const NoteFishTable* table = app.getTables().noteFish;
    if (areas == nullptr || table == nullptr) {
        return 0;
    }
    std::uint32_t counters[kFishRecordCount];
    bool registered[kFishRecordCount];
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        counters[fish] = app.getCounter(fish);
        const NoteFishTable::FishData* row = table->find(static_cast<std::uint16_t>(fish));
        registered[fish] = row != nullptr && row->listed != 0;
    }
    return countCaughtFishKinds(areas->applicationTables + KX3App::SaveAreas::kFishRecordsByte, counters, registered,
                                mask);
}

std::int32_t countCaughtFishKinds(const KX3App& app, bool allGroups) {
    const std::uint32_t groups = app.expandWorkMask(static_cast<std::uint32_t>(app.getWork(92)));
    return static_cast<std::int32_t>(countFishKindsForMask(app, caughtFishBits(groups, allGroups)));
}

std::int32_t countOwnedRodParts(const KX3App& app) {
    const ItemManager* items = app.getItemManager();
    if (items == nullptr) {
        return 0;
    }
    std::int32_t held = 0;
    for (std::uint16_t id = 3380; id <= 3391; ++id) {
        // Each id adds at most 1, so three of one part and none of the others give 1, and all
        // twelve give 12.
        held += items->getPartyItemCount(id) > 0 ? 1 : 0;
    }
    return held;
}

void updateFishCollectionAchievement(KX3App& app) {
    const std::uint32_t caught = countFishKindsForMask(app, kAllGroupBits);
    // Sent on every call, whether or not the achievement's condition below is met.
    notifyMissionEvent(app.getMissionTracker(), 23, static_cast<std::int32_t>(caught));
    if (caught >= registeredFishKinds(app) && countOwnedRodParts(app) > 11) {
        app.unlockTrophy(9);
    }
}
