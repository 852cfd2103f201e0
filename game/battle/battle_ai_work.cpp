/*
 * Unpacks a fighter's script tables into heap rows and keeps the state of the action chosen from
 * them. The row tables go through readRows, which walks fixed-size rows and takes an end test and
 * a lambda that handles one row. Break values are written into action rows, so the action rows
 * have to be loaded first. The current, last and saved actions are plain pointers that may refer
 * to rows owned here, so release clears them together with the rows. Saving, restoring and
 * resetting the action share lastKept, which decides whether lastAction survives the next reset.
 */
#include "game/battle/battle_ai_work.h"

#include <cstring>
#include <new>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_string.h"

namespace {

// Copies the bytes because a row offset need not be aligned for a float, and reading through a
// cast pointer would break the aliasing rules.
float f32At(const std::uint8_t* p) {
    float v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A text field of n bytes (at most 63), cut at its NUL or at its end.
void copyField(char (&text)[64], const std::uint8_t* field, std::size_t n) {
    // The limit is n or 63, whichever is smaller, so the terminator always has room. A 32-byte
    // field without a NUL yields all 32 characters.
    const std::size_t length = strnlen(reinterpret_cast<const char*>(field), n < sizeof text ? n : sizeof text - 1);
    std::memcpy(text, field, length);
    text[length] = '\0';
}

void assignField(TableString& into, const std::uint8_t* field, std::size_t n) {
    char text[64];
    copyField(text, field, n);
    (void)into.assign(text);
}

// The id 0xFFFF alone does not end the table. The five effect kinds at offsets 24 to 32 must also
// read 1, 2, 3, 4, 5, otherwise the row is loaded as an ordinary action.
bool isActionEnd(const std::uint8_t* row) {
    if (ScriptImage::readU16(row) != 0xFFFF) {
        return false;
    }
    for (std::uint32_t k = 0; k < 5; ++k) {
        if (ScriptImage::readU16(row + 24 + 2 * k) != k + 1) {
            return false;
        }
    }
    return true;
}

// The four words compared here lie where AlgoRow keeps param1, param2, targetParam and
// targetFallback.
bool isAlgoEnd(const std::uint8_t* row) {
    return ScriptImage::readU16(row) == 0xFFFF && ScriptImage::readU32(row + 8) == 1 && ScriptImage::readU32(row + 12) == 2 && ScriptImage::readU32(row + 16) == 3 &&
           ScriptImage::readU32(row + 20) == 4;
}

bool isBreakEnd(const std::uint8_t* row) { return ScriptImage::readU16(row) == 0xFFFF && ScriptImage::readU16(row + 2) == 1; }

bool isSummonEnd(const std::uint8_t* row) { return ScriptImage::readU16(row) == 0xFFFF; }

const char* scriptNameOf(const KX3Script* script) { return script->m_name; }

// The rows of the named entry up to its end row: each is handed to take in
// file order. At most 64 rows are read; without the end code the table's
// level-6 line names the script. An entry that ends inside a row stops
// there with a level-1 line.
template <class IsEnd, class Take>
void readRows(const KX3Script* script, const char* table, std::uint32_t rowSize, IsEnd isEnd, Take take) {
    std::uint32_t length = 0;
    const std::uint8_t* data = script != nullptr ? script->findDataEntry(table, &length) : nullptr;
    if (data == nullptr) {
        return;
    }
    for (std::uint32_t n = 0;; ++n) {
        // This also catches an entry that stops exactly on a row boundary with no end row: 64
        // bytes of 32-byte rows reach n = 2, where 96 > 64.
        if (n < BattleAiWork::kTableRows && (n + 1) * rowSize > length) {
            frameworkLog(1, "%s: %s ends inside row %u; the rows before it are used\n", scriptNameOf(script), table,
                         static_cast<unsigned>(n));
        }
        // Tested before the row is touched, so nothing past the entry's length is read. The end
        // row must be among the first 64 rows, since at n = 64 reading stops without looking
        // further.
        if (n == BattleAiWork::kTableRows || (n + 1) * rowSize > length) {
            frameworkLog(6, "%sテーブルに終了コードがありません。：%s\n", table, scriptNameOf(script));
            return;
        }
        const std::uint8_t* row = data + n * rowSize;
        if (isEnd(row)) {
            return;
        }
        take(row);
    }
}

// Appends an owned row, or drops it when the list cannot grow.
template <class T>
void appendOwned(Zizuz::PArray<T*>& list, T* row) {
    // On failure the row is freed here, so a caller must not use it again until it knows the list
    // grew. Null is ignored, which lets callers pass an unchecked nothrow new.
    if (row != nullptr && list.pushBack(row) != Zizuz::ZE_RESULT_NO_ERROR) {
        delete row;
    }
}

template <class T>
void deleteAll(Zizuz::PArray<T*>& list) {
    for (T* row : list) {
        delete row;
    }
    (void)list.reset();
}


}  // namespace

std::uint8_t damageClassOf(const MagicData& action) {
    switch (effectClassOf(&action, nullptr, nullptr)) {
        case kEffectClassPhysical:
        case kEffectClassMagic:
            return 1;
        case kEffectClassRecovery:
            return 3;
        default:
            return 4;
    }
}

BattleAiWork::BattleAiWork(BattleCharWork* owner) : owner(owner) {}

BattleAiWork::~BattleAiWork() { release(); }

void BattleAiWork::release() {
    deleteAll(algoRows);
    deleteAll(actionRows);
    deleteAll(summonRows);
    deleteAll(tableRows);
    (void)enhanceRows.reset();
    weaponAtt[0] = weaponAtt[1] = weaponAtt[2] = weaponAtt[3] = 0;
    hasWeaponAtt = 0;
    // Both may point at rows of actionRows or tableRows, which are deleted by now; saved is
    // cleared for the same reason.
    current = nullptr;
    lastAction = nullptr;
    lastKept = 0;
    saved = Saved();
}

void BattleAiWork::loadTables(const KX3Script* script, bool log) {
    release();
    loadActionTable(script, log);
    loadAlgoTable(script);
    loadSummonTable(script);
}

void BattleAiWork::loadActionTable(const KX3Script* script, bool log) {
    // A missing owner counts as not an enemy. The result only goes into the order records built
    // below.
    const bool enemy = owner != nullptr && (owner->stateFlags & 0x1u) != 0;
    readRows(script, "ActionTable", kActionRowSize, isActionEnd, [&](const std::uint8_t* r) {
        auto* row = new (std::nothrow) BattleActionRow();
        if (row == nullptr) {
            return;
        }
        MagicData& a = row->data;
        a.clear();
        a.id = ScriptImage::readU16(r);
        a.charId() = 0xFFFF;
        a.rowValue1() = 0;
        a.category = r[2];
        a.element = r[3];
        a.targetKind() = r[4];
        a.setReach(r[5]);
        a.areaSize() = static_cast<float>(r[6]);
        a.angle() = f32At(r + 8);
        a.heightReachUp() = f32At(r + 12);
        a.heightReachDown() = f32At(r + 16);
        a.chargeClass() = r[20];
        a.waitClass() = r[22];
        for (std::uint32_t k = 0; k < 5; ++k) {
            // Kinds are packed as five 16-bit values from offset 24, and the values follow as
            // three 32-bit words per effect from offset 36. Effect 2, value 1 is at 36 + 24 + 4 =
            // 64, and the last word ends at 96, where the cost begins.
            a.effects[k].kind() = ScriptImage::readU16(r + 24 + 2 * k);
            for (std::uint32_t v = 0; v < 3; ++v) {
                a.effects[k].values[v] = static_cast<std::int32_t>(ScriptImage::readU32(r + 36 + 12 * k + 4 * v));
            }
        }
        row->cost = ScriptImage::readU16(r + 96);
        char letters[64];
        copyField(letters, r + 100, 32);
        a.flags = parseFlagLetters(letters);
        // Has to follow the letter parsing, whose assignment to flags would wipe out this bit.
        if (a.targetKind() == 19 || a.targetKind() == 20) {
            a.flags |= 0x80000000u;
        }
        assignField(row->aniName, r + 132, 32);
        assignField(a.name, r + 164, 48);
        // Derived from the record's effects, so they must be filled in before this call.
        row->damageClass = damageClassOf(a);
        const std::uint32_t before = actionRows.count();
        appendOwned(actionRows, row);
        // The count is compared first because appendOwned may have deleted the row, leaving a
        // dangling; category is read only when the list really grew.
        if (actionRows.count() != before && a.category == 32) {
            (void)enhanceRows.pushBack(makeBraveOrderRecord(a, a.waitClass(), enemy ? 1 : 0));
        }
    });
    loadWeaponAttTable(script, log);
    loadBreakTable(script, log);
}

void BattleAiWork::loadWeaponAttTable(const KX3Script* script, bool log) {
    std::uint32_t length = 0;
    const std::uint8_t* data = script != nullptr ? script->findDataEntry("WeaponAttTable", &length) : nullptr;
    if (data == nullptr) {
        return;
    }
    if (length < 4) {
        frameworkLog(1, "%s: WeaponAttTable holds %u of its 4 values; none are used\n", scriptNameOf(script),
                     static_cast<unsigned>(length));
        return;
    }
    std::memcpy(weaponAtt, data, 4);
    // Tells four loaded zeros apart from a script without the table, as weaponAtt is zero in both
    // cases.
    hasWeaponAtt = 1;
    if (log) {
        frameworkLog(2, "WeaponAttributeData( %02d %02d %02d %02d )\n", weaponAtt[0], weaponAtt[1], weaponAtt[2],
                     weaponAtt[3]);
    }
}

void BattleAiWork::loadBreakTable(const KX3Script* script, bool log) {
    readRows(script, "BreakTable", kBreakRowSize, isBreakEnd, [&](const std::uint8_t* r) {
        const std::uint16_t id = ScriptImage::readU16(r);
        const std::uint16_t value = ScriptImage::readU16(r + 2);
        for (BattleActionRow* row : actionRows) {
            if (row->data.id == id) {
                row->data.breakValue() = static_cast<std::uint8_t>(value);
                if (log) {
                    frameworkLog(2, "BreakData( %d, %d )\n", id, value);
                }
                // Leaves only the lambda, so readRows goes on with the next break row. Just the
                // first action row with the id gets the value, and an id without an action row is
                // skipped silently.
                return;
            }
        }
    });
}

void BattleAiWork::loadAlgoTable(const KX3Script* script) {
    std::uint32_t length = 0;
    // Looked up here as well as in readRows to tell an absent table from an empty one: only an
    // absent table can get the default row, while one holding just its end row leaves algoRows
    // empty.
    if (script == nullptr || script->findDataEntry("AlgoTable", &length) == nullptr) {
        // Both bits of 0x4001 must be set; an owner with only one of them still gets the default
        // row.
        const bool enemyAlternate = owner != nullptr && (owner->stateFlags & 0x4001u) == 0x4001u;
        if (!enemyAlternate) {
            appendOwned(algoRows, new (std::nothrow) AlgoRow());
        }
        return;
    }
    static_assert(sizeof(AlgoRow) == kAlgoRowSize, "an algorithm row is stored as the script holds it");
    readRows(script, "AlgoTable", kAlgoRowSize, isAlgoEnd, [&](const std::uint8_t* r) {
        auto* row = new (std::nothrow) AlgoRow();
        if (row != nullptr) {
            // Overwrites every default of the new row, including usesLeft and usesInitial, which
            // come from separate bytes and can differ until resetUses runs.
            std::memcpy(static_cast<void*>(row), r, kAlgoRowSize);
        }
        appendOwned(algoRows, row);
    });
}

void BattleAiWork::loadSummonTable(const KX3Script* script) {
    readRows(script, "SummonTable", kSummonRowSize, isSummonEnd, [&](const std::uint8_t* r) {
        auto* entry = new (std::nothrow) SummonEntry();
        if (entry == nullptr) {
            return;
        }
        entry->mask = ScriptImage::readU16(r);
        entry->countLeft = r[2];
        // The same byte fills both counts, so countLeft can later be put back by
        // resetSummonCounts.
        entry->countInitial = r[2];
        entry->extraByte = r[3];
        assignField(entry->name, r + 4, 32);
        appendOwned(summonRows, entry);
    });
}

const BattleActionRow* BattleAiWork::findBasicAttackRow() const {
    for (const BattleActionRow* row : actionRows) {
        if (row->data.category == 1) {
            return row;
        }
    }
    return nullptr;
}

const SummonEntry* BattleAiWork::findSummonEntry(std::uint32_t bits) const {
    for (const SummonEntry* entry : summonRows) {
        // A loaded mask has 16 bits, so a query of 0 or one with only higher bits set matches
        // nothing.
        if ((entry->mask & bits) != 0) {
            return entry;
        }
    }
    return nullptr;
}

void BattleAiWork::resetUses() {
    for (AlgoRow* row : algoRows) {
        row->usesLeft = row->usesInitial;
    }
}

void BattleAiWork::resetSummonCounts() {
    for (SummonEntry* entry : summonRows) {
        entry->countLeft = static_cast<std::uint8_t>(entry->countInitial);
    }
}

const BraveOrderRecord* BattleAiWork::findEnhanceRow(std::uint16_t id) const {
    // An id in this range that is not among the fighter's own rows gives null without trying the
    // magic table.
    if (id >= 1000 && id <= 1999) {
        for (const BraveOrderRecord& record : enhanceRows) {
            if (static_cast<std::uint16_t>(record.orderId) == id) {
                // Points into the array's own storage, so the result must not be held across
                // release or a new load.
                return &record;
            }
        }
        return nullptr;
    }
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->findBraveOrder(id) : nullptr;
}

void BattleAiWork::saveAction() {
    // There is a single slot: a second save before a restore replaces the first. The current
    // action stays in place.
    saved.action = current;
    saved.state = state;
    saved.chargeAt = chargeAt;
    saved.waitAt = waitAt;
}

void BattleAiWork::restoreAction() {
    if (current != nullptr) {
        lastAction = current;
        // Keeps the next resetCurrentAction from replacing lastAction. With A saved and B current,
        // restoring makes A current and B last, and the reset that ends A still leaves B as last.
        lastKept = 1;
    }
    current = saved.action;
    state = saved.state;
    chargeAt = saved.chargeAt;
    waitAt = saved.waitAt;
    // Empties the slot, so a second restore would bring back no action, the idle state and AT
    // values of -1.
    saved = Saved();
}

void BattleAiWork::resetCurrentAction() {
    if (current != nullptr && lastKept == 0) {
        lastAction = current;
    }
    // Cleared even when there was no current action, so the protection lasts for one reset only.
    lastKept = 0;
    current = nullptr;
    state = kStateIdle;
    waitTimer = 0.0f;
    chargeAt = 0;
    waitAt = 0;
    prepareFlag = 0;
    retreatState = 0;
    decided = 0;
}

void BattleAiWork::addAtToCounters(std::int32_t amount) {
    for (AlgoRow* row : algoRows) {
        // Rows with no uses left keep their counter frozen until resetUses makes them usable
        // again.
        if (row->usesLeft != 0 && (row->condition == 1 || row->condition == 71)) {
            // The sum is cut to 16 bits, so 65530 plus 10 becomes 4; a negative amount lowers the
            // counter.
            row->counter = static_cast<std::uint16_t>(row->counter + amount);
        }
    }
}
