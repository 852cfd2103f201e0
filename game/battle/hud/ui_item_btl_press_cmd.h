// The press-button command menu as the controller makes it: a widget with
// its 28 command buttons (each answering one pad button), its entries, its
// state and page, and the 3-D placement record it draws through. The
// command menu's update decides each frame which buttons show and may be
// taken; the buttons' pictures and motion come with the battle interface.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/ui/ui_item.h"

class UIItem3Info;

class UIItem_BtlPressCmd : public UIItem {
public:
    struct Button {
        std::int32_t commandIndex = -1;
        std::int32_t padButton = -1;
        std::uint16_t actionId = 0xFFFF;
        std::uint8_t enabled = 0;
        std::uint8_t visible = 0;
        // Its colour: 1.0 usable, 0.5 greyed (a blocked button keeps 1.0).
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        // Shown and usable at the normal colour.
        void enable() {
            visible = 1;
            enabled = 1;
            setColour(1.0f);
        }
        // Not usable, drawn grey.
        void grey() {
            enabled = 0;
            setColour(0.5f);
        }
        // Not usable, its colour kept.
        void block() { enabled = 0; }
        void setColour(float c) {
            colour[0] = colour[1] = colour[2] = c;
            colour[3] = 1.0f;
        }
    };

    // Its placement record made when it has none; without one its
    // transform is the shared default.
    UIItem_BtlPressCmd();
    ~UIItem_BtlPressCmd() override;

    static constexpr std::int32_t kButtons = 28;
    // The states in which the menu takes a command: the normal page shown
    // (3) and the rage shortcut page shown (7).
    static constexpr std::int32_t kReadyNormal = 3;
    static constexpr std::int32_t kReadyShortcuts = 7;
    // Page requests: the shortcut page (2) and the normal page (3).
    static constexpr std::int32_t kShortcutPageRequest = 2;
    static constexpr std::int32_t kNormalPageRequest = 3;

    // The menu's closing state and its reset (every button back to its
    // normal colour, the menu hidden).
    static constexpr std::int32_t kClosing = 4;
    // Opened: a hidden or closing menu becomes ready on its normal page.
    void open();
    // Closed at once (the closing state passes with its animation).
    void close() { mode = 0; }
    bool isOpen() const { return mode != 0 && mode != kClosing; }
    void reset();
    // The valiant marker and the colour of its two sub-items.
    std::uint8_t valiantMarker = 0;
    float valiantSubItemColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

    // The button of a command index, or null.
    Button* findButton(std::int32_t commandIndex);
    void clearEntries();
    // The 28 buttons with their pad buttons, hidden and disabled.
    void buildButtons();
    bool isReady() const { return mode == kReadyNormal || mode == kReadyShortcuts; }
    // The shortcut page (2) or the normal page (3) asked for: a ready menu
    // turns to it at once.
    void requestPage(std::int32_t request);
    // A button's pressed animation (counted, the last one kept).
    void playPressed(const Button* button, std::int32_t kind, std::int32_t option);
    bool isMenuBaseMoving() const { return menuBaseMoving != 0; }

    Zizuz::PArray<Button> buttons;
    Zizuz::PArray<std::int32_t> entries;
    // The menu's mode (3, 6 and 7 allow a rage action); page 0 normal.
    std::int32_t mode = 0;
    std::int32_t page = 0;
    // Its two layout values: (3, 8) with a party-switch controller, else (8, 3).
    std::int32_t layout[2] = {8, 3};
    // Where the menu's transform comes from: its record's world matrix.
    const float* transformSource = nullptr;
    std::uint8_t menuBaseMoving = 0;
    std::int32_t lastPageRequest = 0;
    std::int32_t pressedCount = 0;
    std::int32_t lastPressed = -1;
};
