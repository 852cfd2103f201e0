// The mission table's reader on tables written by tools/tbl and by hand:
// the master and limited missions with texts and rewards, the rows the
// draws read with their references checked after loading, the kind list's
// counts bounding each kind, and missing or damaged tables.
#include "game/missions/mission_table_reader.h"

#include "game/missions/mission_table_set.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// A limited mission with one count at level 0 unless the caller says otherwise. The counts decide
// which levels a group's first mission may use, and kind and drawable decide which rows may refer
// to it.
TblTool::Row limited(N id, N kind, N drawable, std::initializer_list<N> counts = {1, 0, 0, 0, 0}) {
    TblTool::NamedValues values = {{"id", id}, {"kind", kind}, {"drawable", drawable}, {"code", N{528}},
                                   {"finishFlag", N{900}}, {"title", S("a mission")}, {"description6", S("six")}};
    N n = 0;
    for (const N count : counts) {
        values.push_back({"count" + std::to_string(n++), count});
    }
    return row("LimitedMission", values);
}

// Members and missions are passed with -1 for an empty slot, as the table stores them, so a test
// can place gaps where it wants them.
TblTool::Row group(N id, std::initializer_list<N> members, N first, N level, N flag, std::initializer_list<N> missions) {
    TblTool::NamedValues values = {{"id", id}, {"firstMission", first}, {"firstLevel", level}, {"firstFlag", flag},
                                   {"name", S("group")}};
    N n = 0;
    for (const N member : members) {
        values.push_back({"member" + std::to_string(n++), member});
    }
    // Starts again at 0, since the mission columns are numbered on their own.
    n = 0;
    for (const N mission : missions) {
        values.push_back({"mission" + std::to_string(n++), mission});
    }
    return row("CharGroup", values);
}

// One set serves the whole test, so a second read shows whether rows of the first survive.
class MissionTableReader : public TableTest::TableFixture {
protected:
    void write(const std::vector<TblTool::Row>& rows) { writeRows("t_mission", rows); }
    MissionTableSet m_set;
};

TEST_F(MissionTableReader, RowsOfEveryKindReadAndTheirReferencesChecked) {
    // The missions differ in what the reference checks look at: 11 and 21 are not drawable, 12 is
    // of kind 1, 20 has a count at level 2 alone and 22 has none.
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
        // Read wherever it stands among the other kinds.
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
    // A kind needs both a header flag other than -1 and a mission: kind 1 has mission 12 but flag
    // -1, kind 3 has flag 0 but no mission.
    EXPECT_TRUE(m_set.isLimitedKindEnabled(0));
    EXPECT_FALSE(m_set.isLimitedKindEnabled(1)) << "its header flag is -1";
    EXPECT_TRUE(m_set.isLimitedKindEnabled(2));
    EXPECT_FALSE(m_set.isLimitedKindEnabled(3)) << "no missions of the kind";
    EXPECT_EQ(m_set.getItemRate(), 3);

    // A personal mission must be a drawable solo one.
    const MissionTableSet::CharPersonal* personal = m_set.findCharPersonal(4);
    ASSERT_NE(personal, nullptr);
    // 11 falls out because it is not drawable, 12 because it is of kind 1 and 20 because it is a
    // group mission; each leaves -1.
    const std::int16_t personalMissions[4] = {10, -1, -1, -1};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(personal->missions[n], personalMissions[n]) << n;
    }
    EXPECT_EQ(personal->enabled, 1);

    // Members close up; a first level without a count moves to the lowest
    // with one; regular missions must be drawable group ones.
    const MissionTableSet::CharGroup* one = m_set.findCharGroup(1);
    ASSERT_NE(one, nullptr);
    // {3, -1, 5, -1, -1, 8} becomes {3, 5, 8}, so code that walks the first memberCount entries
    // meets no gap.
    EXPECT_EQ(one->memberCount, 3);
    const std::int16_t members[6] = {3, 5, 8, -1, -1, -1};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(one->members[n], members[n]) << n;
    }
    EXPECT_EQ(one->firstMission, 20);
    // The row asks for level 4, where mission 20 has count 0; its only count is 7 at level 2.
    EXPECT_EQ(one->firstLevel, 2);
    EXPECT_EQ(one->firstFlag, 700);
    // Of {20, 21, 10, -1} just 20 stays: 21 is not drawable and 10 is of kind 0.
    const std::int16_t regular[4] = {20, -1, -1, -1};
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(one->missions[n], regular[n]) << n;
    }
    // A first mission of another kind goes with its flag; the regular ones
    // are checked on their own.
    const MissionTableSet::CharGroup* two = m_set.findCharGroup(2);
    ASSERT_NE(two, nullptr);
    // Mission 10 is a solo one, so both it and flag 701 are taken out. Mission 22 stays in the
    // regular list although its counts are all 0; a lack of counts does not rule a mission out.
    EXPECT_EQ(two->firstMission, -1);
    EXPECT_EQ(two->firstFlag, 0);
    EXPECT_EQ(two->missions[0], 22);
    const MissionTableSet::CharGroup* three = m_set.findCharGroup(3);
    ASSERT_NE(three, nullptr);
    // The mission is kept even with no count anywhere, and the level 1 of the row falls back to 0.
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
    ASSERT_NE(m_set.findMasterMission(3), nullptr);
    EXPECT_STREQ(m_set.findMasterMission(3)->title.text(), "master");
    EXPECT_EQ(m_set.getMasterHeaderFlag(), 12);
}

