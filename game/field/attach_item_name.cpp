// The asset an attachment slot puts on a character, looked up as the camp
// menu and the shop see it: their open state leaves out the rows marked
// for the field.
#include "game/field/attach_item_name.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/field/field_constants.h"
#include "game/field/field_heap_members.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::uint32_t kCharacters = 64;
constexpr std::uint32_t kSlotKinds = 10;
// The row flag the camp menu and the shop leave out.
constexpr std::uint32_t kMenuMode = 2;
// The two default selectors: a scenario-conditioned row first, then the
// plain default.
constexpr std::uint32_t kConditionedDefault = 0;
constexpr std::uint32_t kPlainDefault = 1;
constexpr std::uint8_t kNoVariant = 0xFF;

// A missing item manager or an id or slot kind out of range gives kNoItem, so callers treat these
// cases like an empty slot.
std::uint16_t wornItem(const KX3App& app, std::uint16_t chrId, std::uint16_t slotKind) {
    const ItemManager* items = app.getItemManager();
    return items != nullptr && chrId < kCharacters && slotKind < kSlotKinds ? items->getEquip(chrId, slotKind) : kNoItem;
}

// Also false when the current map is no FieldMap or neither menu exists.
bool menuOpen(const KX3App& app) {
    const auto* field = dynamic_cast<const FieldMap*>(app.getFieldMap());
    if (field == nullptr) {
        return false;
    }
    const FieldHeapMembers& heap = field->getHeapMembers();
    return (heap.campMenu != nullptr && heap.campMenu->isOpen()) || (heap.shopMenu != nullptr && heap.shopMenu->isOpen());
}

// Writes only when the item's row has a variant; otherwise *out keeps its value, so the caller
// must set a starting value. The range check comes before the cast, so a larger number can't be
// cut down to some other item's id.
void writeVariant(const KX3App& app, std::uint32_t item, std::int32_t* out) {
    const ItemTable* table = app.getTables().item;
    const ItemData* row = out != nullptr && table != nullptr && item < kNoItem ? table->find(static_cast<std::uint16_t>(item))
                                                                              : nullptr;
    if (row != nullptr && row->action.variant != kNoVariant) {
        *out = row->action.variant;
    }
}

// Empty text becomes null, which lets callers test for a missing name with one comparison.
const char* named(const TableString& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

// The tables' answer; without one, the name table's model or face when
// asked, else fallback.
static const char* attachItemName(const KX3App& app, std::uint16_t chrId, const char* fallback, std::uint16_t slotKind,
                           std::int32_t* outVariantId, bool nameTable) {
    const AttachEquipTable* table = app.getTables().attachEquip;
    std::uint16_t item = wornItem(app, chrId, slotKind);
    // An empty costume slot can borrow an item: if a row for this character names source character
    // 1 and item 40, and character 1 wears item 40 as costume, the row's itemId counts as worn
    // from here on. The first matching row wins.
    if (table != nullptr && item == kNoItem && slotKind == kCostumeSlot) {
        for (const AttachEquipTable::AttachSameChangeData& shared : table->sameChangeRows) {
            if (shared.used && shared.chrId == chrId && shared.slotKind == kCostumeSlot &&
                wornItem(app, shared.srcChrId, kCostumeSlot) == shared.srcItemId) {
                item = shared.itemId;
                break;
            }
        }
    }
    if (table != nullptr) {
        // The menu mode reaches only this first default lookup; the plain default further down
        // passes 0 even while a menu is open.
        const std::uint32_t mode = menuOpen(app) ? kMenuMode : 0;
        const AttachEquipTable::AttachTableData* row =
            table->findForCharacter(chrId, nullptr, slotKind, kConditionedDefault, mode);
        // This default applies only with nothing worn or borrowed. Once the row is found it
        // decides: an empty textB returns null, not fallback.
        if (row != nullptr && item == kNoItem) {
            const char* asset = named(row->textB);
            if (outVariantId != nullptr && asset != nullptr) {
                // With no item in the slot, the variant is taken from the item of a row that names
                // the same asset.
                if (const AttachEquipTable::AttachTableData* byName = table->find(chrId, asset, kNoItem, kCostumeSlot)) {
                    writeVariant(app, byName->itemId, outVariantId);
                }
            }
            return asset;
        }
        if (item != kNoItem) {
            // The worn item's own row decides, even when it names nothing.
            writeVariant(app, item, outVariantId);
            const AttachEquipTable::AttachTableData* byItem = table->find(chrId, nullptr, item, 255);
            // An item without a row also gives null here, so neither the default rows nor fallback
            // can replace a worn item.
            return byItem != nullptr ? named(byItem->textB) : nullptr;
        }
        // Reached only when there is no item and the first default lookup found no row.
        if (const AttachEquipTable::AttachTableData* second =
                table->findForCharacter(chrId, nullptr, slotKind, kPlainDefault, 0)) {
            return named(second->textB);
        }
    }
    // With nameTable false, names stays null and the function ends in fallback.
    const NameTable* names = nameTable ? app.getTables().name : nullptr;
    const NameTableData* person = names != nullptr ? names->find(chrId) : nullptr;
    if (person == nullptr) {
        return fallback;
    }
    // For the two named slot kinds an empty name gives null; fallback serves the other kinds and
    // characters without a row.
    switch (slotKind) {
        case kCostumeSlot: return named(person->m_model);
        case kFaceSlot: return named(person->m_fifthName);
        default: return fallback;
    }
}

const char* getAttachItemName(const KX3App& app, std::uint16_t chrId, const char* fallback, std::uint16_t slotKind,
                              std::int32_t* outVariantId) {
    return attachItemName(app, chrId, fallback, slotKind, outVariantId, true);
}

// No variant is asked for, and the name table is left out so that the caller's fallback takes its
// place.
const char* getWornCostumeName(const KX3App& app, std::uint16_t chrId, const char* fallback) {
    return attachItemName(app, chrId, fallback, kCostumeSlot, nullptr, false);
}
