/*
 * Loads three character-related tables and answers lookups on them: character data with pilots,
 * partners and voices, the like levels, and the link abilities with their level and rate rows.
 * Each constructor sizes one array per row kind, fills them all in one pass, releases the file
 * buffer and then builds the id indexes it needs. Lookups by a plain id mostly use an index. Those
 * that depend on flags, names or a second key scan in table order, so the first fitting row wins.
 */
#include "game/tables/character_tables.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/tables/text_tables.h"


CharDataTable::CharDataTable() {
    LoadTableData("t_chrdata");
    resizeRecords(m_chars, kindRows(*this, "CharData"));
    resizeRecords(m_equipFlags, kindRows(*this, "CheckEquipFlag"));
    resizeRecords(m_pilots, kindRows(*this, "VardanPilotData"));
    resizeRecords(m_partners, kindRows(*this, "VardanPartnerData"));
    resizeRecords(m_voices, kindRows(*this, "CharVoiceData"));
    // One fill position per row kind, in the order of the arrays above: 0 for CharData up to 4 for
    // CharVoiceData. Rows of different kinds may therefore be mixed in the table.
    std::uint32_t next[5] = {};
    TableRowReader rows(*this, "CharDataTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "CharData")) {
            CharData* r = takeRecord(m_chars, next[0]);
            if (r == nullptr) {
                logTableOverCount("CharDataTable");
                continue;
            }
            // Set only on records that received a row. Without this mark a spare record, whose id
            // is 0, would pass for the character with id 0.
            r->used = true;
            r->id = rows.i16();
            r->order = rows.i16();
            r->value = rows.i16();
            // The loop takes one column per array element; a different array size would shift
            // every column read after it.
            for (std::int32_t& v : r->display) {
                v = rows.i32();
            }
            r->portrait = rows.i16();
            r->expRate = rows.f32();
            rows.str(r->longName);
        } else if (tableKindMatches(kind, "CheckEquipFlag")) {
            EquipFlag* r = takeRecord(m_equipFlags, next[1]);
            if (r == nullptr) {
                logTableOverCount("CharDataTable");
                continue;
            }
            r->used = true;
            r->id = rows.i16();
            r->mask = rows.i32();
        } else if (tableKindMatches(kind, "VardanPilotData")) {
            Pilot* r = takeRecord(m_pilots, next[2]);
            if (r == nullptr) {
                logTableOverCount("CharDataTable");
                continue;
            }
            r->used = true;
            r->pilotId = rows.i16();
            r->robotId = rows.i16();
            r->requiredFlag = rows.i16();
            r->excludingFlag = rows.i16();
            rows.str(r->model);
            rows.str(r->secondName);
        } else if (tableKindMatches(kind, "VardanPartnerData")) {
            Partner* r = takeRecord(m_partners, next[3]);
            if (r == nullptr) {
                logTableOverCount("CharDataTable");
                continue;
            }
            r->used = true;
            for (std::int16_t& v : r->values) {
                v = rows.i16();
            }
        } else if (tableKindMatches(kind, "CharVoiceData")) {
            Voice* r = takeRecord(m_voices, next[4]);
            if (r == nullptr) {
                logTableOverCount("CharDataTable");
                continue;
            }
            r->used = true;
            r->id = rows.i16();
            r->requiredFlag = rows.i16();
            r->excludingFlag = rows.i16();
            for (std::int16_t& v : r->voices) {
                v = rows.i16();
            }
        }
    }
    releaseBuffer();
    // Indexing comes after the reading loop because it needs the final ids. The pilots, partners
    // and voices get no index and are scanned.
    indexRecordsById(m_chars, m_charsIndex);
    indexRecordsById(m_equipFlags, m_equipFlagsIndex);
}

const CharDataTable::CharData* CharDataTable::find(std::int32_t id) const {
    return findRecordById(m_chars, m_charsIndex, id);
}

// 0xFFFF means no such character, but a stored order of -1 gives the same value, so the result
// alone does not tell the two apart.
std::uint16_t CharDataTable::getOrder(std::int32_t id) const {
    const CharData* r = find(id);
    return r != nullptr ? static_cast<std::uint16_t>(r->order) : 0xFFFF;
}

