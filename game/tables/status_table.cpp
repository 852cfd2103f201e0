/*
 * Loads the status, field-attack, revision, difficulty, factor and burn records from "t_status"
 * and "t_mons" and answers lookups on them. The constructor loads both files into the same arrays:
 * each load counts the rows by kind, grows the arrays, fills one record per row and then rebuilds
 * the three id indexes. Lookups use an index or scan the rows in order, and mostly return pointers
 * into the arrays. After loading, setMonsterLevel() and clearCounters() are the only methods here
 * that change a row, and they touch nothing but its counter.
 */
#include "game/tables/status_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

// The next write position in each record array. Both files share the arrays, so the positions
// start behind what an earlier load left there.
struct Cursors {
    std::uint32_t status = 0;
    std::uint32_t fieldAttack = 0;
    std::uint32_t statusRevise = 0;
    std::uint32_t charRevise = 0;
    std::uint32_t difficulty = 0;
    std::uint32_t factor = 0;
    std::uint32_t levelRevise = 0;
    std::uint32_t burnResist = 0;
};

void overCount(const char* kind) { frameworkLog(1, "StatusTable():構造体件数をオーバーした。(%s)\n", kind); }

// The order of the reads is the column order of the row, so moving, adding or dropping one shifts
// all columns after it. A playable row has chrId as its first column, an enemy row has it after
// the flags.
void readStatus(TableRowReader& rows, StatusData& r, bool enemy) {
    if (!enemy) {
        r.chrId = rows.u16();
    }
    rows.str(r.name);
    rows.str(r.text2);
    rows.str(r.text3);
    for (std::uint32_t& v : r.params) {
        v = rows.u32();
    }
    r.word1 = rows.u16();
    r.word2 = rows.u16();
    r.byte1 = rows.u8();
    r.byte2 = rows.u8();
    r.dword1 = rows.u32();
    r.dword2 = rows.u32();
    for (std::uint16_t& v : r.words) {
        v = rows.u16();
    }
    for (std::uint32_t& v : r.dwords) {
        v = rows.u32();
    }
    StatusPairGroups& p = r.pairs;
    p.a0 = rows.u16();
    p.a1 = rows.u32();
    p.b0 = rows.u16();
    p.b1 = rows.u32();
    p.c0 = rows.u16();
    p.c1 = rows.u16();
    p.c2 = rows.u32();
    p.d0 = rows.u16();
    p.d1 = rows.u32();
    p.e0 = rows.u16();
    p.e1 = rows.u32();
    p.f0 = rows.u16();
    p.f1 = rows.u32();
    rows.bytes(r.bytesB, sizeof r.bytesB);
    rows.bytes(r.conditionRates, sizeof r.conditionRates);
    for (std::int16_t& v : r.reviseParams) {
        v = rows.i16();
    }
    if (enemy) {
        rows.bytes(r.bytesC, sizeof r.bytesC);
        for (std::uint32_t& v : r.dwordsB) {
            v = rows.u32();
        }
        // The pairs are split in the row: three first halves, rateA, three second halves, rateB.
        // Hence two loops. The value handed to the reader is the member's initial one, 9999 for
        // the first pair and 0 for the others.
        for (auto& pair : r.dropPairs) {
            pair[0] = rows.u16(pair[0]);
        }
        r.rateA = rows.u8();
        for (auto& pair : r.dropPairs) {
            pair[1] = rows.u16(pair[1]);
        }
        r.rateB = rows.u8();
        r.scaleA = rows.f32(1.0f);
        r.scaleB = rows.f32(1.0f);
    }
    r.flags = StatusTable::parseStatusFlags(rows.view());
    // 0xFFFF stands for an enemy without a character id; loadFile() tests for it.
    if (enemy) {
        r.chrId = rows.u16(0xFFFF);
    }
    rows.str(r.text4);
    rows.str(r.text5);
}

}  // namespace

// "t_status" goes first, so its records precede those of "t_mons" and win wherever a scan takes
// the first match.
StatusTable::StatusTable() {
    loadFile("t_status");
    loadFile("t_mons");
}

