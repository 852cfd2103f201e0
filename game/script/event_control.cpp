// The event control: skip, finalization, the event's assets and effect
// slots, saved character flags, participants, random ids and talk scripts.
#include "game/script/event_control.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/app/frame_timer.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/free_wait_marker.h"
#include "game/script/kx3_script.h"
#include "game/script/script_image.h"
#include "game/script/script_text.h"
#include "game/script/script_thread.h"

namespace {

// Scenario flag of a skip at the frame timer's skip speed, one sub-step a frame.
constexpr std::uint16_t kFullSkipRateFlag = 843;
constexpr std::uint32_t kKeptFlagBit = 0x20000;

bool given(const char* text) { return text != nullptr && text[0] != '\0'; }

}  // namespace

EventControl::EventControl() { clearEffectSlots(); }

EventControl::~EventControl() = default;

void EventControl::setSkipThread(ScriptThread* thread, std::uint8_t skipImmediate, std::uint8_t skipFaded,
                                 std::uint8_t skipByConfirm) {
    m_skipThread = thread;
    m_skipImmediate = skipImmediate != 0 ? 1 : 0;
    m_skipFaded = skipFaded != 0 ? 1 : 0;
    m_skipByConfirm = skipByConfirm != 0 ? 1 : 0;
}

void EventControl::beginSkip() {
    if (m_busy != 0 || m_skipThread == nullptr) {
        return;
    }
    const std::uint8_t* image = m_skipThread->getImage();
    const char* function = m_skipThread->getCurrentFunctionName();
    if (image == nullptr || ScriptImage::scriptName(image) == nullptr || function == nullptr) {
        return;
    }
    const std::int32_t index = findFunctionIndex(image, function);
    if (index < 0 || GetFunctionByIndex(FunctionLookup{m_skipThread, function}, image, index) == 0) {
        return;
    }
    if (KX3App* app = getApp(); app != nullptr) {
        // A faded skip hides what it runs through behind channel 2.
        if (m_skipFaded != 0 && !app->isFadeState(0, 2)) {
            app->fadeOut(2, 0, 0.0f, 1.0f);
        }
        if (app->checkFlag(kFullSkipRateFlag)) {
            app->getFrameTimer().m_speed = FFrameTimer::kSkipSpeed;
        }
        app->setSuspendFlag(0);
        app->setSuspendByte(0);
    }
    m_busy = 1;
    m_firstFrame = 1;
}

