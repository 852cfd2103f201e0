// Field screens, the HUD, the character monitors and the popup area's
// drawables; the menu openers, duct mode, the world's pause, closing every
// window before a map change, and the effect handles the field keeps.
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/camp/charge_gauge.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/field/field_state_flags.h"
#include "game/missions/minimap_work.h"
#include "game/objects/object_work.h"

namespace {

constexpr std::uint16_t kRefusalSound = 35004;
constexpr std::uint16_t kNoteOpenSound = 35030;
constexpr std::uint16_t kPauseOpenSound = 35031;
constexpr std::uint32_t kRideEffect = 1029;
constexpr float kPopupClose = 0.2f;
// The screen-dim level a focus effect darkens the screen to.
constexpr float kFocusDimLevel = 0.2f;
// The marks (character popups) the field closes of every character.
constexpr std::uint8_t kCharaMarks[] = {24, 28, 29, 30, 31, 36, 37, 38, 39};

// Lets go of the handle and stops its effect; the work no longer writes
// into the handle, which may hold a newer effect by the time it ends.
void stopHandle(EffectPlayWork*& handle, bool immediate) {
    EffectPlayWork* work = handle;
    if (work == nullptr) {
        return;
    }
    handle = nullptr;
    // The back link is cut only when it names this very handle; a work that reports to another
    // handle keeps that link.
    if (work->handleSlot == &handle) {
        work->handleSlot = nullptr;
    }
    work->stop(immediate);
}

// A screen about to open: the spotlight goes and the application's screen
// effect ends over 0.2 s.
void leaveForScreen(FieldMap& field) {
    field.stopSpotlight();
    // The HUD's full-screen effects end as a menu takes the screen.
    stopScreenEffect(field.getScreenEffects(), -1, false);
    field.hidePlaceWindows(0.2f);
    field.noteStep("endScreenEffect");
}

bool canOpen(const FieldMenuBase* menu) { return menu != nullptr && !menu->isOpen(); }

}  // namespace

void FieldMap::releasePopupDrawables() {
    m_popups.releaseDrawLayers();
    noteStep("releasePopupDrawables");
}

void FieldMap::releaseMonitors() {
    m_monitors.release(MonitorMgr::kCount);
    noteStep("releaseMonitors");
}

bool FieldMap::openCampMenu(std::int32_t page, std::int32_t option) {
    // Flag 852 bars page 3 and flag 851 bars page 2, while other pages open under either. With
    // only 852 set, page 2 passes this test and page 3 gets the refusal sound.
    const bool barred = app == nullptr || (app->getStateFlags() & StateFlag::kMenusBarred.mask) != 0 ||
                        (app->checkFlag(852) && page == 3) || (app->checkFlag(851) && page == 2);
    const CharWork* player = getPlayerChara();
    // A player whose fall time is anything but exactly 0 is refused too. Without a player the test
    // is skipped and the menu may open.
    if (barred || (player != nullptr && player->m_fallTime != 0.0f)) {
        if (app != nullptr) {
            (void)app->playSe(kRefusalSound, 1.0f);
        }
        return false;
    }
    // From here on the spotlight, the screen effects and the place windows are already ending,
    // even when the menu check below makes the method return false.
    leaveForScreen(*this);
    CampMenu* menu = m_heap.campMenu;
    if (!canOpen(menu)) {
        return false;
    }
    // The menu lists the current team as it now stands.
    app->refreshCurrentTeam(true);
    menu->open(page, option);
    return true;
}

bool FieldMap::openNoteMenu(std::int32_t page) {
    if (app == nullptr || (app->getStateFlags() & StateFlag::kMenusBarred.mask) != 0) {
        return false;
    }
    leaveForScreen(*this);
    NoteMenu* menu = m_heap.noteMenu;
    if (!canOpen(menu)) {
        return false;
    }
    // The menu can still refuse, so its result picks the sound (35030 when it opened, 35004 when
    // not) and is also what the caller gets.
    const bool opened = menu->open(false, static_cast<std::int16_t>(page));
    (void)app->playSe(opened ? kNoteOpenSound : kRefusalSound, 1.0f);
    return opened;
}

