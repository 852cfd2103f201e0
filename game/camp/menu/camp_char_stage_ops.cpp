// The character stage's life with its owner: the widget table handed over,
// the model view, the equipment snapshot and what close compares with it,
// the camp models and their release, and the stage's frame.
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "framework/core/file_system.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/help_attach_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_master_quartz_info.h"

namespace {

// One frame at sixty frames a second, the single step refreshPlayer runs the player by after
// resetting it.
constexpr float kSettleStep = 1.0f / 60.0f;
// Characters whose finished model update leaves in memory while they are off stage. Only that
// clean-up asks isKept: releaseCampChars still releases these two when told to, and an aged
// pending record of theirs still goes.
constexpr std::int16_t kKeptModels[] = {20, 47};

// The widget in a slot seen as a model item. An empty slot and a widget of another type both come
// back as null, so callers need one test only.
UIItem_3DChar* modelItem(const CampCharStage& stage, std::uint32_t entry) {
    return dynamic_cast<UIItem_3DChar*>(stage.slot(entry));
}

bool isKept(std::int16_t id) {
    for (const std::int16_t kept : kKeptModels) {
        if (kept == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Takes over the widget handles and the owners. The handle table is copied slot by slot and then
// reset, so the caller's table is used up by this call. A table shorter than kSlotCount leaves the
// remaining slots null, and the slot users below cope with that through their null tests.
void CampCharStage::init(Zizuz::PArray<UIItem**>& handles, std::int16_t* viewData, CampMenu* camp, ShopMenu* shop) {
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        m_slots[n] = n < handles.count() ? handles[n] : nullptr;
    }
    // Kept as a pointer, not a value: the shown character lives in the owner's data and the page
    // code writes through it, so that storage must outlive the stage's use of it, which reset
    // ends.
    m_shownCharRef = viewData;
    resetModelView(kEquipView);
    m_ownerCamp = camp;
    m_ownerShop = shop;
    // Each character starts with the default view. loadCharViews has to run after init, since
    // records loaded earlier would be overwritten here.
    for (CharView& view : m_charViews) {
        view = CharView();
    }
    m_autoEquip.ownerCamp = camp;
    m_autoEquip.ownerShop = shop;
    (void)handles.reset();
}

// Starts a stay on the stage: a fresh equipment view, a cleared script switch and a copy of the
// equipment as it stands now. refreshChangedEquipment later compares the save image with this
// copy, so the copy must be taken before the player can change anything.
void CampCharStage::openStage() {
    resetModelView(kEquipView);
    if (m_ownerCamp != nullptr) {
        // A switch left set from before would make refreshChangedEquipment treat every examined
        // slot as changed.
        m_ownerCamp->m_scriptSwitch = 0;
    }
    KX3App* app = CampMenuFlow::app();
    // With no app or no save image the earlier snapshot stays as it was.
    if (const std::uint8_t* image = app != nullptr ? app->getSaveImage() : nullptr) {
        std::memcpy(m_equipSnapshot, image + SaveImage::kEquipmentSlots.offset, sizeof m_equipSnapshot);
    }
}

// Gives back what the stage gathered while open: models and pending loads first, then the picture,
// then what the widgets hold. Each handle is zeroed once released, so a second call finds nothing
// left to release twice.
void CampCharStage::closeStage() {
    releaseCampChars(-1);
    KX3App* app = CampMenuFlow::app();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (m_pictureGroup != 0) {
        // The group number is forgotten even when there is no loader to unload it with. The object
        // pointer is cleared along with it, because it was looked up among the loaded assets.
        if (loader != nullptr) {
            (void)loader->unload(static_cast<std::uint32_t>(m_pictureGroup), 0);
        }
        m_pictureGroup = 0;
        m_pictureObject = nullptr;
    }
    // Non-zero here means that the picture was asked for but update has not yet collected it. The
    // request is dropped and both names are emptied, as update does when a read ends.
    if (m_pictureRequest != 0) {
        releaseAsyncFileRequest(m_pictureRequest);
        m_pictureRequest = 0;
        m_pictureName[0][0] = '\0';
        m_pictureName[1][0] = '\0';
    }
    if (auto* quartz = dynamic_cast<UIItem_MasterQuartzInfo*>(slot(kMasterQuartz))) {
        quartz->setMasterQuartz(kEmptySlot, nullptr, true);
    }
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kBoardA), static_cast<std::uint32_t>(kBoardB)}) {
        if (auto* board = dynamic_cast<UIItem_Lumicore*>(slot(entry))) {
            board->releaseModel();
        }
    }
}

