/*
 * Loads "t_magic" into typed row arrays in one pass and answers lookups on them. The constructor
 * sizes the arrays from the row counts, then sends each row by its kind name to the magic, btcalc
 * or replacement branch. A magic row may also yield a brave order record and a split effect
 * record, and the order of those steps matters because the split changes the row. Lookups scan in
 * table order, except that split effects go through an index and btcalc values are addressed by
 * serial.
 */
#include "game/tables/magic_table.h"

#include <cstring>
#include <initializer_list>

#include "framework/core/text_helpers.h"
#include "game/tables/item_table.h"

namespace {

void readMagicRow(TableRowReader& rows, MagicRow& r) {
    MagicData& a = r.action;
    // The calls take the columns in file order, so adding, dropping or swapping one shifts every
    // field after it.
    a.id = rows.u16();
    a.ownerId = rows.u16();
    a.flags = parseFlagLetters(rows.view());
    a.category = rows.u8();
    r.magicKind = rows.u8();
    a.element = rows.u8();
    a.variant = rows.u8();
    a.area = rows.u8();
    a.param = rows.u32();
    a.range = static_cast<float>(rows.i8());
    a.rangeParam1 = static_cast<float>(rows.u32());
    a.rangeParam2 = rows.f32();
    a.rangeParam3 = rows.f32();
    readMagicEffects(rows, a);
    a.timeA = rows.u8();
    a.timeB = rows.u8();
    r.magicFlagA = rows.u8();
    r.epCost = rows.u16();
    // 0xFF and -1 repeat the record's own marks for an unset break value and no linked action.
    a.rankValue2 = rows.u8(0xFF);
    a.rankValue1 = rows.i16(-1);
    r.magicValueA = rows.u16();
    a.aux1 = rows.u16();
    rows.str(r.magicText);
    rows.str(a.name);
    rows.str(a.help);
    // Defaults of the fields a magic row does not carry.
    a.aux2 = 0;
    a.flagNo = 0;
    a.icon = 0;
}

}  // namespace

BraveOrderRecord makeBraveOrderRecord(const MagicData& action, std::uint8_t duration, std::uint8_t side) {
    BraveOrderRecord record;
    // An id above 32767 turns negative here, and findBraveOrder casts it back before comparing:
    // 40000 is stored as -25536 and still found by 40000.
    record.orderId = static_cast<std::int16_t>(action.id);
    std::uint32_t taken = 0;
    for (const MagicEffect& effect : action.effects) {
        // The taken test keeps writes inside the two-entry array; a third order effect is ignored,
        // and entries not filled keep kind 0.
        if (taken < 2 && effect.type >= 300 && effect.type <= 329) {
            record.effects[taken++] = {effect.type, static_cast<std::uint32_t>(effect.values[0]),
                                       static_cast<std::uint32_t>(effect.values[1])};
        }
    }
    record.duration = duration;
    record.side = side;
    return record;
}

MagicTable::MagicTable() {
    LoadTableData("t_magic");
    // The category lists keep pointers into magicRows, so it gets its full size here and must not
    // be resized afterwards.
    resizeRecords(magicRows, kindRows(*this, "magic"));
    resizeRecords(btCalcRows, kindRows(*this, "btcalc"));
    resizeRecords(replaceRows, kindRows(*this, "replace_ex_craft"));
    std::uint32_t nextMagic = 0;
    std::uint32_t nextReplace = 0;
    TableRowReader rows(*this, "MagicTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (std::strcmp(kind, "magic") == 0) {
            MagicRow row;
            row.used = true;
            readMagicRow(rows, row);
            MagicData& a = row.action;
            if (a.area == 19 || a.area == 20) {
                a.flags |= 0x80000000u;
            }
            // The push happens inside the condition, so rows of other kinds add nothing. It has to
            // precede the split, which zeroes timeB, the duration used here.
            if (row.magicKind == 6 &&
                braveOrders.pushBack(makeBraveOrderRecord(a, a.timeB, row.magicFlagA & 1u)) != Zizuz::ZE_RESULT_NO_ERROR) {
                logTableOverCount("MagicTable");
            }
            if (a.category == 32) {
                SplitEffectData split;
                split.magicId = a.id;
                // Kinds 300 to 329 are blanked in the action, and timeB is zeroed below, so a
                // category 32 row from find() shows neither.
                for (MagicEffect& effect : a.effects) {
                    if (effect.type >= 300 && effect.type <= 329) {
                        split.effect = effect;
                        effect = MagicEffect();
                    }
                }
                for (const MagicEffect& effect : a.effects) {
                    if (effect.type == 244) {
                        split.hasEffect244 = 1;
                    }
                }
                split.timeB = a.timeB;
                a.timeB = 0;
                splitEffects.pushBack(split);
            }
            // The row is stored only after all the changes above; the category lists then point at
            // this stored copy, not at the local one.
            MagicRow* slot = takeRecord(magicRows, nextMagic);
            if (slot == nullptr) {
                logTableOverCount("MagicTable");
                continue;
            }
            *slot = row;
            if (a.category == 34) {
                categoryList34.pushBack(slot);
            } else if (a.category == 35) {
                categoryList35.pushBack(slot);
            }
        } else if (std::strcmp(kind, "btcalc") == 0) {
            const std::int32_t serial = rows.i32(-1);
            const std::int32_t value = rows.i32();
            BtCalcTableData* slot = takeRecord(btCalcRows, m_btCalcFilled);
            if (slot == nullptr) {
                continue;
            }
            // takeRecord has already advanced the count, so the third btcalc row should carry
            // serial 2. A mismatch is only logged, and the row keeps its slot.
            if (serial != static_cast<std::int32_t>(m_btCalcFilled - 1)) {
                frameworkLog(6, "MagicTable():btcalc は通し番号順に並べる必要があります。(%d)\n", serial);
            }
            slot->serial = serial;
            slot->value = value;
        } else if (std::strcmp(kind, "replace_ex_craft") == 0) {
            ReplaceExCraft* slot = takeRecord(replaceRows, nextReplace);
            if (slot == nullptr) {
                continue;
            }
            slot->used = true;
            slot->chrId = rows.u16();
            slot->craftId = rows.u16();
            slot->replaceId = rows.u16();
            slot->needFlag = rows.u16();
            slot->onFlag = rows.u16();
            slot->offFlag = rows.u16();
        } else {
            frameworkLog(3, "MagicTable():どの構造体にも該当しません。(%s)\n", kind);
        }
    }
    // The index is built after the loop because splitEffects can grow until the last row.
    releaseBuffer();
    // Every record takes part: the lookup tests no used mark.
    indexRecords(splitEffects, splitEffectsIndex, [](const SplitEffectData& r) { return std::int64_t{r.magicId}; });
}

