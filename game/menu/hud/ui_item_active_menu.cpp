/*
 * Builds, shows, updates and draws the parts of the field HUD: the status panel with its windows
 * and icons, the calendar, the to-do view, the action menu and the notice log. build must run
 * first, as it creates the parts; it leaves the whole item at alpha 0 until showParts raises it.
 * Callers name parts by bits, which partOf maps to items for both showing and hiding.
 * layoutStatusWindows assigns the front party members to windows, and update runs it again when an
 * icon's work changes. The status panel has an extra fade that depends on walking, kept in hudFade
 * and hudHoldTimer, which the other parts do not receive.
 */
#include "game/menu/hud/ui_item_active_menu.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/app/kx3_app.h"
#include "game/battle/hud/ui_status_window.h"
#include "game/draw/sprite_renderer.h"
#include "game/menu/hud/hud_images.h"
#include "game/menu/hud/ui_item_act_menu_view.h"
#include "game/menu/hud/ui_item_active_calendar.h"
#include "game/menu/hud/ui_item_active_todo_view.h"
#include "game/menu/hud/ui_item_notice_log_view.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kFadeCurve = 3;
constexpr float kPi = 3.14159265f;
constexpr std::uint32_t kFrontMembers = 4;
// The backing plate of the panel in "I_WINDOW2".
constexpr float kPlateX = 1550.0f;
constexpr float kPlateY = 400.0f;
// The cut is 256 by 680 texels, the size at which render draws the plate, so it is not scaled.
constexpr float kPlateTexels[4] = {656.0f, 288.0f, 912.0f, 968.0f};
// The icons' cells in "I_WINDOW2": one 88-texel cell by value.
constexpr float kIconSize = 88.0f;
constexpr float kIconLeft = 568.0f;
constexpr float kIconTop = 288.0f;
constexpr float kIconOffset[2] = {52.0f, 14.0f};

// A null app or field map comes out as null, which the callers test for. The cast is unchecked:
// the pointer has to be a FieldMap.
FieldMap* fieldOf(KX3App* app) { return app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr; }


}  // namespace

UIItem_ActiveMenu::~UIItem_ActiveMenu() {
    // The windows and icons first: the panel is their parent.
    for (UIStatusWindow*& window : statusWindows) {
        delete window;
        window = nullptr;
    }
    for (UIItem_Sprite2*& icon : statusIcons) {
        delete icon;
        icon = nullptr;
    }
    delete statusPanel;
    statusPanel = nullptr;
    delete calendar;
    calendar = nullptr;
    delete noticeLog;
    noticeLog = nullptr;
    delete activeTodo;
    activeTodo = nullptr;
    delete actMenu;
    actMenu = nullptr;
}

void UIItem_ActiveMenu::build() {
    // The item starts invisible, and showParts sets its alpha to 1.
    fadeTo(0.0f, 0.0f, 0);
    delete statusPanel;
    statusPanel = UIItem::createNode(this, 0.0f, 0.0f, 1.0f);
    for (UIStatusWindow*& window : statusWindows) {
        delete window;
        window = new UIStatusWindow();
        window->addFlags(kHudItemFlag);
        window->setParent(statusPanel);
    }
    for (UIItem_Sprite2*& icon : statusIcons) {
        delete icon;
        // Icons start with no image and an empty texture rectangle; layoutStatusWindows fills both
        // in once the icon's work has a value to show.
        icon = UIItem_Sprite2::create(statusPanel, 0.0f, 0.0f, kIconSize, kIconSize, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                      nullptr, 0.0f);
    }
    // -1 stands for nothing laid out yet, so the first other value to be shown makes update run a
    // layout.
    shownIconValue[0] = shownIconValue[1] = -1;
    // Without a field the views are still created, but with null as their data, so the pointers to
    // the parts are valid either way.
    FieldMap* field = fieldOf(getApp());
    delete calendar;
    calendar = new UIItem_ActiveCalendar();
    calendar->moveTo(UIItem_ActiveCalendar::kX, 0.0f, 0.0f, 0);
    calendar->setParent(this);
    delete noticeLog;
    noticeLog = new UIItem_NoticeLogView();
    noticeLog->setParent(this);
    noticeLog->build();
    noticeLog->setLog(field != nullptr ? &field->getNoticeLog() : nullptr);
    delete activeTodo;
    activeTodo = new UIItem_ActiveTodoView();
    activeTodo->setParent(this);
    activeTodo->build();
    activeTodo->setEntries(field != nullptr ? &field->getActiveTodo() : nullptr);
    delete actMenu;
    actMenu = new UIItem_ActMenuView();
    actMenu->setParent(this);
    actMenu->build();
    // The view keeps this pointer and reads the menu through it, so the field map's menu has to
    // stay alive while the view uses it.
    actMenu->setMenu(field != nullptr ? &field->getActionMenu().getActMenu() : nullptr);
}

