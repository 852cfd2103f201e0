// The camp models of the character stage: one model of its own per
// character shown, made on demand or, after a costume change, in the
// background: the character is queued, its costume packages are asked for a
// few frames later, and the model is made and shown once they are in and
// the character is still the one on stage.
#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/title/dlc_paths.h"
#include "game/ui/ui_3d.h"

namespace {

constexpr std::int32_t kShortDelay = 3;
constexpr std::int32_t kLongDelay = 13;
// More queued records than this wait the long delay.
constexpr std::uint32_t kBusyQueue = 5;
constexpr std::int32_t kMaxAge = 100;
constexpr float kShowFade = 0.2f;

const NameTableData* nameRow(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    return names != nullptr ? names->find(id) : nullptr;
}

const char* text(const TableString& value) { return value.c_str() != nullptr ? value.c_str() : ""; }

// The character a model stands in for: its first linked character, else none.
std::uint16_t linkedId(const CharWork& model) {
    std::uint16_t linked[1];
    return model.getLinkedIds(linked, 1) != 0 ? linked[0] : CampCharStage::kNoCharacter;
}

// A camp model from the character's name-table row; null when it cannot be
// made.
CharWork* makeModel(std::uint16_t id, const NameTableData& row) {
    FieldMap* map = CampMenuFlow::field();
    if (map == nullptr) {
        return nullptr;
    }
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    // Not in the field's list: the stage owns it.
    return map->createChara(text(row.m_model), text(row.m_name), id, zero, zero, Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f),
                            0.0f, 0.0f, 0, 1, 3, 8, false, 0, false);
}

// The package of a look slot asked for in the background (null when it is
// in already or nothing names one). Under a fixed step the file is read
// before the frame goes on, so the frame the model appears on does not hang
// on the file thread's speed.
FAssetLoadRequest* requestSlot(std::uint16_t id, std::uint16_t slotKind, const char* fallback) {
    KX3App* app = CampMenuFlow::app();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (loader == nullptr) {
        return nullptr;
    }
    std::int32_t dlc = -1;
    const char* name = getAttachItemName(*app, id, fallback, slotKind, &dlc);
    if (name == nullptr || name[0] == '\0' || loader->isLoaded(name, nullptr)) {
        return nullptr;
    }
    const char* pattern = dlc >= 0 ? getDlcAssetPathFormat(dlc, app->getLanguage()) : nullptr;
    FAssetLoadRequest* request = loader->loadAsync(name, pattern, true);
    if (request != nullptr && request->m_fileReqId != 0 && app->fixedTimestep > 0.0f) {
        while (getAsyncFileState(request->m_fileReqId) == 1) {
            Zizuz::sleep(1);
        }
    }
    return request;
}

// A finished request given back; true when none is left.
bool settleRequest(FAssetLoadRequest*& request) {
    if (request == nullptr) {
        return true;
    }
    if (!request->m_done) {
        return false;
    }
    KX3App* app = CampMenuFlow::app();
    if (request->m_result != 0) {
        Zizuz::logPrintf(1, "CampCharStage: %s did not load (%d)\n", request->m_assetId != nullptr ? request->m_assetId : "",
                         static_cast<int>(request->m_result));
    }
    if (FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr) {
        loader->cancelAsyncLoad(request, false);
    }
    request = nullptr;
    return true;
}

}  // namespace

CharWork* CampCharStage::findCampModel(std::uint16_t id) const {
    for (std::uint32_t n = 0; n < m_campChars.count(); ++n) {
        if (m_campChars[n] != nullptr && m_campChars[n]->getId() == id) {
            return m_campChars[n];
        }
    }
    return nullptr;
}

CharWork* CampCharStage::getCampModel(std::uint16_t id, std::uint32_t flags) {
    const bool follow = (flags & kFollowLink) != 0;
    if (CharWork* model = findCampModel(id)) {
        const std::uint16_t link = linkedId(*model);
        if (!follow || link == kNoCharacter) {
            return model;
        }
        if (CharWork* linked = findCampModel(link)) {
            return linked;
        }
    }
    const NameTableData* row = nameRow(id);
    if (row == nullptr) {
        return nullptr;
    }
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        if (m_pendingModels[n].character == id) {
            return (flags & kAcceptRebuilding) != 0 ? m_pendingModels[n].model : nullptr;
        }
    }
    if ((flags & kCreate) == 0) {
        return nullptr;
    }
    CharWork* model = makeModel(id, *row);
    if (model == nullptr) {
        return nullptr;
    }
    if (!registerCampModel(model)) {
        model->release();
        delete model;
        return nullptr;
    }
    const std::uint16_t link = linkedId(*model);
    return follow && link != kNoCharacter ? findCampModel(link) : model;
}

