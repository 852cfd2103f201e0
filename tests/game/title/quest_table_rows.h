// A quest table for the quest tests, written as "t_quest" below the working
// folder: quest rows (number, flags, chapter, points, money, items and the
// flag that picks the second item), ranks, point levels and the number of
// quests the quest achievement needs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/tbl/tbl_writer.h"

namespace QuestTest {

struct QuestRow {
    int id;
    int flags = 0;
    int chapter = 0;
    int points = 0;
    int money = 0;
    int item = 9999;
    int altItem = 9999;
    int altFlag = 0;
};

inline TblTool::Row questRow(const QuestRow& q) {
    using N = std::int64_t;
    return TblTool::schemaRow("QSTitle", {{"id", N{q.id}},
                                         {"flags", N{q.flags}},
                                         {"title", std::string("quest")},
                                         {"client", std::string("client")},
                                         {"chapter", N{q.chapter}},
                                         {"param2", N{q.points}},
                                         {"rewardMoney", N{q.money}},
                                         {"rewardItem", N{q.item}},
                                         {"altRewardItem", N{q.altItem}},
                                         {"altRewardFlag", N{q.altFlag}}});
}

inline TblTool::Row rankRow(int rank, int points, const std::string& name, int item = 0) {
    using N = std::int64_t;
    return TblTool::schemaRow("QSRank",
                              {{"rank", N{rank}}, {"name", name}, {"points", N{points}}, {"rewardItem", N{item}}});
}

// A chapter with the report's three grade thresholds.
inline TblTool::Row chapterGradeRow(int chapter, int t1, int t2, int t3) {
    using N = std::int64_t;
    return TblTool::schemaRow("QSChapterGrade", {{"id", N{chapter}},
                                                 {"name", std::string("chapter")},
                                                 {"t1", N{t1}},
                                                 {"t2", N{t2}},
                                                 {"t3", N{t3}}});
}

// A point level: its number and the quest points it needs.
inline TblTool::Row levelRow(int level, int threshold) {
    using N = std::int64_t;
    return TblTool::schemaRow("SchoolGrade", {{"points", N{threshold}}, {"grade", N{level}}, {"name", std::string("lv")}});
}

inline TblTool::Row trophyRow(int count) {
    return TblTool::schemaRow("QSTrophyCheck", {{"count", std::int64_t{count}}});
}

// Writes data/text/dat/t_quest.tbl below the working folder.
inline bool writeQuestTable(const std::vector<TblTool::Row>& rows) {
    TblTool::Table table;
    table.rows = rows;
    const std::filesystem::path path = std::filesystem::current_path() / "data/text/dat/t_quest.tbl";
    std::filesystem::create_directories(path.parent_path());
    return TblTool::writeFileBytes(path.string(), TblTool::writeTable(table));
}

}  // namespace QuestTest
