/*
 * Puts one field character on the stage and changes it in steps spread over frames. The setters
 * write the worn item into the ItemManager's equipment area, or keep the wanted table row, and ask
 * the state stack for a change; update() then moves the fade on and runs the current state. States
 * that need assets queue them on their first frame, wait until pollLoads() has let go of the last
 * request, and then rebuild or re-dress the character. A change of character passes through two
 * states, with m_next holding the new one until it can replace m_character.
 */
#include "game/title/viewer/viewer_chara.h"

#include <algorithm>
#include <cmath>

#include "engine/core/thread.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/attach_item_name.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "game/title/dlc_paths.h"

namespace CharaViewer {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kCharaFadeTime = 0.2f;
constexpr std::int32_t kCharaFadeCurve = 3;
constexpr float kActionCooldown = 1.0f;
// The object flags the viewer keeps on its character.
constexpr std::uint32_t kViewerObjectFlag = 0x100;
// Set while VR is off and cleared while it is on; setup() writes it and update() corrects it when
// the mode changes.
constexpr std::uint32_t kFlatScreenFlag = 0x80;
// Characters whose companion wears a costume of its own.
struct Companion {
    std::uint16_t character;
    std::uint16_t companion;
};
// When the first number is the character asked for, stateChangeChara() preloads the companion's
// costume slot too: 12 brings in 3921 as well.
constexpr Companion kCompanions[] = {{12, 3921}, {9, 3920}, {47, 3926}};

KX3App* charaApp() { return getApp(); }

// Null when the app, its name table or the entry is absent, so callers test the result before
// reading a name.
const NameTableData* baseRow(std::uint16_t id) {
    const NameTable* names = charaApp() != nullptr ? charaApp()->getNameTable() : nullptr;
    return names != nullptr ? names->findBaseEntry(id) : nullptr;
}

const char* text(const TableString& s) { return s.c_str() != nullptr ? s.c_str() : ""; }

}  // namespace

// Indexed by State, so the order here must follow the enum; a new state needs its handler at the
// same place.
const Chara::Stack::Handler Chara::kHandlers[kStateCount] = {
    &Chara::stateIdle,          &Chara::stateChangeChara,        &Chara::stateSwapChara,
    &Chara::stateChangeCostume, &Chara::stateReleaseCostume,     &Chara::stateRefreshAttachments,
    &Chara::stateApplySkin,     &Chara::stateShowEquip,          &Chara::stateChangeColor,
};

Chara::Chara(FieldMap& field) : m_field(field) {
    m_fade.set(1.0f, 0.0f, 0);
    m_stack.reset(kIdle);
}

// Requests still waiting are cancelled, since nobody would be left to poll them. The field's
// viewer character is cleared just when it is still this one, so one set by other code stays.
Chara::~Chara() {
    FAssetLoader* loader = charaApp() != nullptr ? charaApp()->getAssetLoader() : nullptr;
    for (FAssetLoadRequest* request : m_loads) {
        if (loader != nullptr) {
            loader->cancelAsyncLoad(request, false);
        }
    }
    m_loads.reset();
    if (m_field.getViewerChara() == m_character) {
        m_field.setViewerChara(nullptr);
    }
}

// After a failed creation m_row is set while m_character is null, so one being present says
// nothing of the other.
bool Chara::load(const DataTable::CharaParam* row) {
    m_row = row;
    if (row == nullptr) {
        return false;
    }
    const NameTableData* names = baseRow(static_cast<std::uint16_t>(row->id));
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    m_character = m_field.createChara(names != nullptr ? text(names->m_model) : nullptr,
                                      names != nullptr ? text(names->m_name) : nullptr,
                                      static_cast<std::uint16_t>(row->id), zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.5f,
                                      1.6f, 0, 1, 3, 8, true, 0, false);
    if (m_character == nullptr) {
        frameworkLog(1, "CharaViewer::Chara::load: character %d could not be made\n", static_cast<int>(row->id));
        return false;
    }
    setup();
    return true;
}

