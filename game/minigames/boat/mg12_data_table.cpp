/*
 * Reads the course table in two passes. readRows copies the accepted rows into flat arrays and
 * counts how many belong to each course and difficulty; linkRecords then sizes each record's lists
 * by those counts and fills them with pointers into the arrays. The arrays must therefore not be
 * resized after linking, except by clear, which empties the records first. A refused row is logged
 * and skipped without failing the load.
 */
#include "game/minigames/boat/mg12_data_table.h"

#include <cmath>

#include "framework/core/text_helpers.h"

namespace Mg12 {
namespace {

constexpr const char* kOwner = "t_mg12";
// The three messages say, in order, that the difficulty is invalid, that the course number is
// invalid, and that there are more records than room for them.
constexpr const char* kBadDifficulty = "t_mg12:難易度が不正です。\n";
constexpr const char* kBadCourse = "t_mg12:コース番号が不正です。\n";
constexpr const char* kOverCount = "t_mg12:構造体件数をオーバーした。\n";

// A payload shorter than its kind's fixed size is refused whole.
bool hasBytes(const TableRowReader& rows, std::uint16_t size) {
    // A longer payload passes, and only its known leading bytes are read.
    if (rows.payloadLength() >= size) {
        return true;
    }
    frameworkLog(1, "%s: row %u (\"%s\") holds %u of its %u bytes and is refused.\n", kOwner, rows.rowIndex(),
                 rows.kind(), static_cast<unsigned>(rows.payloadLength()), static_cast<unsigned>(size));
    return false;
}

template <class T>
void sizeList(Zizuz::PArray<const T*>& list, std::int32_t n) {
    (void)list.resize(static_cast<std::uint32_t>(n));
    // Runs to the list's actual count rather than n, so it stays inside the list even if the
    // resize fell short.
    for (std::uint32_t i = 0; i < list.count(); ++i) {
        list[i] = nullptr;
    }
}

}  // namespace

DataTable::~DataTable() { clear(); }

void DataTable::clear() {
    // The records go first, because their lists point into the arrays emptied below.
    for (auto& course : courses) {
        for (CourseRecord& record : course) {
            record.points.resize(0);
            record.flags.resize(0);
            record.pointFill = 0;
            record.flagFill = 0;
        }
    }
    difficulties.resize(0);
    coursePoints.resize(0);
    flags.resize(0);
    base = BaseParam{};
    m_difficultyRead[0] = m_difficultyRead[1] = false;
    m_pointCount = 0;
    m_flagCount = 0;
}

bool DataTable::load() {
    // Emptying first means that a failed load leaves no old rows behind and a repeated one does
    // not add to them.
    clear();
    if (!LoadTableData("t_mg12")) {
        return false;
    }
    readRows();
    // Linking needs the final counts, so it waits until every row has been read. The stored rows
    // are copies, which is why the buffer can go afterwards.
    linkRecords();
    releaseBuffer();
    return true;
}

void DataTable::readRows() {
    (void)resizeRecords(difficulties, kindRows(*this, "DifficultyParam"));
    (void)resizeRecords(coursePoints, kindRows(*this, "CoursePoint"));
    (void)resizeRecords(flags, kindRows(*this, "FlagData"));
    // The arrays were sized above from the number of rows of each kind, so storing a row never has
    // to grow them.
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "BaseParam", true)) {
            if (!hasBytes(rows, kBaseParamBytes)) {
                continue;
            }
            // Read in file order; a further BaseParam row would replace these values.
            base.normalFlagScale = rows.f32();
            base.specialFlagScale = rows.f32();
            base.flagFadeTime = rows.f32();
        } else if (tableKindMatches(kind, "DifficultyParam", true)) {
            if (!hasBytes(rows, kDifficultyParamBytes)) {
                continue;
            }
            DifficultyParam row;
            rows.bytes(&row, kDifficultyParamBytes);
            // A row without a slot of its own (more indices than rows) is
            // refused like an index out of range.
            if (row.difficulty >= kDifficultyCount || row.difficulty >= difficulties.count()) {
                frameworkLog(1, "%s", kBadDifficulty);
                continue;
            }
            // The row's own difficulty picks the slot, not its place in the file, and a repeated
            // difficulty overwrites the earlier row. The mark lets difficultyParam tell a row that
            // was read from a slot still at its defaults.
            difficulties[row.difficulty] = row;
            m_difficultyRead[row.difficulty] = true;
        } else if (tableKindMatches(kind, "CoursePoint", true)) {
            if (!hasBytes(rows, kCoursePointBytes)) {
                continue;
            }
            CoursePoint point;
            rows.bytes(&point, kCoursePointBytes);
            // The course is signed here and can be negative; in FlagData it is an unsigned byte,
            // so the upper bound is enough there.
            if (point.course < 0 || point.course >= kCourseCount) {
                frameworkLog(1, "%s", kBadCourse);
                continue;
            }
            if (m_pointCount >= coursePoints.count()) {
                frameworkLog(1, "%s", kOverCount);
                continue;
            }
            // A route is shared by both difficulties, so each point counts for both: 30 points of
            // course 1 bring courses[1][0] and courses[1][1] to 30 each.
            for (CourseRecord& record : courses[point.course]) {
                ++record.pointFill;
            }
            coursePoints[m_pointCount++] = point;
        } else if (tableKindMatches(kind, "FlagData", true)) {
            if (!hasBytes(rows, kFlagDataBytes)) {
                continue;
            }
            // Read field by field because the payload is packed: three single bytes and two floats
            // make 11 bytes, while the struct has a padding byte before the floats.
            FlagData flag;
            flag.course = rows.u8();
            flag.difficulty = rows.u8();
            flag.kind = rows.u8();
            flag.position = rows.f32();
            flag.offset = rows.f32();
            if (flag.course >= kCourseCount) {
                frameworkLog(1, "%s", kBadCourse);
                continue;
            }
            if (flag.difficulty >= kDifficultyCount) {
                frameworkLog(1, "%s", kBadDifficulty);
                continue;
            }
            if (m_flagCount >= flags.count()) {
                frameworkLog(1, "%s", kOverCount);
                continue;
            }
            // Counted only after all the checks, so the count matches the flags actually stored.
            ++courses[flag.course][flag.difficulty].flagFill;
            flags[m_flagCount++] = flag;
        }
        // Rows of other kinds are stepped over by their length.
    }
}