void StatusTable::loadFile(const char* name) {
    LoadTableData(name);
    // Taken before the arrays grow, because growing changes the counts. If the first file left 20
    // status records, the second one starts to write at position 20.
    Cursors next{statusRows.count(),     fieldAttackRows.count(), statusReviseRows.count(), charReviseRows.count(),
                 difficultyRows.count(), factorRows.count(),      levelReviseRows.count(),  burnResistRows.count()};
    // Enemy rows ("status") and playable rows ("status_p") end up in one array, so it needs room
    // for the sum of both.
    growRecords(statusRows, statusRows.count() + kindRows(*this, "status") + kindRows(*this, "status_p"));
    growRecords(fieldAttackRows, fieldAttackRows.count() + kindRows(*this, "field_attack_data"));
    growRecords(statusReviseRows, statusReviseRows.count() + kindRows(*this, "status_revise"));
    growRecords(charReviseRows, charReviseRows.count() + kindRows(*this, "char_revise"));
    growRecords(difficultyRows, difficultyRows.count() + kindRows(*this, "game_difficulty"));
    growRecords(factorRows, factorRows.count() + kindRows(*this, "status_factor"));
    growRecords(levelReviseRows, levelReviseRows.count() + kindRows(*this, "status_lv_revise"));
    growRecords(burnResistRows, burnResistRows.count() + kindRows(*this, "burn_resist"));

    TableRowReader rows(*this, "StatusTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        const bool enemy = std::strcmp(kind, "status") == 0;
        if (enemy || std::strcmp(kind, "status_p") == 0) {
            StatusData* r = takeRecord(statusRows, next.status);
            if (r == nullptr) {
                overCount("status");
                continue;
            }
            r->used = true;
            readStatus(rows, *r, enemy);
            // Only logged: the record stays, and without flag bit 0 it enters the index below and
            // can be found by id like a playable one.
            if (enemy && r->chrId != 0xFFFF && (r->flags & 1u) == 0) {
                frameworkLog(1, "t_mons:エネミーでないのにキャラIDが指定されている。%s\n", r->name.text());
            }
        } else if (std::strcmp(kind, "field_attack_data") == 0) {
            FieldAttackData* r = takeRecord(fieldAttackRows, next.fieldAttack);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->kind = rows.u8();
            r->valueA = rows.u32();
            r->valueB = rows.u32();
            // The columns of one group and its entry stand together, then the same set follows for
            // the second group.
            for (int g = 0; g < 2; ++g) {
                rows.bytes(r->groups[g], 4);
                r->entries[g].a = rows.u32();
                r->entries[g].b = rows.u32();
                r->entries[g].c = rows.u8();
                r->entries[g].d = rows.u8();
            }
        } else if (std::strcmp(kind, "status_revise") == 0) {
            StatusReviseData* r = takeRecord(statusReviseRows, next.statusRevise);
            if (r == nullptr) {
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            for (std::uint16_t& v : r->values) {
                v = rows.u16(100);
            }
        } else if (std::strcmp(kind, "char_revise") == 0) {
            CharReviseData* r = takeRecord(charReviseRows, next.charRevise);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            rows.str(r->name);
            for (std::uint16_t& v : r->values) {
                v = rows.u16(100);
            }
            r->extra = rows.u16(100);
        } else if (std::strcmp(kind, "game_difficulty") == 0) {
            GameDifficultyData* r = takeRecord(difficultyRows, next.difficulty);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            r->key = rows.i16();
            r->value = rows.i16();
            r->valueOn = rows.i16();
            r->valueOff = rows.i16();
        } else if (std::strcmp(kind, "status_lv_revise") == 0) {
            StatusLvReviseData* r = takeRecord(levelReviseRows, next.levelRevise);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            r->level = rows.u16();
            r->rate0 = rows.i32();
            for (std::int32_t& v : r->rates) {
                v = rows.i32();
            }
        } else if (std::strcmp(kind, "status_factor") == 0) {
            StatusFactorData* r = takeRecord(factorRows, next.factor);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            r->key = rows.i32();
            r->value = rows.i32();
        } else if (std::strcmp(kind, "burn_resist") == 0) {
            BurnResistData* r = takeRecord(burnResistRows, next.burnResist);
            if (r == nullptr) {
                overCount(kind);
                continue;
            }
            r->used = true;
            rows.str(r->name);
            r->value = rows.i32();
        }
    }
    // The reader works on the loaded file, so the buffer is released only after the last row. The
    // index building below needs the records alone.
    releaseBuffer();
    // Rebuilt over the whole array, so after the second file it covers the rows of both. Enemy and
    // unused rows give -1, which cannot clash with an id because chrId is unsigned and lies in 0
    // to 65535.
    statusIndex.build(statusRows, [this](std::uint32_t i) {
        const StatusData& r = statusRows[i];
        return r.used && (r.flags & 1u) == 0 ? std::int32_t{r.chrId} : -1;
    });
    // The ids go in as unsigned values, which is why the lookups cast their signed key back to 16
    // unsigned bits.
    indexRecords(fieldAttackRows, fieldAttackIndex,
                 [](const FieldAttackData& r) { return r.used ? std::int64_t{r.id} : -1; });
    indexRecords(statusReviseRows, statusReviseIndex,
                 [](const StatusReviseData& r) { return r.used ? std::int64_t{r.id} : -1; });
}

// Each known letter sets its bit; order and repeats do not matter, unknown letters are skipped,
// and null or empty text gives 0. "MK" gives 0x1 | 0x8 = 0x9.
std::uint32_t StatusTable::parseStatusFlags(const char* text) {
    struct Letter {
        char letter;
        std::uint32_t bit;
    };
    // Case matters: 'E' is 0x2 but 'e' is 0x8000000. No letter sets 0x100, 0x2000, 0x10000000 or
    // 0x80000000.
    static constexpr Letter kLetters[] = {
        {'M', 0x1},       {'E', 0x2},       {'N', 0x4},       {'K', 0x8},        {'T', 0x10},      {'H', 0x20},
        {'D', 0x40},      {'S', 0x80},      {'R', 0x200},     {'J', 0x400},      {'C', 0x800},     {'F', 0x1000},
        {'X', 0x4000},    {'Z', 0x8000},    {'V', 0x10000},   {'W', 0x20000},    {'O', 0x40000},   {'G', 0x80000},
        {'U', 0x100000},  {'A', 0x200000},  {'Y', 0x400000},  {'B', 0x800000},   {'P', 0x1000000}, {'Q', 0x2000000},
        {'L', 0x4000000}, {'e', 0x8000000}, {'I', 0x20000000}, {'@', 0x40000000},
    };
    std::uint32_t mask = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        for (const Letter& l : kLetters) {
            if (l.letter == *c) {
                mask |= l.bit;
            }
        }
    }
    return mask;
}

