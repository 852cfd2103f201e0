// The rows the limited missions' draws read: the characters' own missions,
// duo partner weights, craft sets, permitted arts, the kinds' header flags
// and which characters may be given missions; and the master missions the
// mission screens list.
#include "game/missions/mission_table_set.h"

namespace {

// The first row whose key is the value, in table order; none for -1.
template <class Row>
const Row* findRow(const Zizuz::PArray<Row>& rows, std::int16_t Row::*key, std::int16_t value) {
    if (value == -1) {
        return nullptr;
    }
    for (const Row& row : rows) {
        if (row.*key == value) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

bool MissionTableSet::isMissionCharAvailable(std::int16_t chr) const {
    switch (chr) {
    case -1: return false;
    case 52: return flagSet(29275) && !flagSet(906);
    case 53: return flagSet(29274) && !flagSet(907);
    default:
        return chr >= 0 && m_works.menuFlags != nullptr &&
               m_works.menuFlags(m_works.owner, static_cast<std::uint32_t>(chr), 0x20000000u);
    }
}

bool MissionTableSet::isLimitedKindEnabled(std::uint32_t kind) const {
    if (kind >= 4) {
        return false;
    }
    std::uint32_t count = 0;
    for (const LimitedMission& mission : m_limitedMissions) {
        count += mission.id != -1 && mission.kind == static_cast<std::int16_t>(kind) ? 1 : 0;
    }
    const std::int16_t flag = m_limitedKindFlags[kind];
    return count != 0 && (flag == 0 || (flag != -1 && flagSet(flag)));
}

void MissionTableSet::setLimitedKindFlag(std::uint32_t kind, std::int16_t flag) {
    if (kind < 4) {
        m_limitedKindFlags[kind] = flag;
    }
}

void MissionTableSet::addMasterMission(const MasterMission& mission) { (void)m_masterMissions.pushBack(mission); }

const MissionTableSet::MasterMission* MissionTableSet::findMasterMission(std::int16_t id) const {
    return findRow(m_masterMissions, &MasterMission::id, id);
}

void MissionTableSet::addCharPersonal(const CharPersonal& row) { (void)m_charPersonal.pushBack(row); }
void MissionTableSet::addDuoPartner(const DuoPartner& row) { (void)m_duoPartners.pushBack(row); }
void MissionTableSet::addCraftSet(const CraftSet& row) { (void)m_craftSets.pushBack(row); }
void MissionTableSet::addArtsPermission(const ArtsPermission& row) { (void)m_artsPermissions.pushBack(row); }

const MissionTableSet::CharPersonal* MissionTableSet::findCharPersonal(std::int16_t chr) const {
    return findRow(m_charPersonal, &CharPersonal::chr, chr);
}

const MissionTableSet::DuoPartner* MissionTableSet::findDuoPartner(std::int16_t chr) const {
    return findRow(m_duoPartners, &DuoPartner::chr, chr);
}

const MissionTableSet::CraftSet* MissionTableSet::findCraftSet(std::int16_t id) const {
    return findRow(m_craftSets, &CraftSet::id, id);
}

void MissionTableSet::releaseRows() {
    m_masterMissions.reset();
    m_masterHeaderFlag = 0;
    m_limitedMissions.reset();
    m_charGroups.reset();
    m_itemRates.reset();
    m_charPersonal.reset();
    m_duoPartners.reset();
    m_craftSets.reset();
    m_artsPermissions.reset();
    m_conditionWorkCount = 0;
    for (std::int16_t& flag : m_limitedKindFlags) {
        flag = 0;
    }
}

void MissionTableSet::validateRows() {
    const auto isKind = [this](std::int16_t id, std::int16_t kind, bool drawable) {
        const LimitedMission* mission = findLimitedMission(id);
        return mission != nullptr && mission->kind == kind && (!drawable || mission->drawable != 0);
    };
    for (CharPersonal& row : m_charPersonal) {
        for (std::int16_t& mission : row.missions) {
            if (!isKind(mission, 0, true)) {
                mission = -1;
            }
        }
    }
    for (CharGroup& group : m_charGroups) {
        if (group.firstMission != -1 && !isKind(group.firstMission, 2, false)) {
            group.firstMission = -1;
            group.firstFlag = 0;
        } else if (const LimitedMission* first = findLimitedMission(group.firstMission)) {
            if (group.firstLevel > 4 || first->counts[group.firstLevel] == 0) {
                group.firstLevel = 0;
                for (std::uint16_t level = 0; level < 5; ++level) {
                    if (first->counts[level] != 0) {
                        group.firstLevel = level;
                        break;
                    }
                }
            }
        }
        for (std::int16_t& mission : group.missions) {
            if (!isKind(mission, 2, true)) {
                mission = -1;
            }
        }
    }
}
