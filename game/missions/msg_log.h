// The message log: every message page the player was shown, with its
// speaker's name, its text (display tags kept) and the voice that spoke it,
// in a ring of 1,600 entries, so that the log window can show it again and
// replay the voice. A page longer than one entry's 384 bytes takes up to
// four consecutive entries linked in order; only the last part of a page
// carries its terminator and its measured layout.
//
// The window half of the same object (opening, closing, input and drawing)
// lives in msg_log_window.cpp; its widgets come from the log window's maker
// (msg_log_view.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "framework/core/lerped_value.h"

class MsgLogView;

// One entry, as the ring and the save image store it (500 bytes).
struct MsgLogEntry {
    static constexpr std::uint32_t kNameSize = 96;
    static constexpr std::uint32_t kTextSize = 384;
    // voice 0: none.
    std::uint32_t voice = 0;
    char name[kNameSize] = {};
    char text[kTextSize] = {};
    // In the ring: the slot of the page's next part, or kNoLink for its last
    // (or only) part. In the save image: the next part's chronological index.
    std::uint32_t link = 1600;
    std::uint32_t reserved[3] = {};
};
static_assert(sizeof(MsgLogEntry) == 500);

// What the window needs to lay an entry out without measuring it again; all
// zero for a part that is not the last one of its page.
struct MsgLogLayout {
    static constexpr std::uint32_t kLineCount = 32;
    std::int32_t nameWidth = 0;
    std::int32_t nameHeight = 0;
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    // The text layout's line table, handed back to it when the text is drawn.
    std::int32_t lines[kLineCount] = {};
};

class MsgLog : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kEntryCount = 1600;
    static constexpr std::uint32_t kNoLink = kEntryCount;
    static constexpr std::uint32_t kPendingCount = 16;
    static constexpr std::uint32_t kPageSize = 1536;
    static constexpr std::uint32_t kPartSize = MsgLogEntry::kTextSize;
    static constexpr std::uint32_t kMaxParts = kPageSize / kPartSize;
    static constexpr std::uint32_t kTagSize = 384;
    // Scenario flag that stops the logging.
    static constexpr std::uint16_t kNoLogFlag = 919;
    // The mark a cut speaker name ends in.
    static constexpr std::int32_t kCutNameText = 1105;
    static constexpr float kNameFontSize = 38.0f;
    static constexpr float kTextFontSize = 44.0f;

    MsgLog();
    ~MsgLog();
    MsgLog(const MsgLog&) = delete;
    MsgLog& operator=(const MsgLog&) = delete;

    // ---- The store ----
    // Every entry, the pending pages and the window state emptied; logging
    // enabled.
    void clear();
    // A message as it is shown: its pages (ended by 0x02) go into the ring,
    // or, during an event, all but the first wait in the pending buffer
    // until the player reaches them. Text after the last page end is not
    // logged; textSize bounds the bytes read.
    void addMessage(const char* name, const char* text, std::int32_t colour,
                    std::size_t textSize = static_cast<std::size_t>(-1));
    // The player advanced past an event page: the next pending page goes in.
    void commitPage();
    // Everything pending goes in.
    void commitPending();
    // A record at the newest end (a saved one being restored): ignored when
    // missing or empty; a record whose link is below kNoLink continues in
    // the record appended after it.
    void append(const MsgLogEntry* record);
    // The entry with chronological index 0 (oldest) to 1,599, else null.
    const MsgLogEntry* getEntry(std::uint32_t index) const;
    const MsgLogEntry& getSlot(std::uint32_t slot) const { return m_entries[slot % kEntryCount]; }
    const MsgLogLayout& getLayout(std::uint32_t slot) const { return m_layouts[slot % kEntryCount]; }
    // The slot of chronological index k.
    std::uint32_t slotOf(std::uint32_t index) const { return (m_head + index) % kEntryCount; }
    // The whole text of the page whose last part is the slot, into a
    // kPageSize buffer; empty when the slot is not a page's last part.
    void joinText(std::uint32_t slot, char* out) const;
    std::uint32_t getHead() const { return m_head; }
    std::uint32_t getCount() const { return m_count; }
    std::uint32_t getPendingCount() const { return m_pendingCount; }
    const MsgLogEntry& getPending(std::uint32_t n) const { return m_pending[n % kPendingCount]; }
    // A name of 96 bytes or more is cut after a whole UTF-8 character and
    // ends in text 1105.
    static void copyName(char* out, const char* name);

    // ---- The window (msg_log_window.cpp) ----
    bool isEnabled() const { return m_enabled != 0; }
    void setEnabled(bool on) { m_enabled = on ? 1 : 0; }
    bool isOpen() const { return m_open != 0; }
    // Opens the window when the log action was pressed and nothing holds it
    // back (VR view, disabled, no event while eventOnly asks for one, a
    // battle, already open).
    bool tryOpen(bool eventOnly);
    void open();
    void close();
    void update(float dt);
    void render();

    // The window's state the view and the replays read.
    struct WindowState {
        std::int32_t savedModeWord = 0;
        // 0 the messages, 1 the heard active-voice lines.
        std::int32_t tab = 0;
        // The message cursor is a chronological index; the active-voice one a
        // row from the top.
        std::uint32_t cursor = 0;
        std::int32_t voiceCursor = 0;
        // The message tab's replay (voice 0: none).
        std::uint32_t replayVoice = 0;
        std::uint32_t replayCursor = kNoLink;
        LerpedValue<float> tabFade[2];
        // Per tab, in pixels: 0 the list's top, negative moves it up.
        LerpedValue<float> scroll[2];
        LerpedValue<float> slide;
        float pointerY = 0.0f;
        bool pointerPlaced = false;
    };
    // The list's geometry on the virtual screen.
    static constexpr float kListTop = 188.0f;
    static constexpr float kListBottom = 880.0f;
    static constexpr float kVoiceListTop = 200.0f;
    static constexpr float kVoiceRowHeight = 158.0f;
    static constexpr float kScrollTime = 0.15f;
    // What a message row takes in the list: its text and name (content),
    // its box (at least kShortBox high, the text centred in the extra space
    // pad) and the height the list advances by, pad included so that the
    // drawn rows and the scrolling agree. All 0 for a layout without text.
    static constexpr float kShortBox = 124.0f;
    struct RowMetrics {
        float content = 0.0f;
        float boxHeight = 0.0f;
        float pad = 0.0f;
        float rowHeight = 0.0f;
    };
    static RowMetrics messageRow(const MsgLogLayout& layout);
    // An entry's height in the list: 0 for a slot that is not a page's last
    // part (or is empty).
    float entryHeight(std::uint32_t index) const;
    bool isSelectable(std::uint32_t index) const;
    std::uint32_t lastIndex() const { return m_count != 0 ? m_count - 1 : 0; }
    // The heard active-voice lines (rows of the second tab).
    std::int32_t voiceRowCount() const;
    const WindowState& getWindowState() const { return m_window; }
    // The pointer's drawn height for the aimed one: there at once the first
    // time after opening, then 0.45 of the way each frame.
    float followPointer(float aimedY);
    MsgLogView* getView() const { return m_view; }

