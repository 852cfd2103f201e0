/*
 * Loads the "t_mg13" rows into the game values, the scoring rules and the character rows, then
 * answers lookups and point sums from them. load() has to run first; until then the rule and
 * character arrays are empty, so sums come to 0 and the eyewear model is the default. The point
 * functions differ only in the key they pass to pointsForKey, which does the summing.
 */
#include "game/minigames/mg13/mg13_data_table.h"

#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/tables/help_attach_tables.h"

namespace Mg13 {
namespace {

constexpr const char* kTableOwner = "Mg13::DataTable";

// A value that is not finite would reach the widgets as a scale or angle:
// it reads as 0.
float finite(float value) { return std::isfinite(value) ? value : 0.0f; }

// Hands out the next unused slot and advances the counter, or logs and gives null when the array
// is full, so callers must test the result and skip the row.
template <class T>
T* nextMg13Row(Zizuz::PArray<T>& rows, std::uint32_t& next) {
    T* row = takeRecord(rows, next);
    if (row == nullptr) {
        frameworkLog(1, "t_mg13:構造体件数をオーバーした。");
    }
    return row;
}

}  // namespace

bool DataTable::load() {
    if (!LoadTableData("t_mg13")) {
        return false;
    }
    // Both arrays get their full size before the walk, because nextMg13Row only fills existing
    // slots and does not grow them.
    resizeRecords(scores, kindRows(*this, "ScoreParam"));
    resizeRecords(charas, kindRows(*this, "CharaParam"));
    std::uint32_t nextScore = 0;
    std::uint32_t nextChara = 0;
    TableRowReader rows(*this, kTableOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "GameParam", true)) {
            // A short row ends the walk but not the load: what was read so far stays, the buffer
            // is still released and load() returns true.
            if (rows.remaining() < kGameParamSize) {
                frameworkLog(6, "t_mg13: GameParam row %u holds %u bytes of %u; the walk stops there\n",
                             rows.rowIndex(), rows.remaining(), kGameParamSize);
                break;
            }
            // The row is written through a pointer to the first field, so GameParam must keep its
            // floats in column order and kGameParamSize must match them: 44 bytes are 11 floats.
            float* values = &game.needleSpeed;
            for (std::uint32_t n = 0; n < kGameParamSize / 4; ++n) {
                values[n] = finite(rows.f32());
            }
        } else if (tableKindMatches(kind, "ScoreParam", true)) {
            if (ScoreParam* r = nextMg13Row(scores, nextScore)) {
                // Each read moves the reader on, so these statements must stay in the order of the
                // row's columns.
                r->mask = rows.u16();
                r->points = rows.u16();
                r->used = true;
            }
        } else if (tableKindMatches(kind, "CharaParam", true)) {
            if (CharaParam* r = nextMg13Row(charas, nextChara)) {
                r->charId = rows.i16();
                r->eyewearItem = rows.i16();
                r->clearFlag = rows.i16();
                r->used = true;
            }
        }
    }
    releaseBuffer();
    return true;
}

const DataTable::CharaParam* DataTable::findChara(std::int32_t charId) const {
    return findRecord(charas, [charId](const CharaParam& r) { return r.used && r.charId == charId; });
}

const char* DataTable::eyewearModelFor(std::int32_t charId) const {
    const CharaParam* row = findChara(charId);
    // An item of 0 in the row means the same as having no row: the default model.
    if (row == nullptr || row->eyewearItem == 0) {
        return kDefaultEyewear;
    }
    KX3App* app = getApp();
    const AttachEquipTable* attach = app != nullptr ? app->getTables().attachEquip : nullptr;
    const AttachEquipTable::AttachTableData* found =
        attach != nullptr ? attach->find(static_cast<std::uint16_t>(charId), nullptr,
                                         static_cast<std::uint16_t>(row->eyewearItem), 255)
                          : nullptr;
    // The text belongs to the attachment record, so the caller must not free it.
    const char* model = found != nullptr ? found->textA.c_str() : nullptr;
    return model != nullptr ? model : kDefaultEyewear;
}

// A rule counts once however many bits it shares. With rules 0x02 for 10 points and 0x10 for 5,
// key 0x12 gives 15; a rule with mask 0 adds nothing.
std::uint32_t DataTable::pointsForKey(std::uint32_t key) const {
    std::uint32_t sum = 0;
    for (const ScoreParam& rule : scores) {
        if (rule.used && (rule.mask & key) != 0) {
            sum += rule.points;
        }
    }
    return sum;
}

// Word 0x1A has bit 0x08 set, so only rules holding 0x08 count; word 0x12 is used whole.
std::uint32_t DataTable::pointsOf(std::uint32_t word) const { return pointsForKey((word & 0x08) != 0 ? 0x08 : word); }

std::uint32_t DataTable::directionPoints(std::uint32_t word) const {
    return pointsForKey((word & 0x08) != 0 ? 0x08 : word & 0x0F);
}

// A rule whose mask spans both halves counts in directionPoints and here alike, but once in
// pointsOf.
std::uint32_t DataTable::strengthPoints(std::uint32_t word) const { return pointsForKey(word & 0xF0); }

}  // namespace Mg13
