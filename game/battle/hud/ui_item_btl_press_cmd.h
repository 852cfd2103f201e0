// The press-button command menu as the controller makes it: a widget with
// its command buttons, its entries and its mode, and the 3-D placement
// record it draws through. Its pages, buttons and input come with the
// battle interface.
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
    };

    // Its placement record made when it has none; without one its
    // transform is the shared default.
    UIItem_BtlPressCmd();
    ~UIItem_BtlPressCmd() override;

    // The button of a command index, or null.
    Button* findButton(std::int32_t commandIndex);
    void clearEntries();

    Zizuz::PArray<Button> buttons;
    Zizuz::PArray<std::int32_t> entries;
    // The menu's mode (3, 6 and 7 allow a rage action); page 0 normal.
    std::int32_t mode = 0;
    std::int32_t page = 0;
    // Its two layout values: (3, 8) with a party-switch controller, else (8, 3).
    std::int32_t layout[2] = {8, 3};
    // Where the menu's transform comes from: its record's world matrix.
    const float* transformSource = nullptr;
};
