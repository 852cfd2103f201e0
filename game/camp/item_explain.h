// The HUD's item-explanation window as the field holds it: opened with a
// message by its two speaker modes (-489 shown at once, -488 hidden until
// the player toggles it) on the item the field marked, closed with a fade.
// Its drawing and the player's toggle come with the field HUD's screens.
#pragma once

#include <cstdint>

class FieldScene;

// The window the HUD's widgets make for the field (game/menu/hud): the
// field opens it on its marked item, steps it each frame and draws it.
class ItemExplainView {
public:
    virtual ~ItemExplainView() = default;
    // Nothing for 9999 or an item the window does not explain.
    virtual void open(std::int16_t mode, std::uint16_t item) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void updateWindow(float dt) = 0;
    virtual void draw() = 0;
};
using ItemExplainMaker = ItemExplainView* (*)(FieldScene* field);
void setItemExplainMaker(ItemExplainMaker maker);
ItemExplainMaker getItemExplainMaker();

class UIItem_ItemExplain {
public:
    static constexpr std::int16_t kShownAtOnce = -489;
    static constexpr std::int16_t kToggled = -488;
    static constexpr std::uint16_t kNoItem = 9999;

    void open(std::int16_t mode, std::uint16_t item) {
        m_mode = mode;
        m_item = item;
        m_open = true;
        m_closing = false;
    }
    // The fade to nothing starts; the window is shut once it ends.
    void close() { m_closing = m_open; }
    void update() {
        if (m_closing) {
            m_open = m_closing = false;
        }
    }
    bool isOpen() const { return m_open; }
    bool isClosing() const { return m_closing; }
    std::int16_t getMode() const { return m_mode; }
    std::uint16_t getItem() const { return m_item; }

private:
    std::int16_t m_mode = 0;
    std::uint16_t m_item = kNoItem;
    bool m_open = false;
    bool m_closing = false;
};
