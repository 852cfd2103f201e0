/*
 * Reads the viewer's three kinds of rows, ties each character to its actions and answers lookups
 * by id or map name. The constructor goes over the rows twice: the first pass counts them so that
 * the arrays can be sized, the second fills them. linkActions then runs over the finished arrays,
 * and the lookups are plain scans in which the first match wins.
 */
#include "game/tables/chara_viewer_table.h"

#include <cstring>

namespace CharaViewer {
namespace {

constexpr const char* kOwner = "CharaViewer::DataTable";

// The first three values, 0 to 2, index the row counts in the constructor, so Other has to stay
// behind them.
enum class ViewerKind { Chara, Map, Action, Other };

ViewerKind viewerKindOf(const char* kind) {
    if (tableKindMatches(kind, "CharaParam", true)) {
        return ViewerKind::Chara;
    }
    if (tableKindMatches(kind, "MapParam", true)) {
        return ViewerKind::Map;
    }
    return tableKindMatches(kind, "ActionParam", true) ? ViewerKind::Action : ViewerKind::Other;
}

// The header's count of a kind, but no more than the rows of that kind that
// will be read, so that every record holds a row.
std::uint32_t sizeFor(const DataTableBase& table, const char* kind, std::uint32_t present) {
    // With 10 announced and 7 present the array gets 7 records. With 5 announced and 7 present it
    // gets 5, and the two rows beyond are passed over while filling.
    const std::uint32_t announced = kindRows(table, kind);
    return announced < present ? announced : present;
}

}  // namespace

DataTable::DataTable() {
    // If loading fails the arrays stay empty, and the lookups answer with null or -1.
    if (!LoadTableData("t_charaviewer")) {
        return;
    }
    std::uint32_t present[3] = {};
    {
        // This pass stops at the first row of another kind, just as the filling pass does. If the
        // two stopped at different rows, the counts would no longer fit the rows that are read.
        TableRowReader rows(*this, kOwner);
        while (rows.next() && viewerKindOf(rows.kind()) != ViewerKind::Other) {
            ++present[static_cast<int>(viewerKindOf(rows.kind()))];
        }
    }
    resizeRecords(charaParams, sizeFor(*this, "CharaParam", present[0]));
    resizeRecords(mapParams, sizeFor(*this, "MapParam", present[1]));
    resizeRecords(actionParams, sizeFor(*this, "ActionParam", present[2]));
    std::uint32_t charas = 0;
    std::uint32_t maps = 0;
    std::uint32_t actions = 0;
    // A second reader starts at the first row again; the first one is used up by the counting.
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const ViewerKind kind = viewerKindOf(rows.kind());
        if (kind == ViewerKind::Chara) {
            CharaParam* c = takeCountedRecord(charaParams, charas, kOwner);
            if (c == nullptr) {
                continue;
            }
            c->id = rows.i16();
            rows.str(c->name);
            rows.str(c->altName);
            c->cameraHigh = rows.f32();
            c->cameraLow = rows.f32();
            c->vrRadius = rows.f32();
            c->unlockFlag = rows.u16();
            c->altNameFlag = rows.u16();
        } else if (kind == ViewerKind::Map) {
            MapParam* m = takeCountedRecord(mapParams, maps, kOwner);
            if (m == nullptr) {
                continue;
            }
            rows.str(m->mapName);
            rows.str(m->displayName);
            m->maxDistance = rows.f32();
            m->focusDistance = rows.f32();
            m->blurLevel = rows.i32();
            m->blurStrength = rows.f32();
            m->unlockFlag = rows.u16();
        } else if (kind == ViewerKind::Action) {
            ActionParam* a = takeCountedRecord(actionParams, actions, kOwner);
            if (a == nullptr) {
                continue;
            }
            a->charaId = rows.i16();
            a->vrWarning = rows.u8();
            rows.str(a->aniFunction);
            rows.str(a->displayName);
            a->unlockFlag = rows.u16();
        } else {
            // A row of another kind is where the table's reading stops: the
            // rows behind it are not taken.
            break;
        }
    }
    // Needs both arrays complete, since an action row may stand before or after its character's
    // row.
    linkActions();
    releaseBuffer();
}

// The linked pointers refer to elements of actionParams and own nothing, so that array must not be
// resized or reordered once they are set. Characters that share an id each get the full set of
// actions.
void DataTable::linkActions() {
    for (CharaParam& c : charaParams) {
        std::uint32_t n = 0;
        for (const ActionParam& a : actionParams) {
            n += a.charaId == c.id ? 1 : 0;
        }
        // A character without actions, or one whose list cannot be allocated, keeps an empty list
        // and the others are still linked.
        if (n == 0 || resizeRecords(c.actions, n) != Zizuz::ZE_RESULT_NO_ERROR) {
            continue;
        }
        // The same test as in the count above, so next ends exactly at n and stays inside the
        // list.
        std::uint32_t next = 0;
        for (const ActionParam& a : actionParams) {
            if (a.charaId == c.id) {
                c.actions[next++] = &a;
            }
        }
    }
}

const DataTable::CharaParam* DataTable::findChara(std::int32_t id) const {
    const std::int32_t index = indexOfChara(id);
    return index >= 0 ? &charaParams[static_cast<std::uint32_t>(index)] : nullptr;
}

// The id is compared at full width: 65535 does not find a character whose id is -1.
std::int32_t DataTable::indexOfChara(std::int32_t id) const {
    for (std::uint32_t i = 0; i < charaParams.count(); ++i) {
        if (charaParams[i].id == id) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

const DataTable::MapParam* DataTable::findMap(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    // Compares against the map's internal name, not the one for display.
    for (const MapParam& m : mapParams) {
        if (std::strcmp(m.mapName.text(), name) == 0) {
            return &m;
        }
    }
    return nullptr;
}

}  // namespace CharaViewer