// Expects exactly one bit. An unknown bit, or a part that has not been built, gives null, which
// hideParts and showParts skip.
UIItem* UIItem_ActiveMenu::partOf(std::uint32_t bit) const {
    switch (bit) {
        case kStatusPanel:
            return statusPanel;
        case kActionMenu:
            return actMenu;
        case kCalendar:
            return calendar;
        case kTodo:
            return activeTodo;
        case kNoticeLog:
            return noticeLog;
        default:
            return nullptr;
    }
}

void UIItem_ActiveMenu::hideParts(float duration, std::uint32_t flags) {
    // The mask doubles each round, so the part constants must be single bits from kStatusPanel to
    // kNoticeLog. Flags of kCalendar and kTodo together touch just those two parts.
    for (std::uint32_t bit = kStatusPanel; bit <= kNoticeLog; bit <<= 1) {
        UIItem* part = (flags & bit) != 0 ? partOf(bit) : nullptr;
        if (part != nullptr) {
            // The to-do view is told to leave before its fade starts, the counterpart of the
            // restart in showParts.
            if (bit == kTodo) {
                activeTodo->leave();
            }
            part->fadeTo(0.0f, duration, kFadeCurve);
            part->addFlags(kAutoHide);
        }
    }
}

void UIItem_ActiveMenu::showParts(float duration, std::uint32_t flags) {
    // The menu's own alpha jumps to 1 at once and only the parts fade over the duration. render
    // returns at a world alpha of 0, so without this no part would appear after build.
    fadeTo(1.0f, 0.0f, 0);
    show();
    for (std::uint32_t bit = kStatusPanel; bit <= kNoticeLog; bit <<= 1) {
        UIItem* part = (flags & bit) != 0 ? partOf(bit) : nullptr;
        if (part == nullptr) {
            continue;
        }
        part->show();
        part->fadeTo(1.0f, duration, kFadeCurve);
        // The windows are laid out on each showing, which picks up party changes made while the
        // panel was hidden.
        if (bit == kStatusPanel) {
            layoutStatusWindows();
        }
        if (bit == kTodo) {
            restartTodo();
        }
    }
}