// Shared by the first load and by each swap; m_character must be set. It leaves the character
// transparent with a fade in started, so a new one appears over 0.2 seconds.
void Chara::setup() {
    CharWork* c = m_character;
    const bool vr = m_field.isVrMode();
    std::uint32_t flags = c->getObjectFlags() | kViewerObjectFlag;
    flags = vr ? flags & ~kFlatScreenFlag : flags | kFlatScreenFlag;
    c->setObjectFlags(flags);
    m_vrMark = vr ? 1 : 0;
    if (const NameTableData* names = baseRow(c->getId()); names != nullptr) {
        (void)c->loadAniScript(text(names->m_animationScript), false, false);
    }
    (void)c->callAniFieldAttackLoad(0, false);
    (void)c->callAniCvInit(false);
    c->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
    // Linked characters need their own animation scripts too. The effective id is looked up first
    // and the plain id is the fallback; at most 16 links are read, and ids the field cannot find
    // are passed over.
    std::uint16_t linked[16];
    const std::uint32_t count = c->getLinkedIds(linked, 16);
    for (std::uint32_t n = 0; n < count; ++n) {
        CharWork* other = m_field.findChara(linked[n]);
        if (other == nullptr) {
            continue;
        }
        const NameTableData* names = baseRow(other->getEffectiveChrId());
        if (names == nullptr) {
            names = baseRow(other->getId());
        }
        if (names != nullptr) {
            (void)other->loadAniScript(text(names->m_animationScript), false, false);
        }
    }
    // The first call puts the value at 0 at once, so that the second runs from 0 to 1 and not from
    // whatever the fade held before.
    m_fade.set(0.0f, 0.0f, 0);
    m_fade.set(1.0f, kCharaFadeTime, kCharaFadeCurve);
    m_field.setViewerChara(c);
    m_cooldown = 0.0f;
}

bool Chara::hasSlots() const { return m_character != nullptr && m_character->getId() < kFirstIdWithoutSlots; }

// Points straight into the ItemManager's equipment area, so a write through it changes what the
// character wears. Null for no character, an id of 64 or more, or a slot out of range; callers
// test it.
std::uint16_t* Chara::slot(std::uint32_t n) const {
    ItemManager* items = charaApp() != nullptr ? charaApp()->getItemManager() : nullptr;
    if (items == nullptr || !hasSlots() || n >= ItemManager::kEquipSlots) {
        return nullptr;
    }
    return &items->area().equipment[m_character->getId()][n];
}

// Rows are compared by address, so asking for the row already shown does nothing.
void Chara::requestChara(const DataTable::CharaParam* row) {
    if (m_character != nullptr && row != nullptr && row != m_row) {
        m_nextRow = row;
        m_stack.replace(kChangeChara);
    }
}

// The state carries no item of its own, so the slot has to be written before it runs.
void Chara::setCostume(std::uint16_t item) {
    if (std::uint16_t* s = slot(kCostumeSlot); s != nullptr && *s != item) {
        *s = item;
        m_stack.replace(kChangeCostume);
    }
}

// Kinds 0 to 2 map to slots 6 to 8, so kind 1 writes slot 7.
void Chara::setAttachment(std::uint32_t kind, std::uint16_t item) {
    if (kind > 2) {
        return;
    }
    if (std::uint16_t* s = slot(kFirstAttachmentSlot + kind); s != nullptr && *s != item) {
        *s = item;
        m_stack.replace(kShowEquip);
    }
}

// The same colour is not filtered out here, unlike a costume: asking for it again runs the state
// again.
void Chara::setColor(std::uint16_t item) {
    if (std::uint16_t* s = slot(kColorSlot); s != nullptr) {
        *s = item;
        m_stack.replace(kChangeColor);
    }
}

// Ignored while the cooldown of an earlier action runs. The cooldown falls in update() while the
// state is idle.
void Chara::playAction(std::int32_t index) {
    if (m_row == nullptr || m_character == nullptr || index < 0 ||
        static_cast<std::uint32_t>(index) >= m_row->actions.count() || m_cooldown > 0.0f) {
        return;
    }
    const DataTable::ActionParam* action = m_row->actions[static_cast<std::uint32_t>(index)];
    if (m_character->play_ani(0, text(action->aniFunction), true, true, true, -1.0f, 1.0f, 0.0f, 0)) {
        m_character->resetLook(0.01f);
    }
    m_cooldown = kActionCooldown;
}

