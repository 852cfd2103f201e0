// Each row kind fills the table set in file order up to the kind list's count
// for it; other kinds are passed over by their length word.
#include "game/missions/mission_table_reader.h"

#include "game/missions/mission_mgr.h"
#include "game/tables/data_table_base.h"

namespace {

class MissionTableFile : public DataTableBase, public Zizuz::PMemoryBase {};

// How many rows of a kind the kind list allows, and how many were taken.
struct KindBudget {
    // A row is taken while its kind still has budget, and a refusal leaves taken unchanged. With
    // allowed 2, the first two calls return true, and the third returns false with taken still 2.
    // An allowed count of 0 refuses every row of the kind.
    std::int32_t allowed = 0;
    std::int32_t taken = 0;
    bool take() { return taken < allowed ? (++taken, true) : false; }
};

using ItemCount = MissionTableSet::ItemCount;

// A cut row gives no reward rather than item 0.
void readItemCounts(TableRowReader& rows, ItemCount (&rewards)[3]) {
    for (ItemCount& reward : rewards) {
        reward.item = rows.i16(MissionTableSet::kNoRewardItem);
        reward.count = rows.u16();
    }
}

// Four 16-bit words in file order. The spare word is read like the others because the reader moves
// on with each read; leaving it out would shift the fields after the condition by two bytes.
void readCondition(TableRowReader& rows, MissionTableSet::Condition& condition) {
    condition.code = rows.u16();
    condition.a = rows.u16();
    condition.b = rows.u16();
    condition.spare = rows.u16();
}

// The reads follow the row's layout, so inserting, dropping or swapping one changes what every
// later field receives. A row cut before its id gets -1, which addMasterMission stores without
// indexing. The mission joins the set only once it is completely read.
void readMasterMission(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::MasterMission m;
    m.id = rows.i16(-1);
    m.prerequisite = rows.i16(-1);
    m.journalKind = rows.i16();
    readCondition(rows, m.unlock[0]);
    readCondition(rows, m.unlock[1]);
    readCondition(rows, m.clear);
    readItemCounts(rows, m.rewards);
    m.sortKey = rows.u16();
    m.notice = rows.u8();
    m.category = rows.u8();
    rows.str(m.title);
    rows.str(m.summary);
    rows.str(m.description);
    set.addMasterMission(m);
}

// The kind has to be read early, since it decides at the end whether three more texts belong to
// the row. The counts are the targets of levels 0-4, and a 0 marks a level the mission does not
// offer, which validateRows relies on when it picks a group's first level.
void readLimitedMission(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::LimitedMission m;
    m.id = rows.i16(-1);
    m.kind = rows.i16();
    m.drawable = rows.u8();
    m.finishFlag = rows.i16();
    m.code = rows.u16();
    for (std::uint16_t& count : m.counts) {
        count = rows.u16();
    }
    for (MissionTableSet::LevelReward& reward : m.rewards) {
        reward.item = rows.i16(MissionTableSet::kNoRewardItem);
        for (std::uint16_t& count : reward.counts) {
            count = rows.u16();
        }
    }
    readItemCounts(rows, m.firstRewards);
    rows.str(m.title);
    rows.str(m.summary);
    rows.str(m.description);
    // Only a group mission's text changes with the group's size.
    if (m.kind == 2) {
        rows.str(m.description4);
        rows.str(m.description5);
        rows.str(m.description6);
    }
    set.addLimitedMission(m);
}

void readCharGroup(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::CharGroup g;
    g.id = rows.i16(-1);
    // The members close up: the ids in file order, then -1.
    for (std::uint32_t n = 0; n < 6; ++n) {
        // All six places are read even when some are empty, so that firstMission starts at the
        // same position in each row. Places holding 5, -1, 7, -1, -1, -1 give members 5 and 7 with
        // memberCount 2. The member is stored at the old count before the count grows.
        const std::int16_t member = rows.i16(-1);
        if (member != -1) {
            g.members[g.memberCount++] = member;
        }
    }
    // The first mission and its level are taken as the file gives them; validateRows later drops a
    // mission of the wrong kind and moves a level that has no target count.
    g.firstMission = rows.i16(-1);
    g.firstLevel = rows.u16();
    g.firstFlag = rows.i16();
    for (std::int16_t& mission : g.missions) {
        mission = rows.i16(-1);
    }
    rows.str(g.name);
    set.addCharGroup(g);
}

void readCharPersonal(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::CharPersonal p;
    p.chr = rows.i16(-1);
    for (std::int16_t& mission : p.missions) {
        mission = rows.i16(-1);
    }
    p.enabled = rows.u8();
    set.addCharPersonal(p);
}

void readDuoPartner(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::DuoPartner d;
    d.chr = rows.i16(-1);
    // The weights are copied as one raw block whose length is the field's own size, so resizing
    // that array also changes how much of the row is consumed.
    rows.bytes(d.weight, sizeof d.weight);
    set.addDuoPartner(d);
}

void readCraftSet(TableRowReader& rows, MissionTableSet& set) {
    MissionTableSet::CraftSet c;
    c.id = rows.i16(-1);
    c.chr = rows.i16(-1);
    for (std::int16_t& craft : c.crafts) {
        craft = rows.i16(-1);
    }
    set.addCraftSet(c);
}

}  // namespace