// The reverse of getOrder. The order is cut to 16 signed bits, so 0xFFFF is looked up as -1 and
// finds a character whose stored order is -1. If several characters share an order, the first in
// the table is returned.
std::uint16_t CharDataTable::findIdByOrder(std::int32_t order) const {
    const auto key = static_cast<std::int16_t>(order);
    for (const CharData& r : m_chars) {
        if (r.used && r.order == key) {
            return static_cast<std::uint16_t>(r.id);
        }
    }
    return 0xFFFF;
}

float CharDataTable::getExpRate(std::int32_t id) const {
    const CharData* r = find(id);
    // An unknown character gets 1.0, which leaves a value multiplied by it unchanged.
    return r != nullptr ? r->expRate : 1.0f;
}

const char* CharDataTable::getLongName(std::int32_t id) const {
    const CharData* r = find(id);
    // A name column of "0" stands for no name and gives null, so callers have to handle null for
    // known characters too. Otherwise the text belongs to the table's record.
    if (r == nullptr || std::strcmp(r->longName.text(), "0") == 0) {
        return nullptr;
    }
    return r->longName.text();
}

const CharDataTable::EquipFlag* CharDataTable::findEquipFlag(std::int32_t id) const {
    return findRecordById(m_equipFlags, m_equipFlagsIndex, id);
}

// Takes only rows without a model name, where a text of at most one character, such as "0", counts
// as none. Several rows may exist for one pilot; the first whose two flags pass is returned, so
// the result can change during play.
const CharDataTable::Pilot* CharDataTable::findPilot(std::int32_t pilotId) const {
    const auto key = static_cast<std::int16_t>(pilotId);
    for (const Pilot& r : m_pilots) {
        if (r.used && std::strlen(r.model.text()) < 2 && requiredFlagPasses(r.requiredFlag) &&
            excludingFlagPasses(r.excludingFlag) && r.pilotId == key) {
            return &r;
        }
    }
    return nullptr;
}

// The counterpart of findPilot: it takes only rows with a model name of two or more characters.
// Upper and lower case are equal here, and the rows' flags are not consulted.
const CharDataTable::Pilot* CharDataTable::findPilotByModel(const char* model) const {
    if (model == nullptr) {
        return nullptr;
    }
    for (const Pilot& r : m_pilots) {
        if (r.used && std::strlen(r.model.text()) > 1 && _stricmp(r.model.text(), model) == 0) {
            return &r;
        }
    }
    return nullptr;
}

const CharDataTable::Partner* CharDataTable::findPartner(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    for (const Partner& r : m_partners) {
        // The first column of a partner row is its key; the other values belong to that partner.
        if (r.used && r.values[0] == key) {
            return &r;
        }
    }
    return nullptr;
}

// A character may have several voice rows for different stages of the flags. The first one that
// passes is returned, so a row with stricter flags has to stand before a general one.
const CharDataTable::Voice* CharDataTable::findActive(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    for (const Voice& r : m_voices) {
        if (r.used && requiredFlagPasses(r.requiredFlag) && excludingFlagPasses(r.excludingFlag) && r.id == key) {
            return &r;
        }
    }
    return nullptr;
}

