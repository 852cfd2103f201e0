/*
 * Merges the rows of two table files into shared record lists and answers lookups on them. The
 * constructor loads the files one after the other; each load grows the lists, fills the new
 * records behind the older ones and then indexes the whole lists by id. The id lookups go through
 * those indexes. findBattleVoice instead scans one voice list in order and consults the
 * application's flags and, if asked, the random generator, so equal calls can give different
 * voices.
 */
#include "game/tables/battle_table.h"

#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

const char* const BattleTable::kVoiceKinds[kVoiceListCount] = {
    "BattleVoiceData_A",  "BattleVoiceData_B",  "BattleVoiceData_C",  "BattleVoiceData_D",  "BattleVoiceData_E",
    "BattleVoiceData_F",  "BattleVoiceData_G",  "BattleVoiceData_H",  "BattleVoiceData_I",  "BattleVoiceData_V1",
    "BattleVoiceData_V2", "BattleVoiceData_V3", "BattleVoiceData_V4", "BattleVoiceData_LV",
};

BattleTable::BattleTable() {
    loadFile("t_battle");
    loadFile("t_btlsys");
}

void BattleTable::loadFile(const char* name) {
    LoadTableData(name);
    // The fill positions are taken before the lists grow, so they point at the first new record.
    // If the first file left 3 interface rows, the second file's rows start at index 3 and
    // overwrite nothing.
    std::uint32_t nextUi = uiRows.count();
    std::uint32_t nextTactical = tacticalRows.count();
    std::uint32_t nextAt = atBonusRows.count();
    growRecords(uiRows, uiRows.count() + kindRows(*this, "BattleUIData"));
    growRecords(tacticalRows, tacticalRows.count() + kindRows(*this, "TacticalBonus"));
    growRecords(atBonusRows, atBonusRows.count() + kindRows(*this, "AtBonus"));
    std::uint32_t nextVoice[kVoiceListCount];
    for (std::uint32_t n = 0; n < kVoiceListCount; ++n) {
        nextVoice[n] = voiceLists[n].count();
        // Room is made by the kind's name, but a row is stored by the list number it carries. The
        // two have to agree in the data, or a list runs out of records.
        growRecords(voiceLists[n], voiceLists[n].count() + kindRows(*this, kVoiceKinds[n]));
    }
    TableRowReader rows(*this, "BattleTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "BattleUIData")) {
            BattleUIData* r = takeRecord(uiRows, nextUi);
            if (r == nullptr) {
                frameworkLog(1, "BattleTable():BattleUIData 構造体件数をオーバーした。\n");
                continue;
            }
            r->used = true;
            r->id = rows.i16();
            // Reads as many columns as the array has elements, so the array's size is part of the
            // row format.
            for (std::int16_t& v : r->layout) {
                v = rows.i16();
            }
        } else if (tableKindMatches(kind, "TacticalBonus")) {
            TacticalBonus* r = takeRecord(tacticalRows, nextTactical);
            if (r == nullptr) {
                frameworkLog(1, "BattleTable():TacticalBonus 構造体件数をオーバーした。\n");
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            rows.str(r->name);
            r->bonus = rows.f32();
            r->bonusA = rows.u8();
            r->bonusB = rows.u8();
        } else if (tableKindMatches(kind, "AtBonus")) {
            AtBonus* r = takeRecord(atBonusRows, nextAt);
            if (r == nullptr) {
                frameworkLog(1, "BattleTable():AtBonus 構造体件数をオーバーした。\n");
                continue;
            }
            r->used = true;
            r->id = rows.u32();
            rows.bytes(r->rates, sizeof r->rates);
        } else {
            bool voiceKind = false;
            for (const char* voice : kVoiceKinds) {
                voiceKind = voiceKind || std::strcmp(kind, voice) == 0;
            }
            if (!voiceKind) {
                continue;
            }
            // The row is gathered in a local record because its list number sits behind the first
            // two columns: speaker and partner come first, then the list, then the situation,
            // gates and voices.
            BattleVoiceData record;
            record.voice[0] = rows.u16();
            record.voice[1] = rows.u16();
            // Unsigned: a negative kind number must not index below list 0.
            const std::uint16_t list = rows.u16(0xFFFF);
            for (int v = 2; v < 10; ++v) {
                record.voice[v] = rows.u16();
            }
            // A list number of -1 arrives as 65535 and is dropped here, as is 14, one past the
            // last list.
            if (list >= kVoiceListCount) {
                continue;
            }
            BattleVoiceData* r = takeRecord(voiceLists[list], nextVoice[list]);
            if (r == nullptr) {
                frameworkLog(1, "BattleTable():BattleVoiceData_? 構造体件数をオーバーした。(kind:%d) (%d/%d)\n", list,
                             nextVoice[list], voiceLists[list].count());
                continue;
            }
            *r = record;
            // Voice records have no used mark, so this count is what keeps findBattleVoice away
            // from spare records at the end of a list.
            m_voiceFilled[list] = nextVoice[list];
        }
    }
    releaseBuffer();
    // Going through 16 unsigned bits keeps real ids apart from the -1 of unused records: an id of
    // -2 becomes 65534. find() has to convert its key the same way to meet the index.
    indexRecords(uiRows, uiIndex, [](const BattleUIData& r) { return r.used ? static_cast<std::uint16_t>(r.id) : -1; });
    // An id here is never negative, so -1 is free to mean a record that received no row.
    indexRecords(tacticalRows, tacticalIndex, [](const TacticalBonus& r) { return r.used ? std::int64_t{r.id} : -1; });
    indexRecords(atBonusRows, atBonusIndex, [](const AtBonus& r) { return r.used ? std::int64_t{r.id} : -1; });
}

