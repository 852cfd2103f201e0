// The field map's event control: the skip of the running event (a script
// thread registers its event as skippable, a skip runs the game's sub-steps
// fast until the event's thread has ended), the event's finalization, the
// assets and effect slots an event loaded (released at its end), the
// character flags saved around an event, the conversation participants, the
// random ids and the characters' talk scripts. The field map holds the one
// instance and steps it from its event control hook of the tick; what it
// asks of the field goes through the host the field installs.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/list_bound.h"
#include "game/script/script_world.h"

class ScriptThread;

// What the event control asks of the field it lives in.
class EventControlHost {
public:
    virtual ~EventControlHost() = default;
    // The field's characters (search flag 1).
    virtual ScriptCharacter* findCharacter(std::uint16_t id) = 0;
    virtual std::uint32_t getCharacterCount() = 0;
    virtual ScriptCharacter* getCharacter(std::uint32_t n) = 0;
    virtual std::uint32_t getCharacterFlags(ScriptCharacter* character, std::uint32_t word) = 0;
    // The two flag words as a saved record gives them, through the flag
    // operations and their side effects.
    virtual void applyCharacterFlags(ScriptCharacter* character, std::uint32_t first, std::uint32_t second) = 0;
    // An asset or clip bound for the event, or a clip group, released.
    virtual void releaseCharacterClips(ScriptCharacter* character, const char* assetName, const char* clipName) = 0;
    virtual void releaseClipGroup(ScriptCharacter* character, std::uint8_t group) = 0;
    virtual void releaseEffectSlot(void* owner, std::uint32_t slot) = 0;
    // The finalization's steps on the field: fade (1), screen values (4),
    // windows (5-7), map objects (8), characters unless kept (9), the
    // threads after the event thread (10); after the assets and slots:
    // clones and names (13), characters unless kept (14), map objects and
    // settings (15-17), sounds (18), camera and screen (19-21).
    virtual void finalizeBeforeAssets(bool keepCharacters, bool skipping) = 0;
    virtual void finalizeAfterAssets(bool keepCharacters) = 0;
    // The event thread (the first field thread), null without one.
    virtual ScriptThread* getEventThread() = 0;
    // The event camera on the field (the participants in their order): a
    // conversation framed around the subject, a two-shot, a timed turn.
    virtual void frameConversation(ScriptCharacter* const* participants, std::uint32_t count, ScriptCharacter* subject,
                                   float distance, float height, float angleDeg) = 0;
    virtual void frameTwoShot(std::int32_t cameraKind, const float pointA[3], const float pointB[3],
                              const float pointC[3]) = 0;
    virtual void turnCharacter(ScriptCharacter* character, const float rotation[3], float time,
                               std::uint32_t flags) = 0;
    // The event characters free to look: their look reset, or turned to nothing.
    virtual void resetParticipantLookAt(bool reset) = 0;
    // The event row's exempt tag (0 without the row).
    virtual std::uint16_t getEventExemptTag(std::int32_t eventId) = 0;
    // The character's talk script: released, then "data/scripts/talk/dat/<script>.dat"
    // loaded (when named) and the function named (31 characters).
    virtual void setTalk(ScriptCharacter* character, const char* functionName, const char* scriptName) = 0;
    // The name row's name of the character's id, null without one.
    virtual const char* getNameRow(ScriptCharacter* character) = 0;
};

class EventControl : public ScriptEventControl {
public:
    static constexpr std::uint32_t kEffectSlotCount = 256;
    static constexpr std::uint8_t kNoGroup = 255;

    EventControl();
    ~EventControl() override;
    EventControl(const EventControl&) = delete;
    EventControl& operator=(const EventControl&) = delete;
    void setHost(EventControlHost* host) { m_host = host; }

    // ---- Skip ----
    // Registers the thread whose event may be skipped, with the three
    // options; a null thread with (0, 1, 0) unregisters.
    void setSkipThread(ScriptThread* thread, std::uint8_t skipImmediate, std::uint8_t skipFaded,
                       std::uint8_t skipByConfirm);
    ScriptThread* getSkipThread() const { return m_skipThread; }
    bool isSkipImmediate() const { return m_skipImmediate != 0; }
    bool isSkipFaded() const { return m_skipFaded != 0; }
    bool isSkipByConfirm() const { return m_skipByConfirm != 0; }
    bool isBusy() override { return m_busy != 0; }
    bool isBusy() const { return m_busy != 0; }
    std::uint8_t getBusyFlag() const { return m_busy; }
    // Starts a skip of the registered thread's event; nothing while one runs
    // or without a registered thread that is bound to a script.
    void beginSkip();
    // The per-frame step: while a skip runs (from the frame after its start)
    // the game's sub-step repeats until the event's thread has ended, the
    // sub-step asks to stop, or the step limit (1000; 1 at full skip rate).
    void updateSkip(float frameTime);
    void endSkip();

    // ---- Finalization: the event ends, the field back to normal ----
    void finalizeEvent(bool keepCharacters);

