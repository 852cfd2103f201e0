// The story routes' table "t_route": every section with the routes it belongs
// to, its place in story order, the flag that marks it reached and the
// cross-route requirements that hold it back; the chapter numbering; and the
// lane pictures each route shows as the story advances. The route screen reads
// a fresh one each time the field builds the screen.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class RouteMenuTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kNoChapter = 0xFFFF;

    // The route records live in here (the quest table has a ChapterData of its
    // own). Both masks come before both order values, while the file
    // interleaves them (mask, order, mask, order).
    struct SectionData {
        std::uint16_t routeMask = 0;
        std::uint16_t order = 0;
        std::uint16_t reachedFlag = 0;
        std::uint16_t needMaskA = 0;
        std::uint16_t needMaskB = 0;
        std::uint16_t needOrderA = 0;
        std::uint16_t needOrderB = 0;
        std::uint16_t revealFlag = 0;
        std::uint16_t showFlags = 0;
        std::uint16_t picture = 0;
        TableString title;
        TableString subtitle;

        // Bit 1 hides the section once flags 771 and 1533 are both set; bit 2
        // shows it only from then on.
        bool isShown() const;
    };

    struct SectionDefData {
        std::uint16_t chapter = 0;
        std::uint16_t order = 0;
    };

    struct ChapterData {
        std::uint16_t chapter = 0;
        std::uint8_t firstNumber = 0;
        std::uint8_t secondNumber = 0;
    };

    struct RouteChrData {
        std::uint16_t route = 0;
        TableString laneImage;
        TableString highlightImage;
        std::uint16_t needMaskA = 0;
        std::uint16_t needMaskB = 0;
        std::uint16_t needOrderA = 0;
        std::uint16_t needOrderB = 0;
    };

    // Never fails: problems are logged and leave fewer rows.
    RouteMenuTable();

    // The largest order among the shown, reached sections of the routes in
    // the bit set (bit 0 route 0, bit 1 route 1, bit 2 route 2); 0 when none.
    std::uint16_t getRouteProgress(std::uint16_t routeBits) const;
    // A requirement (route bits, order) is met when the bits are 0 or every
    // named route's progress is strictly above the order.
    bool isRequirementMet(std::uint16_t routeBits, std::uint16_t order) const;
    // Both requirements of the record met; null is never active.
    bool isRouteChrActive(const RouteChrData* record) const;

    // Records in file order.
    Zizuz::PArray<SectionData> sections;
    Zizuz::PArray<SectionDefData> sectionDefs;
    Zizuz::PArray<ChapterData> chapters;
    Zizuz::PArray<RouteChrData> routeChrs;
};
