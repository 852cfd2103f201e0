/*
 * Writes t_quest and t_navi files and checks the tables built from them. Quest rows go into set 1
 * of two sets and are looked up by id and set, while school grades are searched by points. The
 * hint table combines each hint's own fields with live state, namely work value 92 and the app
 * flags, so its results change without a reload. Tests of hints therefore set that state first and
 * then ask again.
 */
#include "game/tables/quest_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// The grade name is the same throughout, because the tests tell grades apart by number and points.
TblTool::Row grade(int points, int number) {
    return row("SchoolGrade", {{"points", N{points}}, {"grade", N{number}}, {"name", S{"g"}}});
}

TEST_F(TableFixture, QuestRowsLandInSetOne) {
    TblTool::Table table;
    table.rows = {
        row("QSTrophyCheck", {{"count", N{5}}}),
        row("QSChapter", {{"id", N{2}}, {"name", S{"Chapter 2"}}, {"value", N{9}}}),
        row("QSTitle", {{"id", N{7}}, {"flags", N{3}}, {"title", S{"Lost cat"}}, {"client", S{"Mira"}}, {"param", N{11}},
                        {"chapter", N{2}}, {"param2", N{4}}, {"rewardMoney", N{-300}}, {"rewardItem", N{100}},
                        {"altRewardItem", N{101}}, {"altRewardFlag", N{900}}, {"param3", N{12}}}),
        row("QSText", {{"questId", N{7}}, {"step", N{31}}, {"text", S{"Done."}}, {"skip", N{1}}}),
        // A longer kind name is still a step text; the trophy count is
        // tested before every other kind.
        TblTool::Row{"QSTextEx", row("QSText", {{"questId", N{7}}, {"step", N{0}}}).payload},
        TblTool::Row{"QSTrophyCheckQSText", row("QSTrophyCheck", {{"count", N{40}}}).payload},
        row("QSPartResultAP", {{"id", N{1}}, {"param", N{2}}, {"ap0", N{3}}, {"ap2", N{5}}}),
        row("QSRank", {{"rank", N{1}}, {"name", S{"Bronze"}}, {"points", N{50}}, {"rewardItem", N{200}}}),
        grade(0, 1),
        grade(100, 2),
        grade(300, 3),
    };
    // The counts are given by hand because QSTextEx has to be counted under QSText, which makes
    // two step texts. The trophy kinds have no entry and are read all the same.
    table.computedKinds = false;
    table.kinds = {{"QSChapter", 1}, {"QSTitle", 1},       {"QSText", 2}, {"QSPartResultAP", 1},
                   {"QSRank", 1},    {"SchoolGrade", 3}};
    writeTable("t_quest", table);
    QuestTable quests;

    EXPECT_EQ(quests.trophyQuestCount, 40) << "a later trophy row replaces the earlier";
    EXPECT_EQ(quests.find(7, 0), nullptr) << "set 0 is always empty";
    EXPECT_EQ(quests.titles[0].count(), 0u);
    const QuestTable::QuestTitleData* title = quests.find(7, 1);
    ASSERT_NE(title, nullptr);
    // The two values after the strings are stored swapped.
    EXPECT_EQ(title->param, 11);
    EXPECT_EQ(title->chapter, 2);
    EXPECT_EQ(title->flags, 3);
    EXPECT_EQ(title->param2, 4);
    EXPECT_EQ(title->rewardMoney, -300);
    EXPECT_EQ(title->altRewardFlag, 900);
    EXPECT_EQ(title->param3, 12);
    EXPECT_STREQ(title->title.text(), "Lost cat");
    EXPECT_STREQ(title->client.text(), "Mira");
    EXPECT_EQ(quests.find(8, 1), nullptr);
    // A set number past the last set gives null, as an unknown id does.
    EXPECT_EQ(quests.find(7, 2), nullptr);

    // A step text is found by quest, step and set together. The checks below change the set and
    // the step in turn, and each change makes the lookup fail.
    ASSERT_NE(quests.findText(7, 31, 1), nullptr);
    EXPECT_STREQ(quests.findText(7, 31, 1)->text.text(), "Done.");
    EXPECT_EQ(quests.findText(7, 31, 1)->skip, 1);
    // This text comes from the row of kind QSTextEx.
    EXPECT_NE(quests.findText(7, 0, 1), nullptr);
    EXPECT_EQ(quests.findText(7, 31, 0), nullptr);
    EXPECT_EQ(quests.findText(7, 30, 1), nullptr);

    EXPECT_EQ(quests.chapters[1][0].value, 9);
    EXPECT_STREQ(quests.chapters[1][0].name.text(), "Chapter 2");
    EXPECT_EQ(quests.findPartResult(1)->ap[2], 5);
    EXPECT_EQ(quests.findRank(1)->points, 50);
    EXPECT_EQ(quests.findRank(2), nullptr);
    // findGrade needs the exact points of a record, so 101 finds nothing. getGradeForPoints,
    // tested below, takes the last record reached instead.
    EXPECT_EQ(quests.findGrade(100)->grade, 2);
    EXPECT_EQ(quests.findGrade(101), nullptr);
    EXPECT_EQ(quests.getMaxGradePoints(), 300);
}

