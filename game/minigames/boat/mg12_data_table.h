// The boat course's tuning data "t_mg12": the flag sizes, one row of
// parameters per difficulty, the route points of the four courses and the
// flags placed along them. Read once at the game's set-up; the per-course
// records point into the table's arrays and stay valid while it lives.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

namespace Mg12 {

constexpr std::int32_t kCourseCount = 4;
constexpr std::int32_t kDifficultyCount = 2;

// The sizes of the four kinds' payloads in the file.
constexpr std::uint16_t kBaseParamBytes = 12;
constexpr std::uint16_t kDifficultyParamBytes = 48;
constexpr std::uint16_t kCoursePointBytes = 20;
constexpr std::uint16_t kFlagDataBytes = 11;

struct BaseParam {
    float normalFlagScale = 0.0f;
    float specialFlagScale = 0.0f;
    // Seconds over which a collected flag fades out.
    float flagFadeTime = 0.0f;
};

// Stored whole, as the file holds it.
struct DifficultyParam {
    std::uint8_t difficulty = 0;
    // Points to clear courses 0 to 2; course 3 has none.
    std::uint8_t clearThreshold[3] = {};
    float normalHitRadius = 0.0f;
    float specialHitRadius = 0.0f;
    float steeringGain = 0.0f;
    // How strongly sideways speed rolls the float.
    float rollCoupling = 0.0f;
    // Seconds the float may lie at its roll limit before it capsizes.
    float capsizeTime = 0.0f;
    // Build-up per second and maximum of the counter-lean bonus.
    float counterLeanRate = 0.0f;
    float counterLeanMax = 0.0f;
    // World units a second, per course.
    float boatSpeed[4] = {};
};
static_assert(sizeof(DifficultyParam) == kDifficultyParamBytes);

// Stored whole, as the file holds it.
struct CoursePoint {
    std::int32_t course = 0;
    float position[3] = {};
    // Degrees: the largest angle between the boat's heading and the tow rope
    // on the segment that starts here.
    float keepAngle = 0.0f;
};
static_assert(sizeof(CoursePoint) == kCoursePointBytes);

struct FlagData {
    // Flag kinds.
    static constexpr std::uint8_t kNormal = 10;
    static constexpr std::uint8_t kSpecial = 11;
    static constexpr std::uint8_t kDoubleNormal = 12;

    std::uint8_t course = 0;
    std::uint8_t difficulty = 0;
    std::uint8_t kind = 0;
    // Horizontal distance along the boat's route from its first point.
    float position = 0.0f;
    // Signed sideways offset from the route.
    float offset = 0.0f;
};

// One course on one difficulty: its route points (shared by both
// difficulties) and its flags, each in file order.
struct CourseRecord {
    Zizuz::PArray<const CoursePoint*> points;
    Zizuz::PArray<const FlagData*> flags;
    std::int32_t pointFill = 0;
    std::int32_t flagFill = 0;
};

class DataTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    ~DataTable() override;

    // Reads "t_mg12". False, with everything empty, when the file cannot be
    // loaded; true otherwise, also when single rows were refused.
    bool load();

    // Null for a course or difficulty out of range.
    const CourseRecord* courseRecord(std::int32_t course, std::int32_t difficulty) const;
    // The row read for a difficulty; null when the file had none.
    const DifficultyParam* difficultyParam(std::int32_t difficulty) const;
    // Whether a run of the course can be set up: a difficulty row, at least
    // one route point and a positive, finite boat speed (else the boat's
    // route would never end).
    bool isPlayable(std::int32_t course, std::int32_t difficulty) const;

    BaseParam base;
    Zizuz::PArray<DifficultyParam> difficulties;
    Zizuz::PArray<CoursePoint> coursePoints;
    Zizuz::PArray<FlagData> flags;
    CourseRecord courses[kCourseCount][kDifficultyCount];

private:
    void clear();
    void readRows();
    void linkRecords();

    // Which difficulty slots a row was stored in.
    bool m_difficultyRead[kDifficultyCount] = {};
    std::uint32_t m_pointCount = 0;
    std::uint32_t m_flagCount = 0;
};

}  // namespace Mg12