// Replaces the comparison base with the given table. The table must hold at least kCharacters rows
// of kEquipSlots values, because the whole snapshot is copied without a length check.
void CampCharStage::takeEquipmentSnapshot(const std::uint16_t* table) {
    std::memcpy(m_equipSnapshot, table, sizeof m_equipSnapshot);
}

namespace {

// The rows of the attachment links whose look follows the character's slot
// with the item it had or has: the linked character on the field takes its
// attachments again.
void redressLinkedChars(CampCharStage& stage, std::uint16_t id, std::uint32_t slot, std::uint16_t before,
                        std::uint16_t now) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    // The table pointer is tested together with the map below, so a missing app, table or field
    // each end the call without any change.
    const AttachEquipTable* table = app != nullptr ? app->getTables().attachEquip : nullptr;
    if (table == nullptr || map == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < table->sameChangeRows.count(); ++n) {
        const AttachEquipTable::AttachSameChangeData& row = table->sameChangeRows[n];
        // A row applies when its source character and slot match and its item is either the one
        // taken off or the one put on. With 100 before and 200 now, rows for 100 and for 200 both
        // match and a row for 300 does not. Taking the old item off matters as much as putting the
        // new one on.
        if (row.srcChrId != id || row.slotKind != slot || (row.srcItemId != before && row.srcItemId != now)) {
            continue;
        }
        if (CharWork* linked = map->findChara(row.chrId)) {
            stage.redressFieldChar(linked, true);
        }
    }
}

// The field character whose model follows its companions' costumes: made
// again from its own after every close.
constexpr std::uint16_t kCostumeCompanion = 3924;

// A changed character on an Infinity map in one-person play, where nothing is
// re-dressed: 2 when it is one of the field's followers or a clone of it
// stands on the field, at least 1 when it stands there otherwise.
std::int32_t onePersonChange(std::uint16_t id, std::int32_t result) {
    // The map is used without a test: refreshChangedEquipment has already returned when there is
    // none.
    FieldMap* map = CampMenuFlow::field();
    if (CharWork* character = map->findChara(id)) {
        CharWork* followers[CampMenuFlow::kFollowers] = {};
        const std::uint32_t count = CampMenuFlow::fieldFollowers(followers);
        bool follower = false;
        for (std::uint32_t n = 0; n < count; ++n) {
            // Once true the flag stays true, so a match early in the list survives the later
            // entries.
            follower = follower || followers[n] == character;
        }
        // The result never falls: for a character who is no follower, 0 becomes 1 while a 2 left
        // by an earlier character stays 2.
        result = follower ? 2 : (result > 1 ? result : 1);
    }
    const std::uint16_t clone = map->getCharaCloneSlots().getCloneId(id);
    // Checked apart from the character itself, so a clone on the field gives 2 even when the
    // original is not there.
    if (clone != CharaCloneSlots::kNone && map->findChara(clone) != nullptr) {
        result = 2;
    }
    return result;
}

// The model made again from the costume worn, its attachments and set-up
// scripts with it (nothing when that is the model it has).
void reloadModel(CharWork& character) { (void)character.changeSkin(nullptr, true); }

}  // namespace

