/*
 * Loads the "t_mstqrt" table in one pass over its rows, then answers lookups by id, level and
 * ability. The rows build on one another: a Base row copies from the Status rows read so far, a
 * Base2 row needs its Base row, and a Data row needs the levels from Base and the ability types
 * from Base2, so the order of rows in the table matters. Lookups go through find, which resolves
 * an alias first, then getLevelData picks the level's entry. buildAbilityText joins the ability's
 * texts for that entry and passes them to formatFloatsOnly with the effect's values.
 */
#include "game/tables/master_quartz_table.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "framework/core/text_helpers.h"

namespace {

// Lives only while the constructor runs: Base rows copy the values they need into their levels, so
// nothing refers to these rows afterwards.
struct StatusRow {
    std::uint8_t kind = 0;
    std::uint16_t level = 0;
    std::uint16_t values[14] = {};
    bool used = false;
};

// An empty text takes no place in the list, so a text's index counts the filled texts of its
// column, not the table's rows. If three rows give "A", "" and "B", "B" gets index 1.
void appendText(TableList<TableString>& list, const char* text) {
    if (text[0] == '\0') {
        return;
    }
    TableString copy;
    if (copy.assign(text) == Zizuz::ZE_RESULT_NO_ERROR) {
        list.push(copy);
    }
}

const char* textAt(const TableList<TableString>& list, std::uint32_t index) {
    return index < list.count() ? list[index].text() : "";
}

}  // namespace

// The text is never handed to snprintf whole. Each piece is first checked to end in a float
// conversion, so a "%s" or "%d" in the table can't ask for an argument that isn't passed.
void formatFloatsOnly(char* out, std::uint32_t capacity, const char* text, const float* values, std::uint32_t count) {
    // With no room even for the terminator, nothing is written; capacity - 1 below would also wrap
    // around.
    if (capacity == 0) {
        return;
    }
    std::string result;
    std::uint32_t used = 0;
    for (const char* p = text; *p != '\0';) {
        if (*p != '%') {
            result.push_back(*p++);
            continue;
        }
        if (p[1] == '%') {
            result.push_back('%');
            p += 2;
            continue;
        }
        // %[flags][width][.precision]conversion, with small numbers only.
        const char* q = p + 1;
        // strchr also finds the terminating zero of its string, so the end of the text has to be
        // tested first.
        while (*q != '\0' && std::strchr("-+ #0", *q) != nullptr) {
            ++q;
        }
        int digits = 0;
        // At most two digits are taken. In "%100f" the scan stops at the last 0, which is no
        // conversion letter, so the text is copied unchanged; "%5.2f" passes and ends at the f.
        while (*q >= '0' && *q <= '9' && digits < 2) {
            ++q;
            ++digits;
        }
        if (*q == '.') {
            ++q;
            digits = 0;
            while (*q >= '0' && *q <= '9' && digits < 2) {
                ++q;
                ++digits;
            }
        }
        if (*q != '\0' && std::strchr("fFeEgG", *q) != nullptr) {
            const std::string spec(p, static_cast<std::size_t>(q - p + 1));
            char cell[128];
            // Conversions beyond the last value print 0.0 rather than read past the array.
            const double value = used < count ? static_cast<double>(values[used]) : 0.0;
            ++used;
            // snprintf cuts a longer number to 127 characters, so a wide precision can't overrun
            // the cell.
            std::snprintf(cell, sizeof cell, spec.c_str(), value);
            result += cell;
            p = q + 1;
            continue;
        }
        // Only the '%' is copied here and the scan goes on right behind it, so "%d" comes out as
        // "%d".
        result.push_back(*p++);
    }
    const std::size_t n = result.size() < capacity - 1 ? result.size() : capacity - 1;
    std::memcpy(out, result.data(), n);
    out[n] = '\0';
}