// Rebuilds the whole panel from the party list. All windows are emptied first, so one whose member
// has left the front line cannot keep showing that character.
void UIItem_ActiveMenu::layoutStatusWindows() {
    KX3App* app = getApp();
    ++layoutCount;
    for (UIStatusWindow* window : statusWindows) {
        if (window != nullptr) {
            window->fadeTo(0.0f, 0.0f, 0);
            window->setCharacter(UIStatusWindow::kNoCharacter);
            // A detached window takes no alpha from the menu by itself; update hands it over each
            // frame and render draws the window directly.
            window->setParent(nullptr);
        }
    }
    std::uint16_t members[kFrontMembers];
    std::uint32_t count = 0;
    if (app != nullptr) {
        const CharacterList& party = app->getPartyList();
        // Members keep their party order; those not in the front line are skipped and the search
        // stops at four.
        for (std::uint32_t n = 0; n < party.m_count && count < kFrontMembers; ++n) {
            if (app->isFrontMember(party.at(n))) {
                members[count++] = party.at(n);
            }
        }
    }
    // Faces are released in all windows, and then in common, before any new character is set, so
    // the release cannot hit a face that belongs to the new layout.
    for (UIStatusWindow* window : statusWindows) {
        if (window != nullptr) {
            window->releaseFace();
        }
    }
    releaseAllStatusFaces();
    for (std::uint32_t i = 0; i < count; ++i) {
        UIStatusWindow* window = statusWindows[i];
        if (window == nullptr) {
            continue;
        }
        // The windows fill the end of the slot table. With two members they take slots kSlotCount
        // - 2 and kSlotCount - 1; with one, just the last.
        const float* slot = kSlots[kSlotCount - count + i];
        window->setCharacter(members[i]);
        window->moveTo(slot[0], slot[1], 0.0f, 0);
        window->scaleTo(1.0f, 1.0f, 0.0f, 0);
        window->fadeTo(1.0f, 0.0f, 0);
        window->setLayoutKind(UIStatusWindow::kFieldLayout);
        // Only the first count entries are written; those after them keep the positions of an
        // earlier layout.
        windowPosition[i][0] = slot[0];
        windowPosition[i][1] = slot[1];
    }
    for (std::uint32_t k = 0; k < kIconCount && app != nullptr; ++k) {
        const std::int32_t value = app->getWork(kFirstIconWork + k);
        UIItem_Sprite2* icon = statusIcons[k];
        // An icon that shows nothing keeps its old place and picture; update gives it alpha 0 and
        // render leaves it out.
        if (icon == nullptr || !iconShows(value)) {
            continue;
        }
        // Above the top window, icon 0 nearest.
        const auto at = static_cast<std::int32_t>(kSlotCount) - 1 - static_cast<std::int32_t>(count) -
                        static_cast<std::int32_t>(k);
        // With three members, icon 0 takes slot kSlotCount - 4 and icon 1 the slot before. The sum
        // is signed so that a shortage of slots gives a negative number, which ends at slot 0
        // instead of wrapping to a huge index.
        const float* slot = kSlots[std::max(at, 0)];
        icon->moveTo(slot[0] + kIconOffset[0], slot[1] + kIconOffset[1], 0.0f, 0);
        icon->sizeTo(kIconSize, kIconSize, 0.0f, 0);
        icon->setCursorRect(0.0f, 0.0f, kIconSize, kIconSize);
        icon->setImage(0, HudImages::get(*app, HudImages::kWindow2).texture, true);
        // Values count from 1: value 3 takes texel rows 464 to 552, which is 288 plus two cells of
        // 88.
        const float top = static_cast<float>(value - 1) * kIconSize + kIconTop;
        icon->animateImageUv(0, kIconLeft, top, kIconLeft + kIconSize, top + kIconSize, 0.0f, 0);
    }
}

// kNoCharacter acts as a wildcard and empties each window. Only the character is removed; the
// window keeps its place.
void UIItem_ActiveMenu::clearStatusWindows(std::uint16_t characterId) {
    for (UIStatusWindow* window : statusWindows) {
        if (window != nullptr && (characterId == UIStatusWindow::kNoCharacter || window->getCharacter() == characterId)) {
            window->setCharacter(UIStatusWindow::kNoCharacter);
        }
    }
    // Forgetting the icon values makes the next update with a visible icon and a shown panel run a
    // full layout, which also fills the windows from the party again.
    shownIconValue[0] = shownIconValue[1] = -1;
}

void UIItem_ActiveMenu::refreshStatusWindows(bool force) {
    const FieldMap* field = fieldOf(getApp());
    // Unless forced, the meters keep their old state while an event script runs or an event id is
    // set. A missing field does not block the refresh.
    if (!force && field != nullptr && (field->isEventScriptRunning() || field->m_runningEventId != 0)) {
        return;
    }
    for (UIStatusWindow* window : statusWindows) {
        if (window != nullptr && window->getCharacter() != UIStatusWindow::kNoCharacter) {
            window->refreshMeters();
        }
    }
}

