// Reads of the game data areas that answer a question over several
// entries, and the bulk changes of the seats, teams and face slots.
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/member_lists.h"
#include "game/app/save/save_image_bytes.h"

namespace {

constexpr std::uint32_t kLearntBits = 0x7000;
constexpr std::uint32_t kMasteredBits = 0x300;
constexpr std::uint16_t kNoMember = 0xFFFF;
constexpr std::uint32_t kFrontSlots = 4;
constexpr std::uint32_t kPartnerSlots = 3;
constexpr std::uint32_t kAlternativeTeamA = 10;
constexpr std::uint32_t kAlternativeTeamB = 11;

bool isLearnt(std::uint32_t state) { return (state & kLearntBits) != 0; }
bool isMastered(std::uint32_t state) { return (state & kMasteredBits) == kMasteredBits; }

std::uint16_t lookUpPairTable(const std::uint8_t* table, std::uint16_t key, bool* found) {
    for (std::uint32_t n = 0; n < KX3App::SaveAreas::kPairEntries; ++n) {
        if (SaveBytes::getU16(table + 4 * n) == key) {
            *found = true;
            return SaveBytes::getU16(table + 4 * n + 2);
        }
    }
    return 0;
}

enum class VardanField { Pilot, Unit, Partner };

std::uint16_t fieldOf(const KX3App::VardanRecord& record, VardanField field) {
    return field == VardanField::Pilot ? record.pilot : field == VardanField::Unit ? record.unit : record.partner;
}

// The answer field of the first record, main list first, whose key field is the id.
std::uint16_t findInVardanLists(const KX3App& app, std::uint16_t id, VardanField key, VardanField answer) {
    for (const KX3App::VardanList* list : {&app.getVardanParty(), &app.getVardanPartyExtra()}) {
        for (std::uint32_t n = 0; n < list->count && n < KX3App::kVardanRecordCapacity; ++n) {
            if (fieldOf(list->records[n], key) == id) {
                return fieldOf(list->records[n], answer);
            }
        }
    }
    return kNoMember;
}

}  // namespace

std::uint32_t KX3App::countFrontMembers() const {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < m_party.m_count; ++i) {
        n += isFrontMember(m_party.m_ids[i]) ? 1 : 0;
    }
    return n <= kFrontSlots ? n : kFrontSlots;
}

bool KX3App::findRiderSeat(std::uint16_t id, std::int32_t group, std::int32_t* row, std::int32_t* seat) const {
    if (m_saveAreas == nullptr) {
        return false;
    }
    const RiderSeats& seats = m_saveAreas->riderSeats;
    for (int r = 0; r < RiderSeats::rowCount(group); ++r) {
        for (int s = 0; s < RiderSeats::kSeatsPerRow; ++s) {
            if (seats.getSeat(group, r, s) == static_cast<std::int16_t>(id)) {
                *row = r;
                *seat = s;
                return true;
            }
        }
    }
    return false;
}

void KX3App::clearRiderSeats(std::int32_t group) {
    if (m_saveAreas == nullptr) {
        return;
    }
    for (int r = 0; r < RiderSeats::rowCount(group); ++r) {
        for (int s = 0; s < RiderSeats::kSeatsPerRow; ++s) {
            m_saveAreas->riderSeats.setValue(group, r, s, -1);
        }
    }
}

std::uint32_t KX3App::getRecipeRank(std::uint32_t recipe) const {
    const std::uint32_t state = getRecipeState(recipe);
    return !isLearnt(state) ? 0 : isMastered(state) ? 2 : 1;
}

std::uint32_t KX3App::countMasteredRecipes() const {
    std::uint32_t n = 0;
    for (std::uint32_t state : m_recipeWords) {
        n += isLearnt(state) && isMastered(state) ? 1 : 0;
    }
    return n;
}

std::uint16_t KX3App::findPairValue(std::uint16_t key) const {
    if (m_saveAreas == nullptr) {
        return 0;
    }
    bool found = false;
    const std::uint16_t first =
        lookUpPairTable(m_saveAreas->applicationTables + SaveAreas::kFirstPairTableByte, key, &found);
    return found ? first : lookUpPairTable(m_saveAreas->secondPairTable, key, &found);
}

