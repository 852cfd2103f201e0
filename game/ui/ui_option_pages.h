// The two sub-pages of the options screen: the key configuration (fifteen
// game actions, each given one of fifteen buttons from a list of those the
// action allows) and the display adjustment (a full-screen guide picture and
// one slider for the screen brightness, with a reset question).
#pragma once

#include <cstdint>

#include "game/ui/ui_option_mgr.h"

class UIItem_Sprite;
class UIItem_Text;

class UIItem_OptionKeyConfig : public UIItem_OptionMgr {
public:
    static constexpr std::int32_t kActions = 15;
    static constexpr std::int32_t kButtons = 15;
    static constexpr float kWidth = 1072.0f;

    static UIItem_OptionKeyConfig* create(UIItem* parent);
    void build();
    // 1 when the list opened or a button was assigned.
    std::int32_t decide();
    void setDefaults();
    void refreshLabels();
    // The name of button c; null outside 0-14.
    static const char* getButtonName(std::int32_t c);
    // Whether the action (by index) may take button c.
    static bool isAllowed(std::int32_t actionIndex, std::int32_t c);
    static std::int32_t defaultButton(std::int32_t actionIndex);
    // The settings word of the action.
    static std::uint32_t actionWord(std::int32_t actionIndex);
    bool isListOpen() const { return mode == kChoiceList; }
    // The row of the action index, or null.
    UIItem_OptionSub* findKeyRow(std::int32_t actionIndex) const;
    Vector2 getCursorPosition() const override;
};

class UIItem_DisplayAdjustMgr : public UIItem {
public:
    static constexpr std::uint32_t kBrightnessWord = 24;
    static constexpr std::int16_t kDefaultValue = 50;

    UIItem_DisplayAdjustMgr() = default;
    ~UIItem_DisplayAdjustMgr() override;

    static UIItem_DisplayAdjustMgr* create(UIItem* parent);
    void build();
    // Loads the guide picture's group and shows it; false when it cannot be
    // loaded (the page stays on "I_WHITE").
    bool loadGuide();
    void releaseGuide();
    void clear();
    UIItem_OptionSub* slider() const { return rows[0]; }
    bool onSlider() const { return cursor == 0; }
    bool onResetLine() const { return cursor == 1; }
    Vector2 getCursorPosition() const override;
    bool update(float dt) override;
    void render() override;

    std::uint32_t guideGroup = 0;
    UIItem_Sprite* guide = nullptr;
    UIItem_Frame* frame = nullptr;
    UIItem_OptionSub* rows[1] = {};
    UIItem_Text* resetLine = nullptr;
    std::int16_t cursor = 0;
    std::int16_t asked = 0;
    std::int16_t savedValue = kDefaultValue;
};
