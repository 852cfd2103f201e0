// Side quests (titles, step texts, part results, ranks, school grades) and
// the navigation hints of the field HUD and the notebook; the chapter record
// that the notebook tables carry too.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

// The chapter record of the "QSChapter" rows.
struct ChapterData {
    std::uint16_t id = 0;
    TableString name;
    std::uint16_t value = 0;
    // The quest report's grade thresholds of the chapter ("QSChapterGrade"
    // rows of the quest table; 0 for the plain rows).
    std::uint16_t thresholds[3] = {};
    bool used = false;
};

// Reads one "QSChapter" payload into record.
void readChapter(TableRowReader& rows, ChapterData& record);

class QuestTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct QuestTitleData {
        std::uint16_t id = 0;
        std::uint8_t flags = 0;
        std::uint16_t chapter = 0;
        std::uint16_t param = 0;
        std::uint8_t param2 = 0;
        std::int32_t rewardMoney = 0;
        std::uint16_t rewardItem = 0;
        std::uint16_t altRewardItem = 0;
        std::uint16_t altRewardFlag = 0;
        std::uint16_t param3 = 0;
        TableString title;
        TableString client;
        bool used = false;
    };
    struct QuestTextData {
        std::uint16_t questId = 0;
        std::uint8_t step = 0;
        TableString text;
        std::uint8_t skip = 0;
        bool used = false;
    };
    struct QuestPartResultData {
        std::uint16_t id = 0;
        std::uint16_t param = 0;
        std::uint16_t ap[3] = {};
        bool used = false;
    };
    struct QuestRankData {
        std::uint16_t rank = 0;
        TableString name;
        std::uint16_t points = 0;
        std::uint16_t rewardItem = 0;
        std::uint16_t altRewardItem = 0;
        std::uint16_t altRewardFlag = 0;
        bool used = false;
    };
    struct SchoolGradeData {
        std::uint16_t points = 0;
        TableString name;
        std::uint16_t grade = 0;
        std::uint16_t rewardItem = 0;
        std::uint16_t value3 = 0;
        std::uint16_t reserved = 0;
        std::uint16_t value4 = 0;
        std::uint16_t value5 = 0;
        std::int16_t bonus[3] = {};
        bool used = false;
    };

    static constexpr std::uint32_t kSetCount = 2;

    // Fills set 1 from "t_quest"; set 0 stays empty (every caller asks set 1).
    QuestTable();
    const QuestTitleData* find(std::uint16_t id, std::uint32_t set) const;
    const QuestTextData* findText(std::uint16_t questId, std::uint8_t step, std::uint32_t set) const;
    const QuestPartResultData* findPartResult(std::uint16_t id) const;
    const QuestRankData* findRank(std::uint16_t rank) const;
    // The grade whose points equal the value exactly.
    const SchoolGradeData* findGrade(std::uint16_t points) const;
    // The grade of the last record, in file order, whose points are reached
    // before the first that needs more; 0 when none is reached.
    std::uint16_t getGradeForPoints(std::uint32_t points) const;
    // The points of the last grade; 0 without grades.
    std::uint16_t getMaxGradePoints() const;

    Zizuz::PArray<ChapterData> chapters[kSetCount];
    Zizuz::PArray<QuestTitleData> titles[kSetCount];
    TableIdIndex titlesIndex[kSetCount];
    Zizuz::PArray<QuestTextData> texts[kSetCount];
    Zizuz::PArray<QuestPartResultData> partResults;
    TableIdIndex partResultsIndex;
    Zizuz::PArray<QuestRankData> ranks;
    Zizuz::PArray<SchoolGradeData> grades;
    std::int32_t trophyQuestCount = 0;

private:
    void readSet(std::uint32_t set);
};

// Also a KX3Interface in the game; the flag and work tests are the application's.
class NaviTextTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    struct NaviTextData {
        std::uint16_t id = 0;
        std::uint16_t flags = 0;
        TableString text;
        std::uint16_t category = 0;
        std::uint16_t groupMask = 0;
        std::uint16_t requiredFlag = 0;
        std::uint16_t doneFlag1 = 0;
        std::uint16_t doneFlag2 = 0;
        bool used = false;
    };

    static constexpr std::uint16_t kSubEntry = 0x1;
    static constexpr std::uint16_t kPriority = 0x2;

    NaviTextTable();
    const NaviTextData* find(std::uint16_t id) const;
    const NaviTextData* getAt(std::uint16_t index) const;
    // The n-th active hint: priority hints first, then the others, numbered
    // together, so a priority hint does not hide the first ordinary one.
    const NaviTextData* getActive(std::uint16_t n) const;
    // Whether the hint applies now (party group, flags, endless-dungeon mode).
    static bool isActive(const NaviTextData& entry);

    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<NaviTextData> entries;
    TableIdIndex entriesIndex;
};