void UIItem_ActiveMenu::flashStatusMeters(std::uint16_t characterId, std::int32_t meterKind, std::uint32_t flags) {
    for (std::uint32_t n = 0; n < kFrontMembers; ++n) {
        UIStatusWindow* window = statusWindows[n];
        // kNoCharacter flashes the meter in all windows, those without a character included.
        if (window != nullptr && (characterId == UIStatusWindow::kNoCharacter || window->getCharacter() == characterId)) {
            window->flashMeter(meterKind, flags);
        }
    }
}

// Searching for kNoCharacter returns the first empty window, and null means no window matches.
UIStatusWindow* UIItem_ActiveMenu::findStatusWindow(std::uint16_t characterId) const {
    for (UIStatusWindow* window : statusWindows) {
        if (window != nullptr && window->getCharacter() == characterId) {
            return window;
        }
    }
    return nullptr;
}

// An index past the last window and a window not yet built both give 0xFFFF, so callers need no
// range check of their own.
std::uint16_t UIItem_ActiveMenu::getWindowCharacter(std::uint32_t window) const {
    const UIStatusWindow* shown = window < kWindowCount ? statusWindows[window] : nullptr;
    return shown != nullptr ? shown->getCharacter() : 0xFFFF;
}

float UIItem_ActiveMenu::getHudAlpha() const {
    if (HudImages::battleRunning(getApp())) {
        return 1.0f;
    }
    // A cosine eases the linear fade at both ends: 0 gives 0, 0.25 about 0.15, 0.5 gives 0.5 and 1
    // gives 1. In battle the fade is bypassed, so the panel is fully visible whatever hudFade
    // holds.
    return (std::cos(hudFade * kPi + kPi) + 1.0f) * 0.5f;
}

void UIItem_ActiveMenu::advanceHudFade(float dt) {
    KX3App* app = getApp();
    const std::uint16_t setting = app != nullptr ? app->getSystemSaveData().getSetting(kHudDisplayWord) : 0;
    // Any setting but 1 and 2 keeps the panel up, as does a missing app. The fade is set to 1
    // directly, so switching the setting over takes effect without a transition.
    if (setting != 1 && setting != 2) {
        hudFade = 1.0f;
        return;
    }
    const FieldMap* field = fieldOf(app);
    const CharWork* controlled = field != nullptr ? field->getControlledChara() : nullptr;
    // With no controlled character the party counts as standing.
    const bool moving = controlled != nullptr && controlled->m_moveSpeed > 0.0f;
    // Setting 1 shows the panel while walking, setting 2 while standing;
    // the hold keeps the walking direction for a second after a stop.
    bool rising = setting == 1;
    // While walking, the timer is refilled each frame, and during the hold the direction stays as
    // it was. Only after the hold has run out is it flipped: setting 1 then fades the panel out
    // and setting 2 fades it in.
    if (moving) {
        hudHoldTimer = kHudHoldTime;
    } else if (hudHoldTimer > 0.0f) {
        hudHoldTimer = std::max(0.0f, hudHoldTimer - dt);
    } else {
        rising = !rising;
    }
    hudFade = std::clamp(hudFade + (rising ? kHudFadeRate : -kHudFadeRate) * dt, 0.0f, 1.0f);
}

