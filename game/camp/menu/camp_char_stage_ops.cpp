// The character stage's life with its owner: the widget table handed over,
// the model view, the equipment snapshot and what close compares with it,
// the camp models and their release, and the stage's frame.
#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_layout.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/help_attach_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_lumicore.h"

namespace {

constexpr float kSettleStep = 1.0f / 60.0f;
constexpr std::int16_t kKeptModels[] = {20, 47};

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

void CampCharStage::init(Zizuz::PArray<UIItem**>& handles, std::int16_t* viewData, CampMenu* camp, ShopMenu* shop) {
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        m_slots[n] = n < handles.count() ? handles[n] : nullptr;
    }
    m_shownCharRef = viewData;
    resetModelView();
    applyModelView(kModelB, 600.0f);
    m_ownerCamp = camp;
    m_ownerShop = shop;
    for (CharView& view : m_charViews) {
        view = CharView();
    }
    m_autoEquip.ownerCamp = camp;
    m_autoEquip.ownerShop = shop;
    (void)handles.reset();
}

void CampCharStage::resetModelView() {
    m_viewZoomSpeed = 0.0f;
    m_viewPitch = 8.5f;
    m_viewYaw = 17.0f;
    m_viewDistance = 2.0f;
    m_viewOffsetX = 0.0f;
    m_viewOffsetY = 0.0f;
}

void CampCharStage::applyModelView(std::uint32_t entry, float x) {
    UIItem_3DChar* model = modelItem(*this, entry);
    if (model == nullptr) {
        return;
    }
    model->moveTo(x, 0.0f, 0.0f, 0);
    model->angleA = m_viewYaw;
    model->angleB = m_viewPitch;
    model->zoom = m_viewDistance;
    model->offsetX = m_viewOffsetX;
    model->heightOffset = m_viewOffsetY;
}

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
    const AttachEquipTable* table = app != nullptr ? app->getTables().attachEquip : nullptr;
    if (table == nullptr || map == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < table->sameChangeRows.count(); ++n) {
        const AttachEquipTable::AttachSameChangeData& row = table->sameChangeRows[n];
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
    FieldMap* map = CampMenuFlow::field();
    if (CharWork* character = map->findChara(id)) {
        CharWork* followers[CampMenuFlow::kFollowers] = {};
        const std::uint32_t count = CampMenuFlow::fieldFollowers(followers);
        bool follower = false;
        for (std::uint32_t n = 0; n < count; ++n) {
            follower = follower || followers[n] == character;
        }
        result = follower ? 2 : (result > 1 ? result : 1);
    }
    const std::uint16_t clone = map->getCharaCloneSlots().getCloneId(id);
    if (clone != CharaCloneSlots::kNone && map->findChara(clone) != nullptr) {
        result = 2;
    }
    return result;
}

// The model made again from the costume worn, its attachments and set-up
// scripts with it (nothing when that is the model it has).
void reloadModel(CharWork& character) { (void)character.changeSkin(nullptr, true); }

}  // namespace

std::int32_t CampCharStage::refreshChangedEquipment(bool lookOnly) {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    const std::uint8_t* image = app != nullptr ? app->getSaveImage() : nullptr;
    if (image == nullptr || map == nullptr) {
        return 0;
    }
    std::uint16_t now[kCharacters][kEquipSlots];
    std::memcpy(now, image + SaveImage::kEquipmentSlots.offset, sizeof now);
    const bool forced = m_ownerCamp != nullptr && m_ownerCamp->m_scriptSwitch != 0;
    const bool onePerson = app->hasAltPartyList() && CampMenuFlow::onInfinityMap();
    std::int32_t result = 0;
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        for (std::uint32_t slot = 0; slot < kEquipSlots; ++slot) {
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
            redressLinkedChars(*this, static_cast<std::uint16_t>(id), slot, m_equipSnapshot[id][slot], now[id][slot]);
            break;
        }
    }
    if (CharWork* companion = map->findChara(kCostumeCompanion)) {
        reloadModel(*companion);
    }
    return result;
}

void CampCharStage::redressFieldChar(CharWork* character, bool runAniScript) {
    FieldMap* map = CampMenuFlow::field();
    KX3App* app = CampMenuFlow::app();
    if (character == nullptr || map == nullptr) {
        return;
    }
    map->callOnChangeAttach(character, false, false);
    if (character->getModel() == nullptr) {
        reloadModel(*character);
    }
    if (app != nullptr && app->isPartyMember(character->getId())) {
        return;
    }
    if (runAniScript) {
        // Someone outside the party flashes in its new look.
        const Zizuz::Math::Vector4 before = character->getColor().target;
        character->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0078125f), 0.0f, 0);
        character->setColor(before, 0.5f, 0);
    }
}


void CampCharStage::refreshPlayer() {
    FieldMap* map = CampMenuFlow::field();
    if (map == nullptr) {
        return;
    }
    map->resetPlayer(false, true);
    if (CharWork* player = map->getPlayerChara()) {
        player->update(kSettleStep, -1);
    }
}

