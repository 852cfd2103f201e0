/*
 * Loads the quest list with its ranks and school grades, and the navigation hints, then answers
 * lookups on them. Quest titles, texts and chapters are kept per set, while part results, ranks
 * and grades are shared by all sets. Loading runs entirely in the constructors: records are filled
 * first, then the id indexes are built over them. The hint queries also depend on live game state,
 * as they test flags and a work value at each call, so their answers can change while the table
 * does not.
 */
#include "game/tables/quest_tables.h"

#include <initializer_list>

#include "game/app/kx3_app.h"

namespace {

// The flags and work the navigation hints depend on.
constexpr std::uint16_t kHintsOffFlag = 826;
// While this flag is set, only hints of mask 16 pass the group test, besides those of mask 32 when
// the hints-off flag is set as well.
constexpr std::uint16_t kEndlessDungeonFlag = 29256;
// The work value is used as a bit mask and tested against each hint's groupMask.
constexpr std::uint32_t kPartyGroupWork = 92;
// A hint of this category needs no common group bit, but the hints-off and endless-dungeon flags
// still apply to it.
constexpr std::uint16_t kEveryGroupCategory = 3;

}  // namespace

// Reads the three cells that every chapter row begins with and leaves the reader just behind them,
// so that readSet can go on with the thresholds of a graded chapter. The notebook tables and the
// hint table use it too, so a change here alters how all their files are read.
void readChapter(TableRowReader& rows, ChapterData& r) {
    r.used = true;
    r.id = rows.u16();
    rows.str(r.name);
    r.value = rows.u16();
}

QuestTable::QuestTable() {
    // Set 0 has no file of its own: its pass would load nothing and count 0
    // rows of every kind.
    if (LoadTableData("t_quest")) {
        readSet(1);
    }
    releaseBuffer();
    // Runs over every set, including those that were not loaded, so each has an index built from
    // its own array even when that is empty.
    for (std::uint32_t set = 0; set < kSetCount; ++set) {
        indexRecordsById(titles[set], titlesIndex[set]);
    }
    indexRecordsById(partResults, partResultsIndex);
}