void EventControl::updateSkip(float frameTime) {
    if (m_busy == 0) {
        return;
    }
    if (m_firstFrame != 0) {
        m_firstFrame = 0;
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    const std::uint32_t limit = app->checkFlag(kFullSkipRateFlag) ? 1 : 1000;
    for (std::uint32_t step = 0; step < limit; ++step) {
        if (app->runSubStep(frameTime) != 0 || m_busy == 0) {
            return;
        }
        // The skip lasts as long as the field's event thread runs, whichever
        // thread registered the event; without a field, the registered one.
        const ScriptThread* event = m_host != nullptr ? m_host->getEventThread() : m_skipThread;
        const std::uint32_t flags = event != nullptr ? event->m_flags : 0;
        if ((flags & ScriptThread::kRunning) == 0 || (flags & ScriptThread::kPaused) != 0) {
            endSkip();
            return;
        }
    }
}

void EventControl::endSkip() {
    m_busy = 0;
    m_firstFrame = 0;
    if (KX3App* app = getApp()) {
        app->resetFlag(kFullSkipRateFlag);
        app->getFrameTimer().m_speed = 1.0f;
    }
    m_skipThread = nullptr;
}

bool EventControl::skipCurrentEvent() {
    beginSkip();
    return m_busy != 0;
}

void EventControl::watch(std::uint8_t opcode, ScriptThread* thread) { (void)checkCommand(opcode, thread); }

void EventControl::finalizeEvent(bool keepCharacters) {
    KX3App* app = getApp();
    const bool skipping = m_busy != 0;
    // The screen goes black at once while the field is put back.
    if (app != nullptr && !skipping && !app->isFadeState(0, 2)) {
        app->fadeOut(0, 0, 0.0f, 1.0f);
    }
    // A new game's first event has not started: nothing of it to end.
    if (app != nullptr && app->m_eventStarted == 0 && app->m_eventPending != 0 && !skipping) {
        return;
    }
    if (app != nullptr && !skipping) {
        app->m_eventStarted = 0;
    }
    if (m_host != nullptr) {
        m_host->finalizeBeforeAssets(keepCharacters, skipping);
    }
    // The wait marker placed for the event goes.
    ScriptFieldMap* field = getFieldMap();
    if (FreeWaitMarker* marker = field != nullptr ? field->getWaitMarker() : nullptr) {
        marker->hide();
    }
    // The event's script portraits, all 48 of them.
    if (app != nullptr) {
        app->portraits.close(PortraitSet::kAllKeys);
    }
    releaseEventAssets();
    for (std::uint32_t slot = 0; slot < kEffectSlotCount; ++slot) {
        if (m_slots[slot].mark != 0 && m_host != nullptr) {
            m_host->releaseEffectSlot(m_slots[slot].owner, slot);
        }
    }
    m_effectsFrozen = 0;
    clearEffectSlots();
    if (m_host != nullptr) {
        m_host->finalizeAfterAssets(keepCharacters);
    }
    if (app != nullptr && app->getSystemScript() != nullptr) {
        (void)runScriptFunction(app->getSystemScript(), "FC_EventFinalize", 0xFFFF);
    }
}

bool EventControl::recordsOpen() const {
    const KX3App* app = getApp();
    return app != nullptr && app->m_eventStarted != 0 && m_assetsFrozen == 0;
}

EventControl::EventAsset* EventControl::findAsset(ScriptCharacter* character, std::uint8_t group,
                                                  const char* assetName, const char* clipName) {
    for (EventAsset& record : m_assets) {
        if (record.character != character) {
            continue;
        }
        if ((given(assetName) && std::strcmp(record.assetName, assetName) == 0) ||
            (given(clipName) && std::strcmp(record.clipName, clipName) == 0) ||
            (group != kNoGroup && record.group == group)) {
            return &record;
        }
    }
    return nullptr;
}

void EventControl::recordEventAsset(ScriptCharacter* character, std::uint8_t group, const char* assetName,
                                    const char* clipName) {
    if (!recordsOpen() || character == nullptr) {
        return;
    }
    if (EventAsset* found = findAsset(character, group, assetName, clipName); found != nullptr) {
        found->active = 1;
        return;
    }
    EventAsset record;
    record.character = character;
    record.characterId = character->getId();
    record.group = group;
    copyBounded(record.clipName, sizeof record.clipName, clipName != nullptr ? clipName : "");
    copyBounded(record.assetName, sizeof record.assetName, assetName != nullptr ? assetName : "");
    record.active = 1;
    if (m_assetBound.admits(m_assets.count(), "EventControl::recordEventAsset")) {
        (void)m_assets.pushBack(record);
    }
}

void EventControl::unrecordEventAsset(ScriptCharacter* character, std::uint8_t group, const char* assetName,
                                      const char* clipName) {
    if (!recordsOpen() || character == nullptr) {
        return;
    }
    if (EventAsset* found = findAsset(character, group, assetName, clipName); found != nullptr) {
        found->active = 0;
    }
}

void EventControl::forgetCharacterAssets(ScriptCharacter* character) {
    if (!recordsOpen() || character == nullptr) {
        return;
    }
    for (EventAsset& record : m_assets) {
        if (record.active != 0 && record.character == character) {
            record.character = nullptr;
            record.characterId = 0xFFFF;
            record.active = 0;
        }
    }
}

void EventControl::releaseEventAssets() {
    for (EventAsset& record : m_assets) {
        if (record.active == 0) {
            continue;
        }
        // The character the id names now: a party member made again by the
        // sync is released on its new self, never through the old pointer.
        ScriptCharacter* now =
            m_host != nullptr && record.characterId != 0xFFFF ? m_host->findCharacter(record.characterId) : nullptr;
        if (now == nullptr) {
            continue;  // released during the event: reported below
        }
        if (record.assetName[0] != '\0') {
            m_host->releaseCharacterClips(now, record.assetName, "");
        } else if (record.clipName[0] != '\0') {
            m_host->releaseCharacterClips(now, "", record.clipName);
        } else {
            m_host->releaseClipGroup(now, record.group);
        }
        record.active = 0;
    }
    bool header = false;
    const std::uint32_t count = m_assets.count();
    for (std::uint32_t n = 0; n < count; ++n) {
        const EventAsset& record = m_assets[n];
        if (record.active == 0) {
            continue;
        }
        if (!header) {
            frameworkLog(6, "┌ 自動開放出来なかったデータがあります。イベントの途中で release を行うと発生します。\n");
            header = true;
        }
        frameworkLog(6, "│%d/%d  chrid:%d  group:%03d  assetName:%s  clipName:%s\n", static_cast<int>(n),
                     static_cast<int>(count), static_cast<int>(static_cast<std::int16_t>(record.characterId)),
                     static_cast<int>(record.group), record.assetName, record.clipName);
    }
    if (header) {
        frameworkLog(6, "└%s\n", std::string(67, '-').c_str());
    }
    clearEventAssets();
}

void EventControl::clearEventAssets() {
    m_assets.reset();
    m_assetsFrozen = 0;
}

void EventControl::markEffectSlot(void* owner, std::uint32_t slot) {
    const KX3App* app = getApp();
    if (slot < kEffectSlotCount && app != nullptr && app->m_eventStarted != 0 && m_effectsFrozen == 0) {
        (void)owner;
        m_slots[slot].mark = 1;
    }
}

void EventControl::unmarkEffectSlot(void* owner, std::uint32_t slot) {
    const KX3App* app = getApp();
    if (slot < kEffectSlotCount && app != nullptr && app->m_eventStarted != 0 && m_effectsFrozen == 0) {
        (void)owner;
        m_slots[slot].mark = 0;
    }
}

void EventControl::forgetCharacterEffectSlots(void* owner) {
    for (SlotMark& slot : m_slots) {
        if (slot.mark != 0 && slot.owner == owner) {
            slot = SlotMark();
        }
    }
}

void EventControl::clearEffectSlots() {
    for (SlotMark& slot : m_slots) {
        slot = SlotMark();
    }
    m_effectsFrozen = 0;
}

void EventControl::saveCharacterFlagsById(std::uint16_t characterId) {
    ScriptCharacter* character =
        characterId != 0xFFFF && m_host != nullptr ? m_host->findCharacter(characterId) : nullptr;
    if (character == nullptr) {
        return;
    }
    const std::uint32_t words[2] = {m_host->getCharacterFlags(character, 0), m_host->getCharacterFlags(character, 1)};
    for (SavedFlags& saved : m_savedFlags) {
        if (saved.id == characterId) {
            std::memcpy(saved.words, words, sizeof words);
            return;
        }
    }
    SavedFlags saved;
    std::memcpy(saved.words, words, sizeof words);
    saved.id = characterId;
    if (m_savedFlagBound.admits(m_savedFlags.count(), "EventControl::saveCharacterFlagsById")) {
        (void)m_savedFlags.pushBack(saved);
    }
}

void EventControl::saveCharacterFlags(ScriptCharacter* character) {
    if (character == nullptr || m_host == nullptr) {
        return;
    }
    SavedFlags saved;
    saved.character = character;
    saved.words[0] = m_host->getCharacterFlags(character, 0);
    saved.words[1] = m_host->getCharacterFlags(character, 1);
    if (m_savedFlagBound.admits(m_savedFlags.count(), "EventControl::saveCharacterFlags")) {
        (void)m_savedFlags.pushBack(saved);
    }
}

void EventControl::restoreCharacterFlags() {
    if (m_host != nullptr) {
        for (std::uint32_t n = 0; n < m_host->getCharacterCount(); ++n) {
            ScriptCharacter* character = m_host->getCharacter(n);
            if (character == nullptr) {
                continue;
            }
            const std::uint16_t id = character->getId();
            for (const SavedFlags& saved : m_savedFlags) {
                if ((id != 0xFFFF && saved.id == id) || saved.character == character) {
                    // Only the kept bit of the current word survives.
                    const std::uint32_t kept = m_host->getCharacterFlags(character, 0) & kKeptFlagBit;
                    m_host->applyCharacterFlags(character, saved.words[0] | kept, saved.words[1]);
                    break;
                }
            }
        }
    }
    m_savedFlags.reset();
}

void EventControl::addParticipant(ScriptCharacter* character) {
    if (character == nullptr) {
        return;
    }
    for (ScriptCharacter* participant : m_participants) {
        if (participant == character) {
            return;
        }
    }
    if (m_participantBound.admits(m_participants.count(), "EventControl::addParticipant")) {
        (void)m_participants.pushBack(character);
    }
}

void EventControl::clearParticipants() {
    m_participants.reset();
    clearIdCandidates();
}

void EventControl::addIdCandidate(std::uint16_t id) {
    if (id < 64 && m_idCandidateBound.admits(m_idCandidates.count(), "EventControl::addIdCandidate")) {
        (void)m_idCandidates.pushBack(id);
    }
}

void EventControl::clearIdCandidates() {
    m_idCandidates.reset();
    m_pickedId = -1;
}

void EventControl::pickRandomId() {
    const std::uint32_t n = m_idCandidates.count();
    m_pickedId = n == 0 ? -1 : m_idCandidates[randomUint() % n];
}

void EventControl::setTalkScript(ScriptCharacter* character, const char* text, const char* nameRow) {
    if (character == nullptr || m_host == nullptr) {
        return;
    }
    char function[64] = {};
    char script[64] = {};
    if (given(text)) {
        if (std::strcmp(text, "null") == 0) {
            m_host->setTalk(character, "", "");
            return;
        }
        const char* colon = std::strchr(text, ':');
        const std::size_t head = colon != nullptr ? static_cast<std::size_t>(colon - text) : std::strlen(text);
        std::memcpy(function, text, std::min<std::size_t>(head, 63));
        if (colon != nullptr) {
            copyBounded(script, sizeof script, colon + 1);
        }
    } else {
        const char* name = given(nameRow) ? nameRow : m_host->getNameRow(character);
        if (!given(name) || std::strcmp(name, "null") == 0) {
            m_host->setTalk(character, "", "");
            return;
        }
        (void)snprintf_s(script, sizeof script, "tk_%s", name);
        (void)snprintf_s(function, sizeof function, "TK_%s", name);
    }
    m_host->setTalk(character, function, script);
}

std::uint16_t EventControl::getEventExemptTag(std::int32_t eventId) {
    return m_host != nullptr ? m_host->getEventExemptTag(eventId) : 0;
}

void EventControl::frameConversation(ScriptCharacter* subject, float distance, float height, float angleDeg) {
    if (m_participants.count() == 0 || m_host == nullptr || subject == nullptr) {
        return;
    }
    m_host->frameConversation(&m_participants[0], m_participants.count(), subject, distance, height, angleDeg);
}

void EventControl::frameTwoShot(std::int32_t cameraKind, const float pointA[3], const float pointB[3],
                                const float pointC[3]) {
    if (cameraKind == 12 || cameraKind == 13 || m_host == nullptr) {
        return;
    }
    m_host->frameTwoShot(cameraKind, pointA, pointB, pointC);
}

void EventControl::resetParticipantLookAt(bool reset) {
    if (m_host != nullptr) {
        m_host->resetParticipantLookAt(reset);
    }
}

void EventControl::turnCharacter(ScriptCharacter* character, const float rotation[3], float time,
                                 std::uint32_t flags) {
    if (character != nullptr && m_host != nullptr) {
        m_host->turnCharacter(character, rotation, time, flags);
    }
}