// Refused while a change is running or asked for, since the character may be rebuilt or replaced
// by it.
void Chara::toggleHeadLook() {
    if (m_character == nullptr || isBusy()) {
        return;
    }
    if (m_character->isLookingAtCamera()) {
        m_character->resetLook(1.0f);
    } else {
        m_character->setLookAtCamera(9.0f, false);
    }
}

Vector3 Chara::getPosition() const { return m_character != nullptr ? m_character->getPosition() : Vector3(0, 0, 0); }

// The box is kept relative to the character, so its corner is moved by the position: a minimum of
// x -0.5 at x 10 gives 9.5.
void Chara::getBounds(Vector3& corner, Vector3& size) const {
    if (m_character == nullptr) {
        corner = size = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    corner = m_character->getPosition() + m_character->getBounds().m_min;
    size = m_character->getBounds().m_size;
}

void Chara::fadeTo(float value) { m_fade.set(value, kCharaFadeTime, kCharaFadeCurve); }

// A null or empty name means nothing to load, and an asset already loaded is skipped, so a change
// may queue no request at all. A dlcIndex below 0 passes no path pattern.
void Chara::preload(const char* name, std::int32_t dlcIndex) {
    FAssetLoader* loader = charaApp() != nullptr ? charaApp()->getAssetLoader() : nullptr;
    if (loader == nullptr || name == nullptr || name[0] == '\0' || loader->isLoaded(name, nullptr)) {
        return;
    }
    const char* pattern = dlcIndex >= 0 ? getDlcAssetPathFormat(dlcIndex, charaApp()->getLanguage()) : nullptr;
    FAssetLoadRequest* request = loader->loadAsync(name, pattern, true);
    // A request that cannot be stored would never be polled or released, so it is cancelled at
    // once.
    if (request != nullptr && m_loads.pushBack(request) != Zizuz::ZE_RESULT_NO_ERROR) {
        loader->cancelAsyncLoad(request, false);
        return;
    }
    // Under a fixed step the file is read before the frame goes on, so that
    // the loader takes it on the next frame whatever the file thread's
    // speed: replays see the same frames.
    if (request != nullptr && request->m_fileReqId != 0 && charaApp()->fixedTimestep > 0.0f) {
        while (getAsyncFileState(request->m_fileReqId) == 1) {
            Zizuz::sleep(1);
        }
    }
}

void Chara::preloadSlot(std::uint16_t id, std::uint16_t slotKind) {
    std::int32_t dlc = -1;
    const char* name = getAttachItemName(*charaApp(), id, "", slotKind, &dlc);
    preload(name, dlc);
}

// Moves unfinished requests to the front of the same array and cuts it to that count. With A, B
// and C waiting and B done, A stays at 0, C moves to 1 and kept is 2, so the answer is false. An
// empty list answers true at once.
bool Chara::pollLoads() {
    FAssetLoader* loader = charaApp() != nullptr ? charaApp()->getAssetLoader() : nullptr;
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < m_loads.count(); ++n) {
        FAssetLoadRequest* request = m_loads[n];
        // A failed load is finished too: the change goes on without it.
        if (request->m_done || loader == nullptr) {
            if (request->m_result != 0) {
                frameworkLog(1, "CharaViewer::Chara: %s did not load (%d)\n",
                                 Zizuz::PString::textOf(request->m_assetId), static_cast<int>(request->m_result));
            }
            if (loader != nullptr) {
                loader->cancelAsyncLoad(request, false);
            }
            continue;
        }
        m_loads[kept++] = request;
    }
    m_loads.adopt(m_loads.begin(), kept);
    return kept == 0;
}

// Common end of the costume states and of a change that was given up. It undoes what they did on
// the way: the fade goes back to 1 and the character is activated before the state returns to
// idle.
void Chara::finishChange() {
    fadeTo(1.0f);
    m_character->activate(true);
    m_character->update(0.0f, -1);
    m_stack.replace(kIdle);
}

