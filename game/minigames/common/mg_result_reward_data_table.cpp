/*
 * Reads the table in one pass into three record arrays and answers lookups by scanning them from
 * the front. Each array is sized from the row count of its kind before the pass, so a row goes
 * into the next free slot and file order is kept. load has to succeed before a lookup can find
 * anything. findRank and findStage return pointers into the arrays, so they must not be kept
 * across another load.
 */
#include "game/minigames/common/mg_result_reward_data_table.h"

#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kOwner = "MGResultRewardDataTable";

// A full kind is reported at level 6; the row is left out.
template <class T>
T* nextRow(Zizuz::PArray<T>& rows, std::uint32_t& next) {
    T* row = takeRecord(rows, next);
    if (row == nullptr) {
        frameworkLog(6, "t_mg_result:構造体件数をオーバーした。");
    }
    return row;
}

}  // namespace

bool MGResultRewardDataTable::load() {
    if (!LoadTableData("t_mg_result")) {
        return false;
    }
    resizeRecords(ranks, kindRows(*this, "MGRank"));
    resizeRecords(stages, kindRows(*this, "MGStage"));
    resizeRecords(texts, kindRows(*this, "MGText"));
    std::uint32_t nextRank = 0;
    std::uint32_t nextStage = 0;
    std::uint32_t nextText = 0;
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "MGRank", true)) {
            if (MGRank* r = nextRow(ranks, nextRank)) {
                r->used = true;
                // Cells are read one per call, so the order of these reads is the column order of
                // the file. Four 32-bit values and one 16-bit value make up the 18 bytes of
                // kRankSize.
                r->gameId = rows.i32();
                r->stage = rows.i32();
                r->rank = rows.i32();
                r->minScore = rows.i32();
                r->itemSetId = rows.u16();
            }
        } else if (tableKindMatches(kind, "MGStage", true)) {
            if (MGStage* r = nextRow(stages, nextStage)) {
                r->used = true;
                r->gameId = rows.i32();
                r->stage = rows.i32();
                rows.str(r->title);
            }
        } else if (tableKindMatches(kind, "MGText", true)) {
            if (MGText* r = nextRow(texts, nextText)) {
                r->used = true;
                r->id = rows.i16();
                rows.str(r->text);
            }
        }
    }
    releaseBuffer();
    return true;
}

const char* MGResultRewardDataTable::getTextData(std::int32_t id) const {
    // The key is narrowed to the signed 16 bits the rows store: 65547 finds text 11, and 65535
    // looks for id -1.
    const auto key = static_cast<std::int16_t>(static_cast<std::uint16_t>(id));
    if (const MGText* r = findRecord(texts, [key](const MGText& t) { return t.id == key; })) {
        return r->text.text();
    }
    frameworkLog(1, "MGResultRewardDataTable::getTextData() id:%d is not found.\n", static_cast<int>(id));
    return nullptr;
}

const MGResultRewardDataTable::MGRank* MGResultRewardDataTable::findRank(std::int32_t gameId, std::int32_t stage,
                                                                         std::int32_t rank) const {
    return findRecord(ranks, [&](const MGRank& r) { return r.gameId == gameId && r.stage == stage && r.rank == rank; });
}

std::int32_t MGResultRewardDataTable::rankForScore(std::int32_t gameId, std::int32_t stage, std::int32_t score) const {
    // The first fitting row ends the scan, so the rows of a stage must run from the highest
    // threshold down. With 1000, 500, 0 a score of 700 takes the 500 row; with 0 first, that row
    // would take it.
    const MGRank* r = findRecord(
        ranks, [&](const MGRank& row) { return row.gameId == gameId && row.stage == stage && row.minScore <= score; });
    return r != nullptr ? r->rank : 0;
}

const MGResultRewardDataTable::MGStage* MGResultRewardDataTable::findStage(std::int32_t gameId,
                                                                           std::int32_t stage) const {
    return findRecord(stages, [&](const MGStage& r) { return r.gameId == gameId && r.stage == stage; });
}
