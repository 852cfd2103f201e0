/*
 * Tallies events and reported conditions in two separate arrays indexed by kind, which grow until
 * reset.
 */
#include "game/missions/mission_tracker.h"

void MissionTracker::countEvent(std::uint32_t kind, std::uint16_t fighterId, std::uint16_t partnerId) {
    if (kind >= kKinds) {
        return;
    }
    ++m_counts[kind];
    lastFighter = fighterId;
    lastPartner = partnerId;
}

void MissionTracker::checkMissionCondition(std::uint32_t kind, std::uint32_t a, std::uint32_t b) {
    (void)a;
    (void)b;
    // The two values are dropped, so reports of one kind add to one count whatever they carry.
    if (kind < kKinds) {
        ++m_reports[kind];
    }
}

void MissionTracker::reset() {
    for (std::uint32_t n = 0; n < kKinds; ++n) {
        m_counts[n] = 0;
        m_reports[n] = 0;
    }
    lastFighter = lastPartner = kNone;
}