// The id is cut to 16 bits, so -1 looks for 0xFFFF. The condition repeats the one used to build
// the index in loadFile(); the two must change together.
const StatusData* StatusTable::find(std::int32_t chrId) const {
    const auto key = static_cast<std::uint16_t>(chrId);
    return findIndexedRecord(statusRows, statusIndex, key,
                             [key](const StatusData& r) { return r.used && (r.flags & 1u) == 0 && r.chrId == key; });
}

// Takes the first used row of that name, enemy or playable. The index is written only on a hit, so
// callers must preset it.
const StatusData* StatusTable::findByName(const char* name, std::int32_t* index) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (std::uint32_t i = 0; i < statusRows.count(); ++i) {
        if (statusRows[i].used && std::strcmp(statusRows[i].name.text(), name) == 0) {
            if (index != nullptr) {
                *index = static_cast<std::int32_t>(i);
            }
            return &statusRows[i];
        }
    }
    return nullptr;
}

void StatusTable::setMonsterLevel(const char* name, std::uint16_t level, std::uint16_t cap) {
    std::int32_t index = -1;
    if (name == nullptr || name[0] == '\0' || findByName(name, &index) == nullptr || index < 0) {
        return;
    }
    // Level 120 with cap 99 stores 99. A result of 0, from either argument, means no override,
    // since enemyLevel() then falls back to the levels of the file.
    statusRows[static_cast<std::uint32_t>(index)].counter = level < cap ? level : cap;
}

// The result points at the four values inside the first matching row, not at a copy.
const std::int16_t* StatusTable::findReviseParams(const char* name) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const StatusData& r : statusRows) {
        if (r.used && _stricmp(r.name.text(), name) == 0) {
            return r.reviseParams;
        }
    }
    return nullptr;
}

// The id is compared as a signed 16-bit value, so 65535 and -1 find the same row.
const FieldAttackData* StatusTable::findFieldAttack(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    return findIndexedRecord(fieldAttackRows, fieldAttackIndex, static_cast<std::uint16_t>(key),
                             [key](const FieldAttackData& r) { return r.used && static_cast<std::int16_t>(r.id) == key; });
}