TEST_F(MissionTableReader, MasterMissionsKeepConditionsRewardsAndTexts) {
    write({
        row("MasterMissionHeader", {{"flag", N{5}}}),
        row("MasterMission",
            {{"id", N{0}}, {"prerequisite", N{-1}}, {"journalKind", N{1}}, {"unlockA0", N{2}}, {"unlockA1", N{30}},
             {"unlockA2", N{40}}, {"unlockA3", N{77}}, {"unlockB0", N{3}}, {"clear0", N{12}}, {"clear2", N{9}},
             {"rewardItem0", N{120}}, {"rewardCount0", N{2}}, {"rewardItem1", N{9999}}, {"rewardItem2", N{9999}},
             {"sortKey", N{40}}, {"notice", N{1}}, {"category", N{1}}, {"title", S("<c1>の依頼")},
             {"summary", S("summary")}, {"description", S("a long description")}}),
        row("MasterMission", {{"id", N{399}}, {"prerequisite", N{0}}, {"title", S("last")}}),
        row("MasterMissionHeader", {{"flag", N{-1}}}),
    });
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    EXPECT_EQ(m_set.getMasterHeaderFlag(), -1) << "a later header overwrites an earlier one";
    ASSERT_EQ(m_set.getMasterMissions().count(), 2u);
    const MissionTableSet::MasterMission* first = m_set.findMasterMission(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->prerequisite, -1);
    EXPECT_EQ(first->journalKind, 1);
    // unlockA0 to unlockA3 go to code, a, b and spare in that order, here 2, 30, 40 and 77;
    // unlockB0 starts the second condition.
    EXPECT_EQ(first->unlock[0].code, 2);
    EXPECT_EQ(first->unlock[0].a, 30);
    EXPECT_EQ(first->unlock[0].b, 40);
    EXPECT_EQ(first->unlock[0].spare, 77);
    EXPECT_EQ(first->unlock[1].code, 3);
    EXPECT_EQ(first->clear.code, 12);
    EXPECT_EQ(first->clear.b, 9);
    EXPECT_EQ(first->rewards[0].item, 120);
    EXPECT_EQ(first->rewards[0].count, 2);
    // The row's 9999 is the number kNoRewardItem names for an empty slot.
    EXPECT_EQ(first->rewards[1].item, MissionTableSet::kNoRewardItem);
    EXPECT_EQ(first->sortKey, 40);
    EXPECT_EQ(first->notice, 1);
    EXPECT_EQ(first->category, 1);
    // The tag and the multi-byte characters come back byte for byte; the reader does not expand
    // tags.
    EXPECT_STREQ(first->title.text(), "<c1>の依頼");
    EXPECT_STREQ(first->summary.text(), "summary");
    EXPECT_STREQ(first->description.text(), "a long description");
    // This row names three columns only; the summary left out reads as an empty text, not as a
    // null pointer.
    const MissionTableSet::MasterMission* last = m_set.findMasterMission(399);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->prerequisite, 0);
    EXPECT_STREQ(last->title.text(), "last");
    EXPECT_STREQ(last->summary.text(), "");
    EXPECT_EQ(m_set.findMasterMission(-1), nullptr);

    // A read of a table without master missions leaves none and the header 0.
    write({limited(10, 0, 1)});
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    // The two missions and the header flag -1 of the first read must not survive.
    EXPECT_EQ(m_set.getMasterMissions().count(), 0u);
    EXPECT_EQ(m_set.getMasterHeaderFlag(), 0);
}

