// The route screen's making, opening, per-frame control, questions and close.
#include "game/title/screens/route/route_menu.h"

#include <cstring>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/field/field_screen_effects.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

namespace {

using Section = RouteMenuTable::SectionData;

// Holds the current route as a bit, not an index: 1 for route 0, 2 for route 1 and 4 for route 2.
constexpr std::uint32_t kRouteWorkValue = 92;
constexpr std::uint32_t kReturnWork = 97;
constexpr std::uint32_t kMapJumpValue = 6;
constexpr std::int32_t kInfinityJump = 651;
constexpr std::uint32_t kRouteWheelImage = 14;
constexpr std::int32_t kRouteBgm = 103;
constexpr std::uint32_t kWipeEffectId = 1084;
constexpr std::uint32_t kSecondWipeId = 1085;
constexpr std::uint32_t kRouteWipeFlags = 0xC0000;
constexpr std::uint32_t kPlayAllNodes = 0x1000000;
constexpr float kHandOverTime = 2.0f;
// Sounds.
constexpr std::int32_t kRouteDecideSe = 35002;
constexpr std::int32_t kRouteRefuseSe = 35004;
constexpr std::int32_t kRouteCursorSe = 35005;
constexpr std::int32_t kRouteYesSe = 35708;
constexpr std::int32_t kLockedSe = 12105;
constexpr std::int32_t kRouteCloseSe = 12003;
// Pad actions and game actions.
constexpr std::uint32_t kRoutePadUp = 12;
constexpr std::uint32_t kRoutePadRight = 13;
constexpr std::uint32_t kRoutePadDown = 14;
constexpr std::uint32_t kRoutePadLeft = 15;
constexpr std::uint32_t kRoutePadInfinity = 3;
constexpr std::int32_t kRouteDecideAction = 1000;
constexpr std::int32_t kRouteCancelAction = 1001;

// Falls back to an empty string when the application, the table or the id is missing, so the
// result can go straight into formatted text.
const char* routeText(std::int32_t id) {
    const KX3App* app = getApp();
    const TextTable* texts = app != nullptr ? app->getTables().text : nullptr;
    const char* text = texts != nullptr ? texts->find(id) : nullptr;
    return text != nullptr ? text : "";
}

bool flagSet(std::uint16_t flag) {
    const KX3App* app = getApp();
    return app != nullptr && app->checkFlag(flag);
}

template <class T>
void dropItem(T*& item) {
    delete item;
    item = nullptr;
}

// Forgets the pointer even when there is no application to return the texture to, so a second call
// on the same slot does nothing.
void releaseEntry(TextureEntry*& entry) {
    KX3App* app = getApp();
    if (entry != nullptr && app != nullptr) {
        app->getTextureMgr().releaseTexture(entry);
    }
    entry = nullptr;
}

// The slot is emptied and the work's link back to it is cut before the stop, so the stopping work
// no longer refers to this menu's memory. A slot that is already empty is left alone.
void stopWipeSlot(EffectPlayWork*& slot) {
    EffectPlayWork* work = slot;
    if (work == nullptr) {
        return;
    }
    slot = nullptr;
    if (work->handleSlot == &slot) {
        work->handleSlot = nullptr;
    }
    work->stop(false);
}

}  // namespace

RouteMenu::RouteMenu(FieldMap* owner) : field(owner) { create(); }

RouteMenu::~RouteMenu() { release(); }

// Texture and wipe pointers are overwritten here, not released, so this must not run while the
// menu still holds loaded textures or playing wipes.
void RouteMenu::create() {
    delete table;
    table = new RouteMenuTable();
    for (std::uint32_t i = 0; i < kLaneCapacity; ++i) {
        laneTextures[i] = nullptr;
        highlightTextures[i] = nullptr;
    }
    sheets[0] = sheets[1] = nullptr;
    wipes[0] = wipes[1] = nullptr;
    state = Closed;
    m_open = false;
    openTime = 0.0f;
    switchConfirm = infinityConfirm = 0;
    glow = 0.0f;
    createWidgets();
}

