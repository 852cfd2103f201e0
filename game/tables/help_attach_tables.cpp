/*
 * Loads help-text and attachment tables into typed record arrays and searches them row by row.
 * Loading makes room for the rows of a kind, then copies columns into the next free record, so the
 * order of the reads is the file format. The searches return pointers into the arrays, or null
 * when nothing fits, and the file order decides which of several fitting rows wins. appendFrom can
 * move the records, so a pointer from an earlier search must not be kept across it. Worn flags
 * live in the app, not here.
 */
#include "game/tables/help_attach_tables.h"

#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

ItemHelpTable::ItemHelpTable() {
    LoadTableData("t_itemhelp");
    resizeRecords(helpRows, kindRows(*this, "ItemHelpData"));
    resizeRecords(compareRows, kindRows(*this, "CompHelpData"));
    std::uint32_t nextHelp = 0;
    std::uint32_t nextCompare = 0;
    TableRowReader rows(*this, "ItemHelpTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "ItemHelpData")) {
            ItemHelpData* r = takeRecord(helpRows, nextHelp);
            if (r == nullptr) {
                logTableOverCount("ItemHelpTable");
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->sub = rows.u16();
            rows.str(r->text);
            for (std::uint16_t& v : r->args) {
                v = rows.u16();
            }
            r->mode = rows.u8();
        } else if (tableKindMatches(rows.kind(), "CompHelpData")) {
            CompHelpData* r = takeRecord(compareRows, nextCompare);
            if (r == nullptr) {
                logTableOverCount("ItemHelpTable");
                continue;
            }
            r->used = true;
            r->kind = rows.u16();
            rows.str(r->text);
            r->threshold = rows.i32();
        }
    }
    releaseBuffer();
}

// The first used row with the id wins; sub is not compared, so a later row with the same id is not
// reachable here. A miss gives null whether or not report has it logged.
const ItemHelpTable::ItemHelpData* ItemHelpTable::getData(std::uint16_t id, bool report) const {
    for (const ItemHelpData& r : helpRows) {
        if (r.used && r.id == id) {
            return &r;
        }
    }
    if (report) {
        frameworkLog(1, "ItemHelpTable::getData 指定のデータが見つかりませんでした。[%d]\n", id);
    }
    return nullptr;
}

const ItemHelpTable::CompHelpData* ItemHelpTable::findCompare(std::uint16_t kind, std::int32_t value) const {
    const CompHelpData* found = nullptr;
    // There is no early exit: a later hit replaces an earlier one, so the rows of a kind must
    // stand in ascending threshold order. With thresholds 0, 10 and 50, a value of 30 ends on the
    // 10 row and a value of -1 gives null.
    for (const CompHelpData& r : compareRows) {
        if (r.used && r.kind == kind && r.threshold <= value) {
            found = &r;
        }
    }
    return found;
}

namespace {

void attachText(TableRowReader& rows, TableString& field) {
    const char* text = rows.view();
    // "abc" is dropped as too short, "none" is kept. An emptied textB changes the searches:
    // nameTest lets it fit any name, while setWornFlag skips the row.
    if (_stricmp(text, "null") == 0 || std::strlen(text) < 4) {
        field.clear();
        return;
    }
    field.assign(text);
}

bool nameTest(const TableString& textB, const char* name) {
    return name == nullptr || textB.empty() || _stricmp(textB.c_str(), name) == 0;
}

// Leaves out the default 0, and the upper bound keeps the callers' narrowing to 16 bits lossless.
bool wornFlagInRange(std::uint32_t flag) { return flag >= 1 && flag <= 4096; }

}  // namespace

