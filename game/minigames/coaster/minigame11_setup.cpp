// The coaster ride's set-up (the field prepared, the riders seated in the
// car, the targets, timelines, widgets and script made), the reset before
// every ride, and the teardown when the manager ends it.
#include <cstdio>

#include "engine/core/memory_base.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/coaster/minigame11.h"
#include "game/minigames/common/minigame_field_mode.h"
#include "game/missions/maya_scene.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr const char* kScriptPath = "data/scripts/minigame/dat/mg11.dat";
constexpr const char* kHudAsset = "I_MG11_00";
constexpr const char* kCarModel = "O_F44EVT00";
constexpr const char* kSceneAsset = "O_F44EVT00_GS";
// The bits of the application's field-state word the ride holds.
constexpr std::uint32_t kRideStateBits = 0x2 | 0x4 | 0x80;
// The application's shared pictures the ride's widgets take: the hand
// cursor's and the list frame's, the list cursor's, the plain panel's.
constexpr std::uint32_t kSharedImageA = 18;
constexpr std::uint32_t kSharedImageB = 26;
constexpr std::uint32_t kSharedImageC = 0;
// Degrees to radians, pi / 180. It scales the rotation of the target rows, so 90 in a row becomes
// about 1.5708.
constexpr float kSeatToRadians = 0.017453292f;

// Seat 1 by the partner bits of work 36, the last set one in the order.
std::int16_t partnerSeat(std::uint32_t work) {
    // Without the partner bit, the bits above it are ignored and seat 1 gets character 0.
    if ((work & MiniGame11::kPartnerRide) == 0) {
        return 0;
    }
    // Entry n belongs to bit n + 4, so the 21 entries cover bits 4 to 24 exactly; widening the
    // loop needs more entries. Work 0x28 has bits 3 and 5 set and gives kIds[1], character 11.
    static const std::int16_t kIds[21] = {10, 11, 12, 13, 14, 0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 23, 35, 31, 22, 20, 18};
    std::int16_t id = 0;
    // The loop does not stop at the first hit, so the highest set bit wins: 0x98 has bits 4 and 7
    // beside the partner bit and gives kIds[3], character 13. With none of these bits set the id
    // stays 0.
    for (std::uint32_t bit = 4; bit <= 24; ++bit) {
        if ((work & (1u << bit)) != 0) {
            id = kIds[bit - 4];
        }
    }
    return id;
}

// Takes the pointer by reference so that the member itself becomes null. Deleting null does
// nothing, so a widget that was never made, or was already released, can be passed again.
template <class T>
void deleteWidget(T*& item) {
    delete item;
    item = nullptr;
}

}  // namespace

// Covers only the script and the two arrays. The characters, effects, widgets and data table are
// let go in end(), which has to run before the object is destroyed.
MiniGame11::~MiniGame11() {
    script.release();
    charaRows.reset();
    targetCharas.reset();
}

void MiniGame11::prepareField() {
    if (field != nullptr) {
        MinigameField::enterMinigameMode(*field);
    }
}

void MiniGame11::createRiders() {
    // Only seat 1 is worked out here. Seat 2's id must already be in riderIds[1], which init fills
    // from its argument before this call.
    riderIds[0] = partnerSeat(rideWork());
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    for (std::uint32_t seat = 0; seat < 2; ++seat) {
        // The riders are looked up on the map, not created. A missing one leaves a null entry and
        // a log line, and the ride goes on, so code that uses riders has to test for null.
        CharWork* rider = field != nullptr ? field->findChara(static_cast<std::uint16_t>(riderIds[seat]), 1) : nullptr;
        riders[seat] = rider;
        if (rider == nullptr) {
            frameworkLog(1, "MiniGame11: seat %u's character %d is not on the map\n", seat + 1,
                         static_cast<int>(riderIds[seat]));
            continue;
        }
        const NameTableData* row = names != nullptr ? names->find(riderIds[seat]) : nullptr;
        if (row != nullptr) {
            (void)rider->loadAniScript(row->m_animationScript.text(), false, false);
        }
        // Gravity is set to 0 because the rider's place comes from the car's locator once
        // createCar has attached it.
        rider->updateGravity(0.0f, false);
        rider->setFlags(0x20000 | 0x80, true);
        rider->activate(false);
    }
}