// Starts by deleting the old widgets, so a repeated call rebuilds the set instead of leaking it.
// The sprite and line factories are treated as able to fail, which is why later code tests those
// pointers before use.
void RouteMenu::createWidgets() {
    deleteWidgets();
    using Zizuz::PRendering::PTexture2D;
    PTexture2D* white = UIServices::systemTexture(UIServices::kImageWhite);
    PTexture2D* window1 = UIServices::systemTexture(UIServices::kImageWindow1);
    PTexture2D* wheel = UIServices::systemTexture(kRouteWheelImage);
    // The background is set up with its texture and wave alone: no area, so
    // it covers nothing. Behind the lanes lies the captured field (veiled),
    // or without a wipe the route effect over the cleared screen; a white
    // sheet there would wash the lanes' white and grey out.
    background = UIItem_WaveSprite::create(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, white, 1.0f);
    if (background != nullptr) {
        background->setWave(0.0f, 4.0f, 0.8f, true, 3);
        background->show();
    }
    scrollTrack = UIItem_LineV::setData(nullptr, 24, 550, 96, 384, 45, 6, window1);
    if (scrollTrack != nullptr) {
        scrollTrack->clearFlags(UIItem::kInheritScale | UIItem::kInheritPosition | UIItem::kInheritRotation);
        scrollTrack->moveTo(1750.0f, 370.0f, 0.0f, 0);
        scrollTrack->rotateTo(-15.0f, 0.0f, 0);
        scrollTrack->fadeTo(0.0f, 0.0f, 0);
        scrollThumb = UIItem_LineV::setData(scrollTrack, 24, 24, 120, 384, 45, 6, window1);
        if (scrollThumb != nullptr) {
            // The thumb is a child of the track, which has just been faded to 0. It follows the
            // track's place and tilt but must not take its alpha, or it would vanish along with
            // it.
            scrollThumb->addFlags(UIItem::kInheritPosition | UIItem::kInheritRotation);
            scrollThumb->clearFlags(UIItem::kInheritAlpha);
        }
    }
    wheels[0] = new UIItem_WheelTrim();
    wheels[0]->setData(nullptr, wheel, -0.1f, 0, 0, 512, 512, 2.7f, 0, 0);
    wheels[0]->moveTo(-510.0f, 0.0f, 0.0f, 0);
    wheels[1] = new UIItem_WheelTrim();
    wheels[1]->setData(nullptr, wheel, 0.1f, 0, 0, 266.24f, 322.56f, 2.7f, 266.24f, 322.56f);
    wheels[1]->moveTo(2060.0f, 1200.0f, 0.0f, 0);
    captureSprite = UIItem_Sprite::create(nullptr, 0, 0, 1920, 1080, 0, 0, UIDraw::textureWidth(white),
                                          UIDraw::textureHeight(white), 0, 0, white, 1.0f);
    if (captureSprite != nullptr && captureSprite->sprite != nullptr) {
        captureSprite->sprite->m_renderFlags |= 0x20;
    }
    routeEffect = UIItem_Effect::create(nullptr);
    for (UIItem_Effect*& effect : selectEffects) {
        effect = UIItem_Effect::create(nullptr);
    }
    infinityEffect = UIItem_Effect::create(nullptr);
    cursor = UIItem_WaveSprite::create(nullptr, 0, 0, 96, 64, 0, 384, 96, 448, 0, 0, window1, 1.0f);
    if (cursor != nullptr) {
        cursor->setWave(12.0f, 0.0f, 0.65f, true, 3);
        cursor->show();
    }
}

void RouteMenu::deleteWidgets() {
    dropItem(background);
    // The thumb was created with the track as its parent, so the child goes before the parent.
    dropItem(scrollThumb);
    dropItem(scrollTrack);
    dropItem(wheels[0]);
    dropItem(wheels[1]);
    dropItem(captureSprite);
    dropItem(routeEffect);
    for (UIItem_Effect*& effect : selectEffects) {
        dropItem(effect);
    }
    dropItem(infinityEffect);
    dropItem(cursor);
}

// The order matters: releaseAssets reaches the loaded effects through the widgets, so it has to
// run before deleteWidgets destroys them and clears the pointers. currentNode is cleared together
// with the steps so that it cannot outlive them.
void RouteMenu::release() {
    stopWipe(-1);
    releaseAssets();
    deleteWidgets();
    delete table;
    table = nullptr;
    (void)lanes.reset();
    (void)steps.reset();
    currentNode = nullptr;
    state = Closed;
    m_open = false;
}

// Empties what open loaded but keeps the widgets, so the same menu can be opened again. Released
// texture slots become null, which is what makes the next open load them anew.
void RouteMenu::releaseAssets() {
    if (routeEffect != nullptr) {
        routeEffect->releaseEffect();
    }
    releaseEntry(sheets[0]);
    releaseEntry(sheets[1]);
    for (std::uint32_t i = 0; i < kLaneCapacity; ++i) {
        releaseEntry(laneTextures[i]);
        releaseEntry(highlightTextures[i]);
    }
    for (UIItem_Effect* effect : selectEffects) {
        if (effect != nullptr) {
            effect->releaseEffect();
        }
    }
    if (infinityEffect != nullptr) {
        infinityEffect->releaseEffect();
    }
}

// The table is asked by route bit while the results are stored by route index: r = 0, 1, 2 asks
// for 1, 2 and 4. Without a table the old values stay.
void RouteMenu::refreshProgress() {
    if (table == nullptr) {
        return;
    }
    for (std::uint16_t r = 0; r < 3; ++r) {
        progress[r] = table->getRouteProgress(static_cast<std::uint16_t>(1u << r));
    }
}

