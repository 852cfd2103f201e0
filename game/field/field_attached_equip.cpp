// The character's worn models made to match its equipped items (the
// equipment slots 6, 7 and 8, where the costume's attachments are worn):
// every slot first emptied, the ani script's weapon functions run under a
// guard, then each slot's rows of the attach-equipment table put their
// assets at their attach points; a removal drops the asset reference the
// character held for it.
#include "game/field/field_attached_equip.h"

#include <cstring>

#include "engine/core/array.h"
#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/missions/item_manager.h"
#include "game/script/kx3_script.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"

namespace {

// Slot kind of rows that stand for each of the slots 6, 7 and 8.
constexpr std::uint32_t kAnyWeaponSlot = 67;
// The slots this update owns, both ends included: each loop over them visits 6, 7 and 8 in that
// order.
constexpr std::uint16_t kFirstSlot = 6;
constexpr std::uint16_t kLastSlot = 8;

// Copies of a worn model's two names. A removal needs them after the detach, when the object they
// came from is no longer read.
struct Names {
    char asset[EquipObject::kAssetNameLength + 1];
    char point[EquipObject::kPointNameLength + 1];
};

// Both buffers are copied at full size, terminator included, so the lengths here must stay tied to
// the constants of EquipObject.
Names namesOf(const EquipObject& object) {
    Names names;
    std::memcpy(names.asset, object.getAssetName(), sizeof names.asset);
    std::memcpy(names.point, object.getAttachPointName(), sizeof names.point);
    return names;
}

// One update of one character. It lives for a single call and holds references, and the character
// id is read once at construction, so every slot is matched against the same id.
class AttachedEquipUpdate {
public:
    AttachedEquipUpdate(FieldMap& field, KX3App& app, const AttachEquipTable& table, CharWork& chara)
        : m_field(field), m_app(app), m_table(table), m_chara(chara), m_id(chara.getEffectiveChrId()) {}

    // While the ani set-up runs, the slots are not emptied first, and the weapon functions are
    // called only if neither hand point carries anything. Otherwise all three slots are emptied
    // and both functions run before any table row is applied.
    void run(bool force, bool emptySlots) {
        if (m_chara.m_aniSetUpRunning == 0) {
            for (std::uint16_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
                emptySlot(slot);
            }
        }
        if (m_chara.m_aniSetUpRunning == 0 ||
            (m_field.findAttachment(&m_chara, "L_hand_point", nullptr) == nullptr &&
             m_field.findAttachment(&m_chara, "R_hand_point", nullptr) == nullptr)) {
            // The guard must cover both calls: a script function that comes back to
            // update_attached_equip is turned away there instead of starting a second update
            // inside this one.
            m_chara.m_attachGuard = 1;
            (void)m_chara.callAniFunction("AniAttachMainWeapon", 0);
            (void)m_chara.callAniFunction("EraseEquip", 0);
            m_chara.m_attachGuard = 0;
        }
        const ItemManager* items = m_app.getItemManager();
        for (std::uint16_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
            // A missing item manager counts like the request for empty slots: the slot reads as
            // kNoItem and its models come off.
            const std::uint16_t item = emptySlots || items == nullptr ? kNoItem : items->getEquip(m_id, slot);
            if (item == kNoItem) {
                emptySlot(slot);
            } else {
                fillSlot(slot, item, force);
            }
            m_chara.showEquipmentOfKind(true, slot);
        }
    }

private:
    // The first worn model of the slot, when item is given one that carries
    // another item; null when none is left.
    const EquipObject* firstOfSlot(std::uint16_t slot, std::uint16_t otherThan) const {
        // With kNoItem as otherThan any model of the slot matches. With item 120, a model carrying
        // 120 is passed over and one carrying 130 is returned.
        for (std::uint32_t n = 0; n < m_chara.getEquipmentCount(); ++n) {
            const EquipObject* object = m_chara.getEquipment(n);
            if (object != nullptr && object->m_slotKind == slot && (otherThan == kNoItem || object->m_itemId != otherThan)) {
                return object;
            }
        }
        return nullptr;
    }
    // One at a time, each taken off at its point with the character's
    // reference to its asset.
    void removeOfSlot(std::uint16_t slot, std::uint16_t otherThan) {
        // The search starts afresh after each detach, since the list may have changed. The pass
        // limit ends the loop even if a detach leaves its model in the list.
        for (std::uint32_t pass = 0; pass < kDetachPasses; ++pass) {
            const EquipObject* object = firstOfSlot(slot, otherThan);
            if (object == nullptr) {
                return;
            }
            const Names names = namesOf(*object);
            m_field.detachAttachment(&m_chara, names.point, true);
            m_chara.releaseAssetRef(names.asset);
        }
    }
    void emptySlot(std::uint16_t slot) { removeOfSlot(slot, kNoItem); }