const BattleUIData* BattleTable::find(std::int32_t id) const {
    // Only the low 16 bits of the id count, so 65535 and -1 ask for the same record.
    const auto key = static_cast<std::int16_t>(id);
    return findIndexedRecord(uiRows, uiIndex, static_cast<std::uint16_t>(key),
                             [key](const BattleUIData& r) { return r.used && r.id == key; });
}

const TacticalBonus* BattleTable::findTactical(std::uint16_t id) const {
    return findIndexedRecord(tacticalRows, tacticalIndex, id, [id](const TacticalBonus& r) { return r.used && r.id == id; });
}

const AtBonus* BattleTable::findAtBonus(std::uint16_t id) const {
    return findIndexedRecord(atBonusRows, atBonusIndex, id, [id](const AtBonus& r) { return r.used && r.id == id; });
}

namespace {

constexpr std::uint16_t kAnyValue = 0xFFFF;

// Both gates have to pass. A gate of 0xFFFF passes unasked; any other value, 0 included, is
// checked with the application, and without an application it stays closed.
bool gatesOpen(const BattleVoiceData& row) {
    const KX3App* app = getApp();
    for (std::uint32_t n = 0; n < BattleVoiceData::kGates; ++n) {
        const std::uint16_t flag = row.voice[BattleVoiceData::kFirstGate + n];
        if (flag != kAnyValue && (app == nullptr || !app->checkFlag(flag))) {
            return false;
        }
    }
    return true;
}

// With the voices {101, 0, 103, 0}, index 0 gives 101, index 1 gives 0 because that place is
// empty, and index 4 gives 0 because it is out of range. Any negative index draws at random from
// 101 and 103 only.
std::uint16_t pickVoice(const BattleVoiceData& row, std::int32_t index) {
    const std::uint16_t* voices = &row.voice[BattleVoiceData::kFirstVoice];
    if (index >= 0) {
        return static_cast<std::uint32_t>(index) < BattleVoiceData::kVoices ? voices[index] : 0;
    }
    std::uint16_t found[BattleVoiceData::kVoices] = {};
    std::uint32_t count = 0;
    for (std::uint32_t n = 0; n < BattleVoiceData::kVoices; ++n) {
        if (voices[n] != 0) {
            found[count++] = voices[n];
        }
    }
    // The count test also keeps the modulo from dividing by zero when a row has no voice at all.
    return count != 0 ? found[randomUint() % count] : 0;
}

}  // namespace

// Walks the list once and returns at the first exact row, remembering the first row for any
// partner on the way. With partner 5 and open gates, a row for 0xFFFF followed by a row for 5
// yields the second; without the row for 5, the first is used after the loop. An exact row ends
// the search even if its chosen voice is 0.
std::uint16_t BattleTable::findBattleVoice(std::int32_t speaker, std::int32_t partner, std::uint32_t kind,
                                           std::uint32_t situation, std::int32_t index) const {
    if (kind >= kVoiceListCount) {
        return 0;
    }
    const BattleVoiceData* anyPartner = nullptr;
    for (std::uint32_t n = 0; n < voiceCount(kind); ++n) {
        const BattleVoiceData& row = voiceLists[kind][n];
        if (row.voice[BattleVoiceData::kSpeaker] != static_cast<std::uint16_t>(speaker)) {
            continue;
        }
        if (situation != kAnyValue && row.voice[BattleVoiceData::kSituation] != situation) {
            continue;
        }
        const std::uint16_t rowPartner = row.voice[BattleVoiceData::kPartner];
        // A negative partner makes every row exact, so plain list order decides.
        const bool exact = partner < 0 || rowPartner == static_cast<std::uint16_t>(partner);
        // The gates are asked last, for rows that fit otherwise. A row for any partner whose gates
        // are closed is not remembered, so a later one can still take its place.
        if ((!exact && !(rowPartner == kAnyValue && anyPartner == nullptr)) || !gatesOpen(row)) {
            continue;
        }
        if (exact) {
            return pickVoice(row, index);
        }
        anyPartner = &row;
    }
    return anyPartner != nullptr ? pickVoice(*anyPartner, index) : 0;
}