TEST_F(TableFixture, SchoolGradeForPoints) {
    struct Case {
        std::vector<std::pair<int, int>> grades;  // points, grade
        std::uint32_t points;
        std::uint16_t expected;
    } cases[] = {
        {{{10, 1}, {100, 2}}, 9, 0},          // below the first record
        {{{10, 1}, {100, 2}}, 10, 1},         // equal to a record's points
        {{{10, 1}, {100, 2}}, 99, 1},
        {{{10, 1}, {100, 2}}, 5000, 2},
        {{{10, 1}, {300, 3}, {100, 2}}, 200, 1},  // stops at the first record with more points
        {{}, 50, 0},
    };
    // Each case overwrites t_quest and constructs a new table, since a table keeps what it read
    // when it was built.
    for (const Case& c : cases) {
        std::vector<TblTool::Row> rows;
        for (const auto& [points, number] : c.grades) {
            rows.push_back(grade(points, number));
        }
        writeRows("t_quest", rows);
        QuestTable quests;
        // For 200 points with records at 10, 300 and 100, the search takes grade 1 at 10 and stops
        // at 300, so it does not see the record at 100. Grades must therefore be stored in
        // ascending order of points. With none reached, the result is 0.
        EXPECT_EQ(quests.getGradeForPoints(c.points), c.expected) << c.points << " points, " << c.grades.size() << " grades";
    }
    // The last case left a file without grades, so the maximum falls back to 0.
    QuestTable empty;
    EXPECT_EQ(empty.getMaxGradePoints(), 0);
}

TEST_F(TableFixture, QuestOverCountDropsTheRow) {
    TblTool::Table table;
    // Rank 2 is the row beyond the count. The title after it shows whether reading continues.
    table.rows = {row("QSRank", {{"rank", N{1}}}), row("QSRank", {{"rank", N{2}}}),
                  row("QSTitle", {{"id", N{3}}})};
    table.computedKinds = false;
    table.kinds = {{"QSRank", 1}, {"QSTitle", 1}};
    writeTable("t_quest", table);
    QuestTable quests;
    EXPECT_TRUE(logged(1, "QuestTable():構造体件数をオーバーした。\n"));
    EXPECT_EQ(quests.findRank(2), nullptr);
    EXPECT_NE(quests.find(3, 1), nullptr) << "the walk goes on after a dropped row";
}

// Builds a hint row from the three cells that the hint tests vary most, added to any extra cells.
// Cells not named are left to the row builder.
TblTool::Row hint(int id, int flags, int groupMask, TblTool::NamedValues more = {}) {
    more.push_back({"id", N{id}});
    more.push_back({"flags", N{flags}});
    more.push_back({"groupMask", N{groupMask}});
    return row("NaviTextData", more);
}

// Asks for the active hints by number from 0 to 4 and puts -1 where there is none. The list thus
// shows both the order and the point where the numbering ends.
std::vector<int> activeIds(const NaviTextTable& table) {
    std::vector<int> ids;
    for (std::uint16_t n = 0; n < 5; ++n) {
        const NaviTextTable::NaviTextData* e = table.getActive(n);
        ids.push_back(e != nullptr ? e->id : -1);
    }
    return ids;
}