// Compares the equipment in the save image with the snapshot and brings the field's characters
// into line. The result is 0 when nothing on the field was affected or there is no image or map, 1
// when a changed character stands on the field, and 2 when onePersonChange finds a follower or a
// clone. The snapshot itself is not renewed here, so a second call sees the same differences again
// unless takeEquipmentSnapshot or openStage runs in between.
std::int32_t CampCharStage::refreshChangedEquipment(bool lookOnly) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    const std::uint8_t* image = app != nullptr ? app->getSaveImage() : nullptr;
    if (image == nullptr || map == nullptr) {
        return 0;
    }
    // A local copy of the whole table, laid out like the snapshot so that both can be indexed by
    // character and slot.
    std::uint16_t now[kCharacters][kEquipSlots];
    std::memcpy(now, image + SaveImage::kEquipmentSlots.offset, sizeof now);
    // With the switch set, equal slots count as changed too, so each character is treated from its
    // first examined slot onwards.
    const bool forced = m_ownerCamp != nullptr && m_ownerCamp->m_scriptSwitch != 0;
    // The app needs no test of its own here: a non-null image is only possible with an app.
    const bool onePerson = app->hasAltPartyList() && CampMenuFlow::onInfinityMap();
    std::int32_t result = 0;
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        for (std::uint32_t slot = 0; slot < kEquipSlots; ++slot) {
            // Slots 1 to 4 are passed over when only looks matter, so a change in slot 3 alone
            // leaves the character untouched, while slot 0 and those from 5 up still count.
            if (lookOnly && slot >= 1 && slot <= 4) {
                continue;
            }
            if (!forced && now[id][slot] == m_equipSnapshot[id][slot]) {
                continue;
            }
            // The first changed slot of a character counts; the next one is
            // examined.
            if (onePerson) {
                result = onePersonChange(static_cast<std::uint16_t>(id), result);
            } else if (CharWork* character = map->findChara(static_cast<std::uint16_t>(id))) {
                redressFieldChar(character, true);
                result = result > 1 ? result : 1;
            }
            // Runs whether or not the changed character is on the field itself, since the linked
            // character may stand there without it.
            redressLinkedChars(*this, static_cast<std::uint16_t>(id), slot, m_equipSnapshot[id][slot], now[id][slot]);
            break;
        }
    }
    // Outside the loop and independent of its result, so the companion is handled even when no
    // slot differed.
    if (CharWork* companion = map->findChara(kCostumeCompanion)) {
        reloadModel(*companion);
    }
    return result;
}

// Lets the field rebuild a character's attachments and, for someone outside the party, adds a
// short flash. Despite its name, the flag controls only that flash here; the attachments are
// renewed either way.
void CampCharStage::redressFieldChar(CharWork* character, bool runAniScript) {
    FieldMap* map = CampMenuFlow::field();
    KX3App* app = CampMenuFlow::app();
    if (character == nullptr || map == nullptr) {
        return;
    }
    map->callOnChangeAttach(character, false, false);
    // Tested after the attachment call, so a character left without a model at that point gets one
    // made from its costume.
    if (character->getModel() == nullptr) {
        reloadModel(*character);
    }
    if (app != nullptr && app->isPartyMember(character->getId())) {
        return;
    }
    if (runAniScript) {
        // Someone outside the party flashes in its new look.
        const Zizuz::Math::Vector4 before = character->getColor().target;
        // The colour jumps to the flash value in no time and then takes half a second to return.
        // The way back ends at the target colour read beforehand, so a fade that was already
        // running still finishes where it was heading.
        character->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0078125f), 0.0f, 0);
        character->setColor(before, 0.5f, 0);
    }
}


void CampCharStage::refreshPlayer() {
    FieldMap* map = CampMenuFlow::field();
    if (map == nullptr) {
        return;
    }
    // The reset is followed by one small update, so the player has been run once before the
    // field's own next step.
    map->resetPlayer(false, true);
    if (CharWork* player = map->getPlayerChara()) {
        player->update(kSettleStep, -1);
    }
}