const std::uint8_t* StatusTable::getFieldAttackGroup(std::int32_t id, std::int32_t variant) const {
    const FieldAttackData* r = findFieldAttack(id);
    if (r == nullptr) {
        return nullptr;
    }
    const auto v = static_cast<std::int16_t>(variant);
    if (v == 0 || v == 2) {
        return r->groups[0];
    }
    return v == 1 ? r->groups[1] : nullptr;
}

// Scans instead of using the index, because a row with the right id but a kind other than 1 or 2
// is passed over and a later row of the same id may still answer. 0 means there was none.
std::int32_t StatusTable::getFieldAttackKind(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    for (const FieldAttackData& r : fieldAttackRows) {
        if (r.used && static_cast<std::int16_t>(r.id) == key && (r.kind == 1 || r.kind == 2)) {
            return r.kind;
        }
    }
    return 0;
}

const std::uint16_t* StatusTable::findStatusRevise(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    const StatusReviseData* record =
        findIndexedRecord(statusReviseRows, statusReviseIndex, static_cast<std::uint16_t>(key),
                          [key](const StatusReviseData& r) { return r.used && static_cast<std::int16_t>(r.id) == key; });
    return record != nullptr ? record->values : nullptr;
}

// Starts from 100 everywhere, then takes the first row named "null" as the default, and an exact
// match replaces that wherever it stands. A null name therefore gets the "null" row, or 100s when
// there is none.
void StatusTable::getCharRevise(const char* name, CharReviseValues& out) const {
    for (std::uint16_t& v : out.values) {
        v = 100;
    }
    out.extra = 100;
    bool nullTaken = false;
    for (const CharReviseData& r : charReviseRows) {
        if (!r.used) {
            continue;
        }
        const bool exact = name != nullptr && std::strcmp(r.name.text(), name) == 0;
        if (exact || (!nullTaken && std::strcmp(r.name.text(), "null") == 0)) {
            std::memcpy(out.values, r.values, sizeof out.values);
            out.extra = r.extra;
            nullTaken = true;
            if (exact) {
                return;
            }
        }
    }
}

// The key is cut to 16 bits and the first used row wins. A result of 0 can mean a missing key as
// well as a stored 0.
std::int32_t StatusTable::getDifficultyValue(std::int32_t key) const {
    const auto k = static_cast<std::int16_t>(key);
    for (const GameDifficultyData& r : difficultyRows) {
        if (r.used && r.key == k) {
            return r.value;
        }
    }
    return 0;
}

std::int32_t StatusTable::getDifficultyValueBySide(std::int32_t key, bool flag) const {
    const auto k = static_cast<std::int16_t>(key);
    for (const GameDifficultyData& r : difficultyRows) {
        if (r.used && r.key == k) {
            return flag ? r.valueOn : r.valueOff;
        }
    }
    return 0;
}

// Unlike the difficulty keys, this key is compared in full 32 bits.
std::int32_t StatusTable::getStatusFactor(std::int32_t key) const {
    for (const StatusFactorData& r : factorRows) {
        if (r.used && r.key == key) {
            return r.value;
        }
    }
    return 0;
}

const BurnResistData* StatusTable::findBurnResist(const char* name) const {
    const BurnResistData* fallback = nullptr;
    for (const BurnResistData& r : burnResistRows) {
        if (!r.used) {
            continue;
        }
        if (name != nullptr && std::strcmp(r.name.text(), name) == 0) {
            return &r;
        }
        // The "null" row is only remembered here, as an exact match may still follow. Without
        // either one the result is null.
        if (fallback == nullptr && std::strcmp(r.name.text(), "null") == 0) {
            fallback = &r;
        }
    }
    return fallback;
}

// Drops all level overrides, so enemyLevel() returns the levels of the file again.
void StatusTable::clearCounters() {
    for (StatusData& r : statusRows) {
        r.counter = 0;
    }
}