// In the rewardCount columns the first digit is the level and the second the reward slot:
// rewardCount21 is level 2 of slot 1 and is read as rewards[1].counts[2]. The values do not depend
// on the kind, so a difference between kinds after reading comes from the reader.
TblTool::Row textedLimited(N id, N kind) {
    return row("LimitedMission",
               {{"id", id}, {"kind", kind}, {"count0", N{3}}, {"rewardItem0", N{100}}, {"rewardCount00", N{1}},
                {"rewardCount40", N{5}}, {"rewardItem1", N{101}}, {"rewardCount21", N{8}}, {"rewardItem2", N{9999}},
                {"firstItem0", N{200}}, {"firstCount0", N{9}}, {"firstItem1", N{201}}, {"firstCount1", N{4}},
                {"firstItem2", N{9999}}, {"title", S("title")}, {"summary", S("summary")}, {"description", S("description")},
                {"description4", S("four")}, {"description5", S("five")}, {"description6", S("six")}});
}

TEST_F(MissionTableReader, LimitedMissionsKeepRewardsAndOnlyGroupsTheirSizedTexts) {
    // Ids 1 to 4 carry kinds 0 to 3, so id 3 is the group mission in the cases below.
    write({textedLimited(1, 0), textedLimited(2, 1), textedLimited(3, 2), textedLimited(4, 3),
           group(1, {3, 4, -1, -1, -1, -1}, 3, 0, 0, {-1, -1, -1, -1})});
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    struct Case {
        std::int16_t id;
        const char* four;
        const char* six;
    };
    // Id 3 alone keeps the three sized texts. The other rows hold the same texts, but the reader
    // leaves them empty for kinds other than 2.
    for (const Case& c : {Case{1, "", ""}, Case{2, "", ""}, Case{3, "four", "six"}, Case{4, "", ""}}) {
        const MissionTableSet::LimitedMission* m = m_set.findLimitedMission(c.id);
        ASSERT_NE(m, nullptr) << c.id;
        EXPECT_STREQ(m->title.text(), "title") << c.id;
        EXPECT_STREQ(m->summary.text(), "summary") << c.id;
        EXPECT_STREQ(m->description.text(), "description") << c.id;
        EXPECT_STREQ(m->description4.text(), c.four) << c.id;
        EXPECT_STREQ(m->description5.text(), c.id == 3 ? "five" : "") << c.id;
        EXPECT_STREQ(m->description6.text(), c.six) << c.id;
        EXPECT_EQ(m->rewards[0].item, 100) << c.id;
        EXPECT_EQ(m->rewards[0].counts[0], 1) << c.id;
        EXPECT_EQ(m->rewards[0].counts[4], 5) << c.id;
        EXPECT_EQ(m->rewards[1].item, 101) << c.id;
        EXPECT_EQ(m->rewards[1].counts[2], 8) << c.id;
        EXPECT_EQ(m->rewards[2].item, MissionTableSet::kNoRewardItem) << c.id;
        EXPECT_EQ(m->firstRewards[0].item, 200) << c.id;
        EXPECT_EQ(m->firstRewards[0].count, 9) << c.id;
        EXPECT_EQ(m->firstRewards[1].item, 201) << c.id;
        EXPECT_EQ(m->firstRewards[2].item, MissionTableSet::kNoRewardItem) << c.id;
    }
    ASSERT_NE(m_set.findCharGroup(1), nullptr);
    EXPECT_STREQ(m_set.findCharGroup(1)->name.text(), "group");
}