namespace {

// Whether the field's own list holds the character (its release deletes it).
bool fieldOwns(const FieldMap& map, const CharWork* character) {
    for (std::uint32_t n = 0; n < map.getCharacterCount(); ++n) {
        if (map.getCharacter(n) == character) {
            return true;
        }
    }
    return false;
}

// Unlinked from the field and, unless the field owns it, deleted.
void letGo(CharWork* model) {
    // Null is accepted, which lets pending records without a model be passed in unchecked.
    if (model == nullptr) {
        return;
    }
    FieldMap* map = CampMenuFlow::field();
    // Ownership has to be settled before releaseCharacter is called. For an owned model that call
    // also deletes it, and going on to the delete below would free it twice.
    if (map != nullptr && fieldOwns(*map, model)) {
        map->releaseCharacter(model);
        return;
    }
    // Here the field only drops its references; the object is still alive and is released and
    // deleted right after.
    if (map != nullptr) {
        map->releaseCharacter(model);
    }
    model->release();
    delete model;
}

// Takes the request by reference and clears it whatever happens, so the holder cannot cancel the
// same request again. Without a loader the pointer is simply forgotten.
void cancelRequest(FAssetLoadRequest*& request) {
    KX3App* app = CampMenuFlow::app();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (request != nullptr && loader != nullptr) {
        loader->cancelAsyncLoad(request, false);
    }
    request = nullptr;
}

// The first entry of the model, the later ones moving up.
bool eraseInOrder(Zizuz::PArray<CharWork*>& list, const CharWork* model) {
    for (std::uint32_t n = 0; n < list.count(); ++n) {
        if (list[n] == model) {
            // Removing A from A, B, C first gives B, C, C, and keeping the first two values then
            // leaves B, C. The order is kept because this is used on the draw list.
            for (std::uint32_t k = n + 1; k < list.count(); ++k) {
                list[k - 1] = list[k];
            }
            keepFirstValues(list, list.count() - 1);
            return true;
        }
    }
    return false;
}

}  // namespace

// Removes one camp model everywhere: from the model widgets, from both lists, then from memory.
// The pointer must not be used by the caller afterwards.
void CampCharStage::releaseCampModel(CharWork* model) {
    if (model == nullptr) {
        return;
    }
    detachCharacter(model);
    // Out of both lists before the field sees it: its release may drop
    // linked characters from the draw list, and nothing may meet the model
    // again.
    if (m_drawList != nullptr) {
        // Repeated until nothing is found, because the draw list may hold the same model more than
        // once and a single leftover entry would point to freed memory.
        while (eraseInOrder(*m_drawList, model)) {
        }
    }
    // Order does not matter in this list, so the last entry fills the gap. The loop stops at once,
    // since the index no longer refers to the entry just looked at.
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        if (m_campChars[n] == model) {
            removeSwapLastValue(m_campChars, n);
            break;
        }
    }
    letGo(model);
}

