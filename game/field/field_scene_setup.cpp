// The field scene's set-up (once) and field entry (every map change).
#include <cmath>
#include <cstring>

#include "framework/core/asset_loader.h"
#include "game/app/active_voice_manager.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/field/ops_values.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_script_world.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"
#include "game/script/menu_selection.h"
#include "game/script/script_thread.h"

namespace {

// One row of the start-up load. initScene turns path into a data path, hands id to Script::Load
// and loads into m_scripts[slot], so each row needs a slot of its own.
struct SystemScriptFile {
    const char* path;
    std::int32_t id;
    FieldMap::ScriptSlot slot;
};

// Loaded by initScene before the "initGame" hook and the first initField, which itself runs a hook
// from the kSystem2Script entry.
constexpr SystemScriptFile kSystemScripts[] = {
    {"scripts/ani/dat/btlcom.dat", 1, FieldMap::kBattleCommandScript},
    {"scripts/ani/dat/face.dat", -1, FieldMap::kFaceScript},
    {"scripts/ani/dat/common.dat", 7, FieldMap::kCommonScript},
    {"scripts/battle/dat/btlsys.dat", 4, FieldMap::kBattleSystemScript},
    {"scripts/battle/dat/btlwin.dat", 9, FieldMap::kBattleWindowScript},
    {"scripts/scena/dat/infsys.dat", 6, FieldMap::kInfinityScript},
    {"scripts/scena/dat/system2.dat", 8, FieldMap::kSystem2Script},
    {"scripts/scena/dat/system3.dat", 13, FieldMap::kSystem3Script},
    {"scripts/scena/dat/system4.dat", 14, FieldMap::kSystem4Script},
    {"scripts/scena/dat/sound.dat", 11, FieldMap::kSoundScript},
    {"scripts/scena/dat/sound2.dat", 15, FieldMap::kSound2Script},
    {"scripts/talk/dat/tk_common.dat", 12, FieldMap::kTalkCommonScript},
};

constexpr float kHudFadeIn = 0.4f;

// Reset, in this order, when the map changes.
constexpr std::uint16_t kFlagsResetOnMapChange[] = {772, 773, 1069, 1070, 1264, 1265, 1266, 1269,
                                                    1268, 786,  1027, 797,  1031, 775,  827,  941};

// The title's and the logo's maps: their own screens hold the screen, with
// neither the HUD nor a place name over them.
bool isTitleOrLogoMap(const char* map) { return std::strncmp(map, "title", 5) == 0 || std::strcmp(map, "tlogo") == 0; }

}  // namespace

// Fills m_heap once, before initScene runs the menus' setup(). The menu pointers are kept as the
// makers return them, and initScene tests each for null before its setup(). Only the battle
// controller has its creation checked and undone here.
void FieldMap::createHeapMembers() {
    m_heap.minimap = new FieldMinimapSettings();
    (void)createMinimapWork();
    m_heap.campMenu = new CampMenu();
    m_heap.pauseMenu = PauseMenu::make();
    m_heap.noteMenu = NoteMenu::make();
    m_heap.helpMenu = HelpMenu::make();
    m_heap.shopMenu = ShopMenu::make();
    m_heap.horseMenu = new HorseMenu();
    m_heap.saveMenu = makeFieldScreen(&TitleObjectMakers::saveMenu, this);
    m_heap.scpSaveMenu = makeScriptSaveMenu(this);
    m_heap.dlcCheckDialog = makeFieldScreen(&TitleObjectMakers::dlcCheckDialog, this);
    m_heap.battle = makeBattleProc(this);
    // A controller whose objects could not all be made (its line names the
    // map) is taken down again: no battle starts on this map.
    if (m_heap.battle != nullptr && m_heap.battle->createSubObjects() != 0) {
        // The pointer is nulled after the delete, so setBattleProc below receives either a
        // complete controller or null, never the deleted one.
        m_heap.battle->release();
        delete m_heap.battle;
        m_heap.battle = nullptr;
    }
    setBattleProc(m_heap.battle);
    m_heap.partySelectMenu = PartySelectMenu::make();
    m_heap.partySwitch = new PartySwitchObject();
    m_heap.vardanPartyMenu = makeVardanPartyMenu();
    m_heap.mg08SelectMenu = new Mg08SelectMenu();
    m_heap.extraMenuSet = new ExtraMenuSet();
    m_heap.noticePlate = makeFieldNoticePlate();
    m_heap.mapJump = makeMapJump(getApp());
    m_heap.mapJump->init();
    m_heap.route = makeRouteMenu(this);
    m_heap.crossStory = makeCrossStory(this);
}

