// The options widget as the title drives it: two tabs of system-settings
// entries, each value stepped left and right within its range and written
// to the system settings, with the cursor, back, decide, tab switching,
// resets to the defaults and the help text of the entry under the cursor.
// The pages of the options screen itself (their entries, key
// configuration, confirmations) come with that screen.
#pragma once

#include <cstdint>

#include "game/ui/ui_item.h"

class UIItem_OptionMgr : public UIItem {
public:
    static constexpr std::int32_t kTabs = 2;
    static constexpr std::int32_t kEntriesPerTab = 8;
    static constexpr std::uint16_t kMaxValue = 10;
    static constexpr float kRowHeight = 64.0f;
    // Help texts: the first entry's number, one per entry.
    static constexpr std::int32_t kFirstHelpText = 720;

    static UIItem_OptionMgr* create(UIItem* parent, float x, float y);

    void returnToFirst();
    // Reloads the values from the system settings.
    void resetValues(std::int32_t mode);
    // 1 close, 2 leave a sub-level, 0 nothing.
    std::int32_t back();
    // 0 when nothing happened.
    std::int32_t decide();
    void left();
    void right();
    void up();
    void down();
    // 0 when nothing changed.
    std::int32_t previousTab();
    std::int32_t nextTab();
    // 1 key configuration, 2 a page with its own confirmation, 0 others.
    std::int32_t getPageKind() const { return 0; }
    UIItem* getKeyConfigItem() const { return nullptr; }
    void resetPageDefaults();
    void resetKeyAssignment() {}
    std::int32_t getHelpTextNumber() const { return kFirstHelpText + tab * kEntriesPerTab + entry; }
    std::uint32_t settingWord() const { return static_cast<std::uint32_t>(tab * kEntriesPerTab + entry); }
    Vector2 getCursorPosition() const override;
    void render() override;

    std::int32_t tab = 0;
    std::int32_t entry = 0;
    bool alternate = false;
    std::uint16_t values[kTabs * kEntriesPerTab] = {};

private:
    void write(std::uint16_t value);
};