void AttachEquipTable::buildTransform(float m[16], const float t[3], const float degrees[3], const float scale[3]) {
    const float x = degrees[0] * 0.017453292f;
    const float y = degrees[1] * 0.017453292f;
    const float z = degrees[2] * 0.017453292f;
    const float cx = std::cos(x), sx = std::sin(x);
    const float cy = std::cos(y), sy = std::sin(y);
    const float cz = std::cos(z), sz = std::sin(z);
    // The turns about x, y and z multiplied for row vectors. With z = 90 degrees and the others 0,
    // cz is about 0 and sz is 1, so the first row becomes {0, 1, 0}: the x axis turns onto y.
    const float rows[3][3] = {
        {cz * cy, sz * cy, -sy},
        {cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx},
        {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx},
    };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // A whole row takes the scale of its own axis, so the stretch happens before the turn:
            // scale 2 on x makes {0, 1, 0} into {0, 2, 0}. Scaling by column would stretch along
            // the axes after the turn.
            m[r * 4 + c] = rows[r][c] * scale[r];
        }
        m[r * 4 + 3] = 0.0f;
    }
    m[12] = t[0];
    m[13] = t[1];
    m[14] = t[2];
    m[15] = 1.0f;
}

AttachEquipTable::AttachEquipTable() { appendFrom("t_attach"); }

void AttachEquipTable::appendFrom(const char* name) {
    LoadTableData(name);
    // Taken before growing, so that new rows land behind the existing ones. As find returns the
    // first fit, a row loaded earlier wins over an appended one.
    std::uint32_t nextAttach = attachRows.count();
    std::uint32_t nextTransform = transformRows.count();
    std::uint32_t nextSame = sameChangeRows.count();
    growRecords(attachRows, nextAttach + kindRows(*this, "AttachTableData"));
    growRecords(transformRows, nextTransform + kindRows(*this, "AttachTransformData"));
    growRecords(sameChangeRows, nextSame + kindRows(*this, "AttachSameChangeData"));
    TableRowReader rows(*this, "AttachEquipTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "AttachTableData")) {
            AttachTableData* r = takeRecord(attachRows, nextAttach);
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->chrId = rows.u16();
            r->slotKind = rows.u32();
            r->itemId = rows.u32();
            r->condFlag = rows.u32();
            r->flags = rows.u32();
            r->wornFlag = rows.u32();
            r->attachParam = rows.u32();
            attachText(rows, r->textA);
            attachText(rows, r->textB);
            rows.str(r->textC);
        } else if (tableKindMatches(kind, "AttachTransformData")) {
            AttachTransformData* r = takeRecord(transformRows, nextTransform);
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            // The file has the model name ahead of the point name, the reverse of the struct's
            // field order.
            rows.str(r->modelName);
            rows.str(r->pointName);
            float translation[3] = {};
            float rotation[3] = {};
            float scale[3] = {};
            parseFloats(translation, 3, rows.view());
            parseFloats(rotation, 3, rows.view());
            parseFloats(scale, 3, rows.view());
            buildTransform(r->matrix, translation, rotation, scale);
        } else if (tableKindMatches(kind, "AttachSameChangeData")) {
            AttachSameChangeData* r = takeRecord(sameChangeRows, nextSame);
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->srcChrId = rows.u16();
            r->slotKind = rows.u32();
            r->srcItemId = rows.u16();
            r->chrId = rows.u16();
            r->itemId = rows.u16();
        }
    }
    releaseBuffer();
}

const AttachEquipTable::AttachTableData* AttachEquipTable::find(std::uint16_t chrId, const char* name,
                                                                std::uint16_t itemId, std::uint16_t slotKind) const {
    for (const AttachTableData& r : attachRows) {
        // 0xFFFF is a wildcard on both sides: as the argument it accepts any character, in the row
        // it serves all of them. For the slot (255) and the item (9999) just the argument is a
        // wildcard.
        if (!r.used || !(chrId == 0xFFFF || r.chrId == chrId || r.chrId == 0xFFFF)) {
            continue;
        }
        if (!(slotKind == 255 || r.slotKind == slotKind) || !(itemId == 9999 || r.itemId == itemId) ||
            !nameTest(r.textB, name)) {
            continue;
        }
        // Bit 3 makes the row depend on condFlag, unless that is 0. A refused row does not end the
        // search, so a conditional row must stand ahead of the plain row it overrides.
        if ((r.flags & 8u) != 0 && r.condFlag != 0 && !tableFlagIsSet(static_cast<std::int32_t>(r.condFlag))) {
            continue;
        }
        return &r;
    }
    return nullptr;
}