// One-time start-up: the object world, instance and light blocks and game data first, then the
// screens, tables and scripts, and last the first map through initField. Without an application it
// does nothing and returns 0; otherwise the first non-zero code from a checked step ends it and is
// returned.
int FieldMap::initScene() {
    if (app == nullptr) {
        return 0;
    }
    // The loading screen covers the long set-up below with its icon at once.
    NowLoadingRenderer& loading = app->getNowLoadingRenderer();
    // A loading screen that does not start is only logged: the set-up goes on without it.
    if (const Zizuz::PResult started = loading.start(&app->getNowLoadingHost()); started != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "FieldMap::initScene: the now-loading screen did not start (%d)\n", static_cast<int>(started));
    }
    loading.setIconStart(app->isShortWait() ? NowLoadingRenderer::kShortIconLimit : NowLoadingRenderer::kIconLimit);
    loading.begin();
    installObjectWorld();
    int result = createInstanceBlocks();
    // The conditions short-circuit: createLightBlocks and setupGameData each run only while every
    // step before them gave 0, and result holds the code of the step that failed.
    if (result != 0 || (result = createLightBlocks()) != 0 || (result = app->setupGameData()) != 0) {
        return result;
    }
    createHeapMembers();
    (void)createMessageLog();
    setUpSimpleParticles();
    // The initialiser calls each setup() from top to bottom before the loop looks at a single
    // code. A failing camp menu therefore does not keep the pause menu from being set up; the loop
    // then returns the first non-zero code in this order. A menu that was not made counts as 0.
    const int setups[] = {m_heap.campMenu != nullptr ? m_heap.campMenu->setup() : 0,
                          m_heap.pauseMenu != nullptr ? m_heap.pauseMenu->setup() : 0,
                          m_heap.noteMenu != nullptr ? m_heap.noteMenu->setup() : 0,
                          m_heap.helpMenu != nullptr ? m_heap.helpMenu->setup() : 0,
                          m_heap.shopMenu != nullptr ? m_heap.shopMenu->setup() : 0,
                          m_heap.horseMenu != nullptr ? m_heap.horseMenu->setup() : 0,
                          m_heap.saveMenu != nullptr ? m_heap.saveMenu->setup() : 0,
                          m_heap.dlcCheckDialog != nullptr ? m_heap.dlcCheckDialog->setup() : 0,
                          m_heap.partySelectMenu != nullptr ? m_heap.partySelectMenu->setup() : 0,
                          m_heap.vardanPartyMenu != nullptr ? m_heap.vardanPartyMenu->setup() : 0,
                          m_heap.route != nullptr ? m_heap.route->setup() : 0};
    for (const int code : setups) {
        if (code != 0) {
            return code;
        }
    }
    createFieldUiScript();
    createActiveMenu();
    createPlaceWindows();
    createItemExplain();
    for (ButtonMenu& menu : m_buttonMenus) {
        if ((result = menu.setup()) != 0) {
            return result;
        }
    }
    if ((result = app->loadSystemEffects()) != 0) {
        return result;
    }
    m_faceTable = new FaceTable();
    m_eventTable = new EventTable();
    m_markerTable = new MarkerTable();
    m_runningEventId = 0;
    m_eventControl.endSkip();
    cameraMngr.initialize();
    cameraMngr.setFieldMode(2);
    m_playerControl.reset();
    m_heap.highSpeedMode = makeHighSpeedMode(this);
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->loadIcon();
    }
    for (const SystemScriptFile& file : kSystemScripts) {
        (void)Script::Load(&m_scripts[file.slot], makeDataPath(file.path), file.id, true);
    }
    // The script world and the event control are both installed before the "initGame" hook below,
    // so the script finds them in place.
    installFieldScriptWorld(m_scriptWorld);
    setEventControl(&m_eventControl);

    // The flag is up only around the "initGame" hook and comes down even when there is no system
    // script. It is already clear when initField runs the first map's hooks.
    app->setStateFlags(app->getStateFlags() | StateFlag::kInitGameRunning.mask);
    if (KX3Script* system = app->getSystemScript(); system != nullptr) {
        runHook(*system, "initGame");
    }
    app->setStateFlags(app->getStateFlags() & ~StateFlag::kInitGameRunning.mask);

    setBgmReplacement(1, 1);
    m_mapBgmId = 1;
    setPlayerChr(0);
    // Without its first map the game cannot start: the result ends start-up.
    const int entered = initField();
    if (entered != 0) {
        frameworkLog(1, "FieldMap::initScene: the first map %s could not be entered (%d)\n", app->getCurrentMapName(),
                     entered);
    }
    // The loading screen ends whether or not the first map was entered; the code goes to the
    // caller afterwards.
    loading.end();
    return entered;
}