MasterQuartzTable::MasterQuartzTable() {
    LoadTableData("t_mstqrt");
    resizeRecords(chrLvRows, kindRows(*this, "MasterQuartzChrLv"));
    resizeRecords(abilityMemos, kindRows(*this, "MasterQuartzAbilityMemo"));
    Zizuz::PArray<StatusRow> status;
    resizeRecords(status, kindRows(*this, "MasterQuartzStatus"));
    std::uint32_t nextChrLv = 0;
    std::uint32_t nextMemo = 0;
    std::uint32_t nextStatus = 0;
    TableRowReader rows(*this, "MasterQuartzTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "MasterQuartzChrLv")) {
            MasterQuartzChrLvData* r = takeRecord(chrLvRows, nextChrLv);
            if (r != nullptr) {
                r->used = true;
                r->key = rows.i32();
                r->value = rows.i32();
            }
        } else if (tableKindMatches(kind, "MasterQuartzStatus")) {
            StatusRow* r = takeRecord(status, nextStatus);
            if (r == nullptr) {
                logTableOverCount("MasterQuartzTable");
                continue;
            }
            r->used = true;
            r->kind = rows.u8();
            r->level = rows.u16();
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        } else if (std::strcmp(kind, "MasterQuartzBase") == 0) {
            const std::uint16_t id = rows.u16();
            const std::uint16_t baseA = rows.u16();
            const std::uint16_t baseB = rows.u16(1);
            std::uint16_t kinds[7];
            for (std::uint16_t& k : kinds) {
                k = rows.u16();
            }
            // Ids map straight to places: 3570 is quartz[0] and 3649 is quartz[79].
            if (id < kFirstId || id >= kFirstId + kCount) {
                continue;
            }
            MasterQuartzRecord& r = quartz[id - kFirstId];
            r.id = id;
            r.baseA = baseA;
            r.baseB = baseB;
            std::memcpy(r.statusKinds, kinds, sizeof kinds);
            // Without a Status row there is no status[0] to fall back on. The levels then keep
            // level 0, so later Data rows of this quartz find no entry and are skipped.
            if (nextStatus == 0) {
                continue;
            }
            // Fills 15 of the 16 entries; the last keeps level 0, which no lookup for levels 1-15
            // matches.
            for (std::uint16_t n = 0; n < 15; ++n) {
                MasterQuartzLevel& entry = r.levels[n];
                entry.level = static_cast<std::uint16_t>(n + 1);
                // Seven kinds serve fourteen values, so j and j + 7 share a status row: j = 9
                // looks up kinds[2] and takes values[9] of that row.
                for (std::uint32_t j = 0; j < 14; ++j) {
                    // A kind and level without a row of their own use the first Status row read.
                    const StatusRow* chosen = &status[0];
                    for (std::uint32_t s = 0; s < nextStatus; ++s) {
                        if (status[s].kind == kinds[j % 7] && status[s].level == n + 1) {
                            chosen = &status[s];
                            break;
                        }
                    }
                    entry.statusValues[j] = chosen->values[j];
                }
            }
        } else if (std::strcmp(kind, "MasterQuartzBase2") == 0) {
            const std::uint16_t id = rows.u16();
            // Reads past a column that isn't kept; without this the abilities would be taken one
            // column too early.
            rows.u16();
            std::int16_t abilities[3];
            for (std::int16_t& a : abilities) {
                a = rows.i16();
            }
            for (MasterQuartzRecord& r : quartz) {
                // Records not yet filled have id 0, so a row with id 0 would otherwise match the
                // first of them.
                if (r.id == id && id != 0) {
                    // The types go to the first entry alone; each Data row copies them to its own
                    // level.
                    for (int e = 0; e < 3; ++e) {
                        r.levels[0].effects[e].type = abilities[e];
                    }
                    break;
                }
            }
        } else if (std::strcmp(kind, "MasterQuartzAbilityMemo") == 0) {
            const std::int32_t abilityId = rows.i32();
            // A braced list is evaluated from left to right, so the three views follow the column
            // order.
            const char* texts[3] = {rows.view(), rows.view(), rows.view()};
            MasterQuartzAbilityMemoData* r = nullptr;
            // A row whose ability is already found adds its texts to that record, while id 0 takes
            // a new record each time. The cast drops the const of the lookup; the record belongs
            // to this object's own array.
            if (abilityId != 0) {
                r = const_cast<MasterQuartzAbilityMemoData*>(findMemo(abilityId));
            }
            if (r == nullptr) {
                r = takeRecord(abilityMemos, nextMemo);
                if (r == nullptr) {
                    continue;
                }
                r->used = true;
                r->abilityId = abilityId;
            }
            for (int k = 0; k < 3; ++k) {
                appendText(r->texts[k], texts[k]);
            }
        } else if (tableKindMatches(kind, "MasterQuartzData")) {
            const std::uint16_t id = rows.u16();
            const std::uint16_t level = rows.u16();
            float values[3][3];
            for (auto& effect : values) {
                for (float& v : effect) {
                    v = rows.f32();
                }
            }
            const std::uint16_t dataA = rows.u16(0xFFFF);
            const std::uint16_t dataB = rows.u16(0xFFFF);
            std::uint16_t memo[3][3];
            for (auto& effect : memo) {
                for (std::uint16_t& v : effect) {
                    v = rows.u16(0xFFFF);
                }
            }
            if (id < kFirstId || id >= kFirstId + kCount || level < 1 || level > 15) {
                continue;
            }
            MasterQuartzRecord& r = quartz[id - kFirstId];
            MasterQuartzLevel* entry = nullptr;
            for (MasterQuartzLevel& candidate : r.levels) {
                if (candidate.level == level) {
                    entry = &candidate;
                    break;
                }
            }
            // Happens when the quartz had no Base row yet, or its Base row came before the first
            // Status row.
            if (entry == nullptr) {
                continue;
            }
            for (int e = 0; e < 3; ++e) {
                std::memcpy(entry->effects[e].values, values[e], sizeof values[e]);
                // Takes the type that Base2 left in the first entry; read before Base2, the row
                // would get type 0.
                entry->effects[e].type = r.levels[0].effects[e].type;
            }
            entry->dataA = dataA;
            entry->dataB = dataB;
            std::memcpy(entry->memoIndex, memo, sizeof memo);
        } else if (std::strcmp(kind, "MasterQuartzDummy") == 0) {
            const std::uint16_t alias = rows.u16();
            const std::uint16_t target = rows.u16();
            if (isAliasId(alias)) {
                aliases[alias - kFirstAlias] = target;
            }
        }
    }
    releaseBuffer();
    // The indexes are built once the loop has placed the last record.
    indexRecords(chrLvRows, chrLvIndex, [](const MasterQuartzChrLvData& r) { return r.used ? std::int64_t{r.key} : -1; });
    indexRecords(abilityMemos, abilityMemosIndex,
                 [](const MasterQuartzAbilityMemoData& r) { return r.used ? std::int64_t{r.abilityId} : -1; });
}

