// The scene command that hands out and takes away items, money, medals and
// Shardel, marks items as obtained, queries the inventory and switches and
// links the inventory groups.
#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/script/command_support.h"
#include "game/script/inventory_characters.h"
#include "game/tables/item_table.h"

namespace ScriptCommands {

namespace {

// Shardel items are numbered in a row from here: 310 is kind 0 and 317 is kind 7.
constexpr std::uint16_t kShardelFirst = 310;
constexpr std::uint32_t kAllShardel = 255;
constexpr std::uint32_t kShardelKinds = 8;
constexpr std::uint8_t kMasterQuartzCategory = 201;
// Index into storedVuve of the amount that sub-command 6 pays out.
constexpr std::uint32_t kClearDataStore = 3;
constexpr std::uint32_t kVardanSlots = 3;

// The kind of a Shardel item: 0-7, 255 for all eight; anything else names
// no kind (-1).
std::int32_t shardelKind(std::uint16_t item) {
    // The cast makes items below the first wrap to large numbers: 309 becomes 65535 and is
    // refused, 312 becomes kind 2, and 565 becomes 255, all kinds.
    const std::uint32_t kind = static_cast<std::uint16_t>(item - kShardelFirst);
    return kind < kShardelKinds || kind == kAllShardel ? static_cast<std::int32_t>(kind) : -1;
}

// The unique master quartz: none is added while a character wears it in
// its first Lumicore slot.
bool wornMasterQuartz(const ItemManager& items, std::uint16_t item) {
    // Items without a row or of another category are never held back; only for master quartz are
    // the characters searched.
    const ItemData* row = items.getItemData(item, 0);
    if (row == nullptr || ItemRow::category(*row) != kMasterQuartzCategory) {
        return false;
    }
    for (std::uint32_t c = 0; c < kInventoryCharacters; ++c) {
        if (items.getQuartz(c, 0) == item) {
            return true;
        }
    }
    return false;
}

// Looks through the equipment and quartz of all inventory characters first, then the separate
// Vardan slots.
bool equippedAnywhere(const ItemManager& items, std::uint16_t item) {
    for (std::uint32_t c = 0; c < kInventoryCharacters; ++c) {
        if (items.hasEquipped(c, item) || items.hasQuartz(c, item)) {
            return true;
        }
    }
    for (std::uint32_t slot = 0; slot < kVardanSlots; ++slot) {
        if (items.getVardanEquip(slot) == item) {
            return true;
        }
    }
    return false;
}

// The item itself, or the members of an item set.
void expandItems(const ItemManager& items, std::uint16_t item, Zizuz::PArray<std::uint16_t>& out) {
    out.reset();
    // A failed or empty expansion is replaced by the item itself, so callers can loop over the
    // list without a special case for single items. The second reset drops whatever a failed
    // expansion may have left behind.
    if (!items.expandItem(item, out) || out.count() == 0) {
        out.reset();
        (void)out.pushBack(item);
    }
}

// Returns the count of the first member found, not the sum: with members held 0, 3 and 5 times the
// result is 3. Wearing is tested per member, so a first member that is worn but not held gives 1
// even if 5 of the next are held.
std::int32_t ownedOrEquipped(const ItemManager& items, std::uint16_t item, bool withEquipped) {
    Zizuz::PArray<std::uint16_t> members;
    expandItems(items, item, members);
    for (std::uint16_t member : members) {
        const std::uint32_t held = items.getPartyItemCount(member);
        if (held > 0) {
            return static_cast<std::int32_t>(held);
        }
        if (withEquipped && equippedAnywhere(items, member)) {
            return 1;
        }
    }
    return 0;
}

// One obtained member is enough for a whole set to count as obtained.
bool anyObtained(const KX3App& app, const ItemManager& items, std::uint16_t item) {
    Zizuz::PArray<std::uint16_t> members;
    expandItems(items, item, members);
    for (std::uint16_t member : members) {
        if (app.isItemObtained(member)) {
            return true;
        }
    }
    return false;
}

// Works in two steps: the first switch only reads operands and moves pos, the second acts. A new
// sub-command needs an entry in both unless the default layout suits it.
int itemCommand(KX3Script& script, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint16_t a = 0;
    std::uint32_t b = 0;
    std::int32_t from = 0;
    std::int32_t to = 0;
    std::uint8_t flag = 0;
    std::uint8_t mode = 0;
    switch (sub) {
    case 27:
        a = thread.readCode<std::uint16_t>(pos);
        break;
    case 28:
        from = static_cast<std::int32_t>(thread.readCode<std::uint32_t>(pos));
        to = static_cast<std::int32_t>(thread.readCode<std::uint32_t>(pos));
        flag = thread.readCode<std::uint8_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
        break;
    // 29 and 30 take their store numbers through typedInt, where 27 and 28 read them straight from
    // the code.
    case 29:
        from = typedInt(script, thread, pos);
        break;
    case 30:
        from = typedInt(script, thread, pos);
        to = typedInt(script, thread, pos);
        flag = thread.readCode<std::uint8_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
        break;
    case 32:
        a = thread.readCode<std::uint16_t>(pos);
        mode = thread.readCode<std::uint8_t>(pos);
        break;
    default:
        // The common layout is a 16-bit and a 32-bit operand, read even by sub-commands that
        // ignore them, such as 3 and 12. Numbers above 33 read nothing more and match no action
        // below.
        if (sub <= 33) {
            a = thread.readCode<std::uint16_t>(pos);
            b = thread.readCode<std::uint32_t>(pos);
        }
        break;
    }
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // Checked only after reading, so pos is already past the operands when next() gets it. The
    // result is left unchanged.
    if (thread.m_codeFault || items == nullptr) {
        return next(thread, pos);
    }
    std::int32_t& result = script.m_intResult;
    ItemList& party = items->area().partyItems;
    // Worked out for every sub-command but used only by the Shardel ones; an a of 0 gives -1,
    // which does no harm.
    const std::int32_t kind = shardelKind(a);
    switch (sub) {
    case 0:
        // When the quartz is worn, result is not written either and still holds the earlier value.
        if (!wornMasterQuartz(*items, a)) {
            result = static_cast<std::int32_t>(items->addItemOrSet(a, b, party, true, true, true));
        }
        break;
    case 1: items->subPartyItem(a, b, false); break;
    // Here b is a switch: non-zero also counts worn items.
    case 2: result = ownedOrEquipped(*items, a, b != 0); break;
    case 3: items->clearPartyItems(); break;
    case 4: items->addVuve(b); break;
    case 5: items->subVuve(b); break;
    case 6: items->addVuve(items->area().storedVuve[kClearDataStore]); break;
    case 7:
        // Kind 255 passes this test too, so one command can add to all eight kinds; 8 and 16 work
        // alike.
        if (kind >= 0) {
            items->addShardel(kind, b);
        }
        break;
    case 8:
        if (kind >= 0) {
            items->subShardel(static_cast<std::uint32_t>(kind), b);
        }
        break;
    case 9: app->setItemObtained(a); break;
    case 10: app->clearItemObtained(a); break;
    case 11: result = anyObtained(*app, *items, a) ? 1 : 0; break;
    case 12: result = static_cast<std::int32_t>(items->getVuve()); break;
    // A single count cannot answer for all kinds, so 255 gives 0 here, as does an item that is no
    // Shardel.
    case 13: result = kind >= 0 && kind < static_cast<std::int32_t>(kShardelKinds) ? static_cast<std::int32_t>(items->getShardel(kind)) : 0; break;
    // Only the low 8 bits of a and the low 16 bits of b are used: a b of 65537 acts as 1.
    case 14: items->addItemsOfCategory(static_cast<std::uint8_t>(a), b & 0xFFFF, true); break;
    case 15: items->setVuve(b); break;
    case 16:
        if (kind >= 0) {
            items->setShardel(static_cast<std::uint32_t>(kind), b);
        }
        break;
    // Like 0, but without the worn master quartz check and with the fifth argument false, so
    // result is written each time.
    case 17: result = static_cast<std::int32_t>(items->addItemOrSet(a, b, party, true, false, true)); break;
    case 18: items->subPartyItem(a, b, false); break;
    case 19: items->sortItem(party); break;
    case 20: items->clearItemInfoFlags(); break;
    case 21: items->setItemInfoFlags(a, 1); break;
    case 22: result = items->testItemInfoFlags(a, 1) ? 1 : 0; break;
    case 23: items->addMedal(b); break;
    case 24: items->subMedals(b); break;
    case 25: {
        const FieldScene* field = app->getFieldMap();
        // No field map and no last treasure both give 0.
        result = field != nullptr && field->getLastTreasureItem() != KX3App::kNoItem ? 1 : 0;
        break;
    }
    case 26: items->clearItemStore(a); break;
    case 27: items->switchItemStore(a); break;
    // 28 and 30 differ only in how their operands were read. The script gives from before to,
    // while the call takes to first.
    case 28:
    case 30: items->mergeItemStores(static_cast<std::uint32_t>(to), static_cast<std::uint32_t>(from), flag != 0, mode); break;
    // A negative typed value becomes a very large store number in this cast, -1 turning into
    // 4294967295.
    case 29: items->switchItemStore(static_cast<std::uint32_t>(from)); break;
    case 31: items->subItemsOfCategory(static_cast<std::uint8_t>(a), b & 0xFFFF, false); break;
    case 32: result = static_cast<std::int32_t>(items->countOwnedOfKind(static_cast<std::uint8_t>(a), mode)); break;
    case 33: result = items->countSpecialFlags(); break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

void registerItemCommands(ScriptCommand* scene) {
    // The two calls below enter the equipment and the arts and craft commands into the same table.
    scene[111] = itemCommand;
    registerEquipCommands(scene);
    registerArtsCraftCommands(scene);
}

}  // namespace ScriptCommands