// Differs from the camp and note menus: the menus-barred state isn't tested, and the spotlight and
// screen effects are left running. Only a null or already open menu ends the method before open()
// is called.
bool FieldMap::openPauseMenu() {
    PauseMenu* menu = m_heap.pauseMenu;
    if (!canOpen(menu)) {
        return false;
    }
    const bool opened = menu->open();
    if (app != nullptr) {
        (void)app->playSe(opened ? kPauseOpenSound : kRefusalSound, 1.0f);
    }
    return opened;
}

bool FieldMap::openRouteMenu() {
    leaveForScreen(*this);
    RouteMenuBase* route = m_heap.route;
    if (route == nullptr || route->isActive()) {
        return false;
    }
    route->open(false);
    // Success is read from the menu's state after open(), so a menu that declined to start gives
    // false.
    return route->isActive();
}

// Part bit 0x20 stands for the charge gauge, and the action menu gets the whole mask. A mask of
// 0x21 therefore fades in both, while 0x01 ends after the action menu.
void FieldMap::showFieldHud(float time, std::uint32_t parts) {
    if (app == nullptr || (app->getStateFlags() & StateFlag::kHudHidden.mask) != 0) {
        return;
    }
    m_actionMenu.fadeIn(time, parts);
    FieldChargeGauge* gauge = getChargeGauge();
    if ((parts & 0x20) == 0 || gauge == nullptr) {
        return;
    }
    gauge->fadeIn(time);
    const BattleProcBase* battle = app->getBattleProc();
    if (battle != nullptr && battle->isActive()) {
        // An active battle without an AP source leaves the gauge's old source and position in
        // place; the gauge has already begun to fade in by then.
        if (battle->getApSource() == nullptr) {
            return;
        }
        // Under the battle interface's items, at the lower left.
        gauge->source = battle->getApSource();
        gauge->setPosition(0.0f, 913.0f);
        return;
    }
    // The lower left corner: the party panel holds the right edge.
    gauge->source = nullptr;
    gauge->setPosition(0.0f, 978.0f);
}

// Works without the application and without a look at the HUD-hidden state, so the HUD can be
// taken away in states where showFieldHud does nothing.
void FieldMap::hideFieldHud(float time, std::uint32_t parts) {
    m_actionMenu.fadeOut(time, parts);
    if (FieldChargeGauge* gauge = getChargeGauge(); gauge != nullptr && (parts & 0x20) != 0) {
        gauge->fadeOut(time);
    }
}

void FieldMap::showMinimap() {
    if (app == nullptr || (app->getStateFlags() & StateFlag::kHudHidden.mask) != 0) {
        return;
    }
    if (m_heap.minimap != nullptr) {
        m_heap.minimap->startFadeIn();
    }
    if (MinimapWork* work = getMinimapWork(); work != nullptr) {
        work->show();
    }
}

void FieldMap::enterDuctMode() {
    // The duct state bit is also the guard: once it is set, a second call returns here, so the
    // warp, the camera flag and the minimap values are applied once per entry.
    if (app == nullptr || (app->getStateFlags() & StateFlag::kDuct.mask) != 0) {
        return;
    }
    app->setStateFlags(app->getStateFlags() | StateFlag::kDuct.mask);
    warpToLookPoint(0.5f);
    cameraMngr.setFlags(0x80);
    // The walking speed is replaced, not scaled, and its earlier value isn't kept here. Run and
    // dash keep theirs.
    m_moveTuning.walk = m_moveTuning.ductWalk;
    if (m_heap.minimap != nullptr) {
        m_heap.minimap->m_scale = 2.0f;
        m_heap.minimap->m_viewValues[1] = 1.0f;
        m_heap.minimap->m_viewValues[3] = 4.0f;
    }
    m_playerControl.reset();
}

void FieldMap::pauseWorld(bool cameraFollows) {
    if (app != nullptr) {
        app->setFilterLerp(0.0f, cameraFollows, 0.0f, 0);
    }
    // Set even without an application, so the field's own pause doesn't depend on the filter call
    // above. resumeWorld mirrors this with 1.0 and 0.
    m_worldPaused = 1;
}

void FieldMap::resumeWorld() {
    if (app != nullptr) {
        app->setFilterLerp(1.0f, false, 0.0f, 0);
    }
    m_worldPaused = 0;
}