    // ---- Event assets (recorded while the application's event-started byte is set) ----
    struct EventAsset {
        ScriptCharacter* character = nullptr;
        std::uint16_t characterId = 0xFFFF;
        std::uint8_t group = kNoGroup;
        char clipName[64] = {};
        char assetName[64] = {};
        std::uint8_t active = 0;
    };
    void recordEventAsset(ScriptCharacter* character, std::uint8_t group, const char* assetName, const char* clipName);
    void unrecordEventAsset(ScriptCharacter* character, std::uint8_t group, const char* assetName,
                            const char* clipName);
    void forgetCharacterAssets(ScriptCharacter* character);
    void releaseEventAssets();
    void clearEventAssets();
    std::uint32_t getEventAssetCount() const { return m_assets.count(); }
    const EventAsset& getEventAsset(std::uint32_t n) const { return m_assets[n]; }
    void freezeRecords(bool frozen) { m_assetsFrozen = m_effectsFrozen = frozen ? 1 : 0; }

    // ---- Effect-slot marks ----
    void markEffectSlot(void* owner, std::uint32_t slot);
    void unmarkEffectSlot(void* owner, std::uint32_t slot);
    void forgetCharacterEffectSlots(void* owner);
    void clearEffectSlots();
    bool isEffectSlotMarked(std::uint32_t slot) const { return slot < kEffectSlotCount && m_slots[slot].mark != 0; }

    // ---- Saved character flags ----
    void saveCharacterFlagsById(std::uint16_t characterId);
    void saveCharacterFlags(ScriptCharacter* character);
    void restoreCharacterFlags();
    void clearSavedCharacterFlags() { m_savedFlags.reset(); }
    std::uint32_t getSavedFlagCount() const { return m_savedFlags.count(); }
    // The first flag word of saved record n; false beyond the records.
    bool getSavedFlagWord(std::uint32_t n, std::uint32_t* word) const {
        if (n >= m_savedFlags.count()) {
            return false;
        }
        *word = m_savedFlags[n].words[0];
        return true;
    }

    // ---- Participants and ids ----
    void addParticipant(ScriptCharacter* character);
    void clearParticipants();
    std::uint32_t getParticipantCount() const { return m_participants.count(); }
    ScriptCharacter* getParticipant(std::uint32_t n) const { return m_participants[n]; }
    void addIdCandidate(std::uint16_t id);
    void clearIdCandidates();
    void pickRandomId();
    std::int32_t getPickedId() const { return m_pickedId; }

    // ---- The event camera and turns ----
    // Nothing without participants; a negative angle is chosen automatically.
    void frameConversation(ScriptCharacter* subject, float distance, float height, float angleDeg);
    // Camera kinds 12 and 13 do nothing.
    void frameTwoShot(std::int32_t cameraKind, const float pointA[3], const float pointB[3], const float pointC[3]);
    // Time 0 turns at once; a timed turn of more than a degree plays "AniTurn" unless flag 0x1.
    void turnCharacter(ScriptCharacter* character, const float rotation[3], float time, std::uint32_t flags);
    void resetParticipantLookAt(bool reset);

    // ---- Other ----
    // "function:script", "function", "null" (none), or the name row's
    // "TK_<name>" and "tk_<name>" for an empty text.
    void setTalkScript(ScriptCharacter* character, const char* text, const char* nameRow);
    std::uint16_t getEventExemptTag(std::int32_t eventId);
    static bool isReservedEventId(std::int32_t id) { return id == 10326 || id == 10327; }

    // ---- What the scene commands ask (ScriptEventControl) ----
    void watch(std::uint8_t opcode, ScriptThread* thread) override;
    bool checkCommand(std::uint8_t, ScriptThread*) { return true; }
    bool skipCurrentEvent() override;
    void setLookFlags(bool on) override { m_lookFlags = on ? 1 : 0; }
    void clearSavedFlags() override { clearSavedCharacterFlags(); }
    void saveFlags(ScriptCharacter* character) override { saveCharacterFlags(character); }
    void restoreSavedFlags() override { restoreCharacterFlags(); }

private:
    struct SlotMark {
        void* owner = nullptr;
        std::int16_t ownerId = -1;
        std::uint8_t mark = 0;
    };
    struct SavedFlags {
        ScriptCharacter* character = nullptr;
        std::uint32_t words[2] = {};
        std::int32_t id = -1;
    };
    bool recordsOpen() const;
    EventAsset* findAsset(ScriptCharacter* character, std::uint8_t group, const char* assetName, const char* clipName);

    // Scripts feed these lists a record a command; each refuses past its
    // capacity.
    static constexpr std::uint32_t kListCapacity = 256;

    EventControlHost* m_host = nullptr;
    ListBound m_participantBound{kListCapacity};
    ListBound m_idCandidateBound{kListCapacity};
    ListBound m_assetBound{kListCapacity};
    ListBound m_savedFlagBound{kListCapacity};
    Zizuz::PArray<ScriptCharacter*> m_participants;
    Zizuz::PArray<std::uint16_t> m_idCandidates;
    std::int32_t m_pickedId = -1;
    SlotMark m_slots[kEffectSlotCount];
    Zizuz::PArray<EventAsset> m_assets;
    Zizuz::PArray<SavedFlags> m_savedFlags;
    std::uint8_t m_busy = 0;
    std::uint8_t m_skipImmediate = 0;
    std::uint8_t m_skipFaded = 1;
    std::uint8_t m_skipByConfirm = 0;
    std::uint8_t m_firstFrame = 0;
    ScriptThread* m_skipThread = nullptr;
    std::uint8_t m_effectsFrozen = 0;
    std::uint8_t m_assetsFrozen = 0;
    std::uint8_t m_lookFlags = 0;
};
