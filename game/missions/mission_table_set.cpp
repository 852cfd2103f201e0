/*
 * Keeps the rows of the mission table in one array per row kind and answers lookups on them. A
 * load runs release, then the add and set methods in file order, then validateRows, which needs
 * the limited missions complete. Lookups walk an array and return the first match, so table order
 * decides between duplicates. The pointers they return refer to array elements and should not be
 * kept across a release or further adds. Scenario flags are not stored here but asked for through
 * the attached m_flag callback.
 */
#include "game/missions/mission_table_set.h"

namespace {

// The first row whose key is the value, in table order; none for -1.
template <class Row, class Key>
const Row* findRow(const Zizuz::PArray<Row>& rows, Key Row::*key, Key value) {
    // Rows whose id was cut are stored with key -1, so without this test an empty reference would
    // find one of them.
    if (value == static_cast<Key>(-1)) {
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

// Flag 0 and a missing callback both give false. Callers for which 0 means "no condition"
// therefore test for 0 themselves before calling. A table flag of 40000 arrives as -25536, and the
// cast turns it back into 40000.
bool MissionTableSet::flagSet(std::int32_t flag) const {
    // Flags are 16-bit numbers; a table's signed field keeps the high ones negative.
    return flag != 0 && m_flag != nullptr && m_flag(m_flagOwner, static_cast<std::uint16_t>(flag));
}

// The row index goes back to -1 together with the array, as old entries would point at rows that
// are gone. The flag callback and its owner are left attached, so a reload does not need to set
// them again.
void MissionTableSet::release() {
    m_masterMissions.reset();
    for (std::int16_t& row : m_masterRowOf) {
        row = -1;
    }
    m_masterHeaderFlag = 0;
    m_limitedMissions.reset();
    m_charGroups.reset();
    m_itemRates.reset();
    m_charPersonal.reset();
    m_condGw.reset();
    m_duoPartners.reset();
    m_craftSets.reset();
    m_artsPermissions.reset();
    for (std::uint32_t kind = 0; kind < 4; ++kind) {
        m_limitedKindCount[kind] = 0;
        m_limitedKindFlag[kind] = 0;
    }
}

// The count before the append is the new row's index. Returning on a failed append keeps
// m_masterRowOf from naming a row that does not exist.
void MissionTableSet::addMasterMission(const MasterMission& mission) {
    const std::uint32_t row = m_masterMissions.count();
    if (m_masterMissions.pushBack(mission) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    // The first row of an id keeps the index entry. Rows with ids 12, 900 and 12 leave entry 12 at
    // row 0, while 900 is stored but not indexed. The row limit keeps the number within the signed
    // 16-bit entry.
    if (mission.id >= 0 && mission.id < 400 && m_masterRowOf[mission.id] == -1 && row < 0x7FFF) {
        m_masterRowOf[mission.id] = static_cast<std::int16_t>(row);
    }
}

void MissionTableSet::addLimitedMission(const LimitedMission& mission) {
    if (m_limitedMissions.pushBack(mission) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    // Rows without an id or with an unknown kind stay in the array but are not counted, so they
    // cannot enable a kind in isLimitedKindEnabled.
    if (mission.id != -1 && mission.kind >= 0 && mission.kind < 4) {
        ++m_limitedKindCount[mission.kind];
    }
}

void MissionTableSet::addCharGroup(const CharGroup& group) { (void)m_charGroups.pushBack(group); }

void MissionTableSet::addItemRate(std::int16_t flag, std::uint16_t rate) {
    (void)m_itemRates.pushBack(ItemRate{flag, rate});
}

void MissionTableSet::addCharPersonal(const CharPersonal& row) { (void)m_charPersonal.pushBack(row); }
void MissionTableSet::addDuoPartner(const DuoPartner& row) { (void)m_duoPartners.pushBack(row); }
void MissionTableSet::addCraftSet(const CraftSet& row) { (void)m_craftSets.pushBack(row); }
void MissionTableSet::addArtsPermission(const ArtsPermission& row) { (void)m_artsPermissions.pushBack(row); }

// A work of 0 or more replaces the code's row or appends one; a negative work removes the row, and
// does nothing when the code has none.
void MissionTableSet::setConditionWork(std::uint16_t code, std::int32_t work) {
    for (std::uint32_t n = 0; n < m_condGw.count(); ++n) {
        if (m_condGw[n].code != code) {
            continue;
        }
        // The removal copies the other rows into a new list, which keeps their order.
        if (work < 0) {
            Zizuz::PArray<CondGw> kept;
            for (std::uint32_t k = 0; k < m_condGw.count(); ++k) {
                if (k != n) {
                    (void)kept.pushBack(m_condGw[k]);
                }
            }
            (void)m_condGw.assign(kept);
        } else {
            m_condGw[n].work = static_cast<std::uint16_t>(work);
        }
        return;
    }
    if (work >= 0) {
        (void)m_condGw.pushBack(CondGw{code, static_cast<std::uint16_t>(work)});
    }
}

std::int32_t MissionTableSet::getConditionWork(std::uint16_t code) const {
    const CondGw* row = findCondGw(code);
    return row != nullptr ? row->work : -1;
}

void MissionTableSet::setLimitedKindFlag(std::uint32_t kind, std::int16_t flag) {
    if (kind < 4) {
        m_limitedKindFlag[kind] = flag;
    }
}

// A walk over all rows, which also reaches ids outside 0-399 that m_masterRowOf does not cover.
const MissionTableSet::MasterMission* MissionTableSet::findMasterMissionPast(std::int16_t id) const {
    return findRow(m_masterMissions, &MasterMission::id, id);
}

const MissionTableSet::LimitedMission* MissionTableSet::findLimitedMission(std::int16_t id) const {
    return findRow(m_limitedMissions, &LimitedMission::id, id);
}

const MissionTableSet::CharGroup* MissionTableSet::findCharGroup(std::int16_t id) const {
    return findRow(m_charGroups, &CharGroup::id, id);
}

const MissionTableSet::CharPersonal* MissionTableSet::findCharPersonal(std::int16_t chr) const {
    return findRow(m_charPersonal, &CharPersonal::chr, chr);
}

const MissionTableSet::DuoPartner* MissionTableSet::findDuoPartner(std::int16_t chr) const {
    return findRow(m_duoPartners, &DuoPartner::chr, chr);
}

const MissionTableSet::CraftSet* MissionTableSet::findCraftSet(std::int16_t id) const {
    return findRow(m_craftSets, &CraftSet::id, id);
}

// Written out instead of using findRow because codes are unsigned: there, code 65535 would equal
// the cast -1 and never be found.
const MissionTableSet::CondGw* MissionTableSet::findCondGw(std::uint16_t code) const {
    for (const CondGw& row : m_condGw) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// The first row with flag 0 or a set flag wins, so a row with flag 0 hides those after it. With
// rows (flag 300, rate 3) and (flag 0, rate 2), the result is 3 while flag 300 is set and 2
// otherwise. A rate of 0 counts as 1, as does having no matching row.
std::uint8_t MissionTableSet::getItemRate() const {
    for (const ItemRate& rate : m_itemRates) {
        if (rate.flag == 0 || flagSet(rate.flag)) {
            return static_cast<std::uint8_t>(rate.rate != 0 ? rate.rate : 1);
        }
    }
    return 1;
}

// A kind needs at least one counted mission. Its flag 0 means no condition and -1 means switched
// off; without the -1 test, flagSet would ask for flag 65535.
bool MissionTableSet::isLimitedKindEnabled(std::uint32_t kind) const {
    if (kind >= 4 || m_limitedKindCount[kind] == 0) {
        return false;
    }
    const std::int16_t flag = m_limitedKindFlag[kind];
    return flag == 0 || (flag != -1 && flagSet(flag));
}

// Replaces references that do not hold with -1 in place, so later users need to handle only the
// empty value. An entry already at -1 finds no mission and stays -1.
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
        // A group's first mission may be one that is not drawable, unlike the entries of its
        // mission list below. When it is dropped, its flag is cleared with it.
        if (group.firstMission != -1 && !isKind(group.firstMission, 2, false)) {
            group.firstMission = -1;
            group.firstFlag = 0;
        } else if (const LimitedMission* first = findLimitedMission(group.firstMission)) {
            // The range test stands first so that counts is not read past level 4. With counts 0,
            // 3, 5, 0, 0 and firstLevel 3, the target is 0 and the level becomes 1, the lowest
            // with a target. If all five are 0 it stays 0.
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
