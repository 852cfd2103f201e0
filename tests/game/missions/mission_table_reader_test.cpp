// The mission table's reader on tables written by tools/tbl: the rows the
// limited missions' draws read, their references checked after loading,
// the kind list's counts bounding each kind, and missing or damaged tables.
#include "game/missions/mission_table_reader.h"

#include "game/missions/mission_table_set.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

TblTool::Row limited(N id, N kind, N drawable, std::initializer_list<N> counts = {1, 0, 0, 0, 0}) {
    TblTool::NamedValues values = {{"id", id}, {"kind", kind}, {"drawable", drawable}, {"code", N{528}},
                                   {"finishFlag", N{900}}, {"title", S("a mission")}, {"description6", S("six")}};
    N n = 0;
    for (const N count : counts) {
        values.push_back({"count" + std::to_string(n++), count});
    }
    return row("LimitedMission", values);
}

TblTool::Row group(N id, std::initializer_list<N> members, N first, N level, N flag, std::initializer_list<N> missions) {
    TblTool::NamedValues values = {{"id", id}, {"firstMission", first}, {"firstLevel", level}, {"firstFlag", flag},
                                   {"name", S("group")}};
    N n = 0;
    for (const N member : members) {
        values.push_back({"member" + std::to_string(n++), member});
    }
    n = 0;
    for (const N mission : missions) {
        values.push_back({"mission" + std::to_string(n++), mission});
    }
    return row("CharGroup", values);
}

class MissionTableReader : public TableTest::TableFixture {
protected:
    void write(const std::vector<TblTool::Row>& rows) { writeRows("t_mission", rows); }
    MissionTableSet m_set;
};

TEST_F(MissionTableReader, RowsOfEveryKindReadAndTheirReferencesChecked) {
    write({
        row("MasterMissionHeader", {{"flag", N{12}}}),
        row("LimitedMissionHeader", {{"flag0", N{0}}, {"flag1", N{-1}}, {"flag2", N{0}}, {"flag3", N{0}}}),
        limited(10, 0, 1, {3, 5, 0, 0, 0}),
        limited(11, 0, 0),
        limited(12, 1, 1),
        limited(20, 2, 1, {0, 0, 7, 0, 0}),
        limited(21, 2, 0),
        limited(22, 2, 1, {0, 0, 0, 0, 0}),
        limited(-1, 0, 1),
        // Passed over by its length word, wherever it stands.
        row("MasterMission", {{"id", N{3}}, {"title", S("master")}, {"summary", S("s")}, {"description", S("d")}}),
        row("LimitedMissionItemRate", {{"flag", N{0}}, {"rate", N{3}}}),
        row("CharPersonal", {{"chr", N{4}}, {"mission0", N{10}}, {"mission1", N{11}}, {"mission2", N{12}},
                             {"mission3", N{20}}, {"enabled", N{1}}}),
        group(1, {3, -1, 5, -1, -1, 8}, 20, 4, 700, {20, 21, 10, -1}),
        group(2, {6, 7, -1, -1, -1, -1}, 10, 0, 701, {22, -1, -1, -1}),
        group(3, {6, -1, -1, -1, -1, -1}, 22, 1, 702, {-1, -1, -1, -1}),
        row("MissionCondGw", {{"code", N{512}}, {"work", N{200}}}),
        row("MissionCondGw", {{"code", N{512}}, {"work", N{300}}}),
        row("DuoMissionPartner", {{"chr", N{4}}, {"weight7", N{9}}, {"weight50", N{2}}}),
        row("MissionCraftSet", {{"id", N{1}}, {"chr", N{4}}, {"craft0", N{30}}, {"craft1", N{31}}, {"craft2", N{-1}},
                                {"craft3", N{-1}}}),
        row("MissionArtsPermission", {{"arts", N{40}}, {"flag", N{0}}}),
    });
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));

    const MissionTableSet::LimitedMission* ten = m_set.findLimitedMission(10);
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->kind, 0);
    EXPECT_EQ(ten->drawable, 1);
    EXPECT_EQ(ten->finishFlag, 900);
    EXPECT_EQ(ten->code, 528);
    EXPECT_EQ(ten->counts[1], 5);
    EXPECT_EQ(m_set.findLimitedMission(-1), nullptr) << "-1 never matches, though a row holds it";
    EXPECT_TRUE(m_set.isLimitedKindEnabled(0));
    EXPECT_FALSE(m_set.isLimitedKindEnabled(1)) << "its header flag is -1";
    EXPECT_TRUE(m_set.isLimitedKindEnabled(2));
    EXPECT_FALSE(m_set.isLimitedKindEnabled(3)) << "no missions of the kind";
    EXPECT_EQ(m_set.getItemRate(), 3);

    // A personal mission must be a drawable solo one.
    const MissionTableSet::CharPersonal* personal = m_set.findCharPersonal(4);
    ASSERT_NE(personal, nullptr);
    const std::int16_t personalMissions[4] = {10, -1, -1, -1};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(personal->missions[n], personalMissions[n]) << n;
    }
    EXPECT_EQ(personal->enabled, 1);

    // Members close up; a first level without a count moves to the lowest
    // with one; regular missions must be drawable group ones.
    const MissionTableSet::CharGroup* one = m_set.findCharGroup(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->memberCount, 3);
    const std::int16_t members[6] = {3, 5, 8, -1, -1, -1};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(one->members[n], members[n]) << n;
    }
    EXPECT_EQ(one->firstMission, 20);
    EXPECT_EQ(one->firstLevel, 2);
    EXPECT_EQ(one->firstFlag, 700);
    const std::int16_t regular[4] = {20, -1, -1, -1};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(one->missions[n], regular[n]) << n;
    }
    // A first mission of another kind goes with its flag; the regular ones
    // are checked on their own.
    const MissionTableSet::CharGroup* two = m_set.findCharGroup(2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->firstMission, -1);
    EXPECT_EQ(two->firstFlag, 0);
    EXPECT_EQ(two->missions[0], 22);
    const MissionTableSet::CharGroup* three = m_set.findCharGroup(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->firstMission, 22);
    EXPECT_EQ(three->firstLevel, 0) << "no level has a count";

    EXPECT_EQ(m_set.getConditionWork(512), 200) << "the first row of a code";
    const MissionTableSet::DuoPartner* duo = m_set.findDuoPartner(4);
    ASSERT_NE(duo, nullptr);
    EXPECT_EQ(duo->weight[7], 9);
    EXPECT_EQ(duo->weight[50], 2);
    const MissionTableSet::CraftSet* crafts = m_set.findCraftSet(1);
    ASSERT_NE(crafts, nullptr);
    EXPECT_EQ(crafts->chr, 4);
    EXPECT_EQ(crafts->crafts[1], 31);
    EXPECT_EQ(crafts->crafts[2], -1);
}

