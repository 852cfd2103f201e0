// Which characters may be given limited missions.
#include "game/missions/mission_mgr.h"


bool MissionMgr::isMissionCharAvailable(std::int16_t chr) const {
    switch (chr) {
    case -1: return false;
    // Characters 52 and 53 depend on two flags each, one set and the other clear, and are decided
    // without asking menuFlags.
    case 52: return flagSet(29275) && !flagSet(906);
    case 53: return flagSet(29274) && !flagSet(907);
    default:
        return chr >= 0 && m_works.menuFlags != nullptr &&
               m_works.menuFlags(m_works.owner, static_cast<std::uint32_t>(chr), 0x20000000u);
    }
}