// An id of -1 releases everything the stage holds; any other id releases that character's model,
// or failing that its entry in the draw list, and then its pending record.
void CampCharStage::releaseCampChars(std::int16_t id) {
    FieldMap* map = CampMenuFlow::field();
    if (id == -1) {
        // The widgets let go of whatever they show before any model is deleted, including
        // characters that are only in the draw list.
        detachCharacter(nullptr);
        // The walk runs on a copy: each release changes both lists.
        Zizuz::PArray<CharWork*> models;
        for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
            (void)models.pushBack(m_campChars[n]);
        }
        for (std::uint32_t n = 0; n < models.count(); ++n) {
            releaseCampModel(models[n]);
        }
        if (m_drawList != nullptr) {
            // Left only: characters the stage did not make, not its to delete.
            while (m_drawList->count() != 0) {
                // Taken from the end and removed before the field sees it. The count is read anew
                // on each pass, so the loop also ends properly if the release takes further
                // entries out of the list.
                CharWork* other = (*m_drawList)[m_drawList->count() - 1];
                keepFirstValues(*m_drawList, m_drawList->count() - 1);
                if (map != nullptr && other != nullptr) {
                    map->releaseCharacter(other);
                }
            }
        }
        (void)m_campChars.reset();
        for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
            PendingModel& record = m_pendingModels[n];
            // A record may still be loading, so it can hold a model, up to two requests, or only
            // some of these; both helpers accept null.
            letGo(record.model);
            cancelRequest(record.requestA);
            cancelRequest(record.requestB);
        }
        (void)m_pendingModels.reset();
        return;
    }
    if (CharWork* model = findCampModel(static_cast<std::uint16_t>(id))) {
        Zizuz::logPrintf(2, "release camp chr:%d\n", id);
        releaseCampModel(model);
    } else if (m_drawList != nullptr) {
        for (std::uint32_t n = 0; n < m_drawList->count(); ++n) {
            CharWork* other = (*m_drawList)[n];
            // Only reached when the stage made no model for this id. Such a character is unlinked
            // from the widget, the list and the field but not deleted here. The loop ends after
            // the first match because the list has just shifted under the index.
            if (other != nullptr && other->getId() == static_cast<std::uint16_t>(id)) {
                detachCharacter(other);
                (void)eraseInOrder(*m_drawList, other);
                if (map != nullptr) {
                    map->releaseCharacter(other);
                }
                break;
            }
        }
    }
    if (m_campChars.count() == 0) {
        (void)m_campChars.reset();
    }
    // Done on both paths, so a rebuild still under way cannot bring back a character that was just
    // released.
    removePendingModel(id);
}

void CampCharStage::removePendingModel(std::int16_t id) {
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        if (m_pendingModels[n].character == static_cast<std::uint16_t>(id)) {
            // Copied out first: the swap removal overwrites this entry, and the model and requests
            // must still be reachable afterwards. Taking the record out before releasing also
            // keeps a half-released one from being found in the list.
            PendingModel gone = m_pendingModels[n];
            removeSwapLastValue(m_pendingModels, n);
            letGo(gone.model);
            cancelRequest(gone.requestA);
            cancelRequest(gone.requestB);
            return;
        }
    }
}

// Null stands for any character: both model widgets then release what they show. With a character
// given, only a widget showing exactly that one is emptied.
void CampCharStage::detachCharacter(CharWork* character) {
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kModelA), static_cast<std::uint32_t>(kModelB)}) {
        if (UIItem_3DChar* model = modelItem(*this, entry)) {
            if (character == nullptr || model->character == character) {
                model->releaseChara(model->character);
            }
        }
    }
}

void CampCharStage::releaseBoardTargets() {
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kBoardA), static_cast<std::uint32_t>(kBoardB)}) {
        if (auto* board = dynamic_cast<UIItem_Lumicore*>(slot(entry))) {
            board->releaseRenderTarget();
        }
    }
}

// Readies the two model widgets for drawing. The boards give up their render targets before the
// models acquire theirs, so the two sets are not held at once by this change of page.
void CampCharStage::prepareModelItems() {
    detachCharacter(nullptr);
    releaseBoardTargets();
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kModelA), static_cast<std::uint32_t>(kModelB)}) {
        if (UIItem_3DChar* model = modelItem(*this, entry)) {
            model->acquireRenderTarget();
        }
    }
}

// The counterpart for the boards. Their old targets are released first even though they are
// acquired again, so each board starts with a newly acquired one.
void CampCharStage::prepareBoardItems() {
    detachCharacter(nullptr);
    releaseBoardTargets();
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kBoardA), static_cast<std::uint32_t>(kBoardB)}) {
        if (auto* board = dynamic_cast<UIItem_Lumicore*>(slot(entry))) {
            board->acquireRenderTarget();
        }
    }
}

