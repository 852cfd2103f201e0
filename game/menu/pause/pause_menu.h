// The field's pause menu: a panel that rises over the dimmed field with five
// entries (save, load, the two help pages, options), ten turning wheel
// cut-outs and a drifting rhombus pattern. Save and load hand over to the
// save menu, the help entries to the help menu (as from another menu: the
// field state stays the pause menu's), options to its sub-screen.
#pragma once

#include <cstdint>

#include "game/camp/field_menus.h"

class PauseMenuOptions;
class UIItem;
class UIItem_Sprite2;
class UIItem_WaveSprite;
class UIItem_WheelTrim;

class PauseMenuScreen : public PauseMenu {
public:
    static constexpr std::int32_t kClosed = 0;
    static constexpr std::int32_t kOpen = 1;
    static constexpr std::int32_t kClosing = 2;
    static constexpr std::int32_t kEntryCount = 5;
    static constexpr std::int32_t kSaveEntry = 0;
    static constexpr std::int32_t kLoadEntry = 1;
    static constexpr std::int32_t kHelpEntry0 = 2;
    static constexpr std::int32_t kHelpEntry1 = 3;
    static constexpr std::int32_t kOptionsEntry = 4;
    static constexpr std::uint32_t kTrimCount = 10;
    static constexpr float kRootX = 650.5f;
    // No input before the panel has faded in this far.
    static constexpr float kInputAlpha = 0.85f;

    PauseMenuScreen() = default;
    ~PauseMenuScreen() override;
    PauseMenuScreen(const PauseMenuScreen&) = delete;
    PauseMenuScreen& operator=(const PauseMenuScreen&) = delete;

    int build();
    void destroy();
    bool open() override;
    void update(float dt) override;
    void render() override;
    // The field's scene exit: the widgets go with the menu.
    int close() override;
    // The save menu's answer to the load entry.
    static void onLoadFinished(bool accepted, void* menu);
    std::uint32_t getRecordedState() const override;
    std::uint32_t getRecordedCursor() const override { return static_cast<std::uint32_t>(cursorIndex); }

    std::int32_t state = kClosed;
    UIItem* root = nullptr;
    UIItem_WaveSprite* cursor = nullptr;
    UIItem_WheelTrim* trims[kTrimCount] = {};
    UIItem_Sprite2* pattern = nullptr;
    float scroll = 0.0f;
    std::int32_t cursorIndex = 0;
    std::uint8_t loadRequested = 0;
    std::uint8_t disabled[kEntryCount] = {};
    PauseMenuOptions* options = nullptr;

private:
    void placeCursor(float time);
    void refreshSaveEntries();
    void createTrims();
    void deleteTrims();
    // Leaves: state 2, the settings applied, the field state given back,
    // the panel fading out.
    void closeMenu();
    void finishLoad();
    void updateMainInput();
    void confirmEntry();
    void drawTrims(float alpha);
    void drawPanel(float alpha);
};