    // A row may be open in two ways: chrId 0xFFFF fits every character, and slot kind 67 fits
    // whichever of the three slots is being filled. The item must match exactly.
    bool rowFits(const AttachEquipTable::AttachTableData& row, std::uint16_t slot, std::uint16_t item) const {
        return row.used && (row.chrId == m_id || row.chrId == 0xFFFF) && row.itemId == item &&
               (row.slotKind == slot || row.slotKind == kAnyWeaponSlot);
    }
    // Fitting rows are collected first and applied afterwards, as pointers into the table. An item
    // can fill several points, but each point once.
    void fillSlot(std::uint16_t slot, std::uint16_t item, bool force) {
        // The first row per attach point wins.
        Zizuz::PArray<const AttachEquipTable::AttachTableData*> rows;
        for (const AttachEquipTable::AttachTableData& row : m_table.attachRows) {
            if (!rowFits(row, slot, item)) {
                continue;
            }
            // Points are compared without regard to case: of rows for "R_hand_point",
            // "r_hand_point" and "L_hand_point", the first and third are kept.
            bool seen = false;
            for (const AttachEquipTable::AttachTableData* kept : rows) {
                seen = seen || sameNoCase(kept->textC.text(), row.textC.text());
            }
            if (!seen) {
                (void)rows.pushBack(&row);
            }
        }
        for (const AttachEquipTable::AttachTableData* row : rows) {
            applyRow(*row, slot, item, force);
        }
    }
    // Makes one attach point match one row. The order matters: models of other items leave the
    // slot, the new asset is requested, the point is cleared, and then the new model is attached.
    void applyRow(const AttachEquipTable::AttachTableData& row, std::uint16_t slot, std::uint16_t item, bool force) {
        const char* asset = row.textB.text();
        const char* point = row.textC.text();
        // A model already worn at this point ends the row before anything is touched, so repeated
        // updates do not rebuild it. The force flag skips this test.
        if (!force && asset[0] != '\0' && m_chara.findEquipment(point, asset) != nullptr) {
            return;
        }
        // Models of the same item stay, so the second row of an item does not take off what its
        // first row attached.
        removeOfSlot(slot, item);
        // Remembers whether this call took a reference, so that a failed attach gives back that
        // one and not a reference held from before.
        bool requested = false;
        if (asset[0] != '\0' && !m_chara.holdsAsset(asset)) {
            const ItemTable* table = m_app.getTables().item;
            const ItemData* data = table != nullptr ? table->find(item) : nullptr;
            requested = m_chara.requestAsset(asset, data != nullptr ? data->quartzKind : -1) != 0;
        }
        // Whatever still occupies the point goes, even if it belongs to another slot.
        if (const EquipObject* there = m_field.findAttachment(&m_chara, point, nullptr)) {
            const Names names = namesOf(*there);
            m_field.detachAttachment(&m_chara, names.point, true);
            m_chara.releaseAssetRef(names.asset);
            // The character may wear the same asset at another point. Once its last reference is
            // gone, those models must come off too.
            if (!m_chara.holdsAsset(names.asset) && m_chara.findEquipmentByModel(names.asset) != nullptr) {
                frameworkLog(1, "+ アセットがなくなったので強制デタッチします。chr=%s asset=%s\n", m_chara.getName(),
                             names.asset);
                m_field.detachAttachmentsAt(&m_chara, names.asset);
            }
        }
        // A row without an asset name serves to clear its point, which is done by now.
        if (asset[0] == '\0') {
            return;
        }
        FAssetLoader* loader = m_app.getAssetLoader();
        if (loader == nullptr || loader->findAsset(asset) == nullptr) {
            return;
        }
        // Bit 0x4 of the row picks the variant: flags 0x6 give 1, flags 0x3 give 0.
        const std::uint8_t variant = (row.flags & 0x4u) != 0 ? 1 : 0;
        if (m_field.attachEquip(&m_chara, point, asset, item, slot, nullptr, 0, variant) == nullptr && requested) {
            m_chara.releaseAssetRef(asset);
        }
    }

    FieldMap& m_field;
    KX3App& m_app;
    const AttachEquipTable& m_table;
    CharWork& m_chara;
    std::uint16_t m_id;
};

}  // namespace

void update_attached_equip(FieldMap& field, CharWork* chara) {
    KX3App* app = field.getApp();
    if (app == nullptr) {
        return;
    }
    // Both flags are one-shot requests. They are read and cleared before the checks below, so a
    // call that is refused or has no character uses them up as well.
    const bool force = app->checkFlag(kFlagForceAttach);
    const bool emptySlots = app->checkFlag(kFlagEmptySlots);
    app->resetFlag(kFlagForceAttach);
    app->resetFlag(kFlagEmptySlots);
    const AttachEquipTable* table = app->getTables().attachEquip;
    if (chara == nullptr || table == nullptr) {
        return;
    }
    // Reached when a script function called from run() asks for another update. The outer update
    // goes on to fill the slots itself.
    if (chara->m_attachGuard != 0) {
        const KX3Script* script = chara->getAniScript();
        frameworkLog(6, "update_attached_equip()が AniAttachMainWeapon から呼ばれています。(%s: %s)\n", chara->getName(),
                     script != nullptr && script->m_name[0] != '\0' ? script->m_name : "*");
        return;
    }
    AttachedEquipUpdate(field, *app, *table, *chara).run(force, emptySlots);
    // The worn costume again: a model change only when it names another.
    (void)chara->changeSkin(nullptr, false);
    // Cleared a second time, so a flag set by the scripts or the costume change during this update
    // does not carry over to the next.
    app->resetFlag(kFlagForceAttach);
    app->resetFlag(kFlagEmptySlots);
}
