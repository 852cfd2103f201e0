// The event control inside the field map: the skip of the running event,
// the participants, the effect slots and assets an event marked, and the
// character flags saved for the event's end. Skipping, the finalization and
// the asset records come with the event control; here are its state and
// the clearing operations the field's set-up and entry call.
#pragma once

#include <cstdint>

class KX3App;
class ScriptScnThread;

class EventControl {
public:
    static constexpr std::uint32_t kParticipantCapacity = 16;
    static constexpr std::uint32_t kIdCandidateCapacity = 64;
    static constexpr std::uint32_t kEffectSlotCount = 256;
    static constexpr std::uint32_t kSavedFlagCapacity = 64;

    EventControl();
    bool isBusy() const { return m_busy != 0; }
    // Ends a skip: busy and the first frame cleared; always scenario flag
    // 843 cleared and the skip thread forgotten.
    void endSkip(KX3App* app);
    void setSkipThread(ScriptScnThread* thread, bool immediate, bool faded, bool byConfirm);
    ScriptScnThread* getSkipThread() const { return m_skipThread; }
    void clearParticipants();
    void clearIdCandidates();
    std::int32_t getPickedId() const { return m_pickedId; }
    void clearEffectSlots();
    void clearEventAssets();
    void clearSavedCharacterFlags();
    std::uint32_t getSavedFlagCount() const { return m_savedFlagCount; }

private:
    std::uint8_t m_busy = 0;
    std::uint8_t m_firstFrame = 0;
    std::uint8_t m_assetsFrozen = 0;
    ScriptScnThread* m_skipThread = nullptr;
    std::uint8_t m_skipImmediate = 0;
    std::uint8_t m_skipFaded = 1;
    std::uint8_t m_skipByConfirm = 0;
    std::uint16_t m_participants[kParticipantCapacity] = {};
    std::uint32_t m_participantCount = 0;
    std::uint8_t m_idCandidates[kIdCandidateCapacity] = {};
    std::uint32_t m_idCandidateCount = 0;
    std::int32_t m_pickedId = -1;
    std::uint8_t m_effectSlots[kEffectSlotCount] = {};
    std::uint32_t m_eventAssetCount = 0;
    struct SavedFlags {
        std::uint16_t id;
        std::uint32_t words[2];
    };
    SavedFlags m_savedFlags[kSavedFlagCapacity] = {};
    std::uint32_t m_savedFlagCount = 0;
};
