/*
 * Fills three record arrays from the rows of one table and answers lookups on them. Loading sizes
 * each array from the count of rows of its kind, then makes one pass in which the row's kind picks
 * the record type, and full rows take the next record of their array. Lookups scan the arrays in
 * order. A pair lookup can also run a script function on the field's battle window script, so its
 * answer depends on game state and needs a current field map.
 */
#include "game/battle/win_link/btl_win_tbl.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/script/script_thread.h"

namespace {

constexpr const char* kBtlWinOwner = "BtlWinTbl";
// Indexed by the position in BtlWinLinkChr::generic, so the order here has to follow the order of
// the generic groups in the row.
constexpr const char* const kGenericLetters[4] = {"A", "B", "C", "D"};

// The reads take the columns in sequence: three for the line, then three for the answer.
// Reordering them would shift every later column of the row as well.
void readGeneric(TableRowReader& rows, BtlWinLinkChr::Generic& g) {
    g.talkMotion = rows.u8();
    g.talkVoice = rows.i32();
    g.talkFace = rows.u8();
    g.answerMotion = rows.u8();
    g.answerVoice = rows.i32();
    g.answerFace = rows.u8();
}

// Generic talks without their voice or face are reported, not mended.
void reportMissingGenerics(const BtlWinLinkChr& chr) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        const BtlWinLinkChr::Generic& g = chr.generic[n];
        const char* letter = kGenericLetters[n];
        // A motion of 0 means there is no such talk, so a zero voice is then normal. For example,
        // talkMotion 5 with talkVoice 0 is logged, while talkMotion 0 with talkVoice 0 stays
        // silent.
        if (g.talkMotion != 0 && g.talkVoice == 0) {
            frameworkLog(1, "t_btlwin:リンク勝利：汎用声かけ演技(%s)のボイスが入力されていません。(%s)\n", letter,
                         chr.name.text());
        }
        if (g.talkMotion != 0 && g.talkFace == 0) {
            frameworkLog(1, "t_btlwin:リンク勝利：汎用声かけ演技(%s)の表情が入力されていません。(%s)\n", letter,
                         chr.name.text());
        }
        if (g.answerMotion != 0 && g.answerVoice == 0) {
            frameworkLog(1, "t_btlwin:リンク勝利：汎用返答演技(%s)のボイスが入力されていません。(%s)\n", letter,
                         chr.name.text());
        }
        if (g.answerMotion != 0 && g.answerFace == 0) {
            frameworkLog(1, "t_btlwin:リンク勝利：汎用返答演技(%s)の表情が入力されていません。(%s)\n", letter,
                         chr.name.text());
        }
    }
}

// A row read in full goes to the next free record; a row cut short is
// passed over, and one beyond the counted rows is reported.
template <class T>
void storeRow(Zizuz::PArray<T>& records, std::uint32_t& next, const TableRowReader& rows, T& record) {
    // Leaving before a record is taken keeps the array gapless: with three rows of a kind and the
    // second cut short, records 0 and 1 are filled and the last one stays unused.
    if (rows.isCutShort()) {
        return;
    }
    if (T* slot = takeCountedRecord(records, next, kBtlWinOwner); slot != nullptr) {
        // Set on the source so that the copy carries the mark; findPair skips records without it.
        record.used = true;
        *slot = record;
    }
}

// The condition function of a pair: work 246 cleared, the function run on
// the field's victory talk script, the work read back.
bool conditionHolds(const char* condition) {
    // Without an application, or when its field map is not a FieldMap, there is no script to ask
    // and the condition counts as not met.
    KX3App* app = getApp();
    FieldMap* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field == nullptr) {
        return false;
    }
    // Cleared first so that a value left by an earlier condition cannot pass for this one's
    // answer. The call's own result is dropped; work 246 alone decides, and a function that leaves
    // it alone means no.
    app->setWork(246, 0);
    (void)runScriptFunction(&field->getScript(FieldMap::kBattleWindowScript), condition, 0xFFFF);
    return app->getWork(246) != 0;
}

}  // namespace

// The load result is dropped on purpose: with empty arrays findPair simply finds nothing.
BtlWinTbl::BtlWinTbl() { (void)load(); }