// Routes 0 and 1 have fixed names. Route 2 is called by text 503 while its lane shows I_ROUTE030
// or while it has no lane, and by 504 once the lane shows another image. Other numbers give null,
// which callers must not format.
const char* RouteMenu::getRouteName(std::uint16_t route) const {
    if (route == 0) {
        return routeText(501);
    }
    if (route == 1) {
        return routeText(502);
    }
    if (route != 2) {
        return nullptr;
    }
    const std::int32_t lane = laneOf(2);
    const bool later = lane >= 0 && std::strcmp(lanes[lane].laneImage, "I_ROUTE030") != 0;
    return routeText(later ? 504 : 503);
}

// Rebuilds the lanes first, because the name of route 2 depends on its lane image. Bit 2 is tested
// before bit 1, so work 3 gives route 1, and a value with neither bit gives route 2.
const char* RouteMenu::getCurrentRouteName(std::int32_t work) {
    buildRouteEntries();
    if ((work & 2) != 0) {
        return getRouteName(1);
    }
    return getRouteName((work & 1) != 0 ? 0 : 2);
}

namespace {

// Tells whether an active row of route 2 uses lane image a, or image b when b is given. Inactive
// rows do not count even if their image matches.
bool routeTwoNames(const RouteMenuTable& table, const char* a, const char* b) {
    for (const RouteMenuTable::RouteChrData& row : table.routeChrs) {
        if (row.route == 2 && table.isRouteChrActive(&row) &&
            (std::strcmp(row.laneImage.text(), a) == 0 || (b != nullptr && std::strcmp(row.laneImage.text(), b) == 0))) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The test is negative: stage 2 is reached once no active row of route 2 shows the first image. A
// missing table therefore also answers true.
bool RouteMenu::isRoute2Stage2() {
    refreshProgress();
    return table == nullptr || !routeTwoNames(*table, "I_ROUTE030", nullptr);
}

// Stricter than stage 2, since the second image must be gone too. While I_ROUTE032 is active,
// stage 2 is true and stage 3 is false.
bool RouteMenu::isRoute2Stage3() {
    refreshProgress();
    return table == nullptr || !routeTwoNames(*table, "I_ROUTE030", "I_ROUTE032");
}

// Flags 829, 830 and 831 each leave one route open, 0, 1 and 2 in that order, and lock the other
// two. With two of them set, routes 0 to 2 are all locked, as each flag shuts out the route the
// other one permits.
bool RouteMenu::isLaneLockedOut(std::uint16_t route) const {
    return (flagSet(829) && route != 0) || (flagSet(830) && route != 1) || (flagSet(831) && route != 2) ||
           isLaneClosed(route);
}

// Here a flag closes its own route instead of the others. The numbers do not follow the route
// order: 837 belongs to route 1 and 838 to route 0. The same swap appears in the unlock flags in
// open and the return values in updateTransition.
bool RouteMenu::isLaneClosed(std::uint16_t route) const {
    return (flagSet(837) && route == 1) || (flagSet(838) && route == 0) || (flagSet(839) && route == 2);
}

// A reveal flag of 0 means the section has no condition and is never hidden.
bool RouteMenu::isHidden(const Section& section) {
    return section.revealFlag != 0 && !flagSet(section.revealFlag);
}

// Earlier tests win: 1 is before the route's progress, 2 is held back, 0 is exactly at the
// progress and 3 is the rest. With progress 5 and nothing held back, order 5 gives 0 and order 6
// gives 3. The route < 3 test guards the progress array.
std::uint32_t RouteMenu::nodeStatus(std::uint16_t route, std::uint16_t order) const {
    if (isBeforeProgress(route, order)) {
        return 1;
    }
    if (isHeldBack(route, order)) {
        return 2;
    }
    return route < 3 && order == progress[route] ? 0 : 3;
}

// Replaces a wipe still running in the same slot. Index 0 picks a named node according to nowipe,
// so open must set that field first; index 1 passes node -1, as index 0 does when its effect is
// not found.
void RouteMenu::playWipe(std::int32_t index) {
    if (index < 0 || index > 1) {
        return;
    }
    stopWipe(index);
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    KX3EffectMgr& effects = app->getEffectMgr();
    const std::uint32_t id = index == 0 ? kWipeEffectId : kSecondWipeId;
    std::int32_t node = -1;
    if (index == 0) {
        const KX3EffectData* wipe = effects.findEffectById(id);
        node = wipe != nullptr ? wipe->findNodeIndexByName(nowipe != 0 ? "nowipe" : "wipe") : -1;
    }
    const float at[2] = {960.0f, 540.0f};
    const float angles[3] = {};
    const float scale[3] = {1.0f, 1.0f, 1.0f};
    wipes[index] = effects.playEffect2DMatrixById(id, at, angles, scale, kRouteWipeFlags, node);
    if (wipes[index] != nullptr) {
        // The work now holds the address of this array element, so the slot has to be detached
        // through stopWipeSlot before the menu is destroyed.
        wipes[index]->handleSlot = &wipes[index];
    }
}

// A negative index stops both wipes; 0 or 1 stops that one alone.
void RouteMenu::stopWipe(std::int32_t index) {
    for (std::int32_t i = 0; i < 2; ++i) {
        if (index < 0 || index == i) {
            stopWipeSlot(wipes[i]);
        }
    }
}

// Prepares the screen in dependent steps: progress first, then the steps, then the lanes whose
// rows name the textures, then the links between nodes, and last the cursor and layout that build
// on them. The tests at the top come before any change, so a refused open leaves state and m_open
// as they were.
void RouteMenu::open(bool wantNowipe) {
    KX3App* app = getApp();
    if (app == nullptr || table == nullptr) {
        return;
    }
    // Refused opens leave no trace.
    if (app->checkFlag(931) || (field != nullptr && field->testGameFlag28()) ||
        (field != nullptr && field->isPlayerRiding() && !field->findDismountPlace(false))) {
        return;
    }
    // Set before playWipe(0) further down, which chooses its effect node from this value.
    nowipe = wantNowipe ? 1 : 0;
    m_nowipe = wantNowipe;
    m_open = true;
    refreshProgress();
    if (routeEffect != nullptr && routeEffect->loadEffect("system/ui_route.eff")) {
        routeEffect->moveTo(960.0f, 540.0f, 0.0f, 0);
        routeEffect->playScreen(-1, nullptr, kPlayAllNodes);
    }
    for (UIItem_Effect* effect : selectEffects) {
        if (effect != nullptr && effect->loadEffect("system/ui_routeselect.eff")) {
            effect->moveTo(-960.0f, -540.0f, 0.0f, 0);
            effect->playScreen(-1, nullptr, kPlayAllNodes);
        }
    }
    heldBack[0] = heldBack[1] = heldBack[2] = 0;
    if (infinityEffect != nullptr && infinityEffect->loadEffect("system/ui_nokturnia.eff")) {
        infinityEffect->moveTo(5.0f, 845.0f, 0.0f, 0);
        infinityEffect->playScreen(-1, nullptr, kPlayAllNodes);
        infinityEffect->scaleTo(0.48f, 0.48f, 0.0f, 0);
    }
    // Counts the lanes still waiting to slide in. The lanes start transparent and 2160 units to
    // the left, and update brings them in one after another.
    laneIntro = 3;
    introTimer = 0.0f;
    for (std::uint32_t i = 0; i < kLaneCapacity; ++i) {
        laneAlpha[i] = 0.0f;
        laneOffset[i] = -8.0f;
        laneSlide[i].set(-2160.0f, 0.0f, 0);
    }
    (void)app->playBgm(kRouteBgm, 1.0f, 0.0f, 0, 0, true, 0.5f);
    menuPart.clearSavedState();
    if (field != nullptr) {
        field->beginMenu(menuPart);
    }
    app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    buildSteps();
    state = Browsing;
    openTime = 0.0f;
    scroll.set(0.0f, 0.0f, 0);
    // Starting below zero delays the fade. At 2.5 per second it passes 0 after 0.6 s and reaches 1
    // after 1 s.
    screenFade = -1.5f;
    highlightPhase = 0.0f;
    // The first call, with no duration, places the value at its start; the second moves it to 0
    // over 0.4 s. The dimming behind the questions is set up in the same two steps.
    screenSlide.set(-128.0f, 0.0f, 0);
    screenSlide.set(0.0f, 0.4f, 2);
    playWipe(0);
    playWipe(1);
    static const char* const kSheetNames[2] = {"I_ROUTE000", "I_ROUTE001"};
    for (std::uint32_t i = 0; i < 2; ++i) {
        if (sheets[i] == nullptr) {
            sheets[i] = app->getTextureMgr().loadTexture(kSheetNames[i], nullptr, 0, -1);
        }
    }
    if (field != nullptr) {
        field->closeCharaPopups();
        field->stopCharaMarks();
        field->hideMinimap();
        field->hideFieldHud(0.4f, 255);
    }
    // The press that opened the screen decides nothing on it.
    (void)app->checkAction(kRouteDecideAction, 1);
    // The lanes must exist before the loop below, which takes the image names from them. Slots
    // that are already filled are not loaded again.
    buildRouteEntries();
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        if (laneTextures[i] == nullptr) {
            laneTextures[i] = app->getTextureMgr().loadTexture(lanes[i].laneImage, nullptr, 0, -1);
        }
        if (highlightTextures[i] == nullptr) {
            highlightTextures[i] = app->getTextureMgr().loadTexture(lanes[i].highlightImage, nullptr, 0, -1);
        }
    }
    linkSteps();
    buildTodoLists();
    const std::int32_t route = app->getWork(kRouteWorkValue);
    // Turns the stored bit back into an index with the same priority as getCurrentRouteName: 2
    // becomes route 1, 1 becomes route 0, and other values without those bits become route 2.
    currentRoute = (route & 2) != 0 ? 1 : ((route & 1) != 0 ? 0 : 2);
    static const std::uint16_t kUnlockFlags[3] = {29272, 29271, 29273};
    infinityAllowed = app->checkFlag(kUnlockFlags[currentRoute]) ? 1 : 0;
    // Any one of these conditions withdraws the permission, even when the current route's unlock
    // flag is set.
    if (app->checkFlag(832) || app->checkFlag(934) || app->checkFlag(932) || app->isInfinityActive()) {
        infinityAllowed = 0;
    }
    infinityPromptShown = infinityAllowed;
    placeCursorOnOpen();
    findLowestChapter();
    if (scrollTrack != nullptr) {
        // The track slides 128 units to its resting place. With three lanes it goes from 1622 to
        // 1750, the position given in createWidgets; with two it goes from 1426 to 1554.
        const float from = lanes.count() > 2 ? 1622.0f : 1426.0f;
        scrollTrack->moveTo(from, 370.0f, 0.0f, 0);
        scrollTrack->moveTo(from + 128.0f, 370.0f, 0.2f, 2);
    }
    for (UIItem* item : {static_cast<UIItem*>(cursor), static_cast<UIItem*>(scrollTrack),
                         static_cast<UIItem*>(scrollThumb), static_cast<UIItem*>(wheels[0]),
                         static_cast<UIItem*>(wheels[1])}) {
        if (item != nullptr) {
            (void)item->update(0.0f);
        }
    }
    openTime = 0.0f;
    updateCurrentNode();
    layoutNodes(0.0f, true, currentNode);
    layoutNodes(0.0f, true, nullptr);
}

// Gives the field its HUD and control back and releases the loaded assets, but leaves state
// untouched, so callers set Closed themselves. The lanes and cursor survive as well, and
// updateTransition still reads them afterwards.
void RouteMenu::closeScreen() {
    if (field != nullptr) {
        field->showMinimap();
        field->showFieldHud(0.4f, 255);
        field->resetInteractionTarget();
    }
    releaseAssets();
    if (field != nullptr) {
        field->endMenu(menuPart);
        field->m_menuCloseDelay = 0.5f;
        field->setRiderRunAnimations();
    }
    stopWipe(-1);
    m_open = false;
}

FieldScreenBase::Progress RouteMenu::getProgress() const {
    Progress p;
    p.state = static_cast<std::int32_t>(state);
    p.step = cursorStep;
    p.subState = cursorLane;
    // Packs the open question into bits: 1 for a route switch, 2 for infinity, 0 for none.
    p.pendingAction = (switchConfirm != 0 ? 1 : 0) | (infinityConfirm != 0 ? 2 : 0);
    return p;
}

void RouteMenu::message(std::int32_t text) {
    if (KX3App* app = getApp()) {
        (void)app->showSystemMessage(routeText(text), 3, true);
    }
}

// The function runs on the field's thread 0, so without a field nothing is started.
void RouteMenu::startSystemFunction(const char* name) {
    KX3App* app = getApp();
    if (app == nullptr || field == nullptr) {
        return;
    }
    (void)startScriptFunction(app->getSystemScript(), &field->getFieldThread(0), name, false, false, true, true);
}

// Advances the animations first, then hands over to either the transition or the input handling,
// never both in one frame. A closed menu does no work at all.
void RouteMenu::update(float dt) {
    if (state == Closed) {
        return;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    // The background stands still while a question is waiting for its answer.
    if (background != nullptr && switchConfirm == 0 && infinityConfirm == 0) {
        (void)background->update(dt);
    }
    openTime += dt;
    scroll.update(dt);
    screenSlide.update(dt);
    dim.update(dt);
    updateHeldBackMarks();
    for (const RouteEntry& lane : lanes) {
        if (heldBack[lane.route] != 0) {
            // Added once per held-back lane, so one such lane fills the glow from 0 in about 0.67
            // s and two in half that time. The clamp follows the loop, and nothing here lowers the
            // value again.
            glow += 1.5f * dt;
        }
    }
    glow = glow > 1.0f ? 1.0f : glow;
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        if (selectEffects[i] != nullptr) {
            selectEffects[i]->fadeTo(glow, 0.0f, 0);
        }
        laneSlide[i].update(dt);
        if (selectEffects[i] != nullptr) {
            (void)selectEffects[i]->update(dt);
        }
    }
    for (UIItem* item : {static_cast<UIItem*>(cursor), static_cast<UIItem*>(scrollTrack),
                         static_cast<UIItem*>(scrollThumb), static_cast<UIItem*>(wheels[0]),
                         static_cast<UIItem*>(wheels[1]), static_cast<UIItem*>(captureSprite),
                         static_cast<UIItem*>(routeEffect), static_cast<UIItem*>(infinityEffect)}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (EffectPlayWork*& wipe : wipes) {
        // A finished wipe is detached here, so the slot does not keep a pointer to a work that has
        // ended.
        if (wipe != nullptr && !wipe->isPlaying(false)) {
            stopWipeSlot(wipe);
        }
    }
    const Section* cursorSection = currentNode != nullptr ? currentNode->section : nullptr;
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        const bool atCursor = i == cursorLane;
        // Closes a share of the remaining gap each frame. At 60 frames per second that is 12 / 60,
        // or 20 percent: a lane that gains the cursor goes from -8 to -6.4 and then to -5.12.
        laneOffset[i] += ((atCursor ? 0.0f : -8.0f) - laneOffset[i]) * 12.0f * dt;
        RouteEntry& lane = lanes[i];
        // The panel rises just for the lane under the cursor, and only when the section there is
        // at or beyond that route's progress. In other cases it sinks again at the same speed.
        const bool panelUp =
            atCursor && cursorSection != nullptr && lane.route < 3 && cursorSection->order >= progress[lane.route];
        lane.panelAlpha += panelUp ? 5.0f * dt : -5.0f * dt;
        lane.panelAlpha = lane.panelAlpha < 0.0f ? 0.0f : (lane.panelAlpha > 1.0f ? 1.0f : lane.panelAlpha);
    }
    if (laneIntro != 0) {
        introTimer += dt;
        if (introTimer >= (laneIntro == 3 ? 0.3f : 0.15f)) {
            // With laneIntro at 3, 2 and 1 this gives lanes 0, 1 and 2. The first waits 0.3 s and
            // the others 0.15 s more each, so they start at about 0.3, 0.45 and 0.6 s.
            const std::uint32_t next = 3 - laneIntro;
            laneSlide[next].set(0.0f, 0.25f, 2);
            --laneIntro;
            introTimer = 0.0f;
        }
    }
    const std::uint32_t started = 3 - laneIntro;
    for (std::uint32_t i = 0; i < lanes.count(); ++i) {
        if (i < started) {
            laneAlpha[i] = laneAlpha[i] + 2.5f * dt > 1.0f ? 1.0f : laneAlpha[i] + 2.5f * dt;
        }
    }
    // The panel waits until the last lane has started. updateBrowsing takes cursor and decide
    // input from an alpha of 0.5, which is 0.2 s of fading from 0.
    if (started >= lanes.count()) {
        panelAlpha = panelAlpha + 2.5f * dt > 1.0f ? 1.0f : panelAlpha + 2.5f * dt;
    }
    screenFade = screenFade + 2.5f * dt > 1.0f ? 1.0f : screenFade + 2.5f * dt;
    highlightPhase += 0.075f * dt;
    // Wraps by 2 rather than resetting, so the phase runs from -1 to 1 and keeps its overshoot:
    // 1.01 becomes -0.99. A full round takes about 27 s.
    while (highlightPhase > 1.0f) {
        highlightPhase -= 2.0f;
    }
    layoutNodes(0.2f, false, nullptr);
    updateCurrentNode();
    for (const RouteEntry& lane : lanes) {
        for (RouteStep& step : steps) {
            RouteNode& node = step.nodes[lane.route];
            const float target = &node == currentNode ? 1.075f : 1.0f;
            const float delta = 0.8f * dt;
            // A node resting at 1.0 is not below its target, so it takes a step down and the clamp
            // on the next line restores it to 1.0.
            node.scale = node.scale < target ? node.scale + delta : node.scale - delta;
            node.scale = node.scale < 1.0f ? 1.0f : (node.scale > 1.075f ? 1.075f : node.scale);
        }
    }
    if (state == EnteringInfinity || state == Switching) {
        updateTransition(dt);
        return;
    }
    updateBrowsing();
}

// Lets the effect started with the answer run for two seconds, then closes the screen and passes
// control to a system script function. The wait ends on the first frame at or past the limit.
void RouteMenu::updateTransition(float dt) {
    KX3App* app = getApp();
    transitionTime += dt;
    if (transitionTime < kHandOverTime) {
        return;
    }
    // The state is overwritten below, yet it decides which function is started.
    const RouteMenuState was = state;
    app->fadeOut(0, 0, 0.0f, 1.0f);
    // Both flags shape the menu itself: 932 refuses cancelling, and 933 lets confirm ask about the
    // route the player is already on. They are cleared once the choice is carried out.
    app->resetFlag(932);
    app->resetFlag(933);
    closeScreen();
    state = Closed;
    dim.set(0.0f, 0.1f, 0);
    if (was == EnteringInfinity) {
        app->setSystemValue(kMapJumpValue, kInfinityJump);
        startSystemFunction("FC_InfinityGo");
        return;
    }
    const std::uint16_t route = cursorLane < lanes.count() ? lanes[cursorLane].route : currentRoute;
    static const std::int32_t kReturnValues[3] = {10, 9, 11};
    // For route 1 this stores the bit 2 and the return value 9, and the next open reads the bit
    // back as route 1. A route outside 0 to 2 is treated as route 0. Both values are written
    // before the script function starts.
    app->setWork(kRouteWorkValue, static_cast<std::int32_t>(1u << (route < 3 ? route : 0)));
    app->setWork(kReturnWork, kReturnValues[route < 3 ? route : 0]);
    startSystemFunction(app->isInfinityActive() ? "FC_InfinityReturn" : "FC_RealworldJump");
}

// Finds a node in the pressed direction, moves the cursor there and scrolls if needed. Nothing
// happens, and no sound plays, when no node lies that way or the one found is linked to the
// current node.
void RouteMenu::moveCursor(float h, float v) {
    RouteNode* node = findNodeInDirection(h, v);
    bool linked = false;
    if (node != nullptr && currentNode != nullptr) {
        for (std::uint32_t k = 0; k < node->linkCount; ++k) {
            linked = linked || node->links[k] == currentNode;
        }
    }
    if (node == nullptr || linked) {
        return;
    }
    if (node->linkCount > 1 && lanes.count() > 2) {
        // A node shared by three routes goes to lane 1's own.
        for (std::uint32_t k = 0; k < node->linkCount; ++k) {
            if (node->links[k]->laneRoute == lanes[1].route) {
                node = node->links[k];
                break;
            }
        }
    }
    const std::uint16_t before = cursorStep;
    // Passing a node makes the layout move the cursor to it, which is why the step was saved
    // beforehand to detect a change.
    layoutNodes(0.0f, false, node);
    if (cursorStep != before) {
        std::uint16_t next = scrollStep;
        if (cursorStep < scrollStep) {
            next = cursorStep;
        } else if (cursorStep > scrollStep + 3) {
            // Four steps fit in the window. With scrollStep 2 it covers steps 2 to 5, so moving to
            // step 6 scrolls to 3; moving up to step 1 makes 1 the top.
            next = static_cast<std::uint16_t>(cursorStep - 3);
        }
        if (next != scrollStep) {
            scrollStep = next;
            scroll.set(static_cast<float>(scrollStep), 0.35f, 2);
        }
    }
    updateCurrentNode();
    layoutNodes(0.2f, true, nullptr);
    if (KX3App* app = getApp()) {
        (void)app->playSe(kRouteCursorSe, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false);
    }
}

// Handles one layer of input per frame, topmost first: an open message, then a pending question,
// then the cursor and choices, then cancelling. Each upper layer returns, so a press meant for a
// message or question does not reach the lanes below it.
void RouteMenu::updateBrowsing() {
    KX3App* app = getApp();
    const bool busy = field != nullptr && field->isEventControlBusy();
    const auto play = [app](std::int32_t se) { (void)app->playSe(se, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false); };
    if (app->isSystemMessageOpen(false)) {
        if (app->isPadAction(1, 1, false) || app->isPadAction(2, 1, false) || busy) {
            app->closeSystemMessage();
        }
        return;
    }
    if (switchConfirm != 0 || infinityConfirm != 0) {
        // 1 accepts, 0 and -2 decline, and other results mean the question is still open. A busy
        // event control also ends the wait and takes the accepting branch.
        const std::int32_t answer = app->getChoiceResult(true);
        if (answer == 1 || busy) {
            app->closeSystemDialog(true);
            (void)app->fadeBgmVolume(1.0f, 0.5f, 0);
            if (field != nullptr) {
                field->m_jumpPending = 1;
            }
            play(infinityConfirm != 0 ? kRouteDecideSe : kRouteYesSe);
            // infinityConfirm selects both the sound and the next state, so the two question marks
            // may be cleared only after this. The dimming stays on until updateTransition removes
            // it, whereas declining removes it at once.
            state = infinityConfirm != 0 ? EnteringInfinity : Switching;
            if (field != nullptr) {
                playScreenEffect(field->getScreenEffects(), 2, 0);
            }
            transitionTime = 0.0f;
        } else if (answer == 0 || answer == -2) {
            app->closeSystemDialog(false);
            dim.set(0.0f, 0.1f, 0);
        } else {
            return;
        }
        switchConfirm = infinityConfirm = 0;
        return;
    }
    // Holds back cursor and choices until the panel is half visible. Cancelling lies outside this
    // block and works from the start.
    if (state == Browsing && panelAlpha >= 0.5f) {
        float v = 0.0f;
        float h = 0.0f;
        if (app->isPadAction(kRoutePadUp, 2, true)) {
            v = -1.0f;
        } else if (app->isPadAction(kRoutePadDown, 2, true)) {
            v = 1.0f;
        }
        if (app->isPadAction(kRoutePadLeft, 2, true)) {
            h = -1.0f;
        } else if (app->isPadAction(kRoutePadRight, 2, true)) {
            h = 1.0f;
        }
        const bool direction = v != 0.0f || h != 0.0f;
        if (direction) {
            moveCursor(h, v);
        }
        // Tested before the decide action and returns either way, so one frame cannot open two
        // questions.
        if (infinityPromptShown != 0 && app->isPadAction(kRoutePadInfinity, 1, false)) {
            if (infinityAllowed != 0) {
                play(kRouteDecideSe);
                app->showYesNo(routeText(491), true, 3, false, nullptr, nullptr, -1);
                infinityConfirm = 1;
                dim.set(0.0f, 0.0f, 0);
                dim.set(0.5f, 0.1f, 0);
            } else {
                play(kRouteRefuseSe);
            }
            return;
        }
        if (app->checkAction(kRouteDecideAction, 1)) {
            confirm();
            return;
        }
        // A frame with a direction held ends here, so cancelling waits for a frame without one.
        if (direction) {
            return;
        }
    }
    if (app->checkAction(kRouteCancelAction, 1) || busy) {
        // Flag 932 keeps the player on the screen, but a busy event control closes it regardless.
        if (app->checkFlag(932) && !busy) {
            play(kRouteRefuseSe);
            return;
        }
        if (field != nullptr) {
            // open replaced the music with the route theme, so leaving without a choice brings the
            // map's own back.
            field->playMapBgm(1);
        }
        closeScreen();
        state = Closed;
        play(kRouteCloseSe);
        if (busy && field != nullptr) {
            // The threads are finished first because FC_EventEnd is then started on thread 0.
            for (std::uint32_t t = 0; t < FieldMap::kFieldThreadCount; ++t) {
                field->getFieldThread(t).finish();
            }
            startSystemFunction("FC_EventEnd");
        }
    }
}

// Works through the refusals from the most general to the most specific, each with its own sound
// and most with a message. What passes them becomes a question only if it would change something;
// otherwise message 506 is shown.
void RouteMenu::confirm() {
    KX3App* app = getApp();
    const auto play = [app](std::int32_t se) { (void)app->playSe(se, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false); };
    const std::uint16_t r = cursorLane < lanes.count() ? lanes[cursorLane].route : currentRoute;
    const Section* section = currentNode != nullptr ? currentNode->section : nullptr;
    const std::uint16_t order = section != nullptr ? section->order : 0;
    BoundedText<256> text;
    if (app->checkFlag(934)) {
        play(kRouteDecideSe);
        message(app->checkFlag(26899) ? 1570 : 513);
        return;
    }
    // A node without a section stops here, so the code below, including askRouteQuestion, can rely
    // on a valid pointer.
    if (section == nullptr || isBeforeProgress(r, order)) {
        play(kRouteRefuseSe);
        return;
    }
    // Meaningful only inside the next block, where one of the three flags is known to be set. If
    // several are, the lowest flag number decides the name shown.
    const std::uint16_t only = app->checkFlag(829) ? 0 : (app->checkFlag(830) ? 1 : 2);
    // Repeats the first half of isLaneLockedOut so that a route locked by another names the
    // permitted route, while a closed one, tested next, names itself.
    if ((app->checkFlag(829) && r != 0) || (app->checkFlag(830) && r != 1) || (app->checkFlag(831) && r != 2)) {
        play(kLockedSe);
        text.appendf(routeText(517), getRouteName(only));
        (void)app->showSystemMessage(text.c_str(), 3, true);
        return;
    }
    if (isLaneClosed(r)) {
        play(kLockedSe);
        text.appendf(routeText(518), getRouteName(r));
        (void)app->showSystemMessage(text.c_str(), 3, true);
        return;
    }
    if (isHeldBack(r, order)) {
        play(kLockedSe);
        message(505);
        return;
    }
    // Choosing the current route again is worth a question only while infinity is active or flag
    // 933 is set.
    if (r != currentRoute || app->isInfinityActive() || app->checkFlag(933)) {
        play(kRouteDecideSe);
        askRouteQuestion(r, section);
        switchConfirm = 1;
        dim.set(0.0f, 0.0f, 0);
        dim.set(0.5f, 0.1f, 0);
        return;
    }
    play(kRouteDecideSe);
    message(506);
}

// Builds the wording and opens the yes/no dialog; the caller marks the question as pending. While
// infinity is active a lock flag decides the route named, not r, and the section is not read.
// Otherwise section must not be null.
void RouteMenu::askRouteQuestion(std::uint16_t r, const Section* section) {
    KX3App* app = getApp();
    BoundedText<256> text;
    if (app->isInfinityActive()) {
        if (app->checkFlag(829)) {
            text.appendf(routeText(516), getRouteName(0));
        } else if (app->checkFlag(830)) {
            text.appendf(routeText(516), getRouteName(1));
        } else if (app->checkFlag(831)) {
            text.appendf(routeText(516), getRouteName(2));
        } else if (app->checkFlag(26745)) {
            text.append(routeText(1571));
        } else {
            text.appendf(routeText(492), getRouteName(r));
        }
    } else {
        // A section not yet revealed is shown under a substitute text, so the question does not
        // give its title away.
        const char* title = isHidden(*section) ? routeText(511) : section->title.text();
        text.appendf(routeText(500), getRouteName(r), title);
    }
    app->showYesNo(text.c_str(), true, 3, false, nullptr, nullptr, -1);
}

// The cast is unchecked, so scene must really be a FieldMap or null. The menu is created with new
// and the caller receives it to delete.
RouteMenuBase* makeRouteMenuScreen(FieldScene* scene) {
    auto* menu = new RouteMenu(static_cast<FieldMap*>(scene));
    return menu;
}
