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
#include "game/ui/ui_item.h"

class BattleCharWork;
class BattleProc;

// The status windows of the party members: one window per member with its
// fade, its place in the shown order and its two lock flags, the layout
// state (8 while the member change shows the reserve) and the highlighted
// window. Their frames and gauges come with the battle status HUD.
class BattleStatusManager : public UIItem {
public:
    static constexpr std::uint32_t kWindows = 8;
    static constexpr std::int32_t kMemberChangeLayout = 8;
    struct StatusWindow {
        BattleCharWork* character = nullptr;
        float alpha = 1.0f;
        std::uint8_t firstLock = 0;
        std::uint8_t secondLock = 0;
        // Lit while its member is among the targets being chosen.
        std::uint8_t highlighted = 0;
    };
    const char* getName() const override { return "BattleStatusManager"; }
    // Every window emptied, and the saved windows with them; the windows
    // come back at the next battle.
    void reset() {
        shownCount = 0;
        windowCount = 0;
        layoutState = 0;
        highlight = -1;
        savedCount = 0;
    }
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
    // True also when the member has no window.
    bool isFirstLocked(const BattleCharWork* character);
    bool isSecondLocked(const BattleCharWork* character);
    // The second lock is the window's link lock: no link is made or undone
    // while it is set (true also without a window).
    bool isLinkLocked(const BattleCharWork* character) { return isSecondLocked(character); }
    std::uint32_t shownCount = 0;
    StatusWindow windows[kWindows];
    std::uint32_t windowCount = 0;
    std::int32_t layoutState = 0;
    std::int32_t highlight = -1;
    StatusWindow saved[kWindows];
    std::uint32_t savedCount = 0;
};

// The layer that draws the characters' condition marks; the controller
// updates and draws it itself.
class UIBtlConditionRender : public UIItem {
public:
    const char* getName() const override { return "UIBtlConditionRender"; }
};

// The 3-D marker of the character whose turn it is; drawn by the field's
// 3-D menu pass.
class UIBtlMarker : public UIItem {
public:
    const char* getName() const override { return "UIBtlMarker"; }
    BattleCharWork* marked = nullptr;

    // The move marker at a point (x 10000: cleared), marking a route.
    void setMoveMarker(const Zizuz::Math::Vector3& point, bool route, bool clear) {
        movePoint = point;
        moveRoute = route ? 1 : 0;
        moveShown = clear || point.getX() >= 9999.0f ? 0 : 1;
    }
    // The area marker at a point with its target, shape and take-in flags.
    void setAreaMarker(const Zizuz::Math::Vector3& point, bool target, bool shape, bool takeIn) {
        areaPoint = point;
        areaFlags[0] = target ? 1 : 0;
        areaFlags[1] = shape ? 1 : 0;
        areaFlags[2] = takeIn ? 1 : 0;
        areaShown = 1;
    }
    static constexpr std::uint32_t kSubTargets = 12;
    // A target mark at a position, kept until the next refresh; past the
    // twelve sub-target marks a further one is dropped.
    void addTargetMark(const Zizuz::Math::Vector3& at) {
        if (targetMarks.count() < kSubTargets) {
            (void)targetMarks.pushBack(at);
        }
    }
    // The marks of the last aim dropped for the new ones.
    void refresh() {
        (void)targetMarks.reset();
        ++refreshes;
    }
    // Every marker out of sight.
    void hideMarkers() {
        moveShown = 0;
        areaShown = 0;
        (void)targetMarks.reset();
    }

    Zizuz::Math::Vector3 movePoint = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 areaPoint = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
    std::uint8_t moveRoute = 0;
    std::uint8_t moveShown = 0;
    std::uint8_t areaShown = 0;
    std::uint8_t areaFlags[3] = {};
    Zizuz::PArray<Zizuz::Math::Vector3> targetMarks;
    std::uint32_t refreshes = 0;
};