// Runs after createRiders, since it seats whatever riders that call found. It uses field without a
// check, relying on init having returned early when there is no field.
void MiniGame11::createCar() {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    car = field->createChara(kCarModel, "コースター", static_cast<std::uint16_t>(kCarId), zero, zero, one, 1.6f, 0.5f, 0,
                             1, 3, 8, true, 0, false);
    if (car == nullptr) {
        frameworkLog(1, "MiniGame11: the car \"%s\" could not be made; the riders stay where they are\n", kCarModel);
        return;
    }
    car->setFlags(0x80 | 0x20000, true);
    car->clearFlags(0x20, true);
    (void)car->playAnimation("wait", 0.0f, 1, 1, -1.0f, -1.0f, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
    // Indexed by seat: riders[0] sits at locator_chr1 and riders[1] at locator_chr2.
    static const char* const kLocators[2] = {"locator_chr1", "locator_chr2"};
    for (std::uint32_t seat = 0; seat < 2; ++seat) {
        if (CharWork* rider = riders[seat]; rider != nullptr) {
            (void)rider->play_ani(1, "AniSitWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
            rider->attachToParent(car, "", kLocators[seat], 0);
        }
    }
}

// Makes one character per row of the data table, with ids counting up from kFirstTargetId: row 0
// is 4103 and row 2 is 4105. The data table must exist before this runs.
void MiniGame11::createTargets() {
    const Vector3 one(1.0f, 1.0f, 1.0f);
    for (std::uint16_t i = 0; i < dataTable->targetCount; ++i) {
        const MG11MonsData& row = dataTable->targets[i];
        const Vector3 start(row.startPos[0], row.startPos[1], row.startPos[2]);
        const Vector3 rotation = Vector3(row.rotation[0], row.rotation[1], row.rotation[2]) * kSeatToRadians;
        CharWork* character =
            field->createChara(row.modelName, "", static_cast<std::uint16_t>(kFirstTargetId + i), start, rotation,
                               one * row.scale, 1.6f, 0.5f, 0, 1, 3, 8, true, 0, false);
        (void)targetCharas.pushBack(character);
        // A character that could not be made has still been pushed as null, and the row is still
        // added to targets below, so the indices of both lists stay in step with the table rows.
        if (character != nullptr) {
            (void)character->loadAniScript(row.aniScript, false, false);
            character->setFlags(0x20000 | 0x80, true);
            (void)character->play_ani(1, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
            // Alpha 0 keeps the target invisible although it is already on the map and playing its
            // wait animation.
            character->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        }
        (void)targets.add(row, character);
    }
}

void MiniGame11::createWidgets() {
    Zizuz::PRendering::PTexture2D* a = app->getSystemTexture(kSharedImageA);
    Zizuz::PRendering::PTexture2D* b = app->getSystemTexture(kSharedImageB);
    Zizuz::PRendering::PTexture2D* c = app->getSystemTexture(kSharedImageC);
    // If the HUD picture did not load, the widgets are built on the plain shared picture instead,
    // so creation always goes ahead with the same layout.
    Zizuz::PRendering::PTexture2D* hud = hudTexture != nullptr ? hudTexture : app->getSystemTexture(kSharedImageC);
    handCursor = UIItem_WaveSprite::create(nullptr, 0.0f, 0.0f, 96.0f, 64.0f, 0.0f, 384.0f, 96.0f, 448.0f, 0.0f, 0.0f,
                                           a, 0.0f);
    if (handCursor != nullptr) {
        handCursor->setWave(12.0f, 0.0f, 1.0f, true, 3);
    }
    // The parent of the title menu and logo. The hand cursor is created without a parent, so it is
    // placed in screen terms at the end of this method.
    titleRoot = UIItem::createNode(nullptr, 0.0f, 0.0f, 0.0f);
    titleMenu = UIItem_List::create(titleRoot, 190.0f, 60.0f, 0, 0, 36, 36, 72, 72, 835.0f, 540.0f, a, b, 1.0f);
    if (titleMenu != nullptr) {
        ListMenu& menu = titleMenu->menu;
        menu.clearItems();
        const TextTable* texts = app->getTables().text;
        // The work bit chooses the menu: two entries with text ids 623 and 624, or three with 625
        // to 627. Each text id is also passed to addItem with its entry.
        const bool shortTitle = (rideWork() & kShortTitle) != 0;
        static const std::int32_t kShortEntries[2] = {623, 624};
        static const std::int32_t kLongEntries[3] = {625, 626, 627};
        const std::int32_t* ids = shortTitle ? kShortEntries : kLongEntries;
        const std::int32_t count = shortTitle ? 2 : 3;
        for (std::int32_t n = 0; n < count; ++n) {
            // A text that is not found becomes an empty entry instead of being skipped, so the
            // count given to openList below still matches the items.
            const char* text = texts != nullptr ? texts->find(ids[n]) : nullptr;
            menu.addItem(text != nullptr ? text : "", ids[n], 0, 0);
        }
        menu.textSize = 36.0f;
        menu.setOrigin(30.0f, 30.0f, 30.0f, 30.0f);
        // The visible row count is capped at 13; with lists of two or three entries it is simply
        // the count.
        titleMenu->menu.openList(0, 0, 0, true, static_cast<std::int16_t>(count < 13 ? count : 13), true);
    }
    titleLogo = UIItem_Sprite::create(titleRoot, 0.0f, 0.0f, 1152.0f, 432.0f, 0.0f, 64.0f, 1152.0f, 496.0f, 384.0f,
                                      68.0f, hud, 1.0f);
    struct Rect {
        float w, h, u1, v1, u2, v2, x, y;
    };
    // Sizes equal the texel spans, so nothing is scaled: the first row is 400 by 32, cut from
    // (568, 0) to (968, 32) and placed at (1400, 330). The second and third rows sit at y 380 and
    // 430, where drawScore prints the score and the chain.
    static const Rect kHud[3] = {{400, 32, 568, 0, 968, 32, 1400, 330},
                                 {160, 32, 408, 0, 568, 32, 1500, 380},
                                 {160, 32, 408, 33, 568, 65, 1500, 430}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const Rect& r = kHud[n];
        hudSprites[n] = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, r.w, r.h, r.u1, r.v1, r.u2, r.v2, r.x, r.y, hud, 1.0f);
    }
    // A 16 by 16 patch of the plain picture stretched to a 720 by 1080 panel. It and the other
    // result pieces start at alpha 0 and wait for the fades of the result state.
    resultPanel = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 720.0f, 1080.0f, 0.0f, 0.0f, 16.0f, 16.0f, 1060.0f, 0.0f,
                                        c, 0.0f);
    // The first label sits beside the stars; the other four share their y with the numbers that
    // drawScore prints.
    static const Rect kLabels[5] = {{240, 58, 0, 496, 240, 554, 1100, 190},
                                    {240, 48, 0, 554, 240, 602, 1100, 380},
                                    {360, 36, 0, 602, 360, 638, 1100, 580},
                                    {360, 34, 0, 638, 360, 672, 1100, 630},
                                    {360, 48, 0, 674, 360, 722, 1100, 780}};
    for (std::uint32_t n = 0; n < 5; ++n) {
        const Rect& r = kLabels[n];
        resultLabels[n] =
            UIItem_Sprite::create(nullptr, 0.0f, 0.0f, r.w, r.h, r.u1, r.v1, r.u2, r.v2, r.x, r.y, hud, 0.0f);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        // The stars stand at x 1500, 1572 and 1644. The dark and lit sprites of a position overlap
        // exactly, and drawScore renders just one of the two.
        const float x = 1500.0f + 72.0f * static_cast<float>(n);
        darkStars[n] = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 72.0f, 72.0f, 408.0f, 496.0f, 480.0f, 568.0f, x,
                                             180.0f, hud, 0.0f);
        litStars[n] = UIItem_Sprite::create(nullptr, 0.0f, 0.0f, 72.0f, 72.0f, 408.0f, 568.0f, 480.0f, 640.0f, x,
                                            180.0f, hud, 0.0f);
    }
    // Done after the list is opened, so the cursor position belongs to the filled menu. A list
    // cursor at (280, 100) puts the hand at (187, 66).
    if (titleMenu != nullptr && handCursor != nullptr) {
        const auto at = titleMenu->getCursorPosition();
        handCursor->moveTo(at.getX() - 93.0f, at.getY() - 34.0f, 0.0f, 2);
    }
}

