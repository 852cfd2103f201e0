// The application's effect slots: the system slots and the map slots, each
// holding one reference to a loaded effect.
#include "engine/core/ascii_case.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_async_load.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/script/script_world.h"
#include "game/objects/object_base.h"

namespace {

// The script's load flag: at once, not on the loading thread.
constexpr std::int32_t kLoadAtOnce = 0x1;
// The map slots whose plays the clean-up stops (ids 174-183).
constexpr std::uint32_t kStoppedMapSlotFirst = 110;

bool holdsName(const KX3EffectData* effect, const char* name) {
    return effect != nullptr && name != nullptr &&
           Zizuz::compareFoldingAsciiCase(effect->name, KX3EffectMgr::effectNameOf(name)) == 0;
}

}  // namespace

KX3EffectData* KX3App::getEffectSlot(std::int32_t id) const {
    if (id >= 0 && id < static_cast<std::int32_t>(kSystemEffectSlotCount)) {
        return m_systemEffectSlots[id];
    }
    if (id >= kMapEffectSlotBase && id < kMapEffectSlotBase + static_cast<std::int32_t>(kMapEffectSlotCount)) {
        return m_mapEffectSlots[id - kMapEffectSlotBase];
    }
    return nullptr;
}

int KX3App::loadEffectSlot(ObjectBase* character, std::int32_t id, const char* name, std::int32_t option,
                           const char* owner) {
    KX3EffectData** slot = nullptr;
    if (character != nullptr) {
        if (id < 32 || id >= 64 || (slot = character->getEffectFileSlot(id)) == nullptr) {
            return 0;
        }
        if (holdsName(*slot, name)) {
            return 1;
        }
        // A character still loading its own assets waits for the file too.
        if ((option & kLoadAtOnce) == 0 && !character->ObjectBase::isReady()) {
            EffectLoadRequest* request = m_effectMgr.requestLoad(slot, name);
            if (request != nullptr && !character->addPendingEffectLoad(request)) {
                m_effectMgr.destroyRequest(request);
                delete request;
            }
            return 0;
        }
    } else if (id >= 0 && id < static_cast<std::int32_t>(kSystemEffectSlotCount)) {
        slot = &m_systemEffectSlots[id];
    } else if (id >= kMapEffectSlotBase && id < kMapEffectSlotBase + static_cast<std::int32_t>(kMapEffectSlotCount)) {
        slot = &m_mapEffectSlots[id - kMapEffectSlotBase];
        if (holdsName(*slot, name)) {
            return 1;
        }
    } else {
        return 0;
    }
    if (!m_effectMgr.loadEffectFile(slot, name, true)) {
        frameworkLog(1, "loadEffectSlot(%s): %s is not loaded into slot %d\n", owner != nullptr ? owner : "-",
                     name != nullptr ? name : "", static_cast<int>(id));
        return 0;
    }
    return 1;
}

void KX3App::releaseEffectSlot(ObjectBase* character, std::int32_t id) {
    KX3EffectData** slot = nullptr;
    if (character != nullptr) {
        slot = id >= 32 && id < 64 ? character->getEffectFileSlot(id) : nullptr;
    } else if (id >= 0 && id < static_cast<std::int32_t>(kSystemEffectSlotCount)) {
        slot = &m_systemEffectSlots[id];
    } else if (id >= kMapEffectSlotBase && id < kMapEffectSlotBase + static_cast<std::int32_t>(kMapEffectSlotCount)) {
        slot = &m_mapEffectSlots[id - kMapEffectSlotBase];
    }
    if (slot != nullptr && *slot != nullptr) {
        m_effectMgr.releaseEffectFile(*slot, true);
        *slot = nullptr;
    }
}

void KX3App::releaseMapEffectSlots(std::uint32_t index) {
    for (std::uint32_t n = 0; n < kMapEffectSlotCount; ++n) {
        if ((index >= kMapEffectSlotCount || n == index) && m_mapEffectSlots[n] != nullptr) {
            m_effectMgr.releaseEffectFile(m_mapEffectSlots[n], true);
            m_mapEffectSlots[n] = nullptr;
        }
    }
}

void KX3App::releaseSystemEffectSlots() {
    for (KX3EffectData*& slot : m_systemEffectSlots) {
        if (slot != nullptr) {
            m_effectMgr.releaseEffectFile(slot, true);
            slot = nullptr;
        }
    }
    m_effectMgr.releaseEffectById(0);
}

void KX3App::cleanUpEffectSlots() {
    for (EffectPlayWork*& work : m_oneShotEffects) {
        if (work != nullptr && !work->isPlaying(false)) {
            m_effectMgr.stopEffect(work, true);
            work = nullptr;
        }
    }
    for (std::uint32_t n = kStoppedMapSlotFirst; n < kMapEffectSlotCount; ++n) {
        if (m_mapEffectSlots[n] != nullptr) {
            m_effectMgr.stopEffectsOfData(m_mapEffectSlots[n], true);
        }
    }
}

void KX3App::clearEffectSlots() {
    for (KX3EffectData*& slot : m_systemEffectSlots) {
        slot = nullptr;
    }
    for (KX3EffectData*& slot : m_mapEffectSlots) {
        slot = nullptr;
    }
    for (EffectPlayWork*& work : m_oneShotEffects) {
        work = nullptr;
    }
}

void KX3App::clearCharacterAnimClips(ScriptCharacter* character, std::int32_t group) {
    if (character == nullptr) {
        return;
    }
    character->removeClips("", "", group, 0);
    character->replayClips();
}
