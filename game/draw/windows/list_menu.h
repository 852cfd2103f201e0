// The older vertical list menu of the window family: an optional title, a
// column of text entries, a pulsing cursor bar on the current row, a scroll
// bar when the list is longer than its page, and the player's input taken
// once a frame. The owner polls the result or gets it through callbacks.
#pragma once

#include <cstdint>

#include "game/draw/windows/window.h"

// One entry: its own copy of the text, the caller's value and extra, flags
// and the text scale (button menus lower it for long texts).
struct ListMenuEntry {
    static constexpr std::uint32_t kDimmed = 0x1;
    static constexpr std::uint32_t kDisabled = 0x2;
    static constexpr std::uint32_t kCheckBox = 0x4;
    static constexpr std::uint32_t kChecked = 0x8;
    static constexpr std::uint32_t kIcon = 0x20;

    char* text = nullptr;
    std::int64_t value = 0;
    std::int64_t extra = 0;
    std::uint32_t flags = 0;
    float scale = 1.0f;
};

class Menu {};

class ListMenu : public Menu, public Window {
public:
    using Callback = int (*)(ListMenu* menu, std::int64_t index, std::int64_t value);

    // menuFlags bits.
    static constexpr std::int16_t kCancellable = 0x1;
    static constexpr std::int16_t kCheckMode = 0x2;
    // Window flags only list menus read.
    static constexpr std::uint32_t kNoCursorBar = 0x800;
    static constexpr std::uint32_t kNoScrollBar = 0x1000;
    static constexpr std::uint32_t kScrollOnly = 0x2000;
    // Input bits, in the order they are tested.
    static constexpr std::uint8_t kInputUp = 0x01;
    static constexpr std::uint8_t kInputDown = 0x02;
    static constexpr std::uint8_t kInputPageUp = 0x04;
    static constexpr std::uint8_t kInputPageDown = 0x08;
    static constexpr std::uint8_t kInputSelect = 0x10;
    static constexpr std::uint8_t kInputCancel = 0x20;
    static constexpr std::uint8_t kInputAction3 = 0x40;
    static constexpr std::uint8_t kInputAction0 = 0x80;
    static constexpr std::int16_t kNoResult = -1;
    static constexpr std::int16_t kCancelled = -2;
    static constexpr float kStepScroll = 0.015f;
    static constexpr float kPageScroll = 0.075f;
    // Sounds.
    static constexpr std::uint16_t kSoundCursor = 35005;
    static constexpr std::uint16_t kSoundDecide = 35002;
    static constexpr std::uint16_t kSoundCancel = 35003;
    static constexpr std::uint16_t kSoundBuzzer = 35004;

    ListMenu();
    ~ListMenu() override;

    void render() override;
    void update(float dt) override;
    void release() override;
    bool create(DrawList* list) override;
    void drawText() override;
    virtual void drawCursor();
    virtual void drawScrollBar();
    virtual void decide();
    virtual void cursorUp();
    virtual void cursorDown();
    virtual void pageUp();
    virtual void pageDown();
    virtual void select();
    virtual void cancel();
    virtual void onPadAction3() {}
    virtual void onPadAction0() {}
    virtual std::int32_t getResult() const { return result; }
    virtual std::int64_t getResultData() const;
    virtual void onCancel();
    virtual void onCursorMove();
    virtual void playSound(std::int32_t kind);
    virtual void addItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra);
    virtual void appendItem(const char* text, std::int64_t value, std::uint32_t flags, std::int64_t extra);
    virtual void clearItems();
    virtual void openAt(std::int32_t x, std::int32_t y, bool cancellable);
    virtual void layoutItems();
    virtual void setTitle(const char* text);
    virtual const ListMenuEntry* getResultEntry() const;
    virtual const ListMenuEntry* getEntry(std::int32_t index) const;
    virtual const ListMenuEntry* findEntry(std::int64_t value) const;
    virtual const ListMenuEntry* getCursorEntry() const;
    virtual std::int64_t getCursorData() const;
    virtual std::int32_t getCount() const { return static_cast<std::int32_t>(m_stored); }

    // 13 when the storage cannot be had (the old one stays), else 0.
    int reserveItems(std::uint32_t n);
    std::int32_t getCursorIndex() const { return scrollTop + cursorRow; }
    std::int32_t selectCursorEntry();
    void getCursor(std::int16_t out[2]) const;
    void setCursor(const std::int16_t cursor[2]);
    void setCursorByValue(std::int64_t value);
    // The cursor row and scroll top into two shorts (getCursor), and the
    // cursor put on the first entry of a value (setCursorByValue).
    void saveCursor(std::int16_t out[2]) const { getCursor(out); }
    void setCursorToValue(std::int64_t value) { setCursorByValue(value); }
    // Opens at the position with the visible rows set before (0: all); the
    // flag is the list's cancel bit.
    void setVisibleRows(std::int32_t x, std::int32_t y, bool flag) { openAt(x, y, flag); }
    void addIconItem(const char* text, std::int32_t icon, std::int32_t x, std::int32_t y, std::int64_t value);
    // The entry's text replaced by a copy; nothing for an index out of range
    // or when the copy cannot be had.
    void setEntryText(std::int32_t index, const char* text);
    void resetList();
    // The input step once a frame (list and button menus).
    void processInput(float dt);
    const char* getTitle() const { return m_title != nullptr ? m_title : ""; }
    ListMenuEntry* getEntries() { return m_entries; }

    std::int16_t count = 0;
    std::int16_t menuFlags = 0;
    std::int16_t cursorRow = -1;
    std::int16_t result = kNoResult;
    std::int16_t visibleRows = 0;
    std::int16_t scrollTop = 0;
    Callback decideCallback = nullptr;
    Callback cancelCallback = nullptr;
    Callback cursorCallback = nullptr;
    Callback spareCallbacks[2] = {};
    std::uint8_t inputMask = 0x3f;
    std::uint8_t repeatMask = 0x0f;
    std::int64_t userValue = 0;
    bool stickMoves = true;
    bool quietFirstEntry = false;
    bool silent = false;
    std::int32_t titleHeight = 0;
    std::int32_t rowHeight = 0;
    std::int32_t rowPitch = 0;
    std::int16_t prevScrollTop = 0;
    float scrollElapsed = 0.0f;
    float scrollProgress = 0.0f;
    bool scrolling = false;
    std::uint8_t hideButtons = 0;
    std::uint32_t textColor = 0xffffffffu;
    std::uint32_t shadowColor = 0xff000000u;

protected:
    // A copy of the text ("" for null) on the heap, or null without memory.
    static char* copyText(const char* text);
    void freeEntries();
    // The cursor bar of the menu's style cut from the texture's bar cell; a
    // null texture takes the style's window image.
    void drawCursorBar(Zizuz::PRendering::PTexture2D* texture);
    // Whether the input of the bit fires this frame (repeat or fresh press).
    bool inputFires(std::uint8_t bit, std::uint32_t padAction, bool gameAction, bool withStick);

private:
    char* m_title = nullptr;
    ListMenuEntry* m_entries = nullptr;
    std::uint32_t m_stored = 0;
};
