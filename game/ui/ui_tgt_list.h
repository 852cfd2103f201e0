// The characters an item, equipment or a recipe can be used on, one status
// card a character: the vertical list with its four-row window, cursor,
// paging, smooth scroll and scroll bar, and the horizontal strip.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_CharStatus;

// What the two lists share: the cards and their ids, the window, the
// scroll animation and the highlight pulse.
class UIItem_TgtListBase : public UIItem {
public:
    static constexpr std::uint32_t kCapacity = 64;
    static constexpr std::uint16_t kNoId = 0xFFFF;
    static constexpr std::uint32_t kHiddenFromLists = 0x1000000;
    // A scroll by one card, and by more; a card's sideways slide.
    static constexpr float kShortScroll = 0.09375f;
    static constexpr float kLongScroll = 0.225f;

    ~UIItem_TgtListBase() override;

    // Small cards (status layout 2) or large ones (layout 3).
    float spacing() const { return m_layout == 1 ? 168.0f : 140.0f; }
    std::uint32_t count() const { return cardCount; }
    // Refused (logged) when the list is full.
    bool addMember(std::uint16_t id);
    // The ids (0xFFFF and characters hidden from lists skipped) and, with
    // reserve, the current team's other members not yet listed nor in the
    // party.
    void setMembers(const std::uint16_t* ids, std::uint32_t idCount, bool withReserve);
    void clear();
    bool isBusy() const;
    std::uint16_t getSelectedId() const;
    Vector2 getCursorPosition() const override;

    bool update(float dt) override;
    void render() override;

    std::int16_t m_layout = 0;
    UIItem_CharStatus* m_cards[kCapacity] = {};
    std::uint16_t ids[kCapacity] = {};
    std::uint32_t cardCount = 0;
    std::int16_t m_cursor = 0;
    std::int16_t m_visible = 4;
    std::int16_t m_top = 0;
    float m_pulseTime = 0.0f;
    std::int16_t m_prevTop = 0;
    std::uint8_t m_scrolling = 0;
    float m_scrollTime = 0.0f;
    float m_scrollProgress = 0.0f;
    std::uint8_t m_highlightMode = 10;
    std::uint8_t m_pulseOn = 1;

protected:
    // Along y for the vertical list, x for the strip.
    virtual bool vertical() const = 0;
    // The running scroll's time and progress (ended at 1).
    void advanceScroll(float dt);
    // Places the cards for the scroll, fades those outside the window and
    // pulses the highlighted ones; with a slide offset the cards that show
    // move sideways by half of it and keep their alpha.
    void layoutCards(float dt, const float* slide);
};

class UIItem_TgtList : public UIItem_TgtListBase {
public:
    // Nothing while a scroll runs; otherwise the top (held to the cards),
    // the cursor on its first row, and with a direction the cards' slide.
    void scrollTo(std::int32_t newTop, std::int16_t slideDirection);
    virtual void cursorUp();
    virtual void cursorDown();
    virtual void cursorLeft();
    virtual void cursorRight();
    // The track and thumb, only while there are more cards than rows.
    void drawScrollBar();

    bool update(float dt) override;
    void render() override;

    std::int16_t m_slideDir = 0;
    std::uint8_t m_sliding = 0;
    float m_slideTime = 0.0f;
    float m_slideProgress = 0.0f;

protected:
    bool vertical() const override { return true; }

private:
    template <typename Move>
    void moveCursor(Move move);
};

class UIItem_TgtList2 : public UIItem_TgtListBase {
public:
    // Nothing while a scroll runs; a scroll from the first card to the
    // third or further is complete at once.
    void scrollTo(std::int32_t newTop);

protected:
    bool vertical() const override { return false; }
};