TEST_F(MissionTableReader, TheKindListBoundsEachKindAndAReadReplacesTheRows) {
    TblTool::Table table;
    table.rows = {limited(10, 0, 1), limited(11, 0, 1), row("MissionCondGw", {{"code", N{64}}, {"work", N{7}}})};
    table.computedKinds = false;
    table.kinds = {{"LimitedMission", 1}, {"MissionCondGw", 1}};
    writeTable("t_mission", table);
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    EXPECT_NE(m_set.findLimitedMission(10), nullptr);
    EXPECT_EQ(m_set.findLimitedMission(11), nullptr) << "beyond the kind's count";
    EXPECT_EQ(m_set.getConditionWork(64), 7);

    // A second read starts from nothing.
    write({limited(11, 0, 1)});
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    EXPECT_EQ(m_set.findLimitedMission(10), nullptr);
    EXPECT_NE(m_set.findLimitedMission(11), nullptr);
    EXPECT_EQ(m_set.getConditionWork(64), -1);
}

TEST_F(MissionTableReader, AMissingTableLeavesNoRowsAndACutRowReadsItsDefaults) {
    write({limited(10, 0, 1), group(1, {3, -1, -1, -1, -1, -1}, -1, 0, 0, {-1, -1, -1, -1})});
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    ASSERT_NE(m_set.findLimitedMission(10), nullptr);
    std::filesystem::remove(m_root / "data" / "text" / "dat" / "t_mission.tbl");
    EXPECT_FALSE(readMissionTable(m_set, "t_mission"));
    EXPECT_TRUE(logged(3, "LoadTableData( data/text/dat/t_mission.tbl ):ファイルが存在しません。\n"));
    EXPECT_EQ(m_set.findLimitedMission(10), nullptr);
    EXPECT_EQ(m_set.findCharGroup(1), nullptr);
    EXPECT_FALSE(m_set.isLimitedKindEnabled(0));

    // A group row cut after its members: the rest reads as none, and the
    // row after it is still read.
    TblTool::Table table;
    table.rows = {group(5, {3, 4, -1, -1, -1, -1}, 10, 0, 9, {10, -1, -1, -1}), limited(10, 0, 1)};
    table.rows[0].payload.resize(14);
    writeTable("t_mission", table);
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    const MissionTableSet::CharGroup* cut = m_set.findCharGroup(5);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->memberCount, 2);
    EXPECT_EQ(cut->firstMission, -1);
    EXPECT_EQ(cut->missions[0], -1);
    EXPECT_NE(m_set.findLimitedMission(10), nullptr);
}

}  // namespace
