// The battle HUD's widgets whose own drawing comes with the battle interface
// and result issues, as the controller builds, shows, hides and resets them:
// each is a widget of its class name, and the few values the controller
// reads or writes are held here.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/vector_math.h"

#include "game/battle/battle_char_list.h"

#include "game/battle/hud/battle_menu.h"
#include "game/battle/hud/ui_btl_action_title.h"
#include "game/battle/hud/ui_btl_marker.h"
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;
class BattleTable;
class TacticsLinkWindow;
class UIItem_LineV;
class UIItem_Sprite;
class UIScript;
class UIStatusWindow;

// The status windows of the party members: one window per member with its
// fade, its place in the shown order and its two lock flags, the layout
// state (8 while the member change shows the reserve) and the highlighted
// window. Once set up with the battle's layout rows each member's window is
// drawn on its slot of the arc along the screen's left side, its meters
// following the member's status every frame.
class BattleStatusManager : public UIItem {
public:
    static constexpr std::uint32_t kWindows = 8;
    static constexpr std::int32_t kMemberChangeLayout = 8;
    struct StatusWindow {
        BattleCharWork* character = nullptr;
        float alpha = 1.0f;
        std::uint8_t swapLock = 0;
        std::uint8_t linkLock = 0;
        // Lit while its member is among the targets being chosen.
        std::uint8_t highlighted = 0;
    };
    // The S-break button's sounds and effects as CP crosses 100 and 200.
    static constexpr std::int32_t kFirstLevelSe = 35706;
    static constexpr std::int32_t kSecondLevelSe = 35707;
    static constexpr std::uint32_t kFirstLevel2D = 2004;
    static constexpr std::uint32_t kSecondLevel2D = 2005;
    static constexpr std::uint32_t kFirstLevel3D = 2006;
    static constexpr std::uint32_t kSecondLevel3D = 2007;
    static constexpr std::uint32_t kLevelPlayFlags = 35;
    // The arc's slots, slot 0 lowest.
    static constexpr std::uint32_t kSlots = 8;
    // The status area's states: the normal display, link selection (enter,
    // wait, active, leave), member change (enter, wait, active, leave).
    enum State : std::uint32_t {
        kNormal = 0,
        kLinkEnter = 1,
        kLinkWait = 2,
        kLinkActive = 3,
        kLinkLeave = 4,
        kChangeEnter = 6,
        kChangeWait = 7,
        kChangeActive = 8,
        kChangeLeave = 9,
    };
    static constexpr std::int32_t kEnterSe = 35715;
    static constexpr std::int32_t kLeaveSe = 35716;
    // The member-change carousel's spacing.
    static constexpr float kCarouselSpacing = 308.0f;

