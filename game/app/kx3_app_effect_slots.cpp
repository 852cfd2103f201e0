// The application's effect slots: the system slots and the map slots, each
// holding one reference to a loaded effect.
#include "engine/core/ascii_case.h"
#include "game/app/kx3_app.h"

namespace {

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

int KX3App::loadEffectSlot(CharWork* character, std::int32_t id, const char* name, std::int32_t, const void*) {
    if (character != nullptr) {
        return 0;
    }
    KX3EffectData** slot = nullptr;
    if (id >= 0 && id < static_cast<std::int32_t>(kSystemEffectSlotCount)) {
        slot = &m_systemEffectSlots[id];
    } else if (id >= kMapEffectSlotBase && id < kMapEffectSlotBase + static_cast<std::int32_t>(kMapEffectSlotCount)) {
        slot = &m_mapEffectSlots[id - kMapEffectSlotBase];
        if (holdsName(*slot, name)) {
            return 1;
        }
    } else {
        return 0;
    }
    return m_effectMgr.loadEffectFile(slot, name, true) ? 1 : 0;
}

void KX3App::releaseEffectSlot(CharWork* character, std::int32_t id) {
    if (character != nullptr) {
        return;
    }
    KX3EffectData** slot = nullptr;
    if (id >= 0 && id < static_cast<std::int32_t>(kSystemEffectSlotCount)) {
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
