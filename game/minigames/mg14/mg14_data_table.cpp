/*
 * Turns the rows of the loaded table into five typed arrays and looks records up in them. read()
 * loads the table, lets readRows() size the arrays and walk the rows once, then releases the
 * buffer. Each row is sent by its kind to a reader function that consumes its columns strictly in
 * sequence. The find functions scan the arrays by id, key or owner, so they have something to find
 * only after readRows() has run.
 */
#include "game/minigames/mg14/mg14_data_table.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kOwner = "MG14DataTable";

bool sameText(const TableString& field, const char* text) { return std::strcmp(field.text(), text) == 0; }

// Each call on the reader takes the next column, so the order here is the file's column order and
// not the field order of the struct: the key comes before the id. Moving a line puts every later
// column into the wrong field.
void readPilot(TableRowReader& rows, MG14Pilot& r) {
    rows.str(r.key);
    r.id = rows.i16();
    rows.str(r.assetName);
    rows.str(r.scriptName);
    r.height = rows.f32();
    r.radius = rows.f32();
    r.aiKind = rows.i32();
    r.maxHp = rows.i32();
    r.maxEp = rows.i32();
    r.strength = rows.i32();
    r.spare = rows.i32();
    r.flags = mg14FlagLetters(rows.view(), 'E', 'T');
    r.speakerId = rows.i16();
    rows.str(r.secondName);
}

// The recovery time comes last among the numbers in the file.
void readAction(TableRowReader& rows, MG14Actoin& r) {
    rows.str(r.owner);
    r.actionId = rows.u16();
    r.kind = rows.i16();
    // 'O' gives kHeatCost and 'G' gives kGun, so "OG" becomes 0x3 and makes both paysHeat() and
    // isGun() true.
    r.flags = mg14FlagLetters(rows.view(), 'O', 'G');
    r.hitSound = rows.i16();
    r.guardSound = rows.i16();
    r.range = rows.f32();
    r.knockBack = rows.f32();
    r.damageTime = rows.f32();
    r.hitInterval = rows.f32();
    r.mag = rows.f32();
    r.guardCost = rows.f32();
    r.cost = rows.i32();
    r.recoveryTime = rows.f32();
    rows.str(r.aniFunction);
    rows.str(r.displayName);
}

void readAlgo(TableRowReader& rows, MG14Algo& r) {
    rows.str(r.owner);
    r.actionId = rows.i16();
    r.condition = rows.i32();
    r.spare = rows.i32();
    r.probability = rows.i32();
    r.cooldown = rows.f32();
    r.distance = rows.i32();
}

void readStage(TableRowReader& rows, MG14Stage& r) {
    r.id = rows.i32();
    r.timeLimit = rows.f32();
}

void readCharMsg(TableRowReader& rows, MG14CharMsg& r) {
    r.speakerId = rows.i16();
    r.eventKind = rows.i32();
    rows.str(r.text);
    r.voice = rows.i16();
    r.displayTime = rows.f32();
    r.repeatGuard = rows.f32();
    r.priority = rows.i32();
}

// The next record of a kind, or null when its array is full.
template <class T>
T* next(Zizuz::PArray<T>& records, std::uint32_t& counter) {
    T* r = takeRecord(records, counter);
    if (r != nullptr) {
        // The enemy AI skips rows without this mark, so records that were sized but never filled
        // take no part.
        r->used = true;
    }
    return r;
}

}  // namespace

// Bits are only ever set, so repeats and order do not matter: with 'E' and 'T', "TEE" gives 0x3.
// Null or empty text gives 0.
std::uint32_t mg14FlagLetters(const char* text, char first, char second) {
    std::uint32_t flags = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == first) {
            flags |= 0x1;
        } else if (*c == second) {
            flags |= 0x2;
        }
    }
    return flags;
}

bool MG14DataTable::read() {
    if (!LoadTableData("t_mg14")) {
        return false;
    }
    // The rows have to be walked while the buffer is still loaded, hence the release after it.
    readRows();
    releaseBuffer();
    return true;
}