LikeLvTable::LikeLvTable() {
    LoadTableData("t_likelv");
    resizeRecords(m_charas, kindRows(*this, "LikeChara"));
    resizeRecords(m_levels, kindRows(*this, "LikeLevelExp"));
    std::uint32_t next[2] = {};
    TableRowReader rows(*this, "LikeLvTable");
    while (rows.next()) {
        if (tableKindMatches(rows.kind(), "LikeChara")) {
            LikeChara* r = takeRecord(m_charas, next[0]);
            if (r == nullptr) {
                logTableOverCount("LikeLvTable");
                continue;
            }
            r->used = true;
            r->slot = rows.i16();
            r->chrId = rows.i16();
            r->unlockFlag = rows.i16();
            r->secondStageFlag = rows.i16();
            r->eventFlag = rows.i16();
            r->partnerFlag = rows.i16();
            r->maxLevel = rows.u8();
            // Higher levels are logged and cut to 5, so a row that says 7 is kept with 5 instead
            // of being dropped.
            if (r->maxLevel > 5) {
                frameworkLog(1, "LikeLvTable():最大レベルが不正です。\n");
                r->maxLevel = 5;
            }
        } else if (tableKindMatches(rows.kind(), "LikeLevelExp")) {
            LevelExp* r = takeRecord(m_levels, next[1]);
            if (r == nullptr) {
                logTableOverCount("LikeLvTable");
                continue;
            }
            r->used = true;
            r->level = rows.u8();
            r->points = rows.i32();
        }
    }
    releaseBuffer();
    // Indexed by character id, not by slot. The unsigned 16-bit form keeps a negative id apart
    // from the -1 of unused records, and find() builds its key the same way.
    indexRecords(m_charas, m_charasIndex,
                 [](const LikeChara& r) { return r.used ? static_cast<std::uint16_t>(r.chrId) : -1; });
}

const LikeLvTable::LikeChara* LikeLvTable::find(std::int32_t chrId) const {
    const auto key = static_cast<std::int16_t>(chrId);
    return findIndexedRecord(m_charas, m_charasIndex, static_cast<std::uint16_t>(key),
                             [key](const LikeChara& r) { return r.used && r.chrId == key; });
}

// Counts positions in the array, not slots or character ids. A record inside the range may have
// received no row, which its used mark tells. Null marks the end of the array.
const LikeLvTable::LikeChara* LikeLvTable::getByIndex(std::uint16_t index) const {
    return index < m_charas.count() ? &m_charas[index] : nullptr;
}

// A level without a row gives 0, the same as a row that asks for 0 points.
std::int32_t LikeLvTable::getLevelExp(std::uint8_t level) const {
    for (const LevelExp& r : m_levels) {
        if (r.used && r.level == level) {
            return r.points;
        }
    }
    return 0;
}

LinkAbilityTable::LinkAbilityTable() {
    LoadTableData("t_linkab");
    resizeRecords(m_abilities, kindRows(*this, "LinkAbList"));
    resizeRecords(m_texts, kindRows(*this, "LinkAbText"));
    resizeRecords(m_levelExp, kindRows(*this, "LinkLevelExp"));
    resizeRecords(m_levelGetExp, kindRows(*this, "LinkLevelGetExp"));
    resizeRecords(m_rateA, kindRows(*this, "LinkAbRateA"));
    resizeRecords(m_rateB, kindRows(*this, "LinkAbRateB"));
    // One position per row kind, in the order of the resizes above; the two lambdas receive theirs
    // by reference so that it moves on from row to row.
    std::uint32_t next[6] = {};
    TableRowReader rows(*this, "LinkAbilityTable");
    // Shared by the two kinds whose rows are an 8-bit key and a 32-bit value. It reads from the
    // row the loop below currently stands on, so it may only be called from inside that loop.
    auto keyValue = [&](Zizuz::PArray<KeyValue>& records, std::uint32_t& at) {
        KeyValue* r = takeRecord(records, at);
        if (r == nullptr) {
            logTableOverCount("LinkAbilityTable");
            return;
        }
        r->used = true;
        r->key = rows.u8();
        r->value = rows.i32();
    };
    // The same for the two rate kinds, whose second column is a float.
    auto keyRate = [&](Zizuz::PArray<KeyRate>& records, std::uint32_t& at) {
        KeyRate* r = takeRecord(records, at);
        if (r != nullptr) {
            r->used = true;
            r->key = rows.u8();
            r->rate = rows.f32();
        }
    };
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "LinkAbList")) {
            Ability* r = takeRecord(m_abilities, next[0]);
            if (r == nullptr) {
                logTableOverCount("LinkAbilityTable");
                continue;
            }
            r->used = true;
            r->chrId = rows.i16();
            r->linkLevel = rows.i16();
            r->abilityId = rows.i32();
        } else if (tableKindMatches(kind, "LinkAbText", true)) {
            AbilityText* r = takeRecord(m_texts, next[1]);
            if (r == nullptr) {
                logTableOverCount("LinkAbilityTable");
                continue;
            }
            r->used = true;
            // The first column is not kept, but it has to be read so that the next read starts at
            // the ability id.
            rows.i16();
            r->abilityId = rows.i32();
            r->value = rows.i32();
            rows.str(r->name);
            rows.str(r->text);
        } else if (tableKindMatches(kind, "LinkLevelExp")) {
            keyValue(m_levelExp, next[2]);
        } else if (tableKindMatches(kind, "LinkLevelGetExp")) {
            keyValue(m_levelGetExp, next[3]);
        } else if (tableKindMatches(kind, "LinkAbRateA")) {
            keyRate(m_rateA, next[4]);
        } else if (tableKindMatches(kind, "LinkAbRateB")) {
            keyRate(m_rateB, next[5]);
        }
    }
    releaseBuffer();
    indexRecords(m_texts, m_textsIndex, [](const AbilityText& r) { return r.used ? std::int64_t{r.abilityId} : -1; });
    // Copies name and description from the text rows into the abilities. This has to wait until
    // all rows are read, because a text may follow the ability that uses it. One text can serve
    // several abilities, and if several texts share an id the last one stays. An ability without a
    // text row keeps its empty strings.
    for (Ability& ability : m_abilities) {
        for (const AbilityText& text : m_texts) {
            if (ability.used && text.used && text.abilityId == ability.abilityId) {
                ability.name = text.name;
                ability.text = text.text;
            }
        }
    }
}