std::uint32_t countFilledMembers(const KX3App::VardanList& list) {
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < list.count && i < kPartnerSlots; ++i) {
        n += list.records[i].partner != kNoMember ? 1 : 0;
    }
    return n;
}

std::uint32_t KX3App::countVardanPartners() const { return countFilledMembers(m_vardanParty); }

std::uint16_t KX3App::getVardanUnitOf(std::uint16_t id, bool byPartner) const {
    return findInVardanLists(*this, id, byPartner ? VardanField::Partner : VardanField::Pilot, VardanField::Unit);
}

std::uint16_t KX3App::getVardanPartnerOf(std::uint16_t id, bool byUnit) const {
    return findInVardanLists(*this, id, byUnit ? VardanField::Unit : VardanField::Pilot, VardanField::Partner);
}

std::uint16_t KX3App::getVardanPilotOf(std::uint16_t id, bool byPartner) const {
    return findInVardanLists(*this, id, byPartner ? VardanField::Partner : VardanField::Unit, VardanField::Pilot);
}

std::uint16_t KX3App::getActorVardanUnit(std::uint16_t actorCharacter, bool byPartner) const {
    return actorCharacter == 0xFFFF ? 0xFFFF : getVardanUnitOf(actorCharacter, byPartner);
}

std::uint16_t KX3App::getActorVardanPartner(std::uint16_t actorCharacter, bool byUnit) const {
    return actorCharacter == 0xFFFF ? 0xFFFF : getVardanPartnerOf(actorCharacter, byUnit);
}

std::uint16_t KX3App::getActorVardanPilot(std::uint16_t actorCharacter, const char* modelName, bool byPartner) const {
    if (actorCharacter >= 2600 && actorCharacter <= 2607) {
        return getGameCharId(actorCharacter, modelName);
    }
    return actorCharacter == 0xFFFF ? 0xFFFF : getVardanPilotOf(actorCharacter, byPartner);
}

void KX3App::buildTeamFromTeams(std::uint32_t team, const std::uint32_t* sources, std::uint32_t count) {
    if (team >= kTeamCount || sources == nullptr) {
        return;
    }
    // The sources as they were: the team may be one of them.
    CharacterList members[8];
    const std::uint32_t used = count < 8 ? count : 8;
    for (std::uint32_t n = 0; n < used; ++n) {
        if (sources[n] < kTeamCount) {
            members[n] = m_teams[sources[n]];
        }
    }
    setTeamList(team, CharacterList());
    for (std::uint32_t n = 0; n < used; ++n) {
        for (std::uint32_t i = 0; i < members[n].m_count; ++i) {
            (void)addTeamMember(team, members[n].m_ids[i]);
        }
    }
}

void KX3App::markLowDifficultyPlayed() {
    if (getWork(13) < 4) {
        setFlag(799);
    }
}

std::int32_t KX3App::reservePopupFaceSlot(std::uint16_t id) {
    for (std::int32_t n = 0; n < 3; ++n) {
        if (m_popupFaceSlots[n] == -1) {
            m_popupFaceSlots[n] = id;
            return n;
        }
    }
    return -1;
}

std::int32_t KX3App::getMenuVariant(bool allowFour) const {
    const bool noAlternativeTeams = m_teams[kAlternativeTeamA].m_count == 0 && m_teams[kAlternativeTeamB].m_count == 0;
    if ((noAlternativeTeams && checkFlag(26693)) || isInfinityActive()) {
        return 0;
    }
    const std::int32_t route = getWork(92);
    if (route == 2) {
        return 1;
    }
    if (route == 1) {
        return 2;
    }
    return !allowFour || checkFlag(889) ? 3 : 4;
}

bool KX3App::checkRouteMenuChrFlag(std::uint16_t id, std::int32_t route, std::int32_t set) const {
    if (id >= kMenuCharacters) {
        return false;
    }
    if (route != 1 && route != 2 && route != 4) {
        route = getWork(92);
    }
    const std::uint32_t bit = route == 1 ? 0x80000u : route == 4 ? 0x100000u : route == 2 ? 0x1u : 0u;
    return (getMenuChrFlagWord(id, set) & bit) != 0;
}
