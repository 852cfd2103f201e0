/*
 * Copies the highest link level into the statistic and counts the report; flag 826 returns early,
 * leaving both fields unchanged.
 */
#include "game/camp/highest_link_level.h"

#include "game/battle/link/link_level_data.h"

std::uint8_t reportHighestLinkLevel(const LinkLevelData& levels, bool flag826, LinkStatistic& statistic) {
    if (flag826) {
        return 0;
    }
    const std::uint8_t highest = levels.getHighestLevelOfAll();
    statistic.value = highest;
    ++statistic.reports;
    return highest;
}