void MiniGame11::init(std::int32_t argument) {
    app = getApp();
    field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    // This return lets the helpers called below use app and field without testing them. Nothing
    // has been made or changed at this point, so there is nothing to undo.
    if (app == nullptr || field == nullptr) {
        frameworkLog(1, "MiniGame11: no field map to ride on\n");
        return;
    }
    // The bits are added to the word without touching the others; end() takes the same bits out
    // again.
    app->setStateFlags(app->getStateFlags() | kRideStateBits);
    app->minigameActive = 1;
    // The flag is static and outlives a game object, so a value left by an earlier game has to be
    // cleared here.
    panelShown = false;
    prepareField();
    dataTable = new Mg11DataTable();
    KX3CameraMngr& cam = field->getCameraMngr();
    // The camera's settings are saved to preset 0 before the ride changes them; end() loads the
    // same preset to put them back.
    cam.savePreset(0);
    cam.setFlags(4);
    m_score.reset();
    for (std::int32_t n = 0; n < Mg11Effect::Count; ++n) {
        (void)app->getEffectMgr().loadEffectFile(&effects[n], Mg11Effect::fileName(n), true);
    }
    screenEffect = nullptr;
    field->resetPlayer(false, true);
    // Has to be set before createRiders, which reads it to find seat 2. The third slot stays
    // unused: createRiders fills two seats and riders[2] remains null.
    riderIds[1] = static_cast<std::int16_t>(argument);
    riderIds[2] = 0;
    createRiders();
    // These are pointers into the data table, not copies, so they are valid only while dataTable
    // lives.
    for (std::uint16_t n = 0; n < dataTable->charaCount; ++n) {
        (void)charaRows.pushBack(&dataTable->characters[n]);
    }
    createCar();
    createTargets();
    mainTimeline.create(dataTable->mainTimeline.begin(), dataTable->mainTimeCount, false);
    eventTimeline.create(dataTable->eventTimeline.begin(), dataTable->eventTimeCount, true);
    // Loaded before createWidgets, which chooses its picture by whether hudTexture is set. On
    // failure hudTexture stays null and drawScore draws nothing.
    hudTextureEntry = app->getTextureMgr().loadTexture(kHudAsset, nullptr, 0, -1);
    if (hudTextureEntry != nullptr && hudTextureEntry->texture != nullptr) {
        hudTexture = hudTextureEntry->texture;
    }
    createWidgets();
    m_score.reset();
    // Summed in 32 bits and then narrowed to 16, so the hit points of all targets together must
    // stay within 32767. Targets of 1, 2 and 5 points give 8.
    std::int32_t total = 0;
    for (std::uint16_t n = 0; n < dataTable->targetCount; ++n) {
        total += dataTable->targets[n].hitPoints;
    }
    m_score.totalHitPoints = static_cast<std::int16_t>(total);
    // A script that is already held is kept. If loading fails, the new pair is released straight
    // away, so an empty script is never left behind for the hooks.
    if (script.script == nullptr && script.thread == nullptr) {
        script.thread = new ScriptScnThread();
        script.script = new ScriptScn();
        script.script->reset();
        if (Script::Load(script.script, kScriptPath, -1, true) == nullptr) {
            frameworkLog(1, "MiniGame11: \"%s\" could not be loaded; the hooks do nothing\n", kScriptPath);
            script.release();
        }
    }
    // Comes after the characters, timelines and widgets are made, so the script's set-up hook
    // finds them in place.
    startScriptHook(SetUpHook);
    pauseDim.set(0.0f, 0.0f, 0);
    pauseLabel.set(0.0f, 0.0f, 0);
}

