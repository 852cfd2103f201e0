// The giant-robot crew rows looked up by one of their ids: the battle pairs
// every unit with its pilot and partner through them.
#include "game/app/kx3_app.h"

namespace {

// Searches the main list, then the extra one, and takes the wanted id from the first matching row.
// 0xFFFF means no row matched.
template <class Match, class Take>
std::uint16_t findInRows(const KX3App::VardanList& main, const KX3App::VardanList& extra, Match match, Take take) {
    for (const KX3App::VardanList* list : {&main, &extra}) {
        // The capacity test keeps the index inside records even if count is larger.
        for (std::uint32_t n = 0; n < list->count && n < KX3App::kVardanRecordCapacity; ++n) {
            if (match(list->records[n])) {
                return take(list->records[n]);
            }
        }
    }
    return 0xFFFF;
}

}  // namespace

// An id of 0xFFFF matches nothing, so the "none" result of one lookup can be fed into another
// without hitting a row that holds 0xFFFF.
std::uint16_t KX3App::getVardanPartnerOf(std::uint16_t unit) const {
    return findInRows(
        m_vardanParty, m_vardanPartyExtra, [unit](const VardanRecord& r) { return unit != 0xFFFF && r.unit == unit; },
        [](const VardanRecord& r) { return r.partner; });
}

std::uint16_t KX3App::getVardanPilotOf(std::uint16_t unit) const {
    return findInRows(
        m_vardanParty, m_vardanPartyExtra, [unit](const VardanRecord& r) { return unit != 0xFFFF && r.unit == unit; },
        [](const VardanRecord& r) { return r.pilot; });
}

// Reverse of getVardanPilotOf: the pilot is the key and the unit is the result.
std::uint16_t KX3App::getVardanUnitOf(std::uint16_t pilot) const {
    return findInRows(
        m_vardanParty, m_vardanPartyExtra, [pilot](const VardanRecord& r) { return pilot != 0xFFFF && r.pilot == pilot; },
        [](const VardanRecord& r) { return r.unit; });
}

// Reads the partner from the pilot's own row, with no need to find the unit first.
std::uint16_t KX3App::getVardanPartnerOfPilot(std::uint16_t pilot) const {
    return findInRows(
        m_vardanParty, m_vardanPartyExtra, [pilot](const VardanRecord& r) { return pilot != 0xFFFF && r.pilot == pilot; },
        [](const VardanRecord& r) { return r.partner; });
}
