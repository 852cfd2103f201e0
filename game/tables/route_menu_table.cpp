/*
 * Loads the route table into four record arrays and answers how far each story route has advanced.
 * The constructor sizes the arrays from the row counts, then fills them in one pass over the rows.
 * Progress is not stored: each query walks the sections again and tests the current flags, so the
 * answer can change between calls. Requirement checks build on progress, and the lane picture
 * check combines two of them.
 */
#include "game/tables/route_menu_table.h"

namespace {

using SectionData = RouteMenuTable::SectionData;
using SectionDefData = RouteMenuTable::SectionDefData;
using RouteChapterData = RouteMenuTable::ChapterData;
using RouteChrData = RouteMenuTable::RouteChrData;

constexpr const char* kRouteOwner = "RouteMenuTable";
constexpr std::int32_t kStoryFlagA = 771;
constexpr std::int32_t kStoryFlagB = 1533;

enum class RouteRowKind { Section, SectionDef, Chapter, RouteChr, Other };

// Substring tests in this order, the first match winning.
RouteRowKind routeRowKindOf(const char* kind) {
    if (tableKindMatches(kind, "SectionData")) {
        return RouteRowKind::Section;
    }
    // "SectionDefData" does not contain "SectionData", since "Def" stands in between, so the test
    // above cannot claim these rows.
    if (tableKindMatches(kind, "SectionDefData")) {
        return RouteRowKind::SectionDef;
    }
    if (tableKindMatches(kind, "ChapterData")) {
        return RouteRowKind::Chapter;
    }
    return tableKindMatches(kind, "RouteChrData") ? RouteRowKind::RouteChr : RouteRowKind::Other;
}

bool bothStoryFlags() { return tableFlagIsSet(kStoryFlagA) && tableFlagIsSet(kStoryFlagB); }

// A row past its kind's count is still read through, then dropped.
template <class T>
T* slotFor(Zizuz::PArray<T>& records, std::uint32_t& next, T& spare) {
    T* r = takeCountedRecord(records, next, kRouteOwner);
    if (r == nullptr) {
        // Cleared for each dropped row, so nothing of the previous one lingers in it.
        spare = T();
        return &spare;
    }
    return r;
}

}  // namespace

bool RouteMenuTable::SectionData::isShown() const {
    // With both bits set (showFlags 6) the section stays hidden in either state: here once the
    // flags are set, at the last return before that.
    if ((showFlags & 2) != 0 && bothStoryFlags()) {
        return false;
    }
    if ((showFlags & 4) == 0) {
        return true;
    }
    return bothStoryFlags();
}

RouteMenuTable::RouteMenuTable() {
    // After a failed load the arrays stay empty, so progress is 0 and a requirement that names a
    // route is not met.
    if (!LoadTableData("t_route")) {
        return;
    }
    resizeRecords(sections, kindRows(*this, "SectionData"));
    resizeRecords(sectionDefs, kindRows(*this, "SectionDefData"));
    resizeRecords(chapters, kindRows(*this, "ChapterData"));
    resizeRecords(routeChrs, kindRows(*this, "RouteChrData"));
    // One counter per kind, so rows of different kinds may be mixed in the file and each array
    // still fills without gaps.
    std::uint32_t next[4] = {};
    SectionData spareSection;
    SectionDefData spareDef;
    RouteChapterData spareChapter;
    RouteChrData spareChr;
    TableRowReader rows(*this, kRouteOwner);
    while (rows.next()) {
        const RouteRowKind kind = routeRowKindOf(rows.kind());
        if (kind == RouteRowKind::Other) {
            // The file's rule: an unknown kind stops the reading, so it and
            // every later row stay unread.
            break;
        }
        if (kind == RouteRowKind::Section) {
            SectionData* s = slotFor(sections, next[0], spareSection);
            s->routeMask = rows.u16();
            s->order = rows.u16();
            s->reachedFlag = rows.u16();
            // Each read takes the next field of the row, so these lines must keep the file's
            // order. Sorting them like the struct would swap needMaskB and needOrderA.
            s->needMaskA = rows.u16();
            s->needOrderA = rows.u16();
            s->needMaskB = rows.u16();
            s->needOrderB = rows.u16();
            s->revealFlag = rows.u16();
            s->showFlags = rows.u16();
            s->picture = rows.u16();
            rows.str(s->title);
            rows.str(s->subtitle);
        } else if (kind == RouteRowKind::SectionDef) {
            SectionDefData* d = slotFor(sectionDefs, next[1], spareDef);
            d->chapter = rows.u16();
            d->order = rows.u16();
        } else if (kind == RouteRowKind::Chapter) {
            RouteChapterData* c = slotFor(chapters, next[2], spareChapter);
            c->chapter = rows.u16();
            c->firstNumber = rows.u8();
            c->secondNumber = rows.u8();
        } else {
            RouteChrData* r = slotFor(routeChrs, next[3], spareChr);
            r->route = rows.u16();
            rows.str(r->laneImage);
            rows.str(r->highlightImage);
            r->needMaskA = rows.u16();
            r->needOrderA = rows.u16();
            r->needMaskB = rows.u16();
            r->needOrderB = rows.u16();
        }
    }
    releaseBuffer();
}

std::uint16_t RouteMenuTable::getRouteProgress(std::uint16_t routeBits) const {
    std::uint16_t progress = 0;
    for (const SectionData& s : sections) {
        if ((s.routeMask & routeBits) == 0 || s.reachedFlag == 0 || !s.isShown() || !tableFlagIsSet(s.reachedFlag)) {
            continue;
        }
        // Takes the maximum, so gaps do not matter: with orders 3 and 7 reached and 5 not,
        // progress is 7.
        if (s.order > progress) {
            progress = s.order;
        }
    }
    return progress;
}

bool RouteMenuTable::isRequirementMet(std::uint16_t routeBits, std::uint16_t order) const {
    for (std::uint16_t route = 0; route < 3; ++route) {
        const auto bit = static_cast<std::uint16_t>(1u << route);
        // For bits 5 and order 10, progress 11 on route 0 passes but 10 on route 2 fails. Order 0
        // still demands a reached section with an order above 0. Bits above the third are not
        // looked at.
        if ((routeBits & bit) != 0 && getRouteProgress(bit) <= order) {
            return false;
        }
    }
    return true;
}

bool RouteMenuTable::isRouteChrActive(const RouteChrData* record) const {
    return record != nullptr && isRequirementMet(record->needMaskA, record->needOrderA) &&
           isRequirementMet(record->needMaskB, record->needOrderB);
}
