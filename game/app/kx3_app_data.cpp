// The game data areas' reads and bulk operations, the system save data's
// seal, the map names and the map-change request.
#include <cstddef>
#include <cstring>

#include "framework/sound/sound_base.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/field_scene.h"

namespace {

void copyMapName(char* out, const char* name) {
    std::memset(out, 0, 8);
    for (std::uint32_t index = 0; name != nullptr && name[index] != '\0' && index < 7; ++index) {
        const char c = name[index];
        out[index] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
}

}  // namespace

static_assert(sizeof(KX3App::CharacterStatus) == 80, "the saved 80-byte record");
static_assert(offsetof(KX3App::CharacterStatus, hp) == 0 && offsetof(KX3App::CharacterStatus, maxHp) == 4);
static_assert(offsetof(KX3App::CharacterStatus, ep) == 8 && offsetof(KX3App::CharacterStatus, str) == 16);
static_assert(offsetof(KX3App::CharacterStatus, sizeA) == 40 && offsetof(KX3App::CharacterStatus, breakRate) == 44);
static_assert(offsetof(KX3App::CharacterStatus, breakGauge) == 48 && offsetof(KX3App::CharacterStatus, maxBreakGauge) == 52);
static_assert(offsetof(KX3App::CharacterStatus, extra) == 56 && offsetof(KX3App::CharacterStatus, exp) == 60);
static_assert(offsetof(KX3App::CharacterStatus, level) == 64 && offsetof(KX3App::CharacterStatus, extra2) == 66);
static_assert(offsetof(KX3App::CharacterStatus, baseLevel) == 68 && offsetof(KX3App::CharacterStatus, extra0) == 72);
static_assert(sizeof(KX3App::StatusBonus) == 20, "the saved 20-byte record");

std::int32_t KX3App::getLevelOffset() const {
    switch (getWork(27)) {
        case 1:
            return 50;
        case 2:
            return 100;
        default:
            return 0;
    }
}

KX3App::CharacterStatus* KX3App::getCharacterStatus(std::uint32_t id) {
    return id < kCharacterCount ? &m_characterStatus[id] : nullptr;
}

void KX3App::copyCharacterStatus(CharacterStatus* out, std::uint32_t id) const {
    if (out != nullptr) {
        *out = id < kCharacterCount ? m_characterStatus[id] : CharacterStatus();
    }
}

KX3App::StatusBonus* KX3App::getStatusBonus(std::uint32_t id) {
    return id < kCharacterCount ? &m_statusBonus[id] : nullptr;
}

void KX3App::copyStatusBonus(StatusBonus* out, std::uint32_t id) const {
    if (out != nullptr) {
        *out = id < kCharacterCount ? m_statusBonus[id] : StatusBonus();
    }
}

std::uint8_t KX3App::getRewardPurchaseCount(std::uint32_t id) const {
    return id >= 1 && id <= 255 ? m_infRfLevels[id - 1] : 15;
}

void KX3App::setRewardPurchaseCount(std::uint32_t id, std::uint8_t level) {
    if (id >= 1 && id <= 255) {
        m_infRfLevels[id - 1] = level;
    }
}

void KX3App::clearLocalFlags() {
    // Flags 0-255 change with every map and are never reported.
    std::memset(m_flags, 0, 256 / 8);
    for (std::uint16_t flag = 256; flag < 768; ++flag) {
        resetFlag(flag);
    }
}

void KX3App::clearStoryFlagBlock() {
    for (std::uint16_t flag = 6656; flag < 8704; ++flag) {
        resetFlag(flag);
    }
}

void KX3App::sealSystemSaveData() { m_systemSaveData.seal(static_cast<std::uint8_t>(getWork(3))); }

void KX3App::setNextMapName(const char* name) {
    if (name != nullptr && std::strlen(name) > 3) {
        std::memcpy(m_previousMapName, m_currentMapName, sizeof m_previousMapName);
    }
    copyMapName(m_nextMapName, name);
}

void KX3App::setCurrentMapName(const char* name) { copyMapName(m_currentMapName, name); }

bool KX3App::requestMapChange(const char* map, const char* entry, std::int32_t fadeKind, bool clearCurrent,
                              bool stopBgm) {
    if (m_mapChangePending != 0) {
        return true;
    }
    m_stateFlags |= 0x4;
    m_carriedHold = m_fastForwardHold;
    m_autoModeRestore = m_autoMode;
    m_autoModeRestoreTime = 2.5f;
    m_mapChangePending = 1;
    m_fastForwardDisplay = 100;
    // Chatter does not follow the party to the next map unless it says so.
    if (m_activeVoice != nullptr) {
        m_activeVoice->onMapChange();
    }
    setNextMapName(map);
    if (clearCurrent) {
        m_currentMapName[0] = '\0';
    }
    // The entry may be the current one (a map loaded again): copied first.
    char wanted[sizeof m_entryName] = {};
    if (entry != nullptr) {
        std::strncpy(wanted, entry, sizeof wanted - 1);
    }
    std::memcpy(m_entryName, wanted, sizeof m_entryName);
    if (stopBgm) {
        FSoundBase* sound = getSoundManager();
        for (std::int32_t stream = 0; stream < 2; ++stream) {
            m_currentBgmIds[stream] = -1;
            m_bgmStopping = 1;
            if (sound != nullptr) {
                sound->stopBgm(1.5f, stream);
            }
        }
    }
    // Kind 2 cuts to black at once. Otherwise, unless a script's own fade
    // holds the screen, the loading screen's black covers the change, or a
    // short fade while the music fades out (the loading screen would cut it).
    if (fadeKind == 2) {
        fadeOut(0, 2, 0.0f, 1.0f);
    } else if (m_fades.state[0] == 0 || m_fades.kind[0] == 1) {
        if (m_bgmStopping == 0) {
            m_nowLoading.setMode(1);
        } else {
            fadeOut(0, 0, 0.3f, 1.0f);
        }
    }
    FieldScene* field = getFieldMap();
    if (field != nullptr) {
        if (!field->isEventScriptRunning()) {
            field->stopPlayerControl();
        }
        field->onMapChangeRequested();
    }
    return true;
}
