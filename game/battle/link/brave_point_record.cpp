#include "game/battle/link/brave_point_record.h"

#include <algorithm>

#include "game/battle/link/link_data_mgr.h"

std::uint8_t getMaxBravePoints(const BravePointLimits& limits) { return limits.flag1027 ? 5 : 2; }

std::uint8_t getBravePoints(const LinkDataMgr& link) { return link.getBravePoints(); }

void setBravePoints(LinkDataMgr& link, std::uint32_t points, const BravePointLimits& limits) {
    link.setBravePoints(static_cast<std::uint8_t>(std::min<std::uint32_t>(points, getMaxBravePoints(limits))));
}

void addBravePoints(LinkDataMgr& link, std::uint32_t points, const BravePointLimits& limits) {
    setBravePoints(link, std::uint32_t{link.getBravePoints()} + points, limits);
}