void FieldMap::closeAllWindows() {
    // The two prompt popups fade over 0.2 s and the other windows close with a time of 0. The
    // field's own windows come before the null test, so they close even when there is no
    // application to close the system dialog and the point display.
    m_actionPopup.close(kPopupClose);
    m_buttonPopup.close(kPopupClose);
    m_msgWindow.close(0.0f);
    for (PopupMsgWindow& window : m_popupWindows) {
        window.close(0.0f);
    }
    for (ListMenu& menu : m_listMenus) {
        menu.close(0.0f);
    }
    for (ButtonMenu& menu : m_buttonMenus) {
        menu.close(0.0f);
    }
    if (app == nullptr) {
        return;
    }
    app->closeSystemDialog(true);
    if (LikeLvMgr* like = app->getLikeLvMgr()) {
        like->hidePointInfo(true);
    }
}

void FieldMap::closeCharaPopups() {
    m_actionPopup.close(0.0f);
    m_buttonPopup.close(0.0f);
}

void FieldMap::setFocusEffect(CharWork* character, bool on) {
    (void)on;
    if (character != nullptr) {
        return;
    }
    stopHandle(m_focusEffect, false);
    if (app != nullptr) {
        app->setScreenDimLevel(kFocusDimLevel);
    }
}

void FieldMap::stopCharaMarks() {
    // List 0 stores the characters as untyped pointers, so each entry is cast back, and null
    // entries are passed over.
    for (void* entry : m_objectLists[0]) {
        if (auto* character = static_cast<CharWork*>(entry)) {
            for (const std::uint8_t kind : kCharaMarks) {
                character->closePopup(kind, true);
            }
        }
    }
}

void FieldMap::stopCharaActFx() {
    for (void* entry : m_objectLists[0]) {
        if (auto* character = static_cast<CharWork*>(entry)) {
            if (EffectPlayWork* effect = character->m_actionFx) {
                effect->stop(true);
            }
        }
    }
}

void FieldMap::setMapObjectsAnimationHold(bool hold) {
    for (ObjectWork* object : m_mapObjects) {
        // Only objects whose flag bit 0x1 is set take the hold or its release; the others keep the
        // state they had.
        if (object != nullptr && (object->getFlags() & 0x1) != 0) {
            object->setAnimationHold(hold ? 1 : 0);
        }
    }
}

void FieldMap::startRideEffect(const Zizuz::Math::Vector3& position, float angle) {
    // One ride effect at a time: while the handle is filled, a new position or angle is ignored.
    // stopRideEffect or releaseEffectHandles has to empty it before another can start.
    if (m_rideEffect != nullptr || app == nullptr) {
        return;
    }
    const Zizuz::Math::Matrix4 rotation = Zizuz::Math::Matrix4::rotationY(angle);
    EffectPlayWork* work = app->getEffectMgr().playEffectById(kRideEffect, nullptr, &position, &rotation, nullptr,
                                                              nullptr, nullptr, nullptr, 0, 0.0f);
    if (work != nullptr) {
        m_rideEffect = work;
        // Links the work back to the field's handle. stopHandle compares against this address
        // before it cuts the link.
        work->handleSlot = &m_rideEffect;
    }
}

void FieldMap::stopRideEffect() { stopHandle(m_rideEffect, false); }
void FieldMap::stopEffectA() { stopHandle(m_effectHandleA, false); }
void FieldMap::stopEffectB() { stopHandle(m_effectHandleB, false); }
void FieldMap::stopEffectC() { stopHandle(m_effectHandleC, false); }
// The engage marker is the one that stops immediately; the single stops around it pass false.
void FieldMap::stopEngageMarker() { stopHandle(m_engageMarker, true); }
void FieldMap::stopSpotlight() { stopHandle(m_spotlightEffect, false); }

// Stops the effect behind each listed handle immediately. stopHandle sets a handle to null as it
// goes, so a second call finds nothing to stop. An effect handle added to the field has to be
// added to this list to be covered.
void FieldMap::releaseEffectHandles() {
    for (EffectPlayWork** handle : {&m_spotlightEffect, &m_rideEffect, &m_effectHandleA, &m_effectHandleB,
                                    &m_effectHandleC, &m_engageMarker, &m_followPointEffect, &m_focusEffect}) {
        stopHandle(*handle, true);
    }
}

void FieldMap::updateHighSpeedToggle() {
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->update();
    }
}

void FieldMap::advanceHighSpeedIndicator(float step) {
    // The base scene takes its step first, then the field's own mode advances by the same amount
    // if there is one.
    FieldScene::advanceHighSpeedIndicator(step);
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->advance(step);
    }
}