void MG14DataTable::readRows() {
    // A failed sizing keeps the array as it was; its rows then overflow.
    (void)resizeRecords(pilots, kindRows(*this, "MG14Pilot"));
    (void)resizeRecords(actions, kindRows(*this, "MG14Actoin"));
    (void)resizeRecords(algos, kindRows(*this, "MG14Algo"));
    (void)resizeRecords(stages, kindRows(*this, "MG14Stage"));
    (void)resizeRecords(charMsgs, kindRows(*this, "MG14CharMsg"));
    // One counter per kind, because rows of different kinds may be mixed in the file while each
    // array fills from its own start.
    std::uint32_t nextPilot = 0;
    std::uint32_t nextAction = 0;
    std::uint32_t nextAlgo = 0;
    std::uint32_t nextStage = 0;
    std::uint32_t nextMsg = 0;
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        bool stored = true;
        if (tableKindMatches(kind, "MG14Pilot", true)) {
            MG14Pilot* r = next(pilots, nextPilot);
            stored = r != nullptr;
            if (stored) {
                readPilot(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG14Actoin", true)) {
            MG14Actoin* r = next(actions, nextAction);
            stored = r != nullptr;
            if (stored) {
                readAction(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG14Algo", true)) {
            MG14Algo* r = next(algos, nextAlgo);
            stored = r != nullptr;
            if (stored) {
                readAlgo(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG14Stage", true)) {
            MG14Stage* r = next(stages, nextStage);
            stored = r != nullptr;
            if (stored) {
                readStage(rows, *r);
            }
        } else if (tableKindMatches(kind, "MG14CharMsg", true)) {
            MG14CharMsg* r = next(charMsgs, nextMsg);
            stored = r != nullptr;
            if (stored) {
                readCharMsg(rows, *r);
            }
        } else {
            // A kind that is none of the five ends the reading.
            break;
        }
        if (!stored) {
            // Reading stops at the first row that finds its array full; the
            // line stands once for it and every row the header still counts.
            for (std::uint32_t n = rows.rowIndex(); n < rowCount(); ++n) {
                // With 20 rows counted and the full array met at row 17, the line is written for
                // 17, 18 and 19.
                frameworkLog(1, "t_mg14:構造体件数をオーバーした。(%s)", kind);
            }
            break;
        }
    }
}

const MG14Pilot* MG14DataTable::findPilot(std::int32_t id, const char* key) const {
    // An id that finds no row falls through to the key, so both can be passed and the id wins when
    // it matches.
    if (id != -1) {
        if (const MG14Pilot* r = findRecord(pilots, [id](const MG14Pilot& p) { return p.id == id; })) {
            return r;
        }
    }
    if (key != nullptr && key[0] != '\0') {
        return findRecord(pilots, [key](const MG14Pilot& p) { return sameText(p.key, key); });
    }
    return nullptr;
}

const MG14Stage* MG14DataTable::findStage(std::int32_t id) const {
    // Here -1 is an ordinary id, unlike in findPilot(). The result is null when no stage matches,
    // so the caller has to test it.
    return findRecord(stages, [id](const MG14Stage& s) { return s.id == id; });
}

const MG14Actoin* MG14DataTable::findAction(std::uint16_t id, const char* owner) const {
    // A null owner counts as the empty one, so strcmp in sameText() does not get a null key and
    // the search finds the shared rows.
    const char* key = owner != nullptr ? owner : "";
    if (const MG14Actoin* r =
            findRecord(actions, [id, key](const MG14Actoin& a) { return a.actionId == id && sameText(a.owner, key); })) {
        return r;
    }
    if (const MG14Actoin* r =
            findRecord(actions, [id](const MG14Actoin& a) { return a.actionId == id && a.owner.empty(); })) {
        return r;
    }
    // The default row is a member, so the pointer lives as long as the table. Its actionId is not
    // adjusted to the id that was asked for.
    return &defaultAction;
}