// Both keys have to match, as one character has a row per link level. The arguments are cut to 16
// bits like the stored columns.
const LinkAbilityTable::Ability* LinkAbilityTable::findAbility(std::int32_t chrId, std::int32_t linkLevel) const {
    const auto c = static_cast<std::int16_t>(chrId);
    const auto l = static_cast<std::int16_t>(linkLevel);
    for (const Ability& r : m_abilities) {
        if (r.used && r.chrId == c && r.linkLevel == l) {
            return &r;
        }
    }
    return nullptr;
}

// Ability ids are 32 bits wide, so unlike the character ids they are searched without narrowing.
const LinkAbilityTable::AbilityText* LinkAbilityTable::findText(std::int32_t abilityId) const {
    return findIndexedRecordWide(m_texts, m_textsIndex, abilityId,
                                 [abilityId](const AbilityText& r) { return r.used && r.abilityId == abilityId; });
}

namespace {

// Serves both the value rows and the rate rows, since each has a used mark and an 8-bit key. Spare
// records have key 0, so the mark is what keeps them from answering a search for 0.
template <class T>
const T* findKey(const Zizuz::PArray<T>& records, std::uint8_t key) {
    for (const T& r : records) {
        if (r.used && r.key == key) {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

// Levels above 7 use the row for 7, so 9 gives the same result as 7. A missing row gives 9999,
// while getLevelGetExp answers 0 in that case.
std::int32_t LinkAbilityTable::getLevelExp(std::uint8_t level) const {
    const KeyValue* r = findKey(m_levelExp, level < 7 ? level : std::uint8_t{7});
    return r != nullptr ? r->value : 9999;
}

std::int32_t LinkAbilityTable::getLevelGetExp(std::uint8_t key) const {
    const KeyValue* r = findKey(m_levelGetExp, key);
    return r != nullptr ? r->value : 0;
}

float LinkAbilityTable::getRateA(std::uint8_t key, bool scale) const {
    const KeyRate* r = findKey(m_rateA, key);
    float rate = r != nullptr ? r->rate : 0.0f;
    if (scale) {
        // Passing false ends the recursion after one step. The factor goes through the same limit
        // of 100 before it is applied.
        rate *= getRateA(255, false);
    }
    return rate < 100.0f ? rate : 100.0f;
}

// Neither scaled nor limited, unlike getRateA: the stored rate comes back as it is, or 0 without a
// row.
float LinkAbilityTable::getRateB(std::uint8_t key) const {
    const KeyRate* r = findKey(m_rateB, key);
    return r != nullptr ? r->rate : 0.0f;
}
