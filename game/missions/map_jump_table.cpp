/*
 * Fills the record arrays of the two fast-travel tables from their data files and answers lookups
 * on the destinations and regions. The MapJumpTable constructor sizes both arrays from the row
 * counts of their kinds, then walks the rows once and hands them to the matching reader. The
 * lookups are linear walks in file order, so the first match wins, and they return pointers into
 * the arrays or null. Those pointers hold only as long as the table lives and its arrays are not
 * resized. NaviIconTable differs in placing a record by its row index instead of counting the rows
 * of its kind.
 */
#include "game/missions/map_jump_table.h"

#include <cmath>

namespace {

constexpr const char* kMapJumpOwner = "MapJumpTable";
// 2^-23: the float comparison's tolerance for the "none" position.
constexpr float kViewTolerance = 1.1920929e-07f;


// The calls follow the column order of the row, so moving, adding or dropping one shifts the
// fields after it.
void readDestination(TableRowReader& rows, MapJumpData& d) {
    d.id = rows.u16();
    d.region = rows.u16();
    d.mapImage = rows.u16();
    d.group = rows.u16();
    d.isGroupHeader = rows.u8();
    d.noAutoUnlock = rows.u8();
    d.name = rows.view();
    d.map = rows.view();
    d.entry = rows.view();
    d.episode = rows.u16();
    d.x = rows.f32();
    d.y = rows.f32();
    d.z = rows.f32();
    d.angle = rows.f32();
    d.mapX = rows.u16();
    d.mapY = rows.u16();
    d.picture = rows.u16();
    d.order = rows.u16();
}

void readRegion(TableRowReader& rows, MapJumpRegionData& r) {
    r.id = rows.u16();
    r.viewX = rows.f32();
    r.viewZ = rows.f32();
    r.detailMap = rows.u8();
    r.group = rows.u16();
    r.order = rows.u16();
}

// Floats near 9999 lie about 0.001 apart, so with this tolerance just the exact value matches.
bool isNoView(float value) { return std::fabs(value - MapJumpTable::kNoViewPosition) < kViewTolerance; }

}  // namespace

MapJumpTable::MapJumpTable() {
    if (!LoadTableData("t_jump")) {
        return;
    }
    (void)resizeRecords(destinations, kindRows(*this, "MapJumpData"));
    (void)resizeRecords(regions, kindRows(*this, "MapJumpRegionData"));
    // Slot 0 counts the destinations taken so far, slot 1 the regions.
    std::uint32_t next[2] = {};
    TableRowReader rows(*this, kMapJumpOwner);
    while (rows.next()) {
        // The region kind is tested first: its name does not hold the
        // destination kind's, but the order keeps that true for any name.
        if (tableKindMatches(rows.kind(), "MapJumpRegionData")) {
            // Receives the fields when no record is left to take, so the row is still read but its
            // data is dropped.
            MapJumpRegionData spare;
            MapJumpRegionData* r = takeCountedRecord(regions, next[1], kMapJumpOwner);
            readRegion(rows, r != nullptr ? *r : spare);
        } else if (tableKindMatches(rows.kind(), "MapJumpData")) {
            MapJumpData spare;
            MapJumpData* d = takeCountedRecord(destinations, next[0], kMapJumpOwner);
            readDestination(rows, d != nullptr ? *d : spare);
        }
    }
    // Records the file did not fill stay as they were made: id 0, never found.
}

const MapJumpData* MapJumpTable::findDestination(std::uint16_t id) const {
    for (const MapJumpData& d : destinations) {
        // A header is found only when its episode marks it as a destination; other headers are
        // reached through findGroupHeader. Asking for id 0 gives null even though unfilled records
        // carry that id.
        if (d.id != 0 && d.id == id && (d.isGroupHeader == 0 || d.episode == kSelfDestinationEpisode)) {
            return &d;
        }
    }
    return nullptr;
}

const MapJumpData* MapJumpTable::findGroupHeader(std::uint16_t group) const {
    for (const MapJumpData& d : destinations) {
        if (d.id != 0 && d.isGroupHeader != 0 && d.group == group) {
            return &d;
        }
    }
    return nullptr;
}

const MapJumpRegionData* MapJumpTable::findRegion(std::uint16_t id) const {
    for (const MapJumpRegionData& r : regions) {
        // Id 0 is not refused here, unlike in findDestination, so it can match an unfilled record.
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

const MapJumpRegionData* MapJumpTable::findRegionByGroup(std::uint16_t group) const {
    for (const MapJumpRegionData& r : regions) {
        if (r.group == group) {
            return &r;
        }
    }
    return nullptr;
}

std::uint16_t MapJumpTable::getEpisodeOfDestination(std::uint16_t id) const {
    const MapJumpData* d = findDestination(id);
    // 0 also stands for an unknown id, so a caller cannot tell that from a row whose episode is 0.
    return d != nullptr ? d->episode : 0;
}

std::uint16_t MapJumpTable::getEpisodeOfGroup(std::uint16_t group) const {
    const MapJumpData* d = findGroupHeader(group);
    return d != nullptr ? d->episode : 0;
}

void MapJumpTable::collectEpisode(std::uint16_t episode, Zizuz::PArray<const MapJumpData*>& list) const {
    list.reset();
    for (const MapJumpData& d : destinations) {
        if (d.episode == episode) {
            (void)list.pushBack(&d);
        }
    }
}

bool MapJumpTable::hasOverviewPosition(std::uint16_t region) const {
    // Must come before the lookup: an unfilled record has id 0 and view position 0, 0, which would
    // pass as a real place.
    if (region == 0) {
        return false;
    }
    const MapJumpRegionData* r = findRegion(region);
    return r != nullptr && !isNoView(r->viewX) && !isNoView(r->viewZ);
}

NaviIconTable::NaviIconTable() {
    if (!LoadTableData("t_naviicon")) {
        return;
    }
    (void)resizeRecords(icons, rowCount());
    TableRowReader rows(*this, "NaviIconTable");
    while (rows.next()) {
        // The bound matters because the row index is used directly as the array index below.
        if (!tableKindMatches(rows.kind(), "NaviIconTableData") || rows.rowIndex() >= icons.count()) {
            continue;
        }
        NaviIconTableData& e = icons[rows.rowIndex()];
        // The order of this list is the column order of the row. All the fields are 16-bit, which
        // is what lets one loop read them.
        std::uint16_t* fields[] = {&e.kind,      &e.destination, &e.needFlag, &e.clearFlag,
                                   &e.needFlag2, &e.hideFlag,    &e.x,        &e.y,
                                   &e.stateFlagA, &e.stateFlagB, &e.options};
        for (std::uint16_t* field : fields) {
            *field = rows.u16();
        }
    }
}