// The colour takes the fade's value from before this frame's step, while the states test it after
// the step. Cooldown, VR flag and eye test wait for the idle state, so they do not disturb the
// fade of a running change.
void Chara::update(float dt) {
    if (m_character != nullptr) {
        m_character->refreshBounds();
        m_character->setColor(Vector4(1.0f, 1.0f, 1.0f, m_fade.current), 0.0f, 0);
    }
    (void)m_fade.update(dt);
    m_stack.run(dt);
    if (m_stack.getCurrent() != kIdle || m_character == nullptr) {
        return;
    }
    const bool vr = m_field.isVrMode();
    if ((vr ? 1 : 0) != m_vrMark) {
        const std::uint32_t flags = m_character->getObjectFlags();
        m_character->setObjectFlags(vr ? flags & ~kFlatScreenFlag : flags | kFlatScreenFlag);
        m_vrMark = vr ? 1 : 0;
    }
    m_cooldown = std::max(0.0f, m_cooldown - dt);
    if (!vr || m_row == nullptr) {
        return;
    }
    const Vector3 position = m_character->getPosition();
    bool near = false;
    // One eye is enough to count as near. Either it is lower than cameraLow above the character's
    // origin, or its distance on the ground plane is under vrRadius: offsets of 0.3 and 0.4 give
    // 0.5, which is near for a radius of 0.6.
    for (std::int32_t eye = 0; eye < 2; ++eye) {
        Zizuz::PCamera& camera = m_field.getEyeCamera(m_field.getCameraMngr(), eye);
        const Vector3 at = camera.getWorldMatrix().getTranslation();
        const float dx = at.getX() - position.getX();
        const float dz = at.getZ() - position.getZ();
        if (position.getY() + m_row->cameraLow > at.getY() || std::sqrt(dx * dx + dz * dz) < m_row->vrRadius) {
            near = true;
        }
    }
    // A running fade ends before the goal is looked at again, so an eye moving along the edge
    // cannot restart it every frame.
    if (!m_fade.isRunning()) {
        const float goal = near ? 0.0f : 1.0f;
        if (m_fade.current != goal) {
            fadeTo(goal);
        }
    }
}

void Chara::stateIdle(float) {}

void Chara::stateChangeChara(float) {
    if (m_stack.isFirstFrame()) {
        const std::uint16_t id = static_cast<std::uint16_t>(m_nextRow->id);
        for (std::uint16_t kind = 0; kind < 10; ++kind) {
            preloadSlot(id, kind);
        }
        for (const Companion& c : kCompanions) {
            if (c.character == id) {
                preloadSlot(c.companion, kCostumeSlot);
            }
        }
        fadeTo(0.0f);
        return;
    }
    // pollLoads() stands first so that finished requests are released even while the fade still
    // runs.
    if (!pollLoads() || m_fade.isRunning()) {
        return;
    }
    const std::uint16_t id = static_cast<std::uint16_t>(m_nextRow->id);
    const NameTableData* names = baseRow(id);
    const char* costume = getWornCostumeName(*charaApp(), id, names != nullptr ? text(names->m_model) : nullptr);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    m_next = m_field.createChara(costume, names != nullptr ? text(names->m_name) : nullptr, id, zero, zero,
                                 Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0.0f, 1, 3, 8, 0, true, 0, false);
    if (m_next == nullptr) {
        // The character shown stays: the change is given up.
        frameworkLog(1, "CharaViewer::Chara: character %d could not be made; the change is given up\n",
                         static_cast<int>(id));
        m_nextRow = nullptr;
        finishChange();
        return;
    }
    // Both stay inactive until the swap: the old one has faded out and the new one still has to
    // become ready.
    m_character->deactivate(true);
    m_next->deactivate(true);
    m_stack.replace(kSwapChara);
}

