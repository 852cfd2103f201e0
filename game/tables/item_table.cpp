/*
 * Loads item and item-set rows and finds them by id through arrays of pointers. Item rows go into
 * one array; afterwards a pass over it fills the id index with the first row of an id and copies
 * further variants to a separate list. Item sets spread over several rows, which are gathered into
 * one record. The indexes point into the record arrays, so they must be rebuilt whenever those
 * grow, and pointers from earlier lookups must not be kept across appendFrom.
 */
#include "game/tables/item_table.h"

#include <cstring>

#include "framework/core/text_helpers.h"

void readMagicEffects(TableRowReader& rows, MagicData& action) {
    // Unused effects take up their columns too, so skipping one would shift all later reads of the
    // row.
    for (MagicEffect& effect : action.effects) {
        effect.type = rows.u16();
        for (std::int32_t& v : effect.values) {
            v = rows.i32();
        }
    }
}

ItemTable::ItemTable() {
    loadItems("t_item");
    loadItemSets();
}

void ItemTable::appendFrom(const char* name) { loadItems(name); }

void ItemTable::loadItems(const char* name) {
    LoadTableData(name);
    std::uint32_t next = items.count();
    // Marks where this file's rows begin; the index pass below uses it to log problems of the new
    // rows alone.
    const std::uint32_t first = next;
    growRecords(items, items.count() + kindRows(*this, "item") + kindRows(*this, "item_q") + kindRows(*this, "item_e"));
    TableRowReader rows(*this, "ItemTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        // The longer kind names first: every quartz row would be a plain item otherwise.
        const bool quartz = tableKindMatches(kind, "item_q");
        const bool extension = !quartz && tableKindMatches(kind, "item_e");
        if (!quartz && !extension && !tableKindMatches(kind, "item")) {
            frameworkLog(3, "ItemTable():どの構造体にも該当しません。(%s)\n", kind);
            continue;
        }
        ItemData* r = takeRecord(items, next);
        if (r == nullptr) {
            logTableOverCount("ItemTable");
            continue;
        }
        MagicData& a = r->action;
        r->used = true;
        a.id = rows.u16();
        a.ownerId = rows.u16();
        a.flags = parseFlagLetters(rows.view());
        a.flagNo = rows.u16();
        a.category = rows.u8();
        r->extraA = rows.u8();
        r->extraB = rows.u8();
        a.icon = rows.u16();
        a.element = rows.u8();
        a.variant = rows.u8();
        std::uint8_t status[4];
        rows.bytes(status, 4);
        bool anyStatus = false;
        for (std::uint8_t b : status) {
            // 0 and 127 both count as no status. For 0, 127, 0, 5 the last byte decides and all
            // four are copied, the 127 included; for 0, 127, 0, 0 the action keeps its default
            // bytes.
            anyStatus = anyStatus || (b != 0 && b != 127);
        }
        if (anyStatus) {
            std::memcpy(a.statusBytes, status, 4);
        }
        a.area = rows.u8();
        a.param = rows.u32();
        a.range = static_cast<float>(rows.i8());
        readMagicEffects(rows, a);
        for (std::int32_t& v : r->stats) {
            v = rows.i32();
        }
        r->price = rows.u32();
        r->stackMax = rows.u32();
        a.aux1 = rows.u16();
        a.aux2 = rows.u16();
        rows.str(a.name);
        rows.str(a.help);
        // These three do not come from the row: every item gets the same values.
        a.rangeParam1 = 0.0f;
        a.rangeParam2 = 100.0f;
        a.rangeParam3 = -100.0f;
        // Quartz and extension rows share these five columns; the arts columns after them belong
        // to quartz rows alone.
        if (quartz || extension) {
            r->quartzKind = rows.u16();
            for (std::uint16_t& v : r->quartzValues) {
                v = rows.u16();
            }
        }
        if (quartz) {
            for (int i = 0; i < 6; ++i) {
                const std::uint16_t art = rows.u16(0xFFFF);
                // Absent arts are left out, so the position in the list is not the column number:
                // columns 12, 0xFFFF, 30 give a list of two.
                if (art != 0xFFFF) {
                    r->arts.push(art);
                }
            }
        }
    }
    // Growing the rows moved them: the index is built again over every row,
    // the variants list again over the earlier rows' variants, and only the
    // new rows are reported.
    std::memset(itemIndex, 0, sizeof itemIndex);
    (void)variants.reset();
    for (std::uint32_t n = 0; n < items.count(); ++n) {
        const ItemData& r = items[n];
        if (!r.used) {
            continue;
        }
        const std::uint16_t id = r.action.id;
        const bool added = n >= first;
        if (id >= kItemIdLimit) {
            if (added) {
                frameworkLog(1, "ItemTable(): item id %u is outside 0-4999 and cannot be indexed (%s)\n", id,
                             r.action.name.text());
            }
            continue;
        }
        // File order decides, not the variant number: the first row of an id takes the slot. After
        // it, a row with a nonzero variant is copied to variants, while one with variant 0 stays
        // in items but is not reachable by id. An appended file therefore cannot replace an
        // indexed item.
        if (itemIndex[id] == nullptr) {
            itemIndex[id] = &r;
        } else if (r.action.variant != 0) {
            variants.pushBack(r);
        } else if (added) {
            frameworkLog(1, "itemid.h：アイテム番号が重複しています(ItemId:%d)(%s)\n", id, r.action.name.text());
        }
    }
    releaseBuffer();
}

