// The party chatter in the field: short lines of "t_active" that party
// members say while the player walks, one conversation at a time, shown in a
// small window with the speaker's face and spoken while the sound's mix
// level 0 is lowered. Triggers by kind pick the speaker; deferred requests
// wait for their delay and condition; the last 100 lines shown are kept for
// the message backlog.
#pragma once

#include <cstdint>

#include "game/draw/windows/text_window.h"
#include "game/tables/active_voice_table.h"

class KX3App;
struct TextureEntry;

// The chatter's window: a text window that keeps its own age, draws its
// own frame, the speaker's face and a text band that grows in as it opens,
// and draws nothing while the field's mode stops the chatter.
class ActiveVoiceWindow : public TextWindow {
public:
    static constexpr float kTextSize = 30.0f;
    static constexpr float kWidestText = 580.0f;
    static constexpr float kFrameHeight = 144.0f;
    static constexpr float kBandHeight = 108.0f;
    // The face's corner from the window's position.
    static constexpr float kFaceLeft = 164.0f;
    static constexpr float kFaceUp = 78.0f;

    void update(float dt) override;
    void drawBack() override;
    void drawText() override;
    bool isStopped() const;
    // The field's modes 0 and 30 stop the chatter and its window.
    static bool stopsChatter(std::int32_t mode) { return mode == 0 || mode == 30; }
    // 432 px up to a 200 px text, wider by what the text is beyond.
    static float frameWidth(float textWidth);
    // The text's width at its size, at most 580.
    float measuredWidth() const;

    KX3App* app = nullptr;
    float age = 0.0f;
    // The showing line's face (null: none) and kind (16 shows a voice mark).
    Zizuz::PRendering::PTexture2D* face = nullptr;
    std::uint16_t lineKind = 0;
};

class ActiveVoiceManager {
public:
    using Entry = ActiveVoiceTable::Entry;
    // Whether a deferred request of the speaker may start now.
    using Condition = bool (*)(KX3App&, std::uint16_t speaker);

    static constexpr std::uint32_t kSlotCount = 16;
    static constexpr std::uint32_t kHistoryCount = 100;
    static constexpr std::uint32_t kRequestCount = 4;
    static constexpr std::uint32_t kSpeakerMarks = 64;
    // Status bits.
    static constexpr std::uint16_t kUpdated = 0x02;
    static constexpr std::uint16_t kHoldsField = 0x08;
    static constexpr std::uint16_t kShowing = 0x10;
    // Slot states.
    enum SlotState : std::uint16_t { kFree = 0, kStarting = 1, kShown = 2, kClosing = 3, kWaiting = 4 };

    struct Slot {
        std::uint16_t index = 0;
        std::uint16_t group = 0;
        std::uint16_t lineId = 0;
        std::uint16_t order = 0;
        std::uint16_t state = kFree;
        float timer = 0.0f;
        float startDelay = 0.0f;
        std::uint8_t done = 0;
        std::uint16_t playOrder = 0;
        float voiceLength = 3.5f;
        std::int16_t nextOrder = -1;
    };
    struct Request {
        std::uint16_t speaker = 0xFFFF;
        std::uint16_t kind = 0;
        std::uint32_t sequence = 0;
        float delay = 0.0f;
        Condition condition = nullptr;
    };

    ActiveVoiceManager() = default;
    ActiveVoiceManager(const ActiveVoiceManager&) = delete;
    ActiveVoiceManager& operator=(const ActiveVoiceManager&) = delete;
    ~ActiveVoiceManager() { shutdown(); }

    // Loads the table and clears everything.
    void init(KX3App* app);
    // On field entry: the slots, history, conversation, status and requests;
    // the spoken marks, the last speaker and the face stay.
    void clear();
    void shutdown();

    bool trigger(std::int32_t kind, std::int32_t groupIndex, bool defer, float delay, Condition condition);
    bool queueGroup(std::uint16_t group, float startDelay, bool withoutSlots);
    void update(float dt);
    void abortGroup(std::uint16_t group);
    void stopAll();
    void reset();
    // A change of map resets the chatter unless its conversation carries 'B'.
    void onMapChange();
    void stopVoice(bool keepLevel);
    void drawOverlay();
    // The window in its place among the field's windows, while it shows.
    void render();

    std::uint16_t getGroupLetterFlags() const;
    std::uint32_t getHistoryCount() const;
    const Entry* getHistoryRow(std::uint32_t n) const;
    static bool isSilentLine(const Entry& row) { return ActiveVoiceTable::isSilentLine(row); }

    std::uint16_t getStatus() const { return m_status; }
    std::uint16_t getCurrentGroup() const { return m_currentGroup; }
    std::uint16_t getCurrentVoice() const { return m_currentVoice; }
    std::uint16_t getLastSpeaker() const { return m_lastSpeaker; }
    bool hasSpoken(std::uint32_t id) const { return id < kSpeakerMarks && m_spoken[id] != 0; }
    const Slot& getSlot(std::uint32_t n) const { return m_slots[n % kSlotCount]; }
    const Request& getRequest(std::uint32_t n) const { return m_requests[n % kRequestCount]; }
    const ActiveVoiceTable* getTable() const { return m_table; }
    ActiveVoiceWindow& getWindow() { return m_window; }
    const char* getFaceName() const { return m_faceName; }

private:
    // The candidates of a kind into out; the count.
    std::uint32_t collectCandidates(std::int32_t kind, std::int32_t groupIndex, std::uint16_t* out,
                                    std::uint32_t capacity) const;
    // -1 when nobody fits.
    std::int32_t pickSpeaker(std::int32_t kind, const std::uint16_t* candidates, std::uint32_t count);
    void markSpoken(std::int32_t kind, std::int32_t speaker);
    bool isPartyMember(std::int32_t id) const;
    const Entry* firstLineOfCurrent() const;
    void updateSlot(Slot& slot, float dt);
    void showLine(const Entry& line);
    // The slot's line has ended: on to its next order, or the conversation's
    // end (with the level faded back unless told otherwise).
    void endLine(Slot& slot, bool fadeLevel, bool aborted);
    void closeShowing(Slot& slot);
    void finishWaiting(Slot& slot);
    void pushHistory(std::uint16_t lineId);
    void serveRequests(float dt);
    void setMixLevel(float level);
    void releaseFace();
    bool isLineShowing() const { return m_activeSlot != 0; }
    const Entry* lineOf(const Slot& slot) const;

    KX3App* m_app = nullptr;
    ActiveVoiceWindow m_window;
    ActiveVoiceTable* m_table = nullptr;
    Slot m_slots[kSlotCount];
    std::uint16_t m_history[kHistoryCount] = {};
    std::uint16_t m_activeSlot = 0;
    std::uint16_t m_nextOrder = 0;
    std::uint16_t m_currentGroup = 0;
    std::uint16_t m_status = 0;
    std::uint16_t m_currentVoice = 0;
    TextureEntry* m_face = nullptr;
    char m_faceName[64] = {};
    std::uint8_t m_alternativeTaken = 0;
    std::uint16_t m_slotCount = 0;
    float m_startDelay = 0.0f;
    std::uint16_t m_lastSpeaker = 0xFFFF;
    std::uint8_t m_spoken[kSpeakerMarks] = {};
    Request m_requests[kRequestCount];
};
