// Equipment attachment: a loaded asset made a model worn at a character's
// node (with the offset the attach-equipment table gives), moved to another
// node, removed by node, by asset or by slot kind, always on the character
// and then on its twin; and the "OnChangeAttach" hook with its two flags.
#include <cstring>

#include "engine/serialization/world_matrix.h"
#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/objects/bounded_text.h"
#include "game/tables/help_attach_tables.h"

namespace {

constexpr std::size_t kNameCopy = 255;

// Elements 0, 5, 10 and 15 are the diagonal. The comparison is exact, so a matrix that is off by a
// rounding error counts as a real offset.
bool isIdentity(const float* m) {
    for (int n = 0; n < 16; ++n) {
        if (m[n] != ((n % 5) == 0 ? 1.0f : 0.0f)) {
            return false;
        }
    }
    return true;
}

// The first worn model at the node (case ignored), on this character only;
// its index, or -1.
std::int32_t equipmentAtPoint(const CharWork& chara, const char* pointName) {
    // Empty slots are skipped but still counted, so the index can be given straight to
    // getEquipment or removeEquipmentAt.
    for (std::uint32_t n = 0; n < chara.getEquipmentCount(); ++n) {
        const EquipObject* object = chara.getEquipment(n);
        if (object != nullptr && sameNoCase(object->getAttachPointName(), pointName)) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

}  // namespace

// Builds the model, hangs it on the node, then enters it in the character's equipment. A failure
// at one step undoes the steps before it and returns null. Once addEquipment has accepted the
// object, this method no longer deletes it, and the returned pointer is to the object the
// character wears.
EquipObject* FieldMap::attachEquip(CharWork* chara, const char* attachPointName, const char* assetName,
                                   std::uint16_t itemId, std::uint16_t slotKind, const float* offset,
                                   std::uint16_t option, std::uint8_t variant) {
    // Nothing is attached while the character's m_aniSetUpRunning is set.
    if (chara == nullptr || attachPointName == nullptr || assetName == nullptr || chara->m_aniSetUpRunning != 0) {
        return nullptr;
    }
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    // The asset is looked up, not loaded, so it has to be loaded before this call.
    FAsset* asset = loader != nullptr ? loader->findAsset(assetName) : nullptr;
    if (asset == nullptr) {
        frameworkLog(1, "%s attachEquip( %s ): アセットがロードされていない\n", chara->getName(), assetName);
        return nullptr;
    }
    if (chara->getModel() == nullptr) {
        return nullptr;
    }
    // An identity matrix counts as no offset given, so both cases go to the attach-equipment
    // table.
    if (offset == nullptr || isIdentity(offset)) {
        const AttachEquipTable* table = app->getTables().attachEquip;
        // The id of the model the character wears goes before its own id; kNoId means there is
        // none to prefer.
        const std::uint16_t id = chara->getModelChrId() != CharWork::kNoId ? chara->getModelChrId() : chara->getId();
        const AttachEquipTable::AttachTransformData* row =
            table != nullptr ? table->findTransform(id, assetName, chara->getModelName()) : nullptr;
        // With no table or no matching row the offset stays null, and the handle's offset is left
        // untouched further down.
        offset = row != nullptr ? row->matrix : nullptr;
    }
    FClusterContainer* scene = asset->findClusterByType(kClusterScene);
    auto* object = new EquipObject();
    if (object == nullptr) {
        return nullptr;
    }
    if (scene == nullptr || scene->m_cluster == nullptr || !object->createModel(scene->m_cluster, assetName, asset, 0)) {
        frameworkLog(1, "attachEquip(): アタッチポイント作成失敗: %s\n", attachPointName);
        delete object;
        return nullptr;
    }
    // Hangs the new model's root under the named node. If the node is not found there is no handle
    // to take back, so deleting the object is enough.
    FDaeController::NodeHandle* point = chara->getModel()->addNodeHandle(attachPointName, object->getModel()->getRootNode());
    if (point == nullptr) {
        frameworkLog(2, "failed to attach: %s \"%s\":  \"%s\" is not found.\n", chara->getName(), assetName,
                     attachPointName);
        delete object;
        return nullptr;
    }
    // On refusal the handle is removed before the object, because it refers to the root node of
    // the model that the object owns.
    if (!chara->addEquipment(object)) {
        (void)chara->getModel()->removeNodeHandle(point);
        delete object;
        return nullptr;
    }
    object->m_assetNode = asset;
    ObjectText::copyBounded(object->m_assetName, EquipObject::kAssetNameLength, assetName);
    ObjectText::copyBounded(object->m_attachPointName, EquipObject::kPointNameLength, attachPointName);
    object->m_attachPoint = point;
    if (offset != nullptr) {
        Zizuz::PMatrix4 matrix;
        std::memcpy(matrix.m_elements, offset, sizeof matrix.m_elements);
        point->m_offset = matrix.toMatrix4();
    }
    object->m_itemId = itemId;
    object->m_slotKind = slotKind;
    object->m_option = option;
    // Stored one higher than the argument: variant 0 is kept as 1. The twin is passed 0, so its
    // copy holds 1 whatever the character got.
    object->m_variant = variant + 1;
    object->setMeshVisible("", 1, 1);
    object->m_drawParametersDirty = 1;
    // The twin gets the offset already worked out here; if that is null, it makes its own table
    // lookup. Its result is ignored, so a failure on the twin leaves the character's model in
    // place. The second test stops a character that is its own twin from attaching without end.
    if (chara->m_subCharacter != nullptr && chara->m_subCharacter != chara) {
        (void)attachEquip(chara->m_subCharacter, attachPointName, assetName, itemId, slotKind, offset, option, 0);
    }
    return object;
}

// Attaches a second model at the new node and removes the old one only if that worked, so a failed
// move leaves the equipment as it was. The null offset makes attachEquip ask the table again.
void FieldMap::moveEquip(CharWork* chara, const char* fromPointName, const char* toPointName) {
    if (chara == nullptr) {
        return;
    }
    const std::int32_t at = equipmentAtPoint(*chara, fromPointName);
    if (at < 0) {
        return;
    }
    // The names outlive the object the move deletes.
    const EquipObject* from = chara->getEquipment(static_cast<std::uint32_t>(at));
    char asset[EquipObject::kAssetNameLength + 1];
    // Copies the full fixed length, terminator included, whatever the length of the name.
    std::memcpy(asset, from->getAssetName(), sizeof asset);
    if (attachEquip(chara, toPointName, asset, from->m_itemId, from->m_slotKind, nullptr, from->m_option, 0) !=
        nullptr) {
        frameworkLog(0, "chanege %s %s\n", fromPointName, toPointName);
        detachAttachment(chara, fromPointName, true);
    }
}

// A null asset name matches whatever is worn at the node. The twin is not searched.
EquipObject* FieldMap::findAttachment(const CharWork* chara, const char* pointName, const char* assetName) const {
    if (chara == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < chara->getEquipmentCount(); ++n) {
        EquipObject* object = chara->getEquipment(n);
        if (object != nullptr && sameNoCase(object->getAttachPointName(), pointName) &&
            (assetName == nullptr || sameNoCase(object->getAssetName(), assetName))) {
            return object;
        }
    }
    return nullptr;
}

// Removes one model, the first found at the node, and then at most one from the twin.
void FieldMap::detachAttachment(CharWork* chara, const char* pointName, bool compact) {
    if (chara == nullptr || pointName == nullptr) {
        return;
    }
    char name[kNameCopy + 1] = {};
    // The caller's name may lie inside the object about to be removed, and the twin's search needs
    // it after that, so it is copied first.
    ObjectText::copyBounded(name, kNameCopy, pointName);
    const std::int32_t at = equipmentAtPoint(*chara, name);
    if (at < 0) {
        return;
    }
    chara->removeEquipmentAt(static_cast<std::uint32_t>(at), compact);
    if (CharWork* twin = chara->m_subCharacter; twin != nullptr && twin != chara) {
        // The twin is searched afresh because its slots need not be in the same order. Finding
        // nothing there is no error.
        const std::int32_t twinAt = equipmentAtPoint(*twin, name);
        if (twinAt >= 0) {
            twin->removeEquipmentAt(static_cast<std::uint32_t>(twinAt), compact);
        }
    }
}

void FieldMap::detachAttachmentsAt(CharWork* chara, const char* assetName) {
    if (chara == nullptr || assetName == nullptr) {
        return;
    }
    // Each removal can change the slots, so each pass searches again from the start. The loop ends
    // when no match is left, or after kDetachPasses removals.
    for (std::uint32_t pass = 0; pass < kDetachPasses; ++pass) {
        const EquipObject* found = nullptr;
        for (std::uint32_t n = 0; n < chara->getEquipmentCount() && found == nullptr; ++n) {
            const EquipObject* object = chara->getEquipment(n);
            found = object != nullptr && sameNoCase(object->getAssetName(), assetName) ? object : nullptr;
        }
        if (found == nullptr) {
            return;
        }
        char point[EquipObject::kPointNameLength + 1];
        // Copied because detachAttachment deletes the object that holds this name.
        std::memcpy(point, found->getAttachPointName(), sizeof point);
        frameworkLog(1, "|- %s: %s\n", point, assetName);
        detachAttachment(chara, point, true);
    }
}

void FieldMap::detachAllAttachments(CharWork* chara, std::uint16_t slotKind) {
    if (chara == nullptr) {
        return;
    }
    detachEquipByKind(chara, slotKind);
    // A specific slot kind stops after its own equipment; detachAll runs only for kAnySlotKind.
    if (slotKind == EquipObject::kAnySlotKind) {
        chara->detachAll();
    }
}

void FieldMap::detachEquipByKind(CharWork* chara, std::uint16_t slotKind) {
    struct AssetName {
        char text[EquipObject::kAssetNameLength + 1];
    };
    // The same steps serve the character and then its twin, each with its own list of names.
    const auto detachFrom = [slotKind](CharWork& character) {
        // The assets named first: each removal compacts the array.
        Zizuz::PArray<AssetName> assets;
        // The index advances only past an entry that stays. With A, B and C all matching, removing
        // A puts C in slot 0, then C goes and B takes the slot, then B goes and the loop ends.
        for (std::uint32_t n = 0; n < character.getEquipmentCount();) {
            const EquipObject* object = character.getEquipment(n);
            // Empty slots and objects without an attach point stay, even for kAnySlotKind.
            if (object == nullptr || object->getAttachPoint() == nullptr ||
                (slotKind != EquipObject::kAnySlotKind && object->m_slotKind != slotKind)) {
                ++n;
                continue;
            }
            AssetName name;
            std::memcpy(name.text, object->getAssetName(), sizeof name.text);
            (void)assets.pushBack(name);
            // The last entry moves into this slot and is looked at next.
            character.removeEquipmentAt(n, true);
        }
        // References are released after the models that use them are gone, one per removed model:
        // an asset worn twice is released twice.
        for (const AssetName& name : assets) {
            character.releaseAssetRef(name.text);
        }
    };
    if (chara == nullptr) {
        return;
    }
    detachFrom(*chara);
    if (chara->m_subCharacter != nullptr && chara->m_subCharacter != chara) {
        detachFrom(*chara->m_subCharacter);
    }
}

// Both flags are written on each call, set or cleared, so the hook does not see a value left by an
// earlier one. They keep their values after the hook returns.
void FieldMap::callOnChangeAttach(CharWork* chara, bool force, bool emptySlots) {
    if (app != nullptr) {
        force ? app->setFlag(kFlagForceAttach) : app->resetFlag(kFlagForceAttach);
        emptySlots ? app->setFlag(kFlagEmptySlots) : app->resetFlag(kFlagEmptySlots);
    }
    if (chara != nullptr) {
        (void)chara->callAniFunction("OnChangeAttach", 0);
    }
}