bool UIItem_ActiveMenu::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    KX3App* app = getApp();
    // A hidden panel stops here: its windows and icons are not updated, and the walking fade and
    // hold timer stand still until it is shown again.
    if (statusPanel != nullptr && !statusPanel->isHiddenInTree()) {
        advanceHudFade(dt);
        // Windows and icons share this one alpha, made of the menu's own fade and the walking
        // fade.
        const float alpha = getWorldAlpha(true) * getHudAlpha();
        for (UIStatusWindow* window : statusWindows) {
            if (window != nullptr) {
                window->colorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
                (void)window->update(dt);
            }
        }
        for (std::uint32_t k = 0; k < kIconCount; ++k) {
            UIItem_Sprite2* icon = statusIcons[k];
            if (icon == nullptr) {
                continue;
            }
            const std::int32_t value = app != nullptr ? app->getWork(kFirstIconWork + k) : 0;
            if (iconShows(value)) {
                icon->colorTo(1.0f, 1.0f, 1.0f, alpha, 0.0f, 0);
                if (value != shownIconValue[k]) {
                    // The value is noted so that the layout runs once for each change and not
                    // every frame.
                    shownIconValue[k] = static_cast<std::int16_t>(value);
                    layoutStatusWindows();
                }
            } else {
                icon->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
            }
            (void)icon->update(dt);
        }
        (void)statusPanel->update(dt);
    }
    // These parts are updated even while hidden, unlike in render, so their own timing goes on.
    for (UIItem* child : {static_cast<UIItem*>(calendar), static_cast<UIItem*>(activeTodo),
                          static_cast<UIItem*>(actMenu), static_cast<UIItem*>(noticeLog)}) {
        if (child != nullptr) {
            (void)child->update(dt);
        }
    }
    return true;
}

void UIItem_ActiveMenu::render() {
    KX3App* app = getApp();
    if (app == nullptr || isHiddenInTree() || getWorldAlpha(true) == 0.0f) {
        return;
    }
    // The flag suppresses more than the plate: the windows and icons are inside this block and
    // disappear with it.
    if (statusPanel != nullptr && statusPanel->getWorldAlpha(true) != 0.0f && !statusPanel->isHiddenInTree() &&
        !app->checkFlag(kNoPlateFlag)) {
        const KX3App::SystemImage image = HudImages::get(*app, HudImages::kWindow2);
        const Vector4 world = getWorldColor(true);
        const Vector4 add = getWorldAddColor();
        // The plate gets the same walking fade that update gives the windows, so they fade
        // together.
        const float colour[4] = {world.getX(), world.getY(), world.getZ(), world.getW() * getHudAlpha()};
        const float addColour[4] = {add.getX(), add.getY(), add.getZ(), add.getW()};
        const float w = image.width > 0.0f ? image.width : 1.0f;
        const float h = image.height > 0.0f ? image.height : 1.0f;
        (void)drawTextureRect(image.texture, kPlateX, kPlateY, kPlateX + 256.0f, kPlateY + 680.0f, kPlateTexels[0] / w,
                              kPlateTexels[1] / h, kPlateTexels[2] / w, kPlateTexels[3] / h, 0.0f, colour, addColour,
                              nullptr, 0);
        // Windows come after the plate because later quads cover earlier ones; the icons follow on
        // top.
        for (UIStatusWindow* window : statusWindows) {
            if (window != nullptr) {
                window->render();
            }
        }
        for (std::uint32_t k = 0; k < kIconCount; ++k) {
            if (statusIcons[k] != nullptr && iconShows(app->getWork(kFirstIconWork + k))) {
                statusIcons[k]->render();
            }
        }
    }
    // Later parts cover earlier ones where they overlap, so the notice log is topmost.
    for (UIItem* child : {static_cast<UIItem*>(calendar), static_cast<UIItem*>(activeTodo),
                          static_cast<UIItem*>(actMenu), static_cast<UIItem*>(noticeLog)}) {
        if (child != nullptr && !child->isHiddenInTree()) {
            child->render();
        }
    }
}

// The entries are refreshed before the view restarts, so that it begins with current ones. The
// view must exist; showParts calls this only after finding it. Without entries the view is still
// restarted.
void UIItem_ActiveMenu::restartTodo() {
    KX3App* app = getApp();
    UIItem_ActiveTodo* entries = activeTodo->getEntries();
    if (app != nullptr && entries != nullptr) {
        app->refreshTodo(*entries);
    }
    activeTodo->restart();
}