// A group mission written byte by byte, so the writer and the reader cannot
// share one mistake in the offsets.
TEST_F(MissionTableReader, HandWrittenLimitedMission) {
    // A reward is an item and five counts of 16 bits, 12 bytes in all, which puts the three at 19,
    // 31 and 43. The three first rewards of 4 bytes each start at 55 and the texts at 67. A change
    // to the field order or width has to be made here by hand as well.
    const TblTool::Bytes payload = {
        0x07, 0x00, 0x02, 0x00, 0x01,        // id 7, kind 2 (group), drawable
        0x84, 0x03, 0x10, 0x02,              // finish flag 900, code 528
        0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // counts 3, 0, 0, 0, 0
        0x64, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x05, 0x00,  // @19 item 100 by level
        0x0F, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                 // @31 none
        0x0F, 0x27, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                                 // @43 none
        0xC8, 0x00, 0x09, 0x00, 0x0F, 0x27, 0x00, 0x00, 0x0F, 0x27, 0x00, 0x00,  // @55 first: 200 x 9
        't', 0, 's', 0, 'd', 0, '4', 0, '5', 0, '6', 0,                           // @67 six texts
    };
    TblTool::Bytes bytes = {0x01, 0x00, 0x01, 0x00, 0x00, 0x00};  // 1 row, 1 kind
    const char kind[] = "LimitedMission";
    // sizeof counts the closing zero of the array, so the name is written with its end. It comes
    // twice: in the kind list, followed by the kind's count in four bytes, and at the head of the
    // row.
    bytes.insert(bytes.end(), kind, kind + sizeof kind);
    bytes.insert(bytes.end(), {0x01, 0x00, 0x00, 0x00});
    bytes.insert(bytes.end(), kind, kind + sizeof kind);
    // The row's payload size as 16 bits, low byte first. The high byte is fixed at 0, so the
    // payload has to stay below 256 bytes; it has 79 now.
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(payload.size()), 0x00});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    writeFile("t_mission", bytes);
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    const MissionTableSet::LimitedMission* m = m_set.findLimitedMission(7);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->kind, 2);
    EXPECT_EQ(m->finishFlag, 900);
    EXPECT_EQ(m->code, 528);
    EXPECT_EQ(m->counts[0], 3);
    EXPECT_EQ(m->rewards[0].item, 100);
    EXPECT_EQ(m->rewards[0].counts[4], 5);
    EXPECT_EQ(m->rewards[1].item, MissionTableSet::kNoRewardItem);
    EXPECT_EQ(m->firstRewards[0].item, 200);
    EXPECT_EQ(m->firstRewards[0].count, 9);
    EXPECT_EQ(m->firstRewards[2].item, MissionTableSet::kNoRewardItem);
    EXPECT_STREQ(m->title.text(), "t");
    EXPECT_STREQ(m->description.text(), "d");
    EXPECT_STREQ(m->description6.text(), "6");

    // The same mission through the writer. Counts that are 0 are left out and rely on the writer's
    // default, while the empty reward slots are named as 9999.
    TblTool::Table same;
    same.rows = {row("LimitedMission",
                     {{"id", N{7}}, {"kind", N{2}}, {"drawable", N{1}}, {"finishFlag", N{900}}, {"code", N{528}},
                      {"count0", N{3}}, {"rewardItem0", N{100}}, {"rewardCount00", N{1}}, {"rewardCount10", N{2}},
                      {"rewardCount20", N{3}}, {"rewardCount30", N{4}}, {"rewardCount40", N{5}},
                      {"rewardItem1", N{9999}}, {"rewardItem2", N{9999}}, {"firstItem0", N{200}},
                      {"firstCount0", N{9}}, {"firstItem1", N{9999}}, {"firstItem2", N{9999}}, {"title", S("t")},
                      {"summary", S("s")}, {"description", S("d")}, {"description4", S("4")},
                      {"description5", S("5")}, {"description6", S("6")}})};
    // Compares whole files, so the header, the kind list and the row frame are checked along with
    // the fields.
    EXPECT_EQ(TblTool::writeTable(same), bytes);
}