const MasterQuartzRecord* MasterQuartzTable::find(std::uint16_t id) const {
    // One step only: an alias whose target is another alias finds nothing, since no record has an
    // id above 3649.
    if (isAliasId(id)) {
        id = aliases[id - kFirstAlias];
    }
    // An alias without a row resolves to 0, which would otherwise match an unfilled record.
    if (id == 0) {
        return nullptr;
    }
    for (const MasterQuartzRecord& r : quartz) {
        if (r.id == id) {
            return &r;
        }
    }
    return nullptr;
}

const MasterQuartzLevel* MasterQuartzTable::getLevelData(std::uint16_t id, std::uint16_t level) const {
    const MasterQuartzRecord* r = find(id);
    if (r == nullptr || level < 1 || level > 15) {
        return nullptr;
    }
    for (const MasterQuartzLevel& entry : r->levels) {
        if (entry.level == level) {
            return &entry;
        }
    }
    // Reached when the Base row was read before any Status row, which leaves the levels at 0. The
    // id logged is the resolved one, not the alias.
    frameworkLog(1, "マスタークオーツデータのレベル参照がおかしいと思われる id:%d lv:%d\n", r->id, level);
    return &r->levels[0];
}

const MasterQuartzChrLvData* MasterQuartzTable::findChrLv(std::int32_t key) const {
    return findIndexedRecordWide(chrLvRows, chrLvIndex, key,
                                 [key](const MasterQuartzChrLvData& r) { return r.used && r.key == key; });
}