void MiniGame11::resetRide() {
    if (app != nullptr) {
        // Clears only the two result bits, so an earlier try cannot count for this one: 0x2E
        // becomes 0x28. The other bits must survive, because the partner choice and the title menu
        // are read from the same work value.
        app->setWork(kWork, static_cast<std::int32_t>(rideWork() & ~(kPassBit | kFailBit)));
    }
    if (MayaScene* s = scene(); s != nullptr) {
        // The previous run of the scene is stopped and released before it is loaded again, so a
        // retry begins from a fresh scene.
        s->resume();
        s->stop();
        s->release(0);
        // The camera and car are attached only when the load succeeds, and before play, so both
        // are already bound when the scene takes its first position.
        if (s->load(kSceneAsset, kSceneAsset)) {
            s->attachCamera("gameCamera");
            (void)s->attachObj(car, "locator_coaster");
            s->setRoot(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
            (void)s->play("", 0.0f, 0.0f, -1.0f, 0);
        }
    }
    // Walks all three slots although only two are ever filled; the null test passes over the empty
    // one and any rider not found.
    for (CharWork* rider : riders) {
        if (rider != nullptr) {
            rider->setLookAtObject(nullptr, 0.5f, false);
            (void)rider->play_ani(1, "AniSitWait", true, false, true, -1.0f, 1.0f, 0.0f, 0);
            rider->setFaceAnime("0", "0", "0", "0", "0");
        }
    }
    if (riders[0] != nullptr) {
        riders[0]->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, 0);
    }
    // Besides hiding the old result, this moves the panel's target alpha away from 0.5, which is
    // what allows updateResult to open the panel again after the next ride.
    for (UIItem_Sprite* item : {resultPanel, resultLabels[0], resultLabels[1], resultLabels[2], resultLabels[3],
                                resultLabels[4], darkStars[0], darkStars[1], darkStars[2], litStars[0], litStars[1],
                                litStars[2]}) {
        if (item != nullptr) {
            item->fadeTo(0.0f, 0.5f, 3);
        }
    }
    aim.reset();
    m_score.reset();
    // Any hold still on the targets is lifted before they are reset.
    holdTargets(false);
    targets.reset();
    mainTimeline.reset();
    eventTimeline.reset();
    // Set after both resets so that these values stand: the main timeline is free to run from the
    // start, while the event timeline waits stopped.
    mainTimeline.stopped = false;
    eventTimeline.stopped = true;
    m_lastPlaySpeed = 0.0f;
    if (car != nullptr) {
        car->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    }
    // draw() paints the pause overlay on every ride frame, so both alphas must be 0 or a new ride
    // would begin dimmed.
    pauseDim.set(0.0f, 0.0f, 0);
    pauseLabel.set(0.0f, 0.0f, 0);
}