// Replaces the old character once the new one is ready. Place and rotation are read before the
// field releases the old one, and m_character changes before setup(), which works on it.
void Chara::stateSwapChara(float) {
    if (m_stack.isFirstFrame()) {
        if (const NameTableData* names = baseRow(m_next->getId()); names != nullptr) {
            (void)m_next->loadAniScript(text(names->m_animationScript), false, false);
        }
        (void)m_next->callAniFieldAttackLoad(0, false);
        (void)m_next->callAniCvInit(true);
        return;
    }
    if (!m_next->isReady()) {
        return;
    }
    CharWork* old = m_character;
    // Empties slots 5 to 9 of the old character. This must happen while m_character is still the
    // old one, because slot() goes by its id.
    if (hasSlots()) {
        for (std::uint32_t n = kCostumeSlot; n <= kColorSlot; ++n) {
            *slot(n) = kEmpty;
        }
    }
    const Vector3 position = old->getPosition();
    const Vector3 rotation = old->getRotation();
    (void)old->callAniFunction("AniCvRelease", 0);
    (void)old->callAniFieldAttackRelease();
    // The field must not keep pointing at a character about to be released; setup() registers the
    // new one.
    if (m_field.getViewerChara() == old) {
        m_field.setViewerChara(nullptr);
    }
    m_field.releaseCharacter(old);
    m_row = m_nextRow;
    m_character = m_next;
    m_character->activate(true);
    m_next = nullptr;
    m_nextRow = nullptr;
    setup();
    m_character->setPosition(position);
    m_character->setRotation(rotation);
    m_character->setControllerWord(0);
    m_stack.replace(kIdle);
}

// Loads the costume during the fade out, then changes the skin while the character is inactive.
// Without a model name, or when changeSkin() refuses, the change ends here and the character fades
// back in.
void Chara::stateChangeCostume(float) {
    const std::uint16_t id = m_character->getEffectiveChrId();
    if (m_stack.isFirstFrame()) {
        preloadSlot(id, kCostumeSlot);
        fadeTo(0.0f);
        return;
    }
    if (!pollLoads() || m_fade.isRunning()) {
        return;
    }
    m_character->deactivate(true);
    const char* model = getWornCostumeName(*charaApp(), m_character->getId(), nullptr);
    if (model == nullptr || !m_character->changeSkin(model, true)) {
        finishChange();
        return;
    }
    m_stack.replace(kReleaseCostume);
}

void Chara::stateReleaseCostume(float) {
    (void)m_character->callAniFunction("AniCvRelease", 0);
    m_stack.replace(kRefreshAttachments);
}

// A character that is ready at once is finished here; otherwise stateApplySkin() runs the attach
// callback and waits for it.
void Chara::stateRefreshAttachments(float) {
    if (m_stack.isFirstFrame()) {
        m_character->refreshCostumeAttachment(nullptr);
        if (m_character->isReady()) {
            (void)m_character->callAniCvInit(false);
            finishChange();
            return;
        }
    }
    m_stack.replace(kApplySkin);
}

void Chara::stateApplySkin(float) {
    if (m_stack.isFirstFrame()) {
        m_field.callOnChangeAttach(m_character, true, false);
        return;
    }
    if (!m_character->isReady()) {
        return;
    }
    (void)m_character->callAniCvInit(false);
    finishChange();
}

void Chara::stateShowEquip(float) {
    if (m_stack.isFirstFrame()) {
        m_field.callOnChangeAttach(m_character, true, false);
        return;
    }
    if (!m_character->isReady()) {
        return;
    }
    ObjectBase* left = m_character->findAttachedAt("L_hand_point");
    ObjectBase* right = m_character->findAttachedAt("R_hand_point");
    m_field.callOnChangeAttach(m_character, true, false);
    if ((left != nullptr && left->isVisible()) || (right != nullptr && right->isVisible())) {
        (void)m_character->callAniFunction("ShowEquip", 0);
    }
    m_stack.replace(kIdle);
}

// A colour change needs no fade: once its asset is in, the attach callback runs on the character
// as it stands.
void Chara::stateChangeColor(float) {
    if (m_stack.isFirstFrame()) {
        preloadSlot(m_character->getId(), kColorSlot);
        return;
    }
    if (!pollLoads()) {
        return;
    }
    m_field.callOnChangeAttach(m_character, true, false);
    m_stack.replace(kIdle);
}

}  // namespace CharaViewer