const BraveOrderRecord* MagicTable::findBraveOrder(std::uint16_t id) const {
    for (const BraveOrderRecord& record : braveOrders) {
        if (static_cast<std::uint16_t>(record.orderId) == id) {
            return &record;
        }
    }
    return nullptr;
}

const MagicRow* MagicTable::find(std::uint16_t id, std::uint8_t variant, std::uint16_t chrId) const {
    auto reachable = [](const MagicRow& r) {
        return r.used && r.action.category != 34 && r.action.category != 35;
    };
    if (chrId != 0xFFFF) {
        for (const MagicRow& r : magicRows) {
            if (reachable(r) && r.action.id == id && r.action.ownerId == chrId && r.action.variant == variant) {
                return &r;
            }
        }
    }
    for (const MagicRow& r : magicRows) {
        if (reachable(r) && r.action.id == id && r.action.variant == variant) {
            return &r;
        }
    }
    // This pass ignores owner and variant: asking for variant 2 of an id that exists only as
    // variant 0 returns the variant 0 row, so a caller needing an exact variant must check the
    // result.
    for (const MagicRow& r : magicRows) {
        if (reachable(r) && r.action.id == id) {
            return &r;
        }
    }
    return nullptr;
}

const MagicRow* MagicTable::findInCategoryList(std::uint8_t category, std::uint16_t id, std::uint8_t variant,
                                               std::uint16_t chrId) const {
    for (const Zizuz::PArray<MagicRow*>* list : {&categoryList34, &categoryList35}) {
        for (const MagicRow* r : *list) {
            const MagicData& a = r->action;
            if (a.category == category && a.id == id && a.variant == variant && (chrId == 0xFFFF || a.ownerId == chrId)) {
                return r;
            }
        }
    }
    return nullptr;
}

const SplitEffectData* MagicTable::findSplitEffect(std::uint16_t magicId) const {
    return findIndexedRecord(splitEffects, splitEffectsIndex, magicId,
                             [magicId](const SplitEffectData& r) { return r.magicId == magicId; });
}

std::int32_t MagicTable::getBtCalc(std::int32_t serial) const {
    if (serial < 0 || m_btCalcFilled == 0) {
        return 0;
    }
    // A serial past the end yields the first row's value: with 3 rows, serial 5 reads row 0.
    if (static_cast<std::uint32_t>(serial) >= m_btCalcFilled) {
        return btCalcRows[0].value;
    }
    const BtCalcTableData& r = btCalcRows[static_cast<std::uint32_t>(serial)];
    if (r.serial != serial) {
        frameworkLog(1, "t_magic: btcalc id(%d) is miss match.\n", serial);
    }
    return r.value;
}

std::uint16_t MagicTable::getReplaceCraft(std::uint16_t chrId, std::uint16_t craftId) const {
    for (const ReplaceExCraft& r : replaceRows) {
        // The first passing row in table order wins. A row with onFlag 0 never applies, and
        // without a match the craft id comes back unchanged.
        if (r.used && r.chrId == chrId && r.craftId == craftId && requiredFlagPasses(r.needFlag) && r.onFlag != 0 &&
            tableFlagIsSet(r.onFlag) && excludingFlagPasses(r.offFlag)) {
            return r.replaceId;
        }
    }
    return craftId;
}