bool CampCharStage::registerCampModel(CharWork* model) {
    if (model == nullptr) {
        return false;
    }
    const NameTableData* row = nameRow(model->getId());
    if (row == nullptr) {
        return false;
    }
    if (m_drawList != nullptr && m_drawList->count() >= kDrawCapacity) {
        Zizuz::logPrintf(1, "CampCharStage::registerCampModel: no room for character %d (%u shown)\n",
                         static_cast<int>(model->getId()), m_drawList->count());
        return false;
    }
    if (m_campChars.pushBack(model) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    if (m_drawList != nullptr && m_drawList->pushBack(model) != Zizuz::ZE_RESULT_NO_ERROR) {
        keepFirstValues(m_campChars, m_campChars.count() - 1);
        return false;
    }
    (void)model->loadAniScript(text(row->m_animationScript), false, false);
    return true;
}

bool CampCharStage::queueModelRebuild(std::uint16_t id) {
    if (getCampModel(id, kFollowLink) != nullptr) {
        return false;
    }
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        if (m_pendingModels[n].character == id) {
            m_pendingModels[n].age = 0;
            return true;
        }
    }
    PendingModel record;
    record.character = id;
    record.delay = m_pendingModels.count() > kBusyQueue ? kLongDelay : kShortDelay;
    return m_pendingModels.pushBack(record) == Zizuz::ZE_RESULT_NO_ERROR;
}

void CampCharStage::updatePendingModels(std::int32_t pageKind) {
    const std::uint16_t selected = selectedCharacter();
    // 1. A ready model of the character on stage goes on stage; the
    // packages of the one on stage in, its model is made.
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        PendingModel& record = m_pendingModels[n];
        if (record.character == kNoCharacter) {
            continue;
        }
        if (record.model != nullptr) {
            if (!record.model->isReady()) {
                continue;
            }
            if (record.character != selected) {
                record.age = record.age < kMaxAge ? record.age + 1 : kMaxAge;
                continue;
            }
            CharWork* model = record.model;
            const std::uint16_t id = record.character;
            record.model = nullptr;
            record.character = kNoCharacter;
            record.age = 0;
            if (!registerCampModel(model)) {
                model->release();
                delete model;
                return;
            }
            auto* item = dynamic_cast<UIItem_3DChar*>(slot(kModelB));
            CharWork* shown = getCampModel(id, pageKind == kEquipView ? kFollowLink : 0);
            if (item != nullptr && shown != nullptr) {
                item->setChara(shown, true);
                item->updateChara = 0;
                (void)shown->callAniFunction("OnCostumeColor", 0);
                const float alpha = shown->getColor().current.getW();
                item->colorTo(1.0f, 1.0f, 1.0f, alpha, kShowFade, 0);
                item->addColorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
                if (pageKind == kEquipView) {
                    shown->activate(true);
                    (void)shown->callAniFunction("OnCampIn", 0);
                } else {
                    playCostumeHook(shown, m_costumePose);
                }
            }
            return;
        }
        if (record.delay != 0 || !record.requested) {
            continue;
        }
        const bool clearA = settleRequest(record.requestA);
        const bool clearB = settleRequest(record.requestB);
        if (!clearA || !clearB || record.character != selected) {
            continue;
        }
        const NameTableData* row = nameRow(record.character);
        CharWork* model = row != nullptr ? makeModel(record.character, *row) : nullptr;
        if (model == nullptr) {
            // Nothing to wait for: the record goes with the next drop.
            record.requested = false;
            return;
        }
        (void)model->loadAniScript(text(row->m_animationScript), false, false);
        record.model = model;
        return;
    }
    // 2. The packages of the character on stage are asked for once its
    // delay has run out.
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        PendingModel& record = m_pendingModels[n];
        if (record.delay > 0) {
            const std::int32_t was = record.delay--;
            if (was >= 2) {
                continue;
            }
        }
        if (record.requested || record.model != nullptr || record.character == kNoCharacter ||
            record.character != selected) {
            continue;
        }
        const NameTableData* row = nameRow(record.character);
        const char* model = row != nullptr ? text(row->m_model) : "";
        record.requestA = requestSlot(record.character, kCostumeSlot, model);
        std::int32_t dlc = -1;
        KX3App* app = CampMenuFlow::app();
        const char* costume = app != nullptr ? getAttachItemName(*app, record.character, model, kCostumeSlot, &dlc) : model;
        record.requestB = requestSlot(record.character, kFaceSlot, costume);
        record.requested = true;
    }
    // 3. One record nobody waits for goes.
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        const PendingModel& record = m_pendingModels[n];
        const bool waiting = record.requestA != nullptr || record.requestB != nullptr || record.model != nullptr;
        const bool wanted = record.character == selected && (record.delay != 0 || record.requested);
        if (!waiting && !wanted) {
            removeSwapLastValue(m_pendingModels, n);
            break;
        }
    }
    // 4. An all-finished queue lets its storage go.
    for (std::uint32_t n = 0; n < m_pendingModels.count(); ++n) {
        if (m_pendingModels[n].character != kNoCharacter) {
            return;
        }
    }
    (void)m_pendingModels.reset();
}

void CampCharStage::playCostumeHook(CharWork* model, std::int32_t pose) {
    if (pose != 0) {
        m_costumePose = pose;
    }
    if (model == nullptr) {
        return;
    }
    static constexpr const char* kHooks[] = {"OnCampIn", "OnCostumeIn1", "OnCostumeIn2", "OnCostumeIn3"};
    model->activate(true);
    (void)model->callAniFunction(kHooks[pose >= 1 && pose <= 3 ? pose : 0], 0);
}