void CampCharStage::setStatusPanelMode(std::int32_t mode) {
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kStatusA), static_cast<std::uint32_t>(kStatusB)}) {
        if (auto* status = dynamic_cast<UIItem_CharStatus*>(slot(entry))) {
            status->subKind = static_cast<std::int16_t>(mode);
        }
    }
}

void CampCharStage::placeCursorOn(UIItem* target, float time, float offsetX, float offsetY, std::int32_t curve,
                                  bool followAlpha) {
    UIItem* cursor = slot(kCursor);
    if (cursor == nullptr || target == nullptr) {
        return;
    }
    // The x offset moves the cursor left of the target and the y offset is added: a target at x
    // 300 with an offset of 24 puts the cursor at 276.
    const auto at = target->getTargetWorldPosition(true, true);
    cursor->moveTo(at.getX() - offsetX, at.getY() + offsetY, time, curve);
    if (followAlpha) {
        cursor->fadeTo(target->getWorldTargetAlpha(true), time, curve);
    }
}

namespace {

// The row pair of a slot (first row entry, left column; the right one
// follows): its highlights move to it and the cursor onto its right row.
void placeCursorOnRows(CampCharStage& stage, std::uint32_t firstRow, std::uint32_t highlight, std::int32_t row,
                       float time, std::int32_t curve) {
    // Rows 0 to 4 exist; anything else leaves highlights and cursor where they are.
    if (row < 0 || row >= 5) {
        return;
    }
    // Left and right entries alternate, two for each row. For the equipment rows, which start at
    // 14, row 2 gives 18 and 19; for the costume rows, which start at 28, row 4 gives 36 and 37.
    UIItem* left = stage.slot(firstRow + 2 * static_cast<std::uint32_t>(row));
    UIItem* right = stage.slot(firstRow + 1 + 2 * static_cast<std::uint32_t>(row));
    if (UIItem* bar = stage.slot(highlight); bar != nullptr && left != nullptr) {
        // Made a child of the row, so the highlight follows it without being placed itself. The
        // right highlight is the entry after the left one.
        bar->setParent(left);
    }
    if (UIItem* bar = stage.slot(highlight + 1); bar != nullptr && right != nullptr) {
        bar->setParent(right);
    }
    stage.placeCursorOn(right, time, 24.0f, 0.0f, curve, true);
}

}  // namespace

void CampCharStage::placeCursorOnEquipSlot(std::int32_t row, float time, std::int32_t curve) {
    placeCursorOnRows(*this, 14, kEquipHighlightA, row, time, curve);
}

void CampCharStage::placeCursorOnCostumeSlot(std::int32_t row, float time, std::int32_t curve) {
    placeCursorOnRows(*this, 28, kCostumeHighlightA, row, time, curve);
}

