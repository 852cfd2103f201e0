// A fighter's route over the battle grid and the number the grid knows it by.
#include "framework/core/text_helpers.h"
#include "game/battle/battle_char_work.h"

// Replaces the route as a whole: the old one is cleared first, and a count above the capacity or a
// failed push leaves it empty and returns false. A count of 0 gives an empty route and true.
bool BattleCharWork::setRoute(const BattleRoutePoint* points, std::uint32_t count) {
    route.clear();
    if (count > BattleRoute::kCapacity) {
        frameworkLog(1, "%s: a route of %u points is refused (at most %u)\n", statusRow.name.text(),
                     static_cast<unsigned>(count), static_cast<unsigned>(BattleRoute::kCapacity));
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!route.push(points[n])) {
            route.clear();
            frameworkLog(1, "%s: no memory for a route of %u points\n", statusRow.name.text(),
                         static_cast<unsigned>(count));
            return false;
        }
    }
    return true;
}

// The alias answers only when asked for and set; otherwise the model's id does.
std::uint16_t BattleCharWork::charNumber(bool useAlias) const {
    return useAlias && aliasCharId != kNoCharacter ? aliasCharId : getModelId();
}