    BattleStatusManager() = default;
    ~BattleStatusManager() override;
    BattleStatusManager(const BattleStatusManager&) = delete;
    BattleStatusManager& operator=(const BattleStatusManager&) = delete;
    const char* getName() const override { return "BattleStatusManager"; }
    // The battle and its layout rows: from now on every window added gets
    // its widget.
    void setup(BattleProc* owner, const BattleTable* table, UIScript* ui);
    // Every window emptied, and the saved windows with them; the windows
    // come back at the next battle.
    void reset() {
        releaseWindows();
        shownCount = 0;
        windowCount = 0;
        layoutState = 0;
        highlight = -1;
        savedCount = 0;
    }
    // The widgets of every member deleted with their faces.
    void releaseWindows();
    // The member's widget, or null; by the member's character id.
    UIStatusWindow* findWindowWidget(const BattleCharWork* character) const;
    UIStatusWindow* findWindowById(std::uint16_t id) const;
    // One window faded in (its fade lock cleared) or out (then locked), or
    // every front-line window and then the reserve's.
    void showWindow(const BattleCharWork* character, float duration);
    void hideWindow(const BattleCharWork* character, float duration);
    void showAll(float duration);
    void hideAll(float duration);
    // Two members' windows exchange their places at once and in the party
    // order (nothing when the same or either has none).
    void swapPartyWindows(BattleCharWork* a, BattleCharWork* b);
    // The windows put in the order of the lists given (the battle set-up's
    // shuffled front line and reserve), each shown again.
    void syncOrder(const BattleCharList& front, const BattleCharList& reserve);
    // The normal layout: the front line's windows from the last member up
    // the arc, then the reserve's.
    void layout();
    // The link selection's column of the front line (kind 1) and the member
    // change's windows around the actor (kind 2); others the normal layout.
    void layoutKind(std::int32_t kind);
    // The member change's slot n from the top (0 to 6).
    static Zizuz::Math::Vector2 changeSlot(std::uint32_t n);
    // The slot n of the arc (x, y) with the reserve's count.
    static Zizuz::Math::Vector2 slotPosition(std::uint32_t n, std::uint32_t reserveCount);
    bool update(float dt) override;
    void render() override;
    // The windows as they are now, kept for a retry of the battle.
    void saveWindows();
    // The saved windows back in their order; a window whose member is no
    // longer among the fighters stays out. Nothing saved: nothing changes.
    void restoreWindows(const BattleCharList& fighters);
    // A window for the member unless it has one or all are taken.
    StatusWindow* addWindow(BattleCharWork* character);
    StatusWindow* findStatusWindow(const BattleCharWork* character);
    // The window fades to the alpha over the time (no window: nothing).
    void fadeWindow(const BattleCharWork* character, float alpha, float time);
    // The member's window drawn lit or plain (no window: nothing).
    void updateWindow(const BattleCharWork* character, bool highlight);
    // The two windows exchange their members.
    void swapWindows(const BattleCharWork* a, const BattleCharWork* b);
    // The locks of the member change (swap) and of links; true also when
    // the member has no window.
    void lockSwap(const BattleCharWork* character) { setLock(character, true, true); }
    // The fighter's window shows its target marker while on (a change
    // starts the bob again).
    void setMarker(const BattleCharWork* character, bool on);
    void unlockSwap(const BattleCharWork* character) { setLock(character, true, false); }
    void lockLink(const BattleCharWork* character) { setLock(character, false, true); }
    void unlockLink(const BattleCharWork* character) { setLock(character, false, false); }
    bool isSwapLocked(const BattleCharWork* character);
    bool isLinkLocked(const BattleCharWork* character);
    std::uint32_t shownCount = 0;
    StatusWindow windows[kWindows];
    std::uint32_t windowCount = 0;
    std::int32_t layoutState = 0;
    std::int32_t highlight = -1;
    StatusWindow saved[kWindows];
    std::uint32_t savedCount = 0;
    std::uint32_t state = kNormal;
    std::int32_t lastLayout = 0;
    Zizuz::Math::Vector2 centreSlot = Zizuz::Math::Vector2(0.0f, 0.0f);
    std::int32_t selectedIndex = -1;
    // The panels the windows stand on in the two displays, and the link
    // slot plate's shade (0.6 while the partner under the cursor may not
    // link with the actor).
    UIItem linkPanel;
    UIItem changePanel;
    float plateShade = 1.0f;
    // The lines between linked front-line members' windows (rows 10038 and
    // 10039), one per link shown.
    static constexpr std::int32_t kLineRows[2] = {10038, 10039};
    UIItem_LineV* normalLines[2] = {};
    // The link selection's two tactics link windows: the actor's beside
    // its window, the member under the cursor's beside that one; drawn by
    // renderLinkWindows over the rest of the HUD.
    static constexpr std::int32_t kTacticsRow = 10215;
    static constexpr std::uint32_t kLinkEffect = 2077;
    TacticsLinkWindow* tacticsWindows[2] = {};
    // The link-slot plate beside the member under the cursor: turning once
    // every 6 s, shaded while that member may not link with the actor.
    static constexpr std::int32_t kSlotPlateRow = 10212;
    UIItem_Sprite* slotPlate = nullptr;
    // The two tactics link windows while the link selection runs.
    void renderLinkWindows();

private:
    // The state step at the start of every update.
    void stepState();
    void linkDisplay();
    // The tactics windows: the actor's and the cursor member's, refreshed
    // when either changes or a link was just made or broken.
    void showTacticsWindows(const BattleCharWork* actor, const BattleCharWork* under);
    void clearTacticsWindows(bool release);
    void memberChangeDisplay();
    // The normal display's link lines from the front line's links.
    void updateLinkLines();
    void setLock(const BattleCharWork* character, bool swap, bool on);
    // The member's widget once the manager is set up (kept when it has one).
    void makeWidget(BattleCharWork* character);
    void refreshWindow(StatusWindow& window, UIStatusWindow& widget, float dt);
    BattleProc* m_battle = nullptr;
    const BattleTable* m_table = nullptr;
    UIScript* m_ui = nullptr;
    // The widgets, one per member that had a window, owned.
    UIStatusWindow* m_widgets[kWindows * 2] = {};
};

// The layer that draws the characters' condition marks; the controller
// updates and draws it itself.
// Draws the condition icons of every fighter of the battle.
class UIBtlConditionRender : public UIItem {
public:
    const char* getName() const override { return "UIBtlConditionRender"; }
    void render() override;
};