void ItemTable::loadItemSets() {
    LoadTableData("t_itemset");
    std::memset(itemSetIndex, 0, sizeof itemSetIndex);
    std::uint32_t next = itemSets.count();
    // One record for each row is more than needed when sets have several members; the surplus
    // stays unused. Making the room up front keeps the pointers in itemSetIndex valid, since the
    // array does not grow during the loop.
    growRecords(itemSets, itemSets.count() + kindRows(*this, "item_set"));
    TableRowReader rows(*this, "ItemTable");
    while (rows.next()) {
        if (!tableKindMatches(rows.kind(), "item_set", true)) {
            frameworkLog(3, "ItemTable():どの構造体にも該当しません。(%s)\n", rows.kind());
            continue;
        }
        const std::uint16_t setId = rows.u16();
        const std::uint16_t item = rows.u16();
        const std::uint16_t count = rows.u16();
        const std::uint16_t third = rows.u16();
        const std::uint16_t extra = rows.u16();
        // Must come before the subtraction, which would otherwise wrap for a small id. Set 10025
        // gets slot 25.
        if (setId < kItemSetFirst || setId >= kItemSetFirst + kItemSetLimit) {
            frameworkLog(1, "ItemTable():アイテムセットIDが範囲外です\n");
            continue;
        }
        const std::uint32_t slot = setId - kItemSetFirst;
        auto* existing = const_cast<ItemSetData*>(itemSetIndex[slot]);
        // A further row of a known set adds one member. The three lists grow together, so entry i
        // of each belongs to the same member; name, help and extra stay those of the set's first
        // row.
        if (existing != nullptr) {
            existing->itemIds.push(item);
            existing->counts.push(count);
            existing->thirds.push(third);
            continue;
        }
        ItemSetData* r = takeRecord(itemSets, next);
        if (r == nullptr) {
            logTableOverCount("ItemTable");
            continue;
        }
        r->used = true;
        r->index = static_cast<std::uint16_t>(slot);
        rows.str(r->name);
        rows.str(r->help);
        r->extra = extra;
        r->itemIds.push(item);
        r->counts.push(count);
        r->thirds.push(third);
        itemSetIndex[slot] = r;
    }
    releaseBuffer();
}

const ItemData* ItemTable::find(std::uint16_t id, std::uint8_t variant) const {
    // An id without an indexed row has no variants either, so this check covers both paths.
    if (id >= kItemIdLimit || itemIndex[id] == nullptr) {
        return nullptr;
    }
    if (variant == 0) {
        return itemIndex[id];
    }
    for (const ItemData& r : variants) {
        if (r.action.id == id && r.action.variant == variant) {
            return &r;
        }
    }
    return nullptr;
}

const ItemSetData* ItemTable::findItemSet(std::uint16_t id) const {
    if (id < kItemSetFirst || id >= kItemSetFirst + kItemSetLimit) {
        return nullptr;
    }
    return itemSetIndex[id - kItemSetFirst];
}