private:
    // Clears the slots the next n appends take, whole pages at a time.
    void makeRoom(std::uint32_t n);
    void clearGroup(std::uint32_t slot);
    // Fills the slot's layout and advances the ring.
    void measureEntry(std::uint32_t slot);
    // Stores one finished page buffer (terminated, length bytes with 0x02).
    void storePage(const char* page, std::uint32_t length, std::uint32_t voice, const char* name, bool toPending);
    void pushPending(const MsgLogEntry& entry);
    void resetWindow();
    void handleLogInput();
    void handleActiveVoiceInput();
    void switchTab(std::int32_t tab, std::int32_t direction);
    // move: -1 up, +1 down, 0 none; reset puts the cursor on the newest
    // entry and the view at once.
    void scrollLogToCursor(std::int32_t move, bool reset);
    void scrollActiveVoiceToCursor(std::int32_t move);
    // From the index up (direction -1) or down (+1), wrapping, to the first
    // selectable entry.
    std::uint32_t seekSelectable(std::uint32_t index, std::int32_t direction) const;
    float entryTop(std::uint32_t index, float scroll) const;
    float totalHeight() const;

    MsgLogEntry m_entries[kEntryCount];
    MsgLogLayout m_layouts[kEntryCount];
    std::uint32_t m_head = 0;
    std::uint32_t m_count = 0;
    MsgLogEntry m_pending[kPendingCount];
    std::uint32_t m_pendingCount = 0;
    std::uint8_t m_enabled = 1;
    std::uint8_t m_open = 0;
    WindowState m_window;
    MsgLogView* m_view = nullptr;
};
