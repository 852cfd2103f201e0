// The root widget of the field HUD and its party status panel: up to seven
// status windows of the front members stacked on a tall plate at the right
// edge, two icons that show scenario works 37 and 38 above them, the fade
// of the panel by the HUD display setting, and the fades of the HUD's
// groups by bit.
#pragma once

#include <cstdint>

#include "game/camp/active_menu.h"
#include "game/ui/ui_item.h"

class UIStatusWindow;
class UIItem_Sprite2;
class UIItem_NoticeLogView;
class UIItem_ActiveCalendar;
class UIItem_ActiveTodoView;
class UIItem_ActMenuView;

class UIItem_ActiveMenu : public UIItem, public FieldHudRoot {
public:
    static constexpr std::uint32_t kWindowCount = FieldHudRoot::kPanelWindows;
    static constexpr std::uint32_t kIconCount = 2;
    static constexpr std::uint32_t kSlotCount = 6;
    // The status windows' places, the lowest last.
    static constexpr float kSlots[kSlotCount][2] = {{1681.0f, 504.0f}, {1672.0f, 587.0f}, {1636.0f, 645.0f},
                                                    {1609.0f, 738.0f}, {1576.0f, 829.0f}, {1535.0f, 912.0f}};
    static constexpr std::uint32_t kFirstIconWork = 37;
    // Set: the panel's backing plate is not drawn.
    static constexpr std::uint16_t kNoPlateFlag = 942;
    // The system settings word of the HUD display setting: 1 shown while
    // walking, 2 shown while standing, any other always shown.
    static constexpr std::uint32_t kHudDisplayWord = 18;
    static constexpr float kHudFadeRate = 2.5f;
    static constexpr float kHudHoldTime = 1.0f;
    // Every HUD item carries this flag (the field's UI items).
    static constexpr std::uint32_t kHudItemFlag = 0x8000;

    UIItem_ActiveMenu() = default;
    ~UIItem_ActiveMenu() override;

    void build();
    void showParts(float duration, std::uint32_t flags) override;
    void hideParts(float duration, std::uint32_t flags) override;
    void layoutStatusWindows() override;
    void clearStatusWindows(std::uint16_t characterId) override;
    void refreshStatusWindows(bool force) override;
    void flashStatusMeters(std::uint16_t characterId, std::int32_t meterKind, std::uint32_t flags) override;
    float getHudAlpha() const override;
    float getShownAlpha() const override { return getWorldAlpha(true); }
    std::uint16_t getWindowCharacter(std::uint32_t window) const override;
    UIStatusWindow* findStatusWindow(std::uint16_t characterId) const;
    bool update(float dt) override;
    void render() override;
    // The groups that showParts and hideParts address, by bit (null for
    // the ones not built).
    UIItem* partOf(std::uint32_t bit) const;

    UIItem* statusPanel = nullptr;
    UIStatusWindow* statusWindows[kWindowCount] = {};
    UIItem_Sprite2* statusIcons[kIconCount] = {};
    std::int16_t shownIconValue[kIconCount] = {-1, -1};
    float windowPosition[kWindowCount][2] = {};
    // The date block at the upper left.
    UIItem_ActiveCalendar* calendar = nullptr;
    // The quick action menu, showing the field's.
    UIItem_ActMenuView* actMenu = nullptr;
    // The to-do list, showing the field's to-do entries.
    UIItem_ActiveTodoView* activeTodo = nullptr;
    // The notice log at the lower left, showing the field's notices.
    UIItem_NoticeLogView* noticeLog = nullptr;
    float hudFade = 0.0f;
    float hudHoldTimer = 0.0f;
    // How many times the panel was laid out (what the frame record keeps).
    std::uint32_t layoutCount = 0;

private:
    void advanceHudFade(float dt);
    // The to-do entries refreshed and their entry animation started over.
    void restartTodo();
    static bool iconShows(std::int32_t value) { return value >= 1 && value <= 8; }
};