void CampCharStage::releaseCampChars(std::int16_t id) {
    FieldMap* map = CampMenuFlow::field();
    if (id == -1) {
        detachCharacter(nullptr);
        if (m_drawList != nullptr) {
            // The field's release also drops the model from this list.
            while (m_drawList->count() != 0) {
                CharWork* model = (*m_drawList)[m_drawList->count() - 1];
                const std::uint32_t before = m_drawList->count();
                if (map != nullptr && model != nullptr) {
                    map->releaseCharacter(model);
                }
                if (m_drawList->count() == before) {
                    (void)m_drawList->resize(before - 1);
                }
            }
        }
        for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
            delete m_campChars[n];
        }
        (void)m_campChars.reset();
        for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
            delete m_pendingModels[n].model;
        }
        (void)m_pendingModels.reset();
        return;
    }
    if (m_drawList != nullptr) {
        for (std::uint32_t n = 0; n < m_drawList->count(); ++n) {
            CharWork* model = (*m_drawList)[n];
            if (model != nullptr && model->getId() == static_cast<std::uint16_t>(id)) {
                detachCharacter(model);
                if (map != nullptr) {
                    map->releaseCharacter(model);
                }
                break;
            }
        }
    }
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        if (m_campChars[n] != nullptr && m_campChars[n]->getId() == static_cast<std::uint16_t>(id)) {
            Zizuz::logPrintf(2, "release camp chr:%d\n", id);
            delete m_campChars[n];
            const std::uint32_t last = m_campChars.count() - 1;
            m_campChars[n] = m_campChars[last];
            (void)m_campChars.resize(last);
            break;
        }
    }
    removePendingModel(id);
}

void CampCharStage::removePendingModel(std::int16_t id) {
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        if (m_pendingModels[n].character == id) {
            const std::uint32_t last = m_pendingModels.count() - 1;
            PendingModel gone = m_pendingModels[n];
            m_pendingModels[n] = m_pendingModels[last];
            delete gone.model;
            (void)m_pendingModels.resize(last);
            return;
        }
    }
}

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

void CampCharStage::prepareModelItems() {
    detachCharacter(nullptr);
    releaseBoardTargets();
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kModelA), static_cast<std::uint32_t>(kModelB)}) {
        if (UIItem_3DChar* model = modelItem(*this, entry)) {
            model->acquireRenderTarget();
        }
    }
}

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
    const auto at = target->getTargetWorldPosition(true, true);
    cursor->moveTo(at.getX() - offsetX, at.getY() + offsetY, time, curve);
    if (followAlpha) {
        cursor->fadeTo(target->getWorldTargetAlpha(true), time, curve);
    }
}

void CampCharStage::placeCursorOnEquipSlot(std::int32_t row, float time, std::int32_t curve) {
    if (row >= 0 && row < 5) {
        placeCursorOn(slot(14 + static_cast<std::uint32_t>(row)), time, 24.0f, 0.0f, curve, true);
    }
}

void CampCharStage::placeCursorOnCostumeSlot(std::int32_t row, float time, std::int32_t curve) {
    if (row >= 0 && row < 5) {
        placeCursorOn(slot(28 + static_cast<std::uint32_t>(row)), time, 24.0f, 0.0f, curve, true);
    }
}

void CampCharStage::showCharacter(std::int16_t id, std::int32_t pageKind, bool immediate) {
    (void)pageKind;
    (void)immediate;
    if (m_shownCharRef != nullptr) {
        *m_shownCharRef = id;
    }
    for (std::uint32_t entry : {static_cast<std::uint32_t>(kStatusA), static_cast<std::uint32_t>(kStatusB)}) {
        if (auto* status = dynamic_cast<UIItem_CharStatus*>(slot(entry))) {
            status->charId = id;
        }
    }
}

CharWork* CampCharStage::getCampModel(std::int16_t id, std::int32_t purpose) const {
    (void)purpose;
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        if (m_campChars[n] != nullptr && m_campChars[n]->getId() == static_cast<std::uint16_t>(id)) {
            return m_campChars[n];
        }
    }
    return nullptr;
}

void CampCharStage::playCostumeHook(CharWork* model, std::int32_t pose) {
    if (model != nullptr) {
        m_costumePose = pose;
    }
}

void CampCharStage::update(float dt) {
    // The models on stage run; one camp model no longer shown goes.
    const UIItem_3DChar* a = modelItem(*this, kModelA);
    const UIItem_3DChar* b = modelItem(*this, kModelB);
    auto shown = [a, b](const CharWork* model) {
        return (a != nullptr && a->character == model) || (b != nullptr && b->character == model);
    };
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        if (CharWork* model = m_campChars[n]; model != nullptr && shown(model)) {
            model->update(dt, -1);
        }
    }
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        m_pendingModels[n].age += dt;
    }
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        CharWork* model = m_campChars[n];
        if (model == nullptr || shown(model) || isKept(static_cast<std::int16_t>(model->getId()))) {
            continue;
        }
        releaseCampChars(static_cast<std::int16_t>(model->getId()));
        return;
    }
}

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
