/*
 * Runs the character viewer as a stack of states inside a field map. start loads the image,
 * character and widgets and takes the camera and HUD from the field; update then runs the top
 * state before the widgets, and render draws the widgets on a plane in front of the field camera.
 * stateMain turns pad presses and the menu's request codes into changes, and pushes further states
 * for fades, photo, help and questions. States are pushed in reverse, so the last one pushed runs
 * first. Reaching kEnded stops updating and drawing, and finish then either gives everything back
 * or moves on to another map.
 */
#include "game/title/viewer/viewer_mode.h"

#include <utility>

#include "framework/core/text_helpers.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/screenshot.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/app/viewer_progress.h"
#include "game/camera_effects/camera_world.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/missions/field_windows.h"
#include "game/title/field_screens.h"
#include "game/title/viewer/viewer_math.h"

namespace CharaViewer {

namespace {

constexpr const char* kViewerImage = "I_CHARAVIEWER";
constexpr const char* kTutorialFunction = "TU_CharaViewer";
constexpr const char* kDefaultEntry = "DefaultEntry";
// Game actions and logical pad actions of the viewer.
constexpr std::int32_t kConfirm = 1000;
constexpr std::int32_t kCancel = 1001;
constexpr std::uint32_t kPadPhoto = 0;
constexpr std::uint32_t kPadAction = 3;
constexpr std::uint32_t kPadHeadLook = 8;
constexpr std::uint32_t kPadExit = 9;
constexpr std::uint32_t kPadHelp = 10;
constexpr std::uint32_t kPadHeight = 11;
constexpr std::uint32_t kHeld = 0;
constexpr std::uint32_t kPressed = 1;
// Sounds.
constexpr std::uint16_t kSeRefused = 35004;
constexpr std::uint16_t kSeExit = 35003;
constexpr std::uint16_t kSeHelp = 35002;
constexpr std::uint16_t kSePhoto = 30176;
constexpr std::uint16_t kSeMenu = 35006;
// Texts of the questions.
constexpr std::int32_t kExitQuestion = 1313;
constexpr std::int32_t kVrWarning = 1315;
constexpr std::int32_t kVrWarningYes = 1316;
constexpr std::int32_t kVrWarningNo = 1317;
constexpr std::int32_t kDialogUtf8 = 3;
constexpr float kDialogDistance = 2.0f;
// The camera control flags the viewer sets on the field camera.
constexpr std::uint32_t kViewerCameraFlags = 0x54;
constexpr std::uint32_t kViewerCameraMark = 0x20;
// The 2D layer's depth and draw-mode override while the menu and the key
// guide draw in VR, and their defaults.
constexpr float kVrWidgetDepth = 0.2f;
constexpr std::int32_t kVrWidgetOverride = 62;
constexpr float kWidgetDepth = 10.0f;
constexpr std::int32_t kWidgetOverride = 63;
constexpr float kModeFadeTime = 0.3f;
// The field HUD fades away while the viewer runs.
constexpr float kHudFadeTime = 0.25f;
constexpr std::uint32_t kAllHudParts = 0xFF;
// Fade states of a channel: 1 rising, 2 falling.
constexpr std::int32_t kFadeRising = 1;
constexpr std::int32_t kFadeFalling = 2;

KX3App* modeApp() { return getApp(); }

void playViewerSe(std::uint16_t id) {
    if (KX3App* a = modeApp(); a != nullptr) {
        (void)a->playSe(id, 1.0f);
    }
}

}  // namespace

// The position in this table is the state's number, so it must keep the order of the State
// enumerators: stateMain is entry 1, stateHelp entry 9 and stateVrActionWarning entry 17. A state
// added to the enum needs its entry at the same place here, with nullptr where it has no handler.
const ViewerMode::Stack::Handler ViewerMode::kHandlers[kStateCount] = {
    nullptr,
    &ViewerMode::stateMain,
    &ViewerMode::stateApplyChange,
    &ViewerMode::stateFadeIn,
    &ViewerMode::stateFadeOut,
    &ViewerMode::stateShowUi,
    &ViewerMode::stateHideUi,
    &ViewerMode::statePhotoPrepare,
    &ViewerMode::statePhoto,
    &ViewerMode::stateHelp,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    &ViewerMode::stateVrActionWarning,
    &ViewerMode::stateExitConfirm,
    &ViewerMode::stateLeaving,
    nullptr,
};

// The field may be null here, since start checks it. In kIdle both update and render return early,
// so nothing happens before start.
ViewerMode::ViewerMode(FieldMap* field) : m_field(field) { m_stack.reset(kIdle); }

ViewerMode::~ViewerMode() {
    delete m_chara;
    m_chara = nullptr;
    destroyWidgets();
    // finish sets the handle to 0 after its own unload, so the image is released here only if it
    // is still held.
    if (m_imageHandle != 0 && modeApp() != nullptr && modeApp()->getAssetLoader() != nullptr) {
        (void)modeApp()->getAssetLoader()->unload(m_imageHandle, 0);
    }
}

// The pointers are cleared because start builds only the widgets that are null, and because both
// finish and the destructor come through here.
void ViewerMode::destroyWidgets() {
    delete m_menu;
    m_menu = nullptr;
    delete m_keyHelp;
    m_keyHelp = nullptr;
    delete m_help;
    m_help = nullptr;
    delete m_saveIcon;
    m_saveIcon = nullptr;
}

void ViewerMode::hideFieldHud() {
    // Only the parts shown now come back at the finish; a map change shows
    // the next map's HUD, which the start there hides again.
    m_hudParts |= m_field->getActionMenu().getShownParts();
    m_field->hideFieldHud(kHudFadeTime, kAllHudParts);
    FieldMinimapSettings* minimap = m_field->getHeapMembers().minimap;
    // Once true, this stays true over a map change, until restoreFieldHud clears it, so a minimap
    // already hidden at a later start still comes back at the end.
    m_minimapWasShown = m_minimapWasShown || (minimap != nullptr && minimap->isVisible());
    m_field->hideMinimap();
}

// Called only when the viewer is really over, not on the way to another map. Clearing both
// memories makes a second call do nothing.
void ViewerMode::restoreFieldHud() {
    if (m_hudParts != 0) {
        m_field->showFieldHud(kHudFadeTime, m_hudParts);
    }
    if (m_minimapWasShown) {
        m_field->showMinimap();
    }
    m_hudParts = 0;
    m_minimapWasShown = false;
}

void ViewerMode::setKeyHelpVisible(bool on) {
    if (m_keyHelp != nullptr) {
        m_keyHelp->setVisible(on);
    }
}

const DataTable* ViewerMode::table() const { return modeApp() != nullptr ? modeApp()->getTables().charaViewer : nullptr; }

// Used for the first start and again after a map change. The image and widgets left by a finish
// that went on to another map are kept, while the character, the map row and the tutorial are set
// up anew each time.
void ViewerMode::start() {
    KX3App* a = modeApp();
    if (a == nullptr || m_field == nullptr) {
        // Without an app or a field the viewer goes straight to kEnded, where update and render
        // touch neither.
        m_stack.reset(kEnded);
        m_stack.run(0.0f);
        return;
    }
    if (m_image == nullptr) {
        if (FAssetLoader* loader = a->getAssetLoader(); loader != nullptr) {
            // A result of 0 means loaded. On failure the handle goes back to 0 so that no unload
            // is tried later, and the menu is built with a null image.
            if (loader->load(kViewerImage, &m_imageHandle, nullptr, nullptr) == 0) {
                m_image = findAssetObject<Zizuz::PRendering::PTexture2D>(loader, kViewerImage);
            } else {
                m_imageHandle = 0;
            }
        }
    }
    delete m_chara;
    m_chara = new Chara(*m_field);
    // m_charaId is -1 until a character has been picked in the menu. The pick is stored there by
    // the change in applyMenuRequest, so it outlives the map change that deletes m_chara.
    const std::int16_t id = m_charaId == -1 ? kDefaultChara : m_charaId;
    const DataTable* rows = table();
    // A failed load is only logged: m_chara stays non-null and the viewer starts anyway.
    if (!m_chara->load(rows != nullptr ? rows->findChara(id) : nullptr)) {
        frameworkLog(1, "CharaViewer: no character %d to show\n", static_cast<int>(id));
    }
    if (m_menu == nullptr) {
        m_menu = new Menu();
        m_menu->build(m_image, id);
        m_menu->hide();
    }
    if (m_keyHelp == nullptr) {
        m_keyHelp = new KeyHelp();
        m_keyHelp->build();
    }
    if (m_help == nullptr) {
        m_help = new Help();
        m_help->build();
    }
    if (m_saveIcon == nullptr) {
        m_saveIcon = new SaveIcon();
        m_saveIcon->build();
    }
    m_tutorial.init();
    m_tutorialWasRunning = false;
    m_mapRow = rows != nullptr ? rows->findMap(a->getCurrentMapName()) : nullptr;
    if (m_mapRow == nullptr) {
        frameworkLog(1, "could not find map param\n");
        // A map without a row of its own borrows the first row of the table. With no table or no
        // rows m_mapRow stays null, and that is what the camera's begin receives.
        m_mapRow = rows != nullptr && rows->mapParams.count() != 0 ? &rows->mapParams[0] : nullptr;
    }
    // The viewer takes the camera from the field's follow; a finish gives
    // back what it took.
    KX3CameraMngr& camera = m_field->getCameraMngr();
    // Must be read before setFlags, or nothing would count as taken. If the camera already has
    // 0x04, then 0x54 & ~0x04 gives 0x50, and finish clears only those bits. At a start after a
    // map change the flags may already be set, which adds 0, and the |= keeps the earlier 0x50.
    m_takenCameraFlags |= kViewerCameraFlags & ~camera.getFlags();
    camera.setFlags(kViewerCameraFlags);
    camera.setSecondFlags(kViewerCameraMark);
    hideFieldHud();
    if (FieldHighSpeedBase* highSpeed = m_field->getHeapMembers().highSpeedMode; highSpeed != nullptr) {
        highSpeed->setLock(2);
    }
    m_exitHold = 0;
    a->viewerFlag = 1;
    m_stack.reset(kMain);
    frameworkLog(2, "CharaViewer: started on %s with character %d\n", a->getCurrentMapName(), static_cast<int>(id));
}

// Returns true when the viewer is over and false when it goes on to another map. Only the first
// case gives back the image, the widgets, the camera flags and the HUD; the character goes in
// both.
bool ViewerMode::finish() {
    const DataTable* rows = table();
    bool over = true;
    // A valid m_pendingMap selects the map change; a negative or too large index counts as the
    // end. Rows being non-null also proves that the app exists, because table returns null without
    // one, so the other branch uses modeApp() unchecked.
    if (m_pendingMap < 0 || rows == nullptr || static_cast<std::uint32_t>(m_pendingMap) >= rows->mapParams.count()) {
        if (m_imageHandle != 0 && modeApp() != nullptr && modeApp()->getAssetLoader() != nullptr) {
            (void)modeApp()->getAssetLoader()->unload(m_imageHandle, 0);
        }
        m_imageHandle = 0;
        m_image = nullptr;
        destroyWidgets();
        m_tutorial.finish();
        if (KX3App* a = modeApp(); a != nullptr) {
            a->viewerFlag = 0;
        }
        if (m_field != nullptr) {
            m_field->getCameraMngr().clearSecondFlags(kViewerCameraMark);
            m_field->getCameraMngr().clearFlags(m_takenCameraFlags);
            m_takenCameraFlags = 0;
            restoreFieldHud();
        }
    } else {
        (void)modeApp()->requestMapChange(rows->mapParams[static_cast<std::uint32_t>(m_pendingMap)].mapName.text(),
                                      kDefaultEntry, 0, false, false);
        // Used up here, so that the finish after the next map ends the viewer instead of asking
        // for the same map again.
        m_pendingMap = -1;
        over = false;
    }
    m_stack.reset(kIdle);
    m_stack.run(0.0f);
    delete m_chara;
    m_chara = nullptr;
    if (m_field != nullptr) {
        m_field->setViewerChara(nullptr);
    }
    frameworkLog(2, over ? "CharaViewer: over\n" : "CharaViewer: on to another map\n");
    return over;
}

void ViewerMode::update(float dt) {
    // The state runs before the widgets, so stateMain reads the request code that the menu left in
    // its update of the frame before. The state is read again afterwards, because the run may have
    // ended the viewer.
    m_stack.run(dt);
    const std::int32_t state = m_stack.getCurrent();
    if (state == kIdle || state == kEnded) {
        return;
    }
    if (m_menu != nullptr) {
        (void)m_menu->update(dt);
    }
    if (m_help != nullptr) {
        (void)m_help->update(dt);
    }
    if (m_saveIcon != nullptr) {
        const bool visible = m_photoTimer > 0.0f;
        // The fade is started only when the visibility changes; starting it each frame would keep
        // setting it back. The icon appears at once and fades out over 0.3 seconds.
        if (visible != m_saveIcon->m_visibleMark) {
            if (visible) {
                m_saveIcon->fadeTo(1.0f, 0.0f, 0);
            } else {
                m_saveIcon->fadeTo(0.0f, 0.3f, 2);
            }
            m_saveIcon->m_visibleMark = visible;
        }
        (void)m_saveIcon->update(dt);
    }
    if (m_keyHelp != nullptr) {
        (void)m_keyHelp->update(dt);
    }
    // Counts down to exactly 0 and no further: 0.01 left with a dt of 0.016 gives 0. While it is
    // above 0 the icon shows and mainInput refuses another photo.
    m_photoTimer = m_photoTimer - dt > 0.0f ? m_photoTimer - dt : 0.0f;
}

void ViewerMode::render() {
    const std::int32_t state = m_stack.getCurrent();
    if (state == kIdle || state == kEnded) {
        return;
    }
    // Drawn before the sprite camera is set, so the icon does not lie on the plane that the other
    // widgets share.
    if (m_saveIcon != nullptr) {
        m_saveIcon->render();
    }
    // The rest lies on the plane in front of the field camera.
    const bool vr = m_field->isVrMode();
    float plane[16];
    viewerPlane(m_field->getCameraMngr().getWorldMatrix(), vr, plane);
    const SpriteCameraGuard camera;
    setSpriteCamera(plane);
    if (vr) {
        setSpriteDepth(kVrWidgetDepth);
        setSpriteTechniqueOverride(kVrWidgetOverride);
    }
    if (m_menu != nullptr) {
        m_menu->render3D(plane);
    }
    if (m_keyHelp != nullptr) {
        m_keyHelp->render3D(plane);
    }
    // The depth and the override are set for the sprite layer as a whole, so they go back to their
    // defaults before the help is drawn; otherwise the help and later sprites would take the VR
    // values.
    if (vr) {
        setSpriteDepth(kWidgetDepth);
        setSpriteTechniqueOverride(kWidgetOverride);
    }
    if (m_help != nullptr) {
        m_help->render3D(plane);
    }
}

// A snapshot of the viewer's state; -1 stands for a character or menu that does not exist.
Viewer::Impl::Progress ViewerMode::getProgress() const {
    Progress progress;
    progress.state = m_stack.getCurrent();
    progress.charaState = m_chara != nullptr ? m_chara->getState() : -1;
    progress.menuState = m_menu != nullptr ? m_menu->getState() : -1;
    progress.menuRow = m_menu != nullptr ? m_menu->getRow() : -1;
    progress.yaw = m_camera.getYaw();
    progress.pitch = m_camera.getPitch();
    progress.distance = m_camera.getDistance();
    return progress;
}

bool ViewerMode::pressedAction(std::int32_t action) const {
    return modeApp() != nullptr && modeApp()->checkAction(action, kPressed);
}

bool ViewerMode::pressedPad(std::uint32_t action) const {
    return modeApp() != nullptr && modeApp()->isPadAction(action, kPressed, false);
}

// Gathers one frame of camera input. Without an app it returns the default input. Stick 1 feeds
// the right-hand values and stick 0 only the left vertical one, both read through the same vector,
// so each must be copied out before the next read.
ViewerCameraInput ViewerMode::readCameraInput() const {
    ViewerCameraInput input;
    KX3App* a = modeApp();
    if (a == nullptr) {
        return input;
    }
    Zizuz::Math::Vector3 stick;
    bool fromStick = false;
    (void)a->getStickVector(stick, 1, false, 0, &fromStick);
    input.rightX = stick.getX();
    input.rightY = stick.getY();
    (void)a->getStickVector(stick, 0, false, 0, &fromStick);
    input.leftY = stick.getY();
    input.zoomInHeld = a->isPadAction(4, kHeld, false);
    input.zoomOutHeld = a->isPadAction(5, kHeld, false);
    input.focusFarHeld = a->isPadAction(6, kHeld, false);
    input.focusNearHeld = a->isPadAction(7, kHeld, false);
    input.heightHeld = a->isPadAction(kPadHeight, kHeld, false);
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    a->getMouseDelta(&dx, &dy);
    input.mouseX = static_cast<float>(dx);
    input.mouseY = static_cast<float>(dy);
    input.mouseCamera = a->getSettings().m_mouseCamera;
    input.mouseSpeed = a->getSettings().m_cameraSpeed;
    input.speedSetting = static_cast<std::int16_t>(a->getSystemSetting(CameraWorld::kSettingCameraSpeed));
    input.invertX = a->getSystemSetting(CameraWorld::kSettingInvertHorizontal) == 1;
    input.invertY = a->getSystemSetting(CameraWorld::kSettingInvertVertical) == 1;
    return input;
}

void ViewerMode::updateCamera(float dt) {
    KX3App* a = modeApp();
    if (a == nullptr || m_field == nullptr) {
        return;
    }
    const ViewerProgress progress(a->getSystemSaveData());
    m_camera.update(dt, readCameraInput(), m_field->getCameraMngr(), a->getDepthOfField(), m_field->isVrMode(),
                    progress.getVrCameraMode());
}

// Switches the camera and the menu together. Some states switch only one of them directly: the
// exit question turns off just the menu, as the camera is not updated while it is open.
void ViewerMode::setInputEnabled(bool on) {
    m_camera.setInputEnabled(on);
    if (m_menu != nullptr) {
        m_menu->setInputEnabled(on);
    }
}

// Called on every frame of stateMain, and leaves at once while the tutorial runs or once it is
// marked as seen.
void ViewerMode::startTutorial() {
    KX3App* a = modeApp();
    if (a == nullptr || m_tutorial.isRunning() || a->isTutorialSeen(ViewerProgress::kViewerTutorial)) {
        return;
    }
    if (!startScriptFunction(a->getSystemScript(), &m_tutorial, kTutorialFunction, false, true, false, true)) {
        // Without its tutorial the viewer still takes input.
        frameworkLog(1, "CharaViewer: %s cannot be started\n", kTutorialFunction);
        // Marking it as seen after a failed start keeps the next frame from trying, and logging,
        // again.
        a->setTutorialSeen(ViewerProgress::kViewerTutorial);
        setInputEnabled(true);
        return;
    }
    setInputEnabled(false);
}

void ViewerMode::stateMain(float dt) {
    KX3App* a = modeApp();
    if (m_stack.isFirstFrame()) {
        m_camera.begin(m_chara, m_mapRow, m_field->getCameraMngr(), a->getDepthOfField());
        setInputEnabled(true);
        setKeyHelpVisible(true);
        if (m_menu != nullptr) {
            m_menu->open();
        }
    }
    startTutorial();
    if (m_tutorial.isRunning()) {
        m_tutorial.update(dt);
        m_tutorialWasRunning = true;
        if (!m_tutorial.isRunning()) {
            // Must be set in the frame the tutorial ends, or startTutorial would start it again in
            // the next one.
            a->setTutorialSeen(ViewerProgress::kViewerTutorial);
            setInputEnabled(true);
        }
    } else if (m_tutorialWasRunning) {
        m_tutorialWasRunning = false;
    }
    // A pending menu request goes before the pad, so one frame cannot handle both, for example a
    // picked costume and an exit press.
    if (!m_tutorial.isRunning() && (m_menu == nullptr || m_menu->requestCode() == 0)) {
        mainInput();
    }
    applyMenuRequest();
    if (m_menu != nullptr) {
        // While the character is busy the menu may not decide, which keeps a second change from
        // being requested on top of the first.
        m_menu->setCanDecide(m_chara == nullptr || !m_chara->isBusy());
    }
    if (m_chara != nullptr) {
        m_chara->update(dt);
    }
    updateCamera(dt);
}

void ViewerMode::openHelp() {
    playViewerSe(kSeHelp);
    setInputEnabled(false);
    // The help has to be opened before its state runs, because stateHelp takes a help in kIdle as
    // closed and leaves.
    if (m_help != nullptr) {
        m_help->open(m_menu);
    }
    m_stack.push(kHelp);
}

// Turns the menu's code into work: 1 character, 2 costume, 3 to 5 attachments, 6 colour, 7 action,
// 8 map, 9 end. Code 7 is played directly and the rest goes through applyRequest.
void ViewerMode::applyMenuRequest() {
    if (m_menu == nullptr || m_menu->requestCode() == 0) {
        return;
    }
    Menu* menu = m_menu;
    Chara* chara = m_chara;
    const std::int32_t code = menu->requestCode();
    // In VR this runs some frames later, from stateApplyChange, and reads the menu's values only
    // then. The menu and the character are captured as plain pointers, so both must live until it
    // has run.
    std::function<void()> change;
    if (code == 1) {
        change = [this, menu, chara]() {
            const DataTable* rows = table();
            const DataTable::CharaParam* row = rows != nullptr ? rows->findChara(menu->charaId()) : nullptr;
            if (row != nullptr && chara != nullptr) {
                chara->requestChara(row);
                m_charaId = static_cast<std::int16_t>(menu->charaId());
            }
        };
    } else if (code == 2) {
        change = [menu, chara]() { chara->setCostume(menu->costume()); };
    } else if (code >= 3 && code <= 5) {
        change = [menu, chara, code]() {
            // The codes map onto the menu's attachment kinds 0 to 2: code 4 gives kind 1, which
            // selectedAttachment reads from m_selections[1].
            const auto kind = static_cast<std::uint32_t>(code - 3);
            chara->setAttachment(kind, menu->selectedAttachment(kind));
        };
    } else if (code == 6) {
        change = [menu, chara]() { chara->setColor(menu->color()); };
    }
    if (code == 7) {
        playSelectedAction(menu->selectedAction(), menu->selectedActionWarns());
        return;
    }
    // The changes for codes 2 to 6 use the character without checking it, so they stop here. Code
    // 1 checks it inside its change, and 8 and 9 do not need one.
    if (code >= 2 && code <= 6 && chara == nullptr) {
        return;
    }
    applyRequest(code, std::move(change), menu->selectedMap());
}

// At most one press is handled per frame, and the order of the checks decides which. Each branch
// returns, so the cancel that closes the menu cannot also reopen it through the next check.
void ViewerMode::mainInput() {
    const bool vr = m_field->isVrMode();
    const bool busy = m_chara != nullptr && m_chara->isBusy();
    // Kept from the frame before, because on the frame of release the button is no longer held and
    // m_exitHold drops to 0. After 5 held frames, hold is still 5 here and can be compared with
    // kExitHoldFrames.
    const std::int32_t hold = m_exitHold;
    if (vr) {
        m_exitHold = modeApp()->isPadAction(kPadExit, kHeld, false) ? m_exitHold + 1 : 0;
    }
    const bool navigable = m_menu == nullptr || m_menu->isNavigable();
    if (m_menu != nullptr && m_menu->isShown() && m_menu->isOpenOrNavigating() && pressedAction(kCancel)) {
        m_menu->close();
        // The camera's offset goes with the menu, 1 for closed and 0 for open, so every place here
        // that opens or closes it sets both.
        m_camera.setMenuOffset(1);
        playViewerSe(kSeMenu);
        return;
    }
    if (m_menu != nullptr && m_menu->getState() == Menu::kClosed &&
        (pressedAction(kConfirm) || pressedAction(kCancel))) {
        m_menu->open();
        m_camera.setMenuOffset(0);
        playViewerSe(kSeMenu);
        return;
    }
    // With a list open, or the menu still opening, confirm and cancel belong to the menu and only
    // the help can be called.
    if (!navigable) {
        if (pressedPad(kPadHelp)) {
            openHelp();
        }
        return;
    }
    if (pressedPad(kPadAction)) {
        if (busy) {
            playViewerSe(kSeRefused);
        } else {
            playSelectedAction(m_menu != nullptr ? m_menu->selectedAction() : 0,
                               m_menu != nullptr && m_menu->selectedActionWarns());
        }
        return;
    }
    if (pressedPad(kPadPhoto)) {
        if (m_photoTimer > 0.0f || vr) {
            playViewerSe(kSeRefused);
        } else {
            setInputEnabled(false);
            // Pushed below kPhotoPrepare, which runs first and pops to uncover the photo state.
            m_stack.push(kPhoto);
            m_stack.push(kPhotoPrepare);
        }
        return;
    }
    if (pressedPad(kPadHeadLook)) {
        if (m_chara != nullptr) {
            m_chara->toggleHeadLook();
        }
        return;
    }
    // This button works while held, through readCameraInput. Its press only ends the input for
    // this frame.
    if (pressedPad(kPadHeight)) {
        return;
    }
    if (pressedPad(kPadHelp)) {
        openHelp();
        return;
    }
    // In VR the exit comes on release and only after a short hold, so holding the button for
    // kExitHoldFrames or longer does not open the question. Elsewhere the press itself counts.
    const bool exit = vr ? modeApp()->isActionReleased(kPadExit) && hold < kExitHoldFrames : pressedPad(kPadExit);
    if (exit) {
        playViewerSe(kSeExit);
        if (m_menu != nullptr) {
            m_menu->setInputEnabled(false);
        }
        m_stack.push(kExitConfirm);
        if (vr) {
            m_stack.push(kHideUi);
        }
    }
}

void ViewerMode::applyRequest(std::int32_t code, std::function<void()> change, std::int32_t mapIndex) {
    if (code >= 1 && code <= 6) {
        m_pendingChange = std::move(change);
        if (m_field->isVrMode()) {
            // Pushed in reverse: the screen fades out, the change is applied while it is covered,
            // and then it fades back in. Outside VR the change is made at once.
            m_stack.push(kFadeIn);
            m_stack.push(kApplyChange);
            m_stack.push(kFadeOut);
        } else if (m_pendingChange) {
            m_pendingChange();
            m_pendingChange = nullptr;
        }
    } else if (code == 8) {
        const DataTable* rows = table();
        if (rows != nullptr && mapIndex >= 0 && static_cast<std::uint32_t>(mapIndex) < rows->mapParams.count()) {
            // finish reads this index. One outside the table is not stored, and the viewer goes to
            // kEnded all the same.
            m_pendingMap = mapIndex;
        }
        m_stack.replace(kEnded);
    } else if (code == 9) {
        // The question takes the presses: a menu still reading them would
        // take the first answer's press as its own.
        if (m_menu != nullptr) {
            m_menu->setInputEnabled(false);
        }
        m_stack.push(kExitConfirm);
        if (m_field->isVrMode()) {
            m_stack.push(kHideUi);
        }
    }
}

// The question is asked only in VR, for an action that warns, and only until it has been accepted
// once. In all other cases the action plays at once.
void ViewerMode::playSelectedAction(std::int32_t index, bool warns) {
    KX3App* a = modeApp();
    const ViewerProgress progress(a->getSystemSaveData());
    if (!m_field->isVrMode() || !warns || progress.isVrWarningAccepted()) {
        if (m_chara != nullptr) {
            m_chara->playAction(index);
        }
        return;
    }
    // The answer comes in a later frame, so the index is kept for stateVrActionWarning to play.
    m_warnedAction = index;
    setInputEnabled(false);
    m_stack.push(kVrActionWarning);
    m_stack.push(kHideUi);
}

// The change is made once, on the first frame. The character is then updated here, since stateMain
// does not run meanwhile, and the state lasts until it is no longer busy.
void ViewerMode::stateApplyChange(float dt) {
    if (m_stack.isFirstFrame() && m_pendingChange) {
        m_pendingChange();
        m_pendingChange = nullptr;
    }
    if (m_chara != nullptr) {
        m_chara->update(dt);
    }
    if (m_chara == nullptr || !m_chara->isBusy()) {
        m_stack.pop();
    }
}

// Fading in makes the channel fall, so the state waits for the end of kFadeFalling. The first
// frame only starts the fade, and the check begins on the next.
void ViewerMode::stateFadeIn(float dt) {
    if (m_chara != nullptr) {
        m_chara->update(dt);
    }
    if (m_stack.isFirstFrame()) {
        modeApp()->fadeIn(0, 0, kModeFadeTime, 1.0f);
        return;
    }
    if (!modeApp()->isFadeState(0, kFadeFalling)) {
        m_stack.pop();
    }
}

void ViewerMode::stateFadeOut(float) {
    if (m_stack.isFirstFrame()) {
        modeApp()->fadeOut(0, 0, kModeFadeTime, 1.0f);
        return;
    }
    if (!modeApp()->isFadeState(0, kFadeRising)) {
        m_stack.pop();
    }
}

// The counterpart of stateHideUi. It reopens the menu only if that state closed it, so after the
// exit question outside VR, which hides nothing, the menu is left as it is.
void ViewerMode::stateShowUi(float) {
    if (m_stack.isFirstFrame()) {
        if (m_menuWasOpen && m_menu != nullptr && m_menu->getState() == Menu::kClosed) {
            m_menu->open();
        }
        m_menuWasOpen = false;
        setKeyHelpVisible(true);
        modeApp()->fadeIn(4, 0, kModeFadeTime, 1.0f);
        return;
    }
    if (!modeApp()->isFadeState(4, kFadeFalling)) {
        m_stack.pop();
    }
}

void ViewerMode::stateHideUi(float) {
    if (m_stack.isFirstFrame()) {
        // isShown is true in every state but kClosed, so a menu with an open list is remembered
        // too.
        m_menuWasOpen = m_menu != nullptr && m_menu->isShown();
        if (m_menuWasOpen) {
            m_menu->close();
        }
        setKeyHelpVisible(false);
        modeApp()->fadeOut(4, 0, kModeFadeTime, 1.0f);
        return;
    }
    if (!modeApp()->isFadeState(4, kFadeRising)) {
        m_stack.pop();
    }
}

void ViewerMode::statePhotoPrepare(float dt) {
    if (m_stack.isFirstFrame()) {
        if (m_menu != nullptr && m_menu->isOpenOrNavigating()) {
            m_menu->close();
            m_camera.setMenuOffset(1);
            playViewerSe(kSeMenu);
        }
        setKeyHelpVisible(false);
    }
    updateCamera(dt);
    // Waits for both the camera's offset and the menu's animation, so that neither is caught
    // halfway in the picture. The camera has to be updated above, or its offset would never
    // arrive.
    if (!m_camera.isOffsetMoving() && (m_menu == nullptr || !UIItem::isAnimating(m_menu))) {
        m_stack.pop();
    }
}

void ViewerMode::statePhoto(float dt) {
    if (m_stack.isFirstFrame()) {
        // Taken before the flash on channel 2 is started. A failure is logged, but the sound, the
        // flash and the indicator follow just the same.
        const int result = takeScreenshot();
        if (result != 0) {
            frameworkLog(1, "CharaViewer: the photo was not written (%d)\n", result);
        }
        playViewerSe(kSePhoto);
        // Together these make the flash: covered at once with a time of 0, then cleared over one
        // second. The state holds until the channel is back in fade state 0.
        modeApp()->fadeOut(2, 3, 0.0f, 1.0f);
        modeApp()->fadeIn(2, 3, 1.0f, 1.0f);
        m_photoTimer = kPhotoIndicatorTime;
    }
    updateCamera(dt);
    if (modeApp()->isNotFadeState(2, 0)) {
        return;
    }
    m_camera.setInputEnabled(true);
    setKeyHelpVisible(true);
    m_stack.pop();
}

void ViewerMode::stateHelp(float) {
    if (m_stack.isFirstFrame() && m_keyHelp != nullptr) {
        m_keyHelp->fadeTo(0.0f, 0.1f, 0);
    }
    // The help is updated by update, not here; this state only waits for it to return to kIdle,
    // then gives back the input and the key guide.
    if (m_help != nullptr && m_help->getState() != Help::kIdle) {
        return;
    }
    setInputEnabled(true);
    if (m_keyHelp != nullptr) {
        m_keyHelp->fadeTo(1.0f, 0.1f, 0);
    }
    m_stack.pop();
}

void ViewerMode::stateVrActionWarning(float) {
    KX3App* a = modeApp();
    if (m_stack.isFirstFrame()) {
        a->showYesNoInView(getSystemText(kVrWarning), true, kDialogDistance, kDialogUtf8, false,
                           getSystemText(kVrWarningYes), getSystemText(kVrWarningNo), true);
        return;
    }
    // -1 means no answer yet and 1 means yes. Any other answer closes the question without playing
    // the action or remembering an acceptance, so the warning comes again next time.
    const std::int32_t result = a->getChoiceResult(false);
    if (result == -1) {
        return;
    }
    a->closeSystemDialog(false);
    setInputEnabled(true);
    if (result == 1) {
        ViewerProgress(a->getSystemSaveData()).acceptVrWarning();
        if (m_chara != nullptr) {
            m_chara->playAction(m_warnedAction);
        }
    }
    // stateHideUi ran before the question, so the UI is brought back whichever answer was given.
    m_stack.replace(kShowUi);
}

void ViewerMode::stateExitConfirm(float) {
    KX3App* a = modeApp();
    if (m_stack.isFirstFrame()) {
        if (m_field->isVrMode()) {
            a->showYesNoInView(getSystemText(kExitQuestion), true, kDialogDistance, kDialogUtf8, false, nullptr,
                               nullptr, true);
        } else {
            a->showYesNo(getSystemText(kExitQuestion), true, kDialogUtf8, false, nullptr, nullptr, -1);
        }
        return;
    }
    const std::int32_t result = a->getChoiceResult(false);
    if (result == -1) {
        return;
    }
    a->closeSystemDialog(false);
    if (result == 1) {
        // The reset drops every state below, stateMain included, so that when kLeaving pops, only
        // kEnded is left.
        m_stack.reset(kEnded);
        m_stack.push(kLeaving);
    } else {
        if (m_menu != nullptr) {
            m_menu->setInputEnabled(true);
        }
        m_stack.replace(kShowUi);
    }
}

// Leaves VR first and lets the viewer end only when the headset has finished changing state and
// the character is idle. The character is still updated here so that its pending work can
// complete.
void ViewerMode::stateLeaving(float dt) {
    if (m_stack.isFirstFrame()) {
        (void)m_field->setVrMode(false);
    }
    if (m_chara != nullptr) {
        m_chara->update(dt);
    }
    if (m_field->isHmdStateChanging() || (m_chara != nullptr && m_chara->isBusy())) {
        return;
    }
    m_stack.pop();
}

namespace {

Viewer::Impl* makeViewerMode(FieldMap* field) { return new ViewerMode(field); }

}  // namespace

// Registers the maker through which Viewer gets its Impl, so code that uses Viewer does not have
// to know ViewerMode.
void installCharaViewer() { Viewer::setImplMaker(&makeViewerMode); }

}  // namespace CharaViewer