// Changes the stats by a percentage interpolated between the two table rows around the level; a
// first revise parameter of -1 exempts the character. With rate 0 at level 10 and rate 50 at level
// 20, level 15 gives t = 0.5 and rate 25, so 200 becomes 250.
void StatusTable::applyLevelRevise(StatusLevelStats& stats, const StatusData* status) const {
    if (status == nullptr || status->reviseParams[0] == -1) {
        return;
    }
    // Only the unbroken run of used rows from the start counts, and interpolation needs at least
    // two of them.
    std::uint32_t filled = 0;
    while (filled < levelReviseRows.count() && levelReviseRows[filled].used) {
        ++filled;
    }
    if (filled < 2) {
        return;
    }
    const std::uint16_t level = stats.level;
    for (std::uint32_t i = 0; i + 1 < filled; ++i) {
        const StatusLvReviseData& lo = levelReviseRows[i];
        const StatusLvReviseData& hi = levelReviseRows[i + 1];
        // The lower end is excluded and the upper included, so a level equal to a row's gets t = 1
        // and exactly its rates. This also keeps the divisor below above zero. Levels up to the
        // first row's or beyond the last row's match no pair and leave the stats as they are.
        if (!(lo.level < level && level <= hi.level)) {
            continue;
        }
        const float t = static_cast<float>(level - lo.level) / static_cast<float>(hi.level - lo.level);
        // The rate is a change in percent, not a factor: 0 keeps the value. Rounding goes down, so
        // 101 at -10 gives 90.9 and then 90.
        auto revise = [t](std::int32_t v, std::int32_t r0, std::int32_t r1) {
            const float rate = static_cast<float>(r0) + static_cast<float>(r1 - r0) * t;
            const float value = static_cast<float>(v);
            // Held within the 32-bit range (2147483520 is the largest float below 2^31).
            return static_cast<std::int32_t>(
                std::clamp(std::floor(value + value * rate / 100.0f), -2147483648.0f, 2147483520.0f));
        };
        stats.first = revise(stats.first, lo.rate0, hi.rate0);
        for (int j = 0; j < 4; ++j) {
            stats.values[j] = revise(stats.values[j], lo.rates[j], hi.rates[j]);
        }
        return;
    }
}

// Set 0 picks the first list, any other set the second: bit 0x4 is index 2, "封魔" or "業火". No bit,
// several bits or a slot without a name give the text for an unknown ailment.
const char* StatusTable::getAilmentName(std::uint32_t bit, std::uint8_t set) {
    static const char* const kFirst[32] = {
        "毒",         "封技",       "封魔",       "暗闇",       "睡眠",       "炎傷",         "凍結",
        "石化",       "気絶",       "混乱",       "魅了",       "即死",       "悪夢",         "遅延",
        "消滅",       "STR UPDONW", "DEF UPDONW", "ATS UPDONW", "ADF UPDONW", "SPD UPDONW",   "MOV UPDONW",
        "心眼",       "徐々にHP回復", "徐々にCP回復", "物理無効", "魔法反射", "物理反射",     "覚醒",
        "取り付く",   "ステルス",   "バランスダウン", "死亡",
    };
    // Indexes 15, 17 and 20 to 31 are null here.
    static const char* const kSecond[32] = {
        "闘志",     "HPアップダウン　体力", "業火",       "一時的にHP上昇", "ガードブレイク", "リンクブレイク",
        "高揚",     "剣閃",                 "剣閃(B用)",  "完全防御",       "絶対反射",       "絶対防御",
        "行動不能", "暴走(タルヴォ用)",     "エレメントウィーク", nullptr, "隠れ",       nullptr,
        "マーキング", "炎化身",
    };
    static char s_result[128];
    const char* text = "不明な状態異常";
    // True for exactly one set bit, which also guarantees that the loop below ends with an index
    // of at most 31.
    if (bit != 0 && (bit & (bit - 1)) == 0) {
        int index = 0;
        while ((bit >> index) != 1u) {
            ++index;
        }
        const char* named = set == 0 ? kFirst[index] : kSecond[index];
        if (named != nullptr) {
            text = named;
        }
    }
    char buffer[128];
    snprintf_s(buffer, sizeof buffer, "%s", text);
    convertToUtf8(s_result, sizeof s_result, buffer);
    return s_result;
}

// Scans all rows, enemies included, and passes over rows of the character whose type byte is
// neither 1 nor 2. The id is compared uncut, so -1 does not match 0xFFFF as it does in find().
std::uint8_t StatusTable::swapType(std::int32_t chrId) const {
    for (const StatusData& row : statusRows) {
        if (row.chrId == chrId && (row.bytesB[0] == 1 || row.bytesB[0] == 2)) {
            return row.bytesB[0];
        }
    }
    return 0;
}