void DataTable::linkRecords() {
    for (auto& course : courses) {
        for (CourseRecord& record : course) {
            // The fill fields hold the counts of the first pass here; once the lists are sized
            // they return to 0 and serve as write positions below.
            sizeList(record.points, record.pointFill);
            sizeList(record.flags, record.flagFill);
            record.pointFill = 0;
            record.flagFill = 0;
        }
    }
    // Going through the array in order keeps the file's order, which Boat::setupCourse uses as the
    // order of the route.
    for (std::uint32_t i = 0; i < m_pointCount; ++i) {
        const CoursePoint& point = coursePoints[i];
        for (CourseRecord& record : courses[point.course]) {
            if (static_cast<std::uint32_t>(record.pointFill) < record.points.count()) {
                record.points[record.pointFill++] = &point;
            }
        }
    }
    for (std::uint32_t i = 0; i < m_flagCount; ++i) {
        const FlagData& flag = flags[i];
        CourseRecord& record = courses[flag.course][flag.difficulty];
        // Guards against a list that received fewer slots than were counted.
        if (static_cast<std::uint32_t>(record.flagFill) < record.flags.count()) {
            record.flags[record.flagFill++] = &flag;
        }
    }
}

// A pair in range always yields a record, even one without points or flags, so callers still have
// to check the counts.
const CourseRecord* DataTable::courseRecord(std::int32_t course, std::int32_t difficulty) const {
    if (course < 0 || course >= kCourseCount || difficulty < 0 || difficulty >= kDifficultyCount) {
        return nullptr;
    }
    return &courses[course][difficulty];
}

const DifficultyParam* DataTable::difficultyParam(std::int32_t difficulty) const {
    // A slot is marked only when its index lies within the array, so the mark also covers the
    // access below.
    if (difficulty < 0 || difficulty >= kDifficultyCount || !m_difficultyRead[difficulty]) {
        return nullptr;
    }
    return &difficulties[static_cast<std::uint32_t>(difficulty)];
}

bool DataTable::isPlayable(std::int32_t course, std::int32_t difficulty) const {
    const CourseRecord* record = courseRecord(course, difficulty);
    const DifficultyParam* row = difficultyParam(difficulty);
    if (record == nullptr || row == nullptr || record->points.count() == 0) {
        return false;
    }
    // The course is known to be in range here, since courseRecord would otherwise have returned
    // null. The finite test is there for infinity; a NaN would fail the comparison with 0 as well.
    const float speed = row->boatSpeed[course];
    return std::isfinite(speed) && speed > 0.0f;
}

}  // namespace Mg12
