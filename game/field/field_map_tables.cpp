/*
 * Loads three data tables by name, turns their rows into typed records and answers lookups over
 * the event and face records. The event and face constructors pass over the rows twice, first to
 * count each kind and size its array, then to fill it. The marker constructor needs one pass,
 * since it sizes its array by the row count and stores by row index. Fields are read one after
 * another, so the order of the reads has to follow the layout of a row. The lookups scan from the
 * front, return the first match or null, and hand out pointers into the arrays, which hold only
 * while those are not resized.
 */
#include "game/field/field_map_tables.h"

#include <cstring>

namespace {

// Rows of a kind, by the reader's own rule of matching names.
std::uint32_t countKind(const DataTableBase& table, const char* kind, bool exact) {
    // The count uses a reader of its own, so the caller's filling pass still begins at the first
    // row.
    std::uint32_t n = 0;
    TableRowReader rows(table, "");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), kind, exact)) {
            ++n;
        }
    }
    return n;
}

}  // namespace

EventTable::EventTable() {
    LoadTableData("t_evtable");
    (void)resizeRecords(groups, countKind(*this, "EventGroupData", false));
    (void)resizeRecords(events, countKind(*this, "EventTableData", false));
    // Each kind has its own index because the rows may be mixed. Group, event, event, group fills
    // groups 0 and 1 and events 0 and 1, with no gaps in either.
    std::uint32_t groupIndex = 0;
    std::uint32_t eventIndex = 0;
    TableRowReader rows(*this, "EventTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "EventGroupData")) {
            Group g;
            g.groupId = rows.u16();
            g.name = rows.view();
            // The result of the resize is not looked at, so this check is what keeps a row from
            // being written past the end when the array is shorter than the count.
            if (groupIndex < groups.count()) {
                groups[groupIndex++] = g;
            }
        } else if (tableKindMatches(rows.kind(), "EventTableData")) {
            Event e;
            e.id = rows.i16();
            e.function = rows.view();
            e.exemptTag = rows.u16();
            // Each read moves on to the next field, so this one has to stay even if its value is
            // of no interest; without it all later fields would shift.
            e.unread = rows.u16();
            e.text1 = rows.view();
            e.text2 = rows.view();
            e.endFlag = rows.u16();
            e.lastFlag = rows.u16();
            e.map = rows.view();
            e.type = rows.u16();
            e.nextEvent = rows.u16();
            // The argument repeats the default of the field in Event, as 255 does for timeType
            // below; keep the two in step.
            e.chrId = rows.u16(0xFFFF);
            e.checkFunction = rows.view();
            e.systemFlag = rows.u16();
            e.requiredFlag = rows.u16();
            e.forbiddenFlag = rows.u16();
            e.checkValue = rows.u16();
            e.forbiddenFlag2 = rows.u16();
            e.timeType = rows.u16(255);
            e.option1 = rows.u16();
            e.option2 = rows.u16();
            if (eventIndex < events.count()) {
                events[eventIndex++] = e;
            }
        }
    }
}

const EventTable::Event* EventTable::findEvent(std::int16_t id) const {
    for (const Event& e : events) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

// The text is compared with the event's function, not with text1 or text2, and upper and lower
// case differ.
const EventTable::Event* EventTable::findEventByName(const char* text) const {
    if (text == nullptr) {
        return nullptr;
    }
    for (const Event& e : events) {
        if (std::strcmp(e.function, text) == 0) {
            return &e;
        }
    }
    return nullptr;
}

FaceTable::FaceTable() {
    LoadTableData("t_face");
    (void)resizeRecords(popupFaces, countKind(*this, "PopupMsgFaceCharData", true));
    (void)resizeRecords(cutins, countKind(*this, "CutinCharData", true));
    std::uint32_t faceIndex = 0;
    std::uint32_t cutinIndex = 0;
    TableRowReader rows(*this, "FaceTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "PopupMsgFaceCharData", true)) {
            PopupFace f;
            f.charaId = rows.i16();
            f.faceName = rows.view();
            for (float& p : f.params) {
                p = rows.f32();
            }
            if (faceIndex < popupFaces.count()) {
                popupFaces[faceIndex++] = f;
            }
        } else if (tableKindMatches(kind, "CutinCharData", true)) {
            Cutin c;
            c.charaId = rows.i16();
            for (int n = 0; n < 3; ++n) {
                // Bytes become fractions: 255 gives 1.0 and 51 gives 0.2. Only three are read, so
                // the fourth component keeps the 1.0 it has by default.
                c.color[n] = static_cast<float>(rows.u8()) / 255.0f;
            }
            if (cutinIndex < cutins.count()) {
                cutins[cutinIndex++] = c;
            }
        } else if (tableKindMatches(kind, "CutinCharDetailData", true)) {
            const std::int16_t charaId = rows.i16();
            Detail d;
            d.kindA = rows.i8(-1);
            d.kindB = rows.i8(-1);
            for (float& v : d.values) {
                v = rows.f32();
            }
            // Only records already read take details; a full record drops them.
            for (std::uint32_t n = 0; n < cutinIndex; ++n) {
                if (cutins[n].charaId != charaId) {
                    continue;
                }
                for (Detail& slot : cutins[n].details) {
                    // A slot counts as taken only when both of its kinds are set.
                    if (slot.kindA == -1 || slot.kindB == -1) {
                        slot = d;
                        break;
                    }
                }
                // Only the first record with this id takes details, which is also the one
                // findCutin returns.
                break;
            }
        }
    }
}

const FaceTable::PopupFace* FaceTable::findFace(std::int16_t charaId) const {
    for (const PopupFace& f : popupFaces) {
        if (f.charaId == charaId) {
            return &f;
        }
    }
    return nullptr;
}

const FaceTable::Cutin* FaceTable::findCutin(std::int16_t charaId) const {
    for (const Cutin& c : cutins) {
        if (c.charaId == charaId) {
            return &c;
        }
    }
    return nullptr;
}

const FaceTable::Detail* FaceTable::findCutinDetail(std::int16_t charaId, std::int32_t kind) const {
    const Cutin* cutin = findCutin(charaId);
    if (cutin == nullptr) {
        return nullptr;
    }
    // The slots hold signed bytes, so the kind is narrowed in the same way before comparing: 200
    // becomes -56 and 257 becomes 1.
    const auto byte = static_cast<std::int8_t>(kind);
    for (const Detail& detail : cutin->details) {
        if (detail.kindA == byte || detail.kindB == byte) {
            return &detail;
        }
    }
    return nullptr;
}

MarkerTable::MarkerTable() {
    LoadTableData("t_marker");
    (void)resizeRecords(markers, rowCount());
    TableRowReader rows(*this, "MarkerTable");
    while (rows.next()) {
        // Records stand at their row's index, so a row of another kind leaves a gap. With markers
        // in rows 0 and 2 only, record 1 keeps its defaults.
        if (rows.rowIndex() >= markers.count() || !tableKindMatches(rows.kind(), "MarkerTableData")) {
            continue;
        }
        Marker& m = markers[rows.rowIndex()];
        // Tells a record that was read from a gap, whose other fields are merely defaults.
        m.filled = true;
        m.markerId = rows.u16();
        m.stage = rows.u16();
        m.value1 = rows.u16();
        m.mapName = rows.view();
        m.value2 = rows.u16();
        m.value3 = rows.u16();
        m.value4 = rows.u16();
        m.placement = rows.u8();
        m.charaId = rows.i16(-1);
        m.label = rows.view();
        for (float& c : m.position) {
            c = rows.f32();
        }
    }
}