const AttachEquipTable::AttachTableData* AttachEquipTable::findForCharacter(std::uint16_t chrId, const char* name,
                                                                            std::uint16_t slotKind, std::uint32_t mode,
                                                                            std::uint32_t excludeBits) const {
    if (chrId == 0xFFFF) {
        return nullptr;
    }
    for (const AttachTableData& r : attachRows) {
        if (!r.used || r.chrId != chrId || (excludeBits != 0 && (excludeBits & r.flags) != 0) || r.slotKind != slotKind ||
            !nameTest(r.textB, name)) {
            continue;
        }
        // A nonzero mode must equal flags as a whole: mode 8 refuses a row with flags 9, and
        // condFlag is not looked at. With mode 0 the row needs a nonzero condFlag that is set.
        if (mode != 0 ? r.flags == mode : (r.condFlag != 0 && tableFlagIsSet(static_cast<std::int32_t>(r.condFlag)))) {
            return &r;
        }
    }
    return nullptr;
}

const AttachEquipTable::AttachSameChangeData* AttachEquipTable::findSameChange(std::uint16_t chrId, std::uint16_t itemId,
                                                                               std::uint16_t slotKind) const {
    for (const AttachSameChangeData& r : sameChangeRows) {
        // The match is on chrId and itemId; the source pair is not tested, and the caller gets it
        // from the returned row.
        if (r.used && (chrId == 0xFFFF || r.chrId == chrId) && (itemId == 9999 || r.itemId == itemId) &&
            (slotKind == 255 || r.slotKind == slotKind)) {
            return &r;
        }
    }
    return nullptr;
}

const AttachEquipTable::AttachTransformData* AttachEquipTable::findTransform(std::uint16_t id, const char* pointName,
                                                                             const char* modelName) const {
    if (pointName == nullptr) {
        return nullptr;
    }
    // A name of up to 4 characters, which includes "null", counts as no model; the same limit
    // marks a row as generic below.
    const bool anyModel = modelName == nullptr || std::strlen(modelName) <= 4;
    const AttachTransformData* generic = nullptr;
    for (const AttachTransformData& r : transformRows) {
        if (!r.used || r.pointName.empty() || r.id != id || _stricmp(r.pointName.c_str(), pointName) != 0) {
            continue;
        }
        if (anyModel) {
            return &r;
        }
        if (_stricmp(r.modelName.text(), modelName) == 0) {
            return &r;
        }
        // Held back while the search goes on for the exact model. An exact match returns at its
        // first hit, but among generic rows the last one is returned.
        if (std::strlen(r.modelName.text()) <= 4) {
            generic = &r;
        }
    }
    return generic;
}

void AttachEquipTable::clearWornFlags(std::uint16_t chrId) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (const AttachTableData& r : attachRows) {
        if (r.used && (chrId == 0xFFFF || r.chrId == chrId) && wornFlagInRange(r.wornFlag)) {
            app->resetFlag(static_cast<std::uint16_t>(r.wornFlag));
        }
    }
}

void AttachEquipTable::setWornFlag(std::uint16_t chrId, const char* name, std::uint16_t slotKind) const {
    KX3App* app = getApp();
    if (name == nullptr || app == nullptr) {
        return;
    }
    for (const AttachTableData& r : attachRows) {
        // Stricter than find: a row with an empty textB does not fit, and 0xFFFF in the row is no
        // wildcard.
        if (r.used && (chrId == 0xFFFF || r.chrId == chrId) && wornFlagInRange(r.wornFlag) &&
            (slotKind == 255 || r.slotKind == slotKind) && !r.textB.empty() && _stricmp(r.textB.c_str(), name) == 0) {
            // Sets the first fit and resets nothing, so the flag of a previous attachment stays on
            // unless clearWornFlags ran before.
            app->setFlag(static_cast<std::uint16_t>(r.wornFlag));
            return;
        }
    }
}