// Runs once a frame in three steps: collect a finished picture, run the models in view, then drop
// at most one that is no longer needed. The release comes last because the earlier steps still
// walk the lists it changes.
void CampCharStage::update(float dt) {
    KX3App* app = CampMenuFlow::app();
    // 1. The master-quartz picture asked for by the Lumicore page, once read.
    if (m_pictureRequest != 0 && getAsyncFileState(m_pictureRequest) != 1) {
        FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
        std::uint32_t group = 0;
        // A state other than 1 only means that the wait is over, not that the read worked. Whether
        // there is a picture is decided by the load, where 0 is success.
        if (loader != nullptr && loader->load(m_pictureName[0], &group, nullptr, nullptr) == 0) {
            // The group number is kept so that closeStage can unload the picture again.
            m_pictureGroup = static_cast<std::int32_t>(group);
            m_pictureObject = findAssetObject<Zizuz::PRendering::PTexture2D>(loader, m_pictureName[0]);
            if (auto* quartz = dynamic_cast<UIItem_MasterQuartzInfo*>(slot(kMasterQuartz))) {
                quartz->setPicture(static_cast<Zizuz::PRendering::PTexture2D*>(m_pictureObject));
            }
        }
        // Released on success and failure alike, so a failed read is not tried again on the next
        // frame.
        releaseAsyncFileRequest(m_pictureRequest);
        m_pictureRequest = 0;
        m_pictureName[0][0] = '\0';
        m_pictureName[1][0] = '\0';
    }
    // 2. The models on stage, and those a model on stage stands in for, run.
    const UIItem_3DChar* a = modelItem(*this, kModelA);
    const UIItem_3DChar* b = modelItem(*this, kModelB);
    // True for a model shown by either widget and for one whose id is among the linked ids of a
    // shown character. At most 16 linked ids are looked at.
    auto onStage = [a, b](const CharWork* model) {
        for (const UIItem_3DChar* item : {a, b}) {
            if (item == nullptr || item->character == nullptr) {
                continue;
            }
            if (item->character == model) {
                return true;
            }
            std::uint16_t linked[16];
            const std::uint32_t count = item->character->getLinkedIds(linked, 16);
            for (std::uint32_t n = 0; n < count; ++n) {
                if (linked[n] == model->getId()) {
                    return true;
                }
            }
        }
        return false;
    };
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        CharWork* model = m_campChars[n];
        if (model == nullptr || !onStage(model)) {
            continue;
        }
        // A model resting in a held state keeps its threads where they wait.
        model->updateScriptThreadsUnlessResting(dt);
        // Scripts run before the model and its effects after it, so within one frame the effects
        // are updated following the model's own step.
        model->update(dt, -1);
        for (std::int32_t k = 0; k < CharWork::kEffectSlotCount; ++k) {
            if (EffectPlayWork* effect = model->getEffectSlot(k); effect != nullptr && effect->isPlaying(false)) {
                effect->update(dt);
            }
        }
    }
    // 3. One model, or one record, of a character off stage goes.
    const auto* characters = dynamic_cast<const UIItem_CharList*>(slot(kCharList));
    // The character list decides which ids may be dropped; without it nothing is released here.
    if (characters == nullptr) {
        return;
    }
    // Narrower than onStage: only the shown characters themselves count, not those linked to them.
    auto shows = [a, b](std::uint16_t id) {
        return (a != nullptr && a->character != nullptr && a->character->getId() == id) ||
               (b != nullptr && b->character != nullptr && b->character->getId() == id);
    };
    for (std::uint32_t n = 0; n < characters->entryIds.count(); ++n) {
        const std::uint16_t id = characters->entryIds[n];
        if (shows(id)) {
            continue;
        }
        const PendingModel* record = nullptr;
        for (std::uint32_t k = 0; k < m_pendingModels.count(); ++k) {
            if (m_pendingModels[k].character == id) {
                record = &m_pendingModels[k];
                break;
            }
        }
        // A record survives while its age is 3 or less and goes at 4. The return matters: the
        // removal has reordered the records, and stopping here limits the work to one release a
        // frame.
        if (record != nullptr && record->age > 3) {
            removePendingModel(static_cast<std::int16_t>(id));
            return;
        }
        // A character with a young record is left alone altogether, its finished model included,
        // because the rebuild is still in progress.
        if (record == nullptr && !isKept(static_cast<std::int16_t>(id)) && findCampModel(id) != nullptr) {
            releaseCampChars(static_cast<std::int16_t>(id));
            return;
        }
    }
}

// Cuts the stage loose from its owner. The models must go first, since their release reaches the
// widgets through m_slots, which are cleared afterwards.
void CampCharStage::reset() {
    releaseCampChars(-1);
    m_shownCharRef = nullptr;
    m_slotCursor = 0;
    m_stageState = 0;
    for (UIItem**& handle : m_slots) {
        handle = nullptr;
    }
    m_ownerCamp = nullptr;
    m_ownerShop = nullptr;
}