// The release comes before the name and file checks, so a failed load leaves an empty set instead
// of the rows of the previous one.
bool readMissionTable(MissionTableSet& set, const char* tableName) {
    set.release();
    MissionTableFile file;
    if (tableName == nullptr || !file.LoadTableData(tableName)) {
        return false;
    }
    // Each counted kind has its own budget, fixed before the first row is read, so surplus rows of
    // one kind cannot use up the room of another. The two header kinds have no budget.
    KindBudget master{file.getStructCount("MasterMission")};
    KindBudget limited{file.getStructCount("LimitedMission")};
    KindBudget rates{file.getStructCount("LimitedMissionItemRate")};
    KindBudget personal{file.getStructCount("CharPersonal")};
    KindBudget groups{file.getStructCount("CharGroup")};
    KindBudget condGw{file.getStructCount("MissionCondGw")};
    KindBudget duos{file.getStructCount("DuoMissionPartner")};
    KindBudget crafts{file.getStructCount("MissionCraftSet")};
    KindBudget arts{file.getStructCount("MissionArtsPermission")};
    TableRowReader rows(file, "MissionTableSet");
    while (rows.next()) {
        const char* kind = rows.kind();
        // The header and item-rate kinds are known by containing their
        // names; every other kind by its whole name.
        if (tableKindMatches(kind, "MasterMissionHeader", true)) {
            // A later header overwrites an earlier one.
            set.setMasterHeaderFlag(rows.i16());
        } else if (tableKindMatches(kind, "MasterMission", true)) {
            if (master.take()) {
                readMasterMission(rows, set);
            }
        } else if (tableKindMatches(kind, "LimitedMissionHeader")) {
            // One flag for each limited kind 0-3, in that order; isLimitedKindEnabled tests them
            // later.
            for (std::uint32_t n = 0; n < 4; ++n) {
                set.setLimitedKindFlag(n, rows.i16());
            }
        } else if (tableKindMatches(kind, "LimitedMissionItemRate")) {
            if (rates.take()) {
                // The flag is read in a statement of its own because C++ does not fix the order in
                // which call arguments are evaluated; with both reads inside the call, flag and
                // rate could be swapped.
                const std::int16_t flag = rows.i16();
                set.addItemRate(flag, rows.u16());
            }
        } else if (tableKindMatches(kind, "LimitedMission", true)) {
            if (limited.take()) {
                readLimitedMission(rows, set);
            }
        } else if (tableKindMatches(kind, "CharPersonal", true)) {
            if (personal.take()) {
                readCharPersonal(rows, set);
            }
        } else if (tableKindMatches(kind, "CharGroup", true)) {
            if (groups.take()) {
                readCharGroup(rows, set);
            }
        } else if (tableKindMatches(kind, "MissionCondGw", true)) {
            if (condGw.take()) {
                // The first row of a code is the one its lookups find.
                const std::uint16_t code = rows.u16();
                const std::uint16_t work = rows.u16();
                // setConditionWork overwrites an existing code, so the test is what keeps the
                // first row. Rows (5, 100) and (5, 200) leave code 5 on work 100. A work read here
                // is 0-65535 and never collides with the -1 that means no row. A repeated code
                // still uses up budget.
                if (set.getConditionWork(code) < 0) {
                    set.setConditionWork(code, work);
                }
            }
        } else if (tableKindMatches(kind, "DuoMissionPartner", true)) {
            if (duos.take()) {
                readDuoPartner(rows, set);
            }
        } else if (tableKindMatches(kind, "MissionCraftSet", true)) {
            if (crafts.take()) {
                readCraftSet(rows, set);
            }
        } else if (tableKindMatches(kind, "MissionArtsPermission", true)) {
            if (arts.take()) {
                // Unlike call arguments, the values in a braced list are evaluated left to right,
                // so further reads placed inside it keep the file's order.
                const std::int16_t id = rows.i16(-1);
                set.addArtsPermission({id, rows.i16()});
            }
        }
    }
    // This has to wait until the loop ends: a group or character row may stand before the limited
    // missions it names, and checking it earlier would erase valid references.
    set.validateRows();
    return true;
}

void MissionTableSet::load() { (void)readMissionTable(*this, "t_mission"); }

// The reset also clears the live mission state, so a save has to be restored after the tables are
// loaded, not before.
bool MissionMgr::loadTables() {
    reset();
    m_tables.load();
    return true;
}