void MiniGame11::releaseWidgets() {
    deleteWidget(handCursor);
    // The menu and the logo were created under titleRoot, so they are deleted before it.
    deleteWidget(titleMenu);
    deleteWidget(titleLogo);
    deleteWidget(titleRoot);
    for (UIItem_Sprite*& item : hudSprites) {
        deleteWidget(item);
    }
    deleteWidget(resultPanel);
    for (UIItem_Sprite*& item : resultLabels) {
        deleteWidget(item);
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        deleteWidget(darkStars[n]);
        deleteWidget(litStars[n]);
        // currentStars only points at a dark or lit star chosen by drawScore and owns nothing, so
        // it is cleared, not deleted.
        currentStars[n] = nullptr;
    }
}

void MiniGame11::end() {
    // A null app means init never got hold of the application, so nothing was made.
    if (app == nullptr) {
        return;
    }
    KX3EffectMgr& manager = app->getEffectMgr();
    // Playing effects are stopped first, here and through aim and targets, because the effect
    // files they play from are released further down.
    mg11StopEffect(screenEffect, false);
    for (EffectPlayWork*& work : timelineEffects) {
        mg11StopEffect(work, false);
    }
    aim.stopEffects();
    targets.release();
    mainTimeline.release();
    eventTimeline.release();
    for (KX3EffectData*& effect : effects) {
        if (effect != nullptr) {
            manager.releaseEffectFile(effect, true);
        }
        effect = nullptr;
    }
    // The car and the camera are attached to this scene, so it is released before the car is given
    // back to the field.
    if (MayaScene* s = scene(); s != nullptr) {
        s->release(0);
    }
    if (field != nullptr) {
        for (CharWork*& rider : riders) {
            if (rider != nullptr) {
                field->releaseCharacter(rider);
            }
            rider = nullptr;
        }
        if (car != nullptr) {
            field->releaseCharacter(car);
            car = nullptr;
        }
        // Entries may be null where a target could not be made. Taking each by reference clears
        // the array's own entry, so no released pointer remains in it.
        for (CharWork*& character : targetCharas) {
            if (character != nullptr) {
                field->releaseCharacter(character);
            }
            character = nullptr;
        }
    }
    targetCharas.reset();
    if (hudTextureEntry != nullptr) {
        app->getTextureMgr().releaseTexture(hudTextureEntry);
        hudTextureEntry = nullptr;
    }
    hudTexture = nullptr;
    releaseWidgets();
    // Deleted only after the targets and timelines, which were built from its rows, have been
    // released.
    delete dataTable;
    dataTable = nullptr;
    charaRows.reset();
    // Undoes what init did to the application: the ride's state bits go, the rest of the word
    // stays, and the mini-game is marked inactive.
    app->setStateFlags(app->getStateFlags() & ~kRideStateBits);
    app->minigameActive = 0;
    if (field != nullptr) {
        KX3CameraMngr& cam = field->getCameraMngr();
        // Brings back the camera settings saved by init, then drops the 0x4 flag set there
        // together with 0x10 and 0x40.
        cam.loadPreset(0);
        cam.requestSnap();
        cam.clearFlags(0x4 | 0x10 | 0x40);
        cam.reset();
    }
    script.release();
}