TEST_F(MissionTableReader, TheKindListBoundsEachKindAndAReadReplacesTheRows) {
    TblTool::Table table;
    table.rows = {limited(10, 0, 1), limited(11, 0, 1), row("MissionCondGw", {{"code", N{64}}, {"work", N{7}}})};
    // Makes the writer use the list given here, not one counted from the rows: it promises one
    // LimitedMission while the rows hold two.
    table.computedKinds = false;
    table.kinds = {{"LimitedMission", 1}, {"MissionCondGw", 1}};
    writeTable("t_mission", table);
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    EXPECT_NE(m_set.findLimitedMission(10), nullptr);
    EXPECT_EQ(m_set.findLimitedMission(11), nullptr) << "beyond the kind's count";
    // This row stands after the surplus mission, which is passed over without ending the read.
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
    // The set still holds the rows of the first read at this point, so the checks below show that
    // a failed read empties it too.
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
    // The id and six members of 2 bytes each make 14, so the cut falls right behind the last
    // member.
    table.rows[0].payload.resize(14);
    writeTable("t_mission", table);
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    const MissionTableSet::CharGroup* cut = m_set.findCharGroup(5);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->memberCount, 2);
    EXPECT_EQ(cut->firstMission, -1);
    EXPECT_EQ(cut->missions[0], -1);
    // The reader finds this row by the stored size of the cut one, not by the fields it expected
    // there.
    EXPECT_NE(m_set.findLimitedMission(10), nullptr);

    // A mission cut inside its first rewards gives no reward past the cut
    // and empty texts; a master mission whose last text has no end keeps
    // the texts before it.
    table.rows = {textedLimited(3, 2), row("MasterMission", {{"id", N{1}}, {"rewardItem0", N{50}},
                                                             {"title", S("t")}, {"description", S("unended")}})};
    // First rewards begin at 55 with 4 bytes each, so 59 bytes keep slot 0 whole and lose the
    // rest.
    table.rows[0].payload.resize(59);
    // Takes the zero that closes the description, the last field of the row.
    table.rows[1].payload.pop_back();
    writeTable("t_mission", table);
    // Drops the lines of the reads above, so the warnings checked below belong to this read.
    m_log.clear();
    // A short row costs its own missing fields and a warning; the read as a whole still succeeds.
    ASSERT_TRUE(readMissionTable(m_set, "t_mission"));
    const MissionTableSet::LimitedMission* short3 = m_set.findLimitedMission(3);
    ASSERT_NE(short3, nullptr);
    EXPECT_EQ(short3->firstRewards[0].item, 200);
    EXPECT_EQ(short3->firstRewards[0].count, 9);
    // Past the cut the item falls back to the empty-slot number, not to 0, while the count does
    // read 0.
    EXPECT_EQ(short3->firstRewards[1].item, MissionTableSet::kNoRewardItem);
    EXPECT_EQ(short3->firstRewards[1].count, 0);
    EXPECT_STREQ(short3->title.text(), "");
    EXPECT_STREQ(short3->description6.text(), "");
    const MissionTableSet::MasterMission* unended = m_set.findMasterMission(1);
    ASSERT_NE(unended, nullptr);
    EXPECT_EQ(unended->rewards[0].item, 50);
    EXPECT_STREQ(unended->title.text(), "t");
    // The bytes are there but no end, so the text is dropped whole, not kept in part.
    EXPECT_STREQ(unended->description.text(), "");
    EXPECT_TRUE(logged(1, "row 0 (\"LimitedMission\") is shorter than its fields"));
    EXPECT_TRUE(logged(1, "row 1 (\"MasterMission\") is shorter than its fields"));
}

}  // namespace
