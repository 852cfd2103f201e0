// The costume's own attachments: the attach rows of the costume slot that
// name an attach point put their assets there (the row without a point
// names the skin, which changeSkin applies). Refreshing takes off what the
// costume slot wears and puts on the rows of the costume now worn.
#include <cstring>

#include "framework/core/asset_loader.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/help_attach_tables.h"

namespace {

bool given(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

void CharWork::refreshCostumeAttachment(const char* modelName) {
    KX3App* app = getApp();
    auto* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    const AttachEquipTable* table = app != nullptr ? app->getTables().attachEquip : nullptr;
    if (field == nullptr || table == nullptr) {
        return;
    }
    const std::uint16_t id = getEffectiveChrId();
    std::uint16_t item = kNoItem;
    if (given(modelName)) {
        const AttachEquipTable::AttachTableData* row = table->find(id, modelName, kNoItem, kCostumeSlot);
        item = row != nullptr ? static_cast<std::uint16_t>(row->itemId) : kNoItem;
    } else if (const ItemManager* items = app->getItemManager(); items != nullptr && id < 64) {
        item = items->getEquip(id, kCostumeSlot);
    }
    // What the costume slot wears goes first, each with its asset reference.
    for (std::uint32_t pass = 0; pass < kDetachPasses; ++pass) {
        const EquipObject* worn = nullptr;
        for (std::uint32_t n = 0; worn == nullptr && n < getEquipmentCount(); ++n) {
            const EquipObject* object = getEquipment(n);
            worn = object != nullptr && object->m_slotKind == kCostumeSlot ? object : nullptr;
        }
        if (worn == nullptr) {
            break;
        }
        char point[EquipObject::kPointNameLength + 1];
        char asset[EquipObject::kAssetNameLength + 1];
        std::memcpy(point, worn->getAttachPointName(), sizeof point);
        std::memcpy(asset, worn->getAssetName(), sizeof asset);
        field->detachAttachment(this, point, true);
        releaseAssetRef(asset);
    }
    if (item == kNoItem) {
        return;
    }
    FAssetLoader* loader = app->getAssetLoader();
    for (const AttachEquipTable::AttachTableData& row : table->attachRows) {
        const char* asset = row.textB.text();
        const char* point = row.textC.text();
        if (!row.used || (row.chrId != id && row.chrId != 0xFFFF) || row.slotKind != kCostumeSlot ||
            row.itemId != item || !given(point) || !given(asset)) {
            continue;
        }
        const bool requested = !holdsAsset(asset) && requestAsset(asset, -1) != 0;
        // An asset still loading keeps its request and is worn by a later refresh.
        if (loader == nullptr || loader->findAsset(asset) == nullptr) {
            continue;
        }
        const std::uint8_t variant = (row.flags & 0x4u) != 0 ? 1 : 0;
        if (field->attachEquip(this, point, asset, item, kCostumeSlot, nullptr, 0, variant) == nullptr && requested) {
            releaseAssetRef(asset);
        }
    }
}