bool BtlWinTbl::load() {
    if (!LoadTableData("t_btlwin")) {
        return false;
    }
    // The arrays get their full size before any row is read, and the three counters below then
    // walk through them independently, since rows of different kinds may be mixed.
    resizeRecords(chrs, kindRows(*this, "BtlWinLinkChr"));
    resizeRecords(pairs, kindRows(*this, "BtlWinLinkPair"));
    resizeRecords(onlyPairs, kindRows(*this, "BtlWinLinkOnlyPairOf"));
    std::uint32_t nextChr = 0;
    std::uint32_t nextPair = 0;
    std::uint32_t nextOnly = 0;
    TableRowReader rows(*this, kBtlWinOwner);
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "BtlWinLinkChr", true)) {
            // A fresh record for each row, so no value of an earlier row can carry over.
            BtlWinLinkChr r;
            r.charId = rows.i16();
            rows.str(r.name);
            rows.bytes(r.stanceTypes, 3);
            for (BtlWinLinkChr::Generic& g : r.generic) {
                readGeneric(rows, g);
            }
            // Skipped for a partial row, whose unread voices and faces would look like missing
            // data.
            if (!rows.isCutShort()) {
                reportMissingGenerics(r);
            }
            storeRow(chrs, nextChr, rows, r);
        } else if (tableKindMatches(kind, "BtlWinLinkPair", true)) {
            // The columns up to answerLetter take 46 bytes, the value of kPairFixedSize: ten
            // 16-bit values, five floats and four single bytes make 20 + 20 + 4, plus the 16-bit
            // secondScriptValue. The two strings come last.
            BtlWinLinkPair r;
            r.pairId = rows.i16();
            r.reserved = rows.i16();
            r.member1 = rows.i16();
            r.member2 = rows.i16();
            r.talkerId = rows.i16();
            r.answererId = rows.i16();
            r.layoutAngle = rows.f32();
            r.scriptValue0 = rows.u16();
            r.scriptValue1 = rows.u16();
            r.talkerStance = rows.u8();
            r.answererStance = rows.u8();
            r.scriptValue4 = rows.u16();
            r.scriptValue5 = rows.u16();
            r.sideOffset = rows.f32();
            r.depthOffset = rows.f32();
            r.talkerAngle = rows.f32();
            r.answererAngle = rows.f32();
            r.secondScriptValue = rows.u16();
            r.talkMode = rows.u8();
            r.answerLetter = rows.u8();
            rows.str(r.suffix);
            rows.str(r.condition);
            storeRow(pairs, nextPair, rows, r);
        } else if (tableKindMatches(kind, "BtlWinLinkOnlyPairOf", true)) {
            BtlWinLinkOnlyPairOf r;
            r.pairId = rows.i16();
            r.reserved[0] = rows.i16();
            r.reserved[1] = rows.i16();
            r.talkMotion = rows.u8();
            r.talkVoice = rows.i32();
            r.talkFace = rows.u8();
            r.answerMotion = rows.u8();
            r.answerVoice = rows.i32();
            r.answerFace = rows.u8();
            storeRow(onlyPairs, nextOnly, rows, r);
        }
    }
    // Has to follow the loop, as the reader works on the loaded table until its last row.
    releaseBuffer();
    return true;
}

const BtlWinLinkPair* BtlWinTbl::findPair(std::int32_t id1, std::int32_t id2) const {
    for (const BtlWinLinkPair& r : pairs) {
        // Matches either order, so a row with members 3 and 7 answers both (3, 7) and (7, 3).
        if (!r.used || !((r.member1 == id1 && r.member2 == id2) || (r.member1 == id2 && r.member2 == id1))) {
            continue;
        }
        const char* condition = r.condition.text();
        // The script runs only for rows whose ids match, and the first row that holds wins. A "-"
        // row therefore hides later rows of the same two characters, and conditional rows must
        // stand before it.
        if (std::strcmp(condition, "-") == 0 || conditionHolds(condition)) {
            return &r;
        }
    }
    return nullptr;
}

const BtlWinLinkChr* BtlWinTbl::findChr(std::int32_t charId) const {
    return findRecord(chrs, [charId](const BtlWinLinkChr& r) { return r.charId == charId; });
}

const BtlWinLinkOnlyPairOf* BtlWinTbl::findOnlyPairOf(std::int32_t pairId) const {
    return findRecord(onlyPairs, [pairId](const BtlWinLinkOnlyPairOf& r) { return r.pairId == pairId; });
}