// An exact comparison, so a difference in case counts as another map. initField has to ask before
// it copies the next name over the current one and empties the next: after that, "" against any
// current name would read as a change.
bool FieldMap::mapNameChanges() const { return std::strcmp(app->getNextMapName(), app->getCurrentMapName()) != 0; }

void FieldMap::clearCommandSlots() {
    for (std::int32_t& slot : m_commandSlots) {
        slot = -1;
    }
}

// Copies the active colour set into the ambient colour and the main light. These are copies, so a
// later change of the set does not reach the light until this runs again.
void FieldMap::applyMapLighting(bool withLightObject) {
    const MapColorSet& set = m_environment.activeColorSet;
    m_lightColour.current = Zizuz::Math::Vector4(set.ambient[0], set.ambient[1], set.ambient[2], set.ambient[3]);
    // Start, target and current get the same colour, so the light stands at the map's ambient at
    // once instead of moving on towards an older target.
    m_lightColour.start = m_lightColour.target = m_lightColour.current;
    m_lightPtr = &m_mainLight;
    m_mainLight.kind = MapLight::kDirectionalLight;
    // The set's direction is reversed and brought to length 1: (0, 3, 4) becomes (0, -3, -4), has
    // length 5 and ends as (0, -0.6, -0.8). A zero direction stays zero, since dividing by its
    // length would give NaN.
    float d[3] = {-set.lightDirection[0], -set.lightDirection[1], -set.lightDirection[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length != 0.0f) {
        for (float& c : d) {
            c /= length;
        }
    }
    std::memcpy(m_mainLight.direction, d, sizeof d);
    m_render.shadowValues[2] = 0.5f;
    if (withLightObject) {
        noteStep("addMapLightToRenderer");
    }
}

// Gives each map object with flag bit 0x800 three consecutive ids, in list order; the other
// objects are skipped and use up no number.
void FieldMap::numberBreakObjects() {
    std::uint32_t n = 0;
    for (ObjectWork* object : m_mapObjects) {
        if ((object->getFlags() & 0x800u) == 0) {
            continue;
        }
        // Objects past the limit keep the ids they had. The count still goes on, so the log shows
        // by how much the map exceeds it: the 49th object prints 49/48.
        if (n >= kBreakObjectLimit) {
            frameworkLog(1, "ブレイクオブジェクトの限界数を超えた。%d/48\n", static_cast<int>(n + 1));
            ++n;
            continue;
        }
        for (std::int32_t k = 0; k < 3; ++k) {
            // Object 0 gets 112 to 114 and object 1 gets 115 to 117. With the 48 objects the
            // message above names, the last one gets 253 to 255.
            object->m_breakIds[k] = static_cast<std::int32_t>(112 + 3 * n) + k;
        }
        ++n;
    }
}

// Works out where the player enters and puts him there. A named entry box is used unless
// m_keepPosition is set; otherwise the stored return place is taken. Both branches must fill
// m_entryPosition, m_entryNormal, m_entryFacing and m_entryAngle, because the code after them no
// longer knows which one ran.
void FieldMap::placePlayerAtEntry() {
    const char* entryName = app->getEntryName();
    frameworkLog(2, "EntryName:[%s]\n", entryName);
    // The text may stand anywhere in the entry name. The flag is only raised here; initField
    // compares it with the previous entry's state and sets the duct's camera, walk and minimap
    // zoom from it.
    if (std::strstr(entryName, "EN_duct") != nullptr) {
        app->setStateFlags(app->getStateFlags() | StateFlag::kDuct.mask);
    }
    const EntryBox* found = findEntryBox(entryName);
    const bool infinityMap = app->isInfinityActive() && app->getCurrentMapName()[0] == 'i';
    if (found != nullptr && app->m_keepPosition == 0) {
        // The middle of the box's +Z face, then distance along its turned +Z axis.
        FMath::Matrix4 worldToBox;
        for (int c = 0; c < 4; ++c) {
            worldToBox.getCol(c) = Zizuz::Math::Vector4(found->worldToBox.m[c * 4], found->worldToBox.m[c * 4 + 1],
                                                        found->worldToBox.m[c * 4 + 2], found->worldToBox.m[c * 4 + 3]);
        }
        const FMath::Matrix4 boxToWorld = Zizuz::Math::affineInverse(worldToBox);
        const Zizuz::Math::Vector4 face = boxToWorld * Zizuz::Math::Vector4(0.0f, 0.0f, 0.5f, 1.0f);
        FMath::Vector3 axis(0.0f, 0.0f, 1.0f);
        rotateByEuler(axis, FMath::Vector3(found->rotation[0], found->rotation[1], found->rotation[2]));
        // With the face's middle at (10, 0, 20), no rotation and a distance of 2, the place is
        // (10, 0, 22).
        float position[3] = {face.getX() + axis.getX() * found->distance, face.getY() + axis.getY() * found->distance,
                             face.getZ() + axis.getZ() * found->distance};
        float normal[3] = {0.0f, 1.0f, 0.0f};
        KX3App::RayHitResult hit{};
        // The ray starts 1.5 above the place, so ground slightly higher than the box's middle is
        // still hit. When nothing is hit, the place keeps its height and the normal stays straight
        // up.
        const Zizuz::Math::Vector3 from(position[0], position[1] + 1.5f, position[2]);
        const Zizuz::Math::Vector3 to(position[0], position[1] - 1000.0f, position[2]);
        if (app->rayTest(&hit, nullptr, from, to, 6146, 0)) {
            position[1] = hit.point[1];
            std::memcpy(normal, hit.normal, sizeof normal);
        }
        std::memcpy(m_entryPosition, position, sizeof position);
        std::memcpy(m_entryNormal, normal, sizeof normal);
        // -1 is a marker, so it is tested before the conversion and passed on as it is; other
        // values go from degrees to radians, 90 becoming about 1.571.
        m_entryAngle = found->cameraDir == -1.0f ? -1.0f : found->cameraDir * OpsValue::kDegreesToRadians;
        // With kFaceCameraDir the player is turned half a circle from the camera angle: a
        // cameraDir of 90 gives 1.571 + 3.142 = 4.712. Without it he takes the box's own turn
        // about Y, which is already in radians.
        m_entryFacing = FieldAngles::wrapTwoPi(
            (found->flags & EntryBox::kFaceCameraDir) != 0 ? m_entryAngle + FieldAngles::kPi : found->rotation[1]);
        // A box without its own place takes the place table's for the map.
        app->setPlaceId(infinityMap ? 1130000 : found->placeId);
    } else {
        std::memcpy(m_entryPosition, m_returnPosition, sizeof m_returnPosition);
        // No ground was asked for here: the last entry's says nothing of this
        // place, and the gravity step at the entry's end finds the real one.
        m_entryNormal[0] = m_entryNormal[2] = 0.0f;
        m_entryNormal[1] = 1.0f;
        m_entryFacing = m_returnTurn[1];
        // The return place serves one entry. It is zeroed only after position and turn have been
        // copied out, so a later entry cannot land on an old spot.
        std::memset(m_returnPosition, 0, sizeof m_returnPosition);
        std::memset(m_returnTurn, 0, sizeof m_returnTurn);
        m_entryAngle = -1.0f;
        // On an automatic load the place id the application already holds is left alone, and
        // m_placeId below takes it over.
        if (m_autoLoadEntry == 0) {
            app->setPlaceId(infinityMap ? 1130000 : 0);
        }
        if (infinityMap) {
            runInfinityStep();
        }
    }
    m_placeId = app->getPlaceId();
    if (CharWork* player = getPlayerChara(); player != nullptr) {
        const float position[4] = {m_entryPosition[0], m_entryPosition[1], m_entryPosition[2], 1.0f};
        const float rotation[4] = {0.0f, m_entryFacing, 0.0f, 0.0f};
        // He stands on the entry's ground, with none of the last map's
        // motions left running and no movement input left in his controller.
        player->m_groundNormal = Zizuz::Math::Vector3(m_entryNormal[0], m_entryNormal[1], m_entryNormal[2]);
        placeCharacter(player->getId(), position, rotation);
        player->stopScriptThread(static_cast<std::int32_t>(CharWork::kThreadCount));
        player->updateController();
        player->setControllerParams(0.0f, 1.0f, 0.0f);
        if (CharWork* mount = m_playerMount; mount != nullptr) {
            // 0.3 along his own x axis and 0.5 behind him, turned as he is.
            const float c = std::cos(m_entryFacing);
            const float s = std::sin(m_entryFacing);
            // Facing 0 gives the offset (0.3, 0, -0.5); facing a quarter turn gives (-0.5, 0,
            // -0.3). The height is the player's own.
            mount->setPosition(player->getPosition() +
                               Zizuz::Math::Vector3(0.3f * c - 0.5f * s, 0.0f, -0.3f * s - 0.5f * c));
            mount->setRotation(player->getRotation());
            mount->refreshModelMatrix();
        }
    }
}

// Enters the map named as next. A different name loads the map and runs its init scripts; the same
// name keeps the loaded map, places the player anew and runs "InitEnt" unless this is an automatic
// load. Returns 0, also without an application, 9 when the map cannot be loaded, or the title
// screen's failing setup code.
int FieldMap::initField() {
    if (app == nullptr) {
        return 0;
    }
    frameworkLog(7, "FieldMap::initField start(%s,%s)--------------\n", app->getCurrentMapName(), app->getEntryName());
    logSeparator();
    FAssetLoader* loader = app->getAssetLoader();
    if (loader != nullptr) {
        // Unloads are not deferred while the maps are exchanged; the flag goes back up near the
        // end of the entry.
        loader->m_deferUnloads = false;
    }
    // A game the title or the camp loaded enters as the command line's
    // automatic load does: its map at the saved place, its data restored.
    if (m_restoreFromSave != 0) {
        m_autoLoadEntry = 1;
        m_restoreFromSave = 0;
    }
    m_scriptSetByte = 0;
    m_viewFlag = 0;
    resetMapBgmSettings();
    m_playerControl.m_attackRequest = 0;
    m_playerControl.lockInput(0.0f);
    m_playerControl.reset();
    m_campCloseTimer = 0.0f;
    m_menuCloseDelay = 0.0f;
    restoreTimer();
    m_noticeLog.clearNotices(false);
    clearPlaceOverrides();
    // A suspend the last map left does not hold the new one.
    app->setSuspendFlag(0);
    m_popups.initPopupWorks();
    // The duct state of the previous entry, before this entry clears it.
    if (std::strncmp(app->getNextMapName(), "title", 5) == 0) {
        app->getNowLoadingRenderer().setIconStart(app->isShortWait() ? NowLoadingRenderer::kShortIconLimit
                                                                     : NowLoadingRenderer::kIconLimit);
    }
    const bool wasDuct = (app->getStateFlags() & StateFlag::kDuct.mask) != 0;
    const bool changes = mapNameChanges();
    app->setCurrentMapName(app->getNextMapName());
    app->setNextMapName("");
    app->clearMapChangePending();
    app->eventResetValues.screenValue = 1.0f;
    app->setFilterLerp(1.0f, app->cameraFollowsSpeed(), 0.0f, 0);
    app->setSlowMotion(1.0f, app->cameraFollowsSlowMotion(), 0.0f, 0);
    for (const StateFlag::Bit& b : StateFlag::kClearedOnEntry) {
        app->setStateFlags(app->getStateFlags() & ~b.mask);
    }
    cameraMngr.clearFlags(0x80 | 0x800 | 0x4000);
    m_eventControl.clearSavedCharacterFlags();
    if (changes) {
        // These flags, the clip and respawn distances and object list 6 survive a re-entry of the
        // same map.
        for (const StateFlag::Bit& b : StateFlag::kClearedOnMapChange) {
            app->setStateFlags(app->getStateFlags() & ~b.mask);
        }
        m_clipDistance = -1.0f;
        m_clipFadeNear = 0.1f;
        m_clipFadeFar = 0.5f;
        m_respawnDistance = 200.0f;
        m_objectLists[6].reset();
    }
    m_screenFade.reset();
    for (std::uint32_t n = 0; n < 4; ++n) {
        app->m_colorMatrixA[n] = 0.0f;
        app->m_colorMatrixB[n] = 0.0f;
    }
    m_moveTuning = MoveTuning();
    stopBikeEngineSound();
    clearFallReturnPoints();
    cameraMngr.reset();
    resetMenuSelection(false);
    m_msgWindow.setSpeaker("");
    clearPhaseGroups();
    clearCommandSlots();
    readTeamEntry();
    if (changes) {
        m_lightColour.set(Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, m_lightColour.kind);
        app->clearLocalFlags();
        for (const std::uint16_t flag : kFlagsResetOnMapChange) {
            app->resetFlag(flag);
        }
        app->setStateFlags(app->getStateFlags() & ~StateFlag::kBit9.mask);
    }
    // The return from a battle is spread over this entry: the scene is restored after the map
    // script is loaded, the leader is taken before changeLeader, the snapshot is dropped before
    // the player is placed, and finishBattleReturn follows the init scripts. Moving one of these
    // steps changes what the others find.
    beginBattleReturn();
    m_talkTargetId = m_talkingChrId = m_lookPointTarget = 0xFFFF;
    // The water plane reflects until a script names a mirror; shadows are on.
    (void)m_reflectionPlane.setMirrorObject("", nullptr, nullptr);
    m_render.shadowSwitch = 1;
    if (changes) {
        const float range[2] = {0.0f, 1000.0f};
        const float heightFog[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const float colour[3] = {};
        setFogTargets(range, heightFog, colour, 0.0f);
        resetEnvironment();
        loadMapScript();
        restoreBattleReturnScene();
        restoreTeamScene();
        runPreInit();
        // Here 0 means failure, unlike the result codes around it, so it is turned into 9 for the
        // caller.
        if (LoadMap() == 0) {
            frameworkLog(1, "FieldMap::initField: the map %s could not be loaded\n", app->getCurrentMapName());
            return 9;
        }
        m_footsteps.loadForMap();
        applyMapLighting(true);
    }
    if (m_heap.minimap != nullptr) {
        // The minimap is shown only when the HUD is not hidden and neither an event nor a battle
        // is running. Its zoom and heights are set in either case, ready for when it appears
        // later.
        if ((app->getStateFlags() & StateFlag::kHudHidden.mask) == 0 && m_runningEventId == 0 && !isBattleRunning()) {
            m_heap.minimap->show();
            // The HUD comes in with the map the player walks.
            if (!isTitleOrLogoMap(app->getCurrentMapName())) {
                showFieldHud(kHudFadeIn, 0xFF);
            }
        }
        m_heap.minimap->setZoom(1.0f, 1.0f, 1.0f);
        m_heap.minimap->setHeights(m_environment.minimapHeights[0], m_environment.minimapHeights[1]);
    }
    setUpMinimapForMap();
    if (changes) {
        // The party's characters for the new map and its leader: the
        // controlled one, else the party's first member.
        setPlayer(nullptr);
        (void)syncPartyCharacters(false);
        takeBattleReturnLeader();
        (void)changeLeader(0, 0xFFFF);
    }
    dropBattleReturnSnapshot();
    placePlayerAtEntry();
    // Cleared only after placePlayerAtEntry has read it, so keeping the position holds for a
    // single entry.
    app->m_keepPosition = 0;
    if (changes) {
        loadEffectObjectFiles();
        loadTrapEffects();
        startMapEffects();
        // Applied on each new map, and on the same map only when the duct state flips. Going from
        // an ordinary entry to an "EN_duct" one calls it; going from one duct entry to another
        // does not.
        changeTimeType(m_environment.timeType, 1, 1, 0);
    } else if (wasDuct != ((app->getStateFlags() & StateFlag::kDuct.mask) != 0)) {
        changeTimeType(m_environment.timeType, 1, 1, 0);
    }
    if (changes) {
        // The break ids are given out before runInit, so the map's init script already finds them
        // on the objects.
        numberBreakObjects();
        runInit();
        // The areas revealed before, once the map's "Init" has run.
        if (MinimapWork* work = getMinimapWork(); work != nullptr) {
            work->restoreReveals();
        }
        createMonsterBank();
        refreshMinimapMarkers();
    }
    createVehicleCharas();
    for (const StateFlag::Bit& b : StateFlag::kClearedAfterInit) {
        app->setStateFlags(app->getStateFlags() & ~b.mask);
    }
    finishBattleReturn();
    restoreTeamCharacters();
    settlePartyOnEntry();
    if (m_returningFromBattle != 0 && app != nullptr) {
        settleBattleParticipants();
    }
    // The battle's return and the team's record put characters anew since
    // the entry placed the player: every model and body comes to its
    // character's place before the checks that follow.
    settleCharactersOnEntry();
    disableFlaggedMonsters();
    if (changes) {
        if (KX3Script* system = app->getSystemScript(); system != nullptr) {
            runHook(*system, "FC_InitSetting");
            runHook(*system, "FC_CreatePavane");
            runHook(*system, "FC_CreateFollower");
        }
        runReinit();
        // The system script is asked for again, rather than its pointer being held across the
        // scripts that runReinit runs.
        if (KX3Script* system = app->getSystemScript(); system != nullptr) {
            runHook(*system, "FC_ReInitEnd");
        }
        if (!app->isInfinityActive()) {
            runHook(m_scripts[kSystem2Script], "SetMonsterLevel");
        }
        playMapBgm(0);
        // A new map: every mission's progress rebuilt and evaluated.
        app->getMissionTracker().requestFullEvaluation();
    } else if (m_autoLoadEntry == 0) {
        runHook(m_scripts[kMapScript], "InitEnt");
    }
    const char* map = app->getCurrentMapName();
    if (getPlayerChara() == nullptr || std::strncmp(map, "title", 5) == 0) {
        clearRideState();
    }
    if (getPlayerChara() != nullptr) {
        // Still needs m_autoLoadEntry, which is why that flag is cleared only near the end.
        restoreRideOnInit(m_autoLoadEntry != 0);
        (void)mountVehicle(false, false);
        clearBattleReturnSpot();
    }
    updateDoors(true);
    resetCamera();
    if ((app->getStateFlags() & StateFlag::kDuct.mask) != 0) {
        cameraMngr.setFlags(KX3CameraMngr::kDuctFlag);
        // Nothing has to undo this on leaving the duct: each entry resets m_moveTuning to its
        // defaults before coming here. The minimap zoom likewise starts from 1, 1, 1 each time.
        m_moveTuning.walk = m_moveTuning.ductWalk;
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->setZoom(2.0f, 1.0f, 4.0f);
        }
    }
    turnCameraOnEntry();
    cameraMngr.setDistanceFactor(1.5f);
    // The snap is asked for last, after the reset, the entry turn and the distance factor have
    // settled what the camera should show.
    cameraMngr.requestSnap();
    clearEncounterSets();
    m_delayedStrike = DelayedStrike();
    updateMapTime(0.0f);
    if (loader != nullptr) {
        loader->m_deferUnloads = true;
    }
    logSeparator();
    resetScreenOnEntry();
    endTeamEntry();
    runHook(m_scripts[kMapScript], "InitFieldEnd");
    // The place reached is named on a new map, but not on the title's and
    // the logo's maps, nor on coming back from a battle.
    if (changes && m_returningFromBattle == 0 && !isTitleOrLogoMap(map)) {
        showPlaceName(-2, true, false);
    }
    // Cleared only now, because the battle participants and the place name above depend on
    // m_returningFromBattle, and the place id, "InitEnt" and the ride on m_autoLoadEntry.
    m_returningFromBattle = 0;
    m_autoLoadEntry = 0;
    m_eventKind = 0xFFFF;
    if (std::strncmp(map, "title", 5) == 0 && m_heap.titleScreen == nullptr) {
        m_heap.titleScreen = makeFieldScreen(&TitleObjectMakers::titleScreen, this);
        if (m_heap.titleScreen != nullptr) {
            // The title screen is made only while none exists, and m_titlePending is raised only
            // once its setup has given 0.
            const int result = m_heap.titleScreen->setup();
            if (result != 0) {
                return result;
            }
            m_titlePending = 1;
        }
    } else if (std::strcmp(map, "tlogo") == 0 && m_heap.startupSequence == nullptr) {
        m_heap.startupSequence = makeFieldScreen(&TitleObjectMakers::startupSequence, this);
        m_logoPending = m_heap.startupSequence != nullptr ? 1 : 0;
    }
    // An automatic save needs three things: saving not forbidden by the flag, field thread 0 idle,
    // and either a trigger or a map jump. Trigger and jump are used up below even when the request
    // is refused, so a refused save is not made up for at the next entry.
    m_autoSaveRequest = (app->getStateFlags() & StateFlag::kNoAutoSave.mask) == 0 && !m_fieldThreads[0].isRunning() &&
                                (m_autoSaveTrigger != 0 || m_jumpPending != 0)
                            ? 1
                            : 0;
    m_autoSaveTrigger = m_jumpPending = 0;
    if (ActiveVoiceManager* chatter = app->getActiveVoiceManager(); chatter != nullptr) {
        chatter->clear();
    }
    queueEntryChatter();
    m_justEntered = 1;
    // A change covered in the immediate mode ends once the screen is black.
    app->getNowLoadingRenderer().finishCover();
    // Reset at the end because the title's icon limit near the top of this method still depends on
    // it.
    app->setShortWait(false);
    frameworkLog(7, "FieldMap::initField end(%s,%s)--------------\n", map, app->getEntryName());
    return 0;
}