// Needs the quest file loaded, and the buffer must stay until it returns. The set selects where
// chapters, titles and texts go; the other three arrays are resized and filled by each call
// whatever the set.
void QuestTable::readSet(std::uint32_t set) {
    // Plain and graded chapters share one array and one counter, so the room is the sum of both
    // row counts.
    resizeRecords(chapters[set], kindRows(*this, "QSChapter") + kindRows(*this, "QSChapterGrade"));
    resizeRecords(titles[set], kindRows(*this, "QSTitle"));
    resizeRecords(texts[set], kindRows(*this, "QSText"));
    resizeRecords(partResults, kindRows(*this, "QSPartResultAP"));
    resizeRecords(ranks, kindRows(*this, "QSRank"));
    resizeRecords(grades, kindRows(*this, "SchoolGrade"));
    // One counter per array, in the order of the resize calls above: chapters 0, titles 1, texts
    // 2, part results 3, ranks 4, grades 5.
    std::uint32_t next[6] = {};
    TableRowReader rows(*this, "QuestTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "QSTrophyCheck")) {
            // A single value and not a record: if the file has several such rows, the last one
            // stands.
            trophyQuestCount = rows.i32();
        } else if (tableKindMatches(kind, "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters[set], next[0], "QuestTable")) {
                readChapter(rows, *r);
                // Tested inside the chapter branch because a graded row has the same first three
                // cells; only the thresholds after them are extra.
                if (tableKindMatches(kind, "QSChapterGrade")) {
                    for (std::uint16_t& threshold : r->thresholds) {
                        threshold = rows.u16();
                    }
                }
            }
        } else if (tableKindMatches(kind, "QSTitle")) {
            QuestTitleData* r = takeCountedRecord(titles[set], next[1], "QuestTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->flags = rows.u8();
            rows.str(r->title);
            rows.str(r->client);
            // Stored swapped: the first goes to param, the second to chapter.
            r->param = rows.u16();
            r->chapter = rows.u16();
            r->param2 = rows.u8();
            r->rewardMoney = rows.i32();
            r->rewardItem = rows.u16();
            r->altRewardItem = rows.u16();
            r->altRewardFlag = rows.u16();
            r->param3 = rows.u16();
        } else if (tableKindMatches(kind, "QSText")) {
            QuestTextData* r = takeCountedRecord(texts[set], next[2], "QuestTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->questId = rows.u16();
            r->step = rows.u8();
            rows.str(r->text);
            r->skip = rows.u8();
        } else if (tableKindMatches(kind, "QSPartResultAP")) {
            QuestPartResultData* r = takeCountedRecord(partResults, next[3], "QuestTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->param = rows.u16();
            for (std::uint16_t& v : r->ap) {
                v = rows.u16();
            }
        } else if (tableKindMatches(kind, "QSRank")) {
            QuestRankData* r = takeCountedRecord(ranks, next[4], "QuestTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->rank = rows.u16();
            rows.str(r->name);
            r->points = rows.u16();
            r->rewardItem = rows.u16();
            r->altRewardItem = rows.u16();
            r->altRewardFlag = rows.u16();
        } else if (tableKindMatches(kind, "SchoolGrade")) {
            SchoolGradeData* r = takeCountedRecord(grades, next[5], "QuestTable");
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->points = rows.u16();
            rows.str(r->name);
            r->grade = rows.u16();
            r->rewardItem = rows.u16(9999);
            r->value3 = rows.u16();
            r->value4 = rows.u16();
            r->value5 = rows.u16();
            for (std::int16_t& v : r->bonus) {
                v = rows.i16();
            }
        }
    }
}

// The set is checked before it indexes the arrays, so a set out of range gives null.
const QuestTable::QuestTitleData* QuestTable::find(std::uint16_t id, std::uint32_t set) const {
    return set < kSetCount ? findRecordById(titles[set], titlesIndex[set], id) : nullptr;
}

// A quest has one text per step, so neither the quest id nor the step is enough alone. No index
// covers the pair, and the records are searched instead.
const QuestTable::QuestTextData* QuestTable::findText(std::uint16_t questId, std::uint8_t step, std::uint32_t set) const {
    if (set >= kSetCount) {
        return nullptr;
    }
    return findRecord(texts[set], [&](const QuestTextData& r) { return r.questId == questId && r.step == step; });
}

const QuestTable::QuestPartResultData* QuestTable::findPartResult(std::uint16_t id) const {
    return findRecordById(partResults, partResultsIndex, id);
}

const QuestTable::QuestRankData* QuestTable::findRank(std::uint16_t rank) const {
    return findRecord(ranks, [rank](const QuestRankData& r) { return r.rank == rank; });
}

// Matches the threshold itself, not the range it opens. With thresholds 100 and 250, a search for
// 180 matches no row; getGradeForPoints is the one that handles values in between.
const QuestTable::SchoolGradeData* QuestTable::findGrade(std::uint16_t points) const {
    return findRecord(grades, [points](const SchoolGradeData& r) { return r.points == points; });
}

// Keeps the grade of the last threshold reached and stops at the first one above the points. With
// thresholds 0, 100 and 250 for grades 1, 2 and 3, 180 points pass 0 and 100, stop at 250 and give
// 2. This relies on the rows being in ascending order of points. The result is 0 when there are no
// rows or the points lie below the first.
std::uint16_t QuestTable::getGradeForPoints(std::uint32_t points) const {
    std::uint16_t grade = 0;
    for (const SchoolGradeData& r : grades) {
        // An unfilled record must neither end the scan nor set the grade.
        if (!r.used) {
            continue;
        }
        if (points < r.points) {
            break;
        }
        grade = r.grade;
    }
    return grade;
}

// Returns the threshold of the last filled row, which is the highest only because the rows ascend.
// Without filled rows it is 0.
std::uint16_t QuestTable::getMaxGradePoints() const {
    std::uint16_t points = 0;
    for (const SchoolGradeData& r : grades) {
        points = r.used ? r.points : points;
    }
    return points;
}

NaviTextTable::NaviTextTable() {
    LoadTableData("t_navi");
    resizeRecords(chapters, kindRows(*this, "QSChapter"));
    resizeRecords(entries, kindRows(*this, "NaviTextData"));
    std::uint32_t nextChapter = 0;
    std::uint32_t nextEntry = 0;
    TableRowReader rows(*this, "NaviTextTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "QSChapter")) {
            if (ChapterData* r = takeCountedRecord(chapters, nextChapter, "QuestTable")) {
                readChapter(rows, *r);
            }
        } else if (tableKindMatches(rows.kind(), "NaviTextData")) {
            NaviTextData* r = takeRecord(entries, nextEntry);
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->flags = rows.u16();
            rows.str(r->text);
            r->category = rows.u16();
            r->groupMask = rows.u16();
            r->requiredFlag = rows.u16();
            r->doneFlag1 = rows.u16();
            r->doneFlag2 = rows.u16();
        }
    }
    releaseBuffer();
    // Lets find go by id; getAt and getActive go by the order of the rows instead.
    indexRecordsById(entries, entriesIndex);
}

const NaviTextTable::NaviTextData* NaviTextTable::find(std::uint16_t id) const {
    return findRecordById(entries, entriesIndex, id);
}

// The index is a position among the hint rows, not an id. The caller has to look at used and at
// the conditions itself.
const NaviTextTable::NaviTextData* NaviTextTable::getAt(std::uint16_t index) const {
    return index < entries.count() ? &entries[index] : nullptr;
}

bool NaviTextTable::isActive(const NaviTextData& e) {
    const KX3App* app = getApp();
    // Without an application no group bit is set, so the bit tests below fail and only category 3
    // or the flag cases can pass.
    const std::int32_t groups = app != nullptr ? app->getWork(kPartyGroupWork) : 0;
    const bool hintsOff = tableFlagIsSet(kHintsOffFlag);
    const bool endless = tableFlagIsSet(kEndlessDungeonFlag);
    const bool everyGroup = e.category == kEveryGroupCategory;
    bool group;
    // Mask 32 is the one case that the hints-off flag turns on: with it set the group test passes
    // even in the endless dungeon. Otherwise it needs the endless flag clear and either bit 32 in
    // the party groups or category 3.
    if (e.groupMask == 32) {
        group = hintsOff || (!endless && ((groups & 32) != 0 || everyGroup));
    } else if (e.groupMask == 16 && endless) {
        group = true;
    } else {
        // The ordinary case, which also takes mask 16 outside the endless dungeon. One common bit
        // is enough: mask 6 with groups 4 gives 4 and passes, mask 6 with groups 8 gives 0 and
        // needs category 3.
        group = !hintsOff && !endless && ((groups & e.groupMask) != 0 || everyGroup);
    }
    // The group alone does not make a hint active; the required flag and both done flags have to
    // pass too.
    return group && requiredFlagPasses(e.requiredFlag) && excludingFlagPasses(e.doneFlag1) &&
           excludingFlagPasses(e.doneFlag2);
}

// Counts from 0 over the hints active at this moment, priority ones first and each part in file
// order. If the active rows are plain, priority, plain, then n = 0 gives the second row, 1 the
// first, 2 the third and 3 null. A flag change between two calls can shift the numbering.
const NaviTextTable::NaviTextData* NaviTextTable::getActive(std::uint16_t n) const {
    // Not reset between the passes, so the plain hints continue the numbering where the priority
    // ones ended.
    std::uint32_t found = 0;
    for (const bool priority : {true, false}) {
        for (const NaviTextData& e : entries) {
            // Comparing the priority bit with the current pass puts each hint in exactly one of
            // the two passes, so none is counted twice.
            if (!e.used || ((e.flags & kPriority) != 0) != priority || !isActive(e)) {
                continue;
            }
            if (found == n) {
                return &e;
            }
            ++found;
        }
    }
    return nullptr;
}