const MasterQuartzAbilityMemoData* MasterQuartzTable::findMemo(std::int32_t abilityId) const {
    return findIndexedRecordWide(abilityMemos, abilityMemosIndex, abilityId,
                                 [abilityId](const MasterQuartzAbilityMemoData& r) { return r.used && r.abilityId == abilityId; });
}

void MasterQuartzTable::buildAbilityText(std::uint16_t id, std::int32_t effect, std::uint16_t level,
                                         std::int32_t colourSet, char* out, std::int32_t mode) const {
    // Set first, so that each early return leaves an empty string.
    out[0] = '\0';
    if (effect < 0 || effect > 2) {
        return;
    }
    const MasterQuartzLevel* entry = getLevelData(id, level);
    if (entry == nullptr) {
        return;
    }
    const MasterQuartzEffect& ability = entry->effects[effect];
    const MasterQuartzAbilityMemoData* memo = findMemo(ability.type);
    // The record of ability 1000 holds the headings, one column per effect slot.
    const MasterQuartzAbilityMemoData* header = findMemo(1000);
    if (memo == nullptr || header == nullptr) {
        return;
    }
    // Counts the columns whose first text is longer than one byte; the colour rules below depend
    // on it.
    int h = 0;
    for (const auto& list : memo->texts) {
        h += list.count() > 0 && std::strlen(textAt(list, 0)) > 1 ? 1 : 0;
    }
    static const char* const kColours[2][3] = {{"#966c", "%s#966c", "%s#987c"}, {"#422c", "%s#422c", "%s#432c"}};
    // Another colourSet gives text without colour codes.
    const char* const* colours = colourSet == 0 || colourSet == 1 ? kColours[colourSet] : nullptr;
    std::string work;
    int k0 = 0;
    // Modes 1 and 3 open with the colour code, and mode 3 also leaves out the first column when
    // there is more than one. Mode 2 opens with it only for a single column; otherwise its code
    // follows the first column.
    if ((mode == 1 || mode == 3) && colours != nullptr) {
        work = colours[0];
        if (mode == 3 && h > 1) {
            k0 = 1;
        }
    } else if (mode == 2 && h < 2 && colours != nullptr) {
        work = colours[0];
    }
    // Puts the text so far in place of the pattern's "%s" by plain replacement, so float
    // conversions inside it stay untouched until the final formatting.
    auto wrap = [&work](const char* pattern) {
        std::string wrapped = pattern;
        const std::size_t at = wrapped.find("%s");
        if (at != std::string::npos) {
            wrapped.replace(at, 2, work);
        }
        work = wrapped;
    };
    for (int k = k0; k < 3; ++k) {
        // An unset index, 0xFFFF, becomes -1 as a signed value and so picks the first text.
        const std::int32_t raw = static_cast<std::int16_t>(entry->memoIndex[effect][k]);
        const std::uint32_t i = raw < 0 ? 0u : static_cast<std::uint32_t>(raw);
        const char* text = textAt(memo->texts[k], i);
        if (i < memo->texts[k].count() && text[0] != '\0') {
            if (k > 0) {
                work += "  ";
            } else if (header->texts[effect].count() > 0) {
                work += textAt(header->texts[effect], 0);
            }
            work += text;
            work += "\n";
        }
        // Runs after the first column, and only if h is at least 2.
        if (k + 1 < h && k == 0 && colours != nullptr) {
            if (mode == 2) {
                wrap(colours[1]);
            } else if (mode == 0) {
                wrap(colours[2]);
            }
        }
        if (work.size() >= kTextCapacity) {
            work.resize(kTextCapacity - 1);
        }
    }
    // The values are handed out across the joined text: if the first column uses one conversion,
    // the second column starts with values[1]. Formatting can lengthen the text, so it is cut
    // again here.
    formatFloatsOnly(out, kTextCapacity, work.c_str(), ability.values, 3);
}