TEST_F(TableFixture, ActiveHintsCountOnceOverBothPasses) {
    // Hint 2 has the priority flag value 2, hint 4 belongs to group 2 instead of group 1, and hint
    // 5 is a sub-entry.
    writeRows("t_navi", {hint(1, 0, 1), hint(2, 2, 1), hint(3, 0, 1), hint(4, 0, 2), hint(5, 1, 1)});
    NaviTextTable table;
    // Work 92 is a bit mask of groups. A hint in an ordinary group is active when its groupMask
    // shares a bit with it: 1 admits hints 1, 2, 3 and 5, and 3 admits hint 4 as well.
    m_app.setWork(92, 1);
    // The priority hint comes first and the ordinary ones follow it in the
    // same numbering: hint 1 is not hidden behind it.
    EXPECT_EQ(activeIds(table), (std::vector<int>{2, 1, 3, 5, -1}));
    m_app.setWork(92, 3);
    EXPECT_EQ(activeIds(table), (std::vector<int>{2, 1, 3, 4, 5}));
    m_app.setWork(92, 0);
    EXPECT_EQ(activeIds(table), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(table.getAt(4)->flags & NaviTextTable::kSubEntry, 1);
    // getAt counts all records, active or not, so index 5 is past the end of five hints.
    EXPECT_EQ(table.getAt(5), nullptr);
    EXPECT_EQ(table.find(4)->groupMask, 2);
}

TEST_F(TableFixture, HintGroupRules) {
    // flags: 826 hints off, 29256 the endless dungeon.
    struct Case {
        int groupMask;
        int category;
        std::int32_t groups;
        bool hintsOff;
        bool endless;
        bool active;
    } cases[] = {
        {1, 0, 1, false, false, true},
        {1, 0, 2, false, false, false},
        {1, 3, 0, false, false, true},   // category 3: every party group
        {1, 3, 0, true, false, false},
        {1, 3, 0, false, true, false},
        {32, 0, 0, true, false, true},   // 32: shown while hints are off
        {32, 0, 32, false, false, true},
        {32, 3, 0, false, false, true},
        {32, 0, 32, false, true, false},
        {16, 0, 0, false, true, true},   // 16 in the endless dungeon, whatever 826 says
        {16, 0, 0, true, true, true},
        {16, 0, 16, false, false, true},
        {16, 0, 16, true, false, false},
    };
    std::vector<TblTool::Row> rows;
    for (const Case& c : cases) {
        // The id equals the case number, and the rows are written in the order of the cases, so
        // record i belongs to case i.
        rows.push_back(hint(static_cast<int>(rows.size()), 0, c.groupMask, {{"category", N{c.category}}}));
    }
    writeRows("t_navi", rows);
    NaviTextTable table;
    for (std::uint16_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        m_app.setWork(92, c.groups);
        // Both flags are set or cleared for every case, since a flag left from the case before
        // would change the result.
        c.hintsOff ? m_app.setFlag(826) : m_app.resetFlag(826);
        c.endless ? m_app.setFlag(29256) : m_app.resetFlag(29256);
        EXPECT_EQ(NaviTextTable::isActive(*table.getAt(i)), c.active) << "case " << i;
    }
}

TEST_F(TableFixture, HintFlags) {
    // Hint 1 waits for flag 100, while hints 2 and 3 each have one of the two done flags. Fields
    // left out add no condition, which is why hints 2 and 3 show at the start.
    writeRows("t_navi", {hint(1, 0, 1, {{"requiredFlag", N{100}}}), hint(2, 0, 1, {{"doneFlag1", N{101}}}),
                         hint(3, 0, 1, {{"doneFlag2", N{102}}}), row("QSChapter", {{"id", N{4}}})});
    NaviTextTable table;
    m_app.setWork(92, 1);
    EXPECT_EQ(activeIds(table), (std::vector<int>{2, 3, -1, -1, -1}));
    m_app.setFlag(100);
    m_app.setFlag(101);
    // Flag 100 brings in hint 1 and flag 101 removes hint 2. Either done flag is enough to end a
    // hint.
    EXPECT_EQ(activeIds(table), (std::vector<int>{1, 3, -1, -1, -1}));
    m_app.setFlag(102);
    EXPECT_EQ(activeIds(table), (std::vector<int>{1, -1, -1, -1, -1}));
    // Chapters in the same file have an array of their own and do not appear among the hints.
    EXPECT_EQ(table.chapters[0].id, 4);
}

}  // namespace
