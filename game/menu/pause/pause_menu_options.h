// The pause menu's options sub-screen: the options panel over a darkened
// screen with its own cursor, the help line of the option under the cursor
// and the caption. Opened by the pause menu's options entry; leaving it
// gives the input back to the pause menu's entries in the same frame.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class UIItem;
class UIItem_OptionMgr;
class UIItem_Sprite;
class UIItem_Text;
class UIItem_WaveSprite;

class PauseMenuOptions : public Zizuz::PMemoryBase {
public:
    // Sub-states.
    static constexpr std::int16_t kOpening = 0;
    static constexpr std::int16_t kActive = 1;
    static constexpr std::int16_t kClosed = 2;
    // Pending questions.
    static constexpr std::int16_t kNoQuestion = 0;
    static constexpr std::int16_t kSubPageReset = 1;
    static constexpr std::int16_t kPageReset = 3;

    PauseMenuOptions() = default;
    ~PauseMenuOptions();
    PauseMenuOptions(const PauseMenuOptions&) = delete;
    PauseMenuOptions& operator=(const PauseMenuOptions&) = delete;

    void build();
    void destroy();
    // Shows the panel on its first tab and page.
    void open();
    // Every frame of the pause menu: the widgets and the two texts.
    void update(float dt);
    // The sub-state 1 input.
    void updateInput();
    void render();
    // The options cursor to the panel's cursor, offset.
    void placeCursor(float dy);

    std::uint8_t openFlag = 0;
    UIItem* root = nullptr;
    UIItem_OptionMgr* panel = nullptr;
    UIItem_WaveSprite* cursor = nullptr;
    UIItem_Text* helpText = nullptr;
    UIItem_Text* caption = nullptr;
    UIItem_Sprite* backdrop = nullptr;
    std::int16_t subState = kOpening;
    std::int16_t pendingDialog = kNoQuestion;

private:
    // The answer to a pending reset question; a page reset is dropped when
    // the choice menu has no answer, a sub-page reset waits for one.
    void takeAnswer();
    void leave();
};
