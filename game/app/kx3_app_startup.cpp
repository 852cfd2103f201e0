// The game's start-up and shutdown: initApplication, the game data set-up
// that the field map's entry runs, the system effects and exitApplication.
#include <cstring>

#include "engine/core/engine_startup.h"
#include "engine/core/engine_string.h"
#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file.h"
#include "engine/framework/framework_options.h"
#include "framework/core/math_helpers.h"
#include "framework/core/packed_file.h"
#include "framework/app/screen_viewport_stack.h"
#include "framework/core/text_helpers.h"
#include "framework/app/service_bases.h"
#include "framework/sound/sound_base.h"
#include "game/camp/team_roster.h"
#include "game/draw/generic_shader.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/sprite_renderer.h"
#include "game/objects/simple_particles.h"
#include "game/app/script_machine.h"
#include "game/tables/sound_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/team_support_slots.h"
#include "game/modes/infinity/infinity.h"
#include "game/app/active_voice_manager.h"
#include "platform/os/process.h"
#include "platform/store/store.h"

namespace {

// Where a play session's random counter starts.
constexpr std::uint32_t kPlaySessionRandomCounter = 0x4B520000u;

// Played by number all through the game.
constexpr SystemEffect kSystemEffects[kSystemEffectCount] = {
    {"battle/damage.eff", 1018},         {"battle/damage02.eff", 1019},       {"battle/die00.eff", 1020},
    {"battle/die01.eff", 1028},          {"battle/clitical.eff", 1021},       {"system/syskira.eff", 1002},
    {"system/sysfish.eff", 1005},        {"system/ftarget.eff", 1006},        {"system/fchange.eff", 1007},
    {"system/fchain.eff", 1008},         {"battle_sys/encount.eff", 1100},    {"battle_sys/encfadein1.eff", 1104},
    {"battle_sys/encfadeout0.eff", 1102}, {"battle_sys/encfadeout.eff", 1103}, {"battle_sys/btchain2.eff", 1105},
    {"battle_sys/btchain3.eff", 1106},   {"battle_sys/vrage_bp00.eff", 2092}, {"system/warning.eff", 1016},
    {"system/warning2.eff", 1025},       {"system/warning3.eff", 1086},       {"system/mhouse_appear.eff", 1087},
    {"system/mk_talk.eff", 1030},        {"system/mk_card.eff", 1031},        {"system/mk_lp.eff", 1032},
    {"system/mk_horse.eff", 1034},       {"system/mk_climb.eff", 1035},       {"system/mk_jumpdwn.eff", 1041},
    {"system/mk_fish.eff", 1036},        {"system/mk_shop.eff", 1037},        {"system/mk_ev1.eff", 1038},
    {"system/mk_ev2.eff", 1039},         {"system/mk_ev3.eff", 1040},         {"system/mk_ev4.eff", 1044},
    {"system/mk_ev5.eff", 1045},         {"system/mk_ev6.eff", 1046},         {"system/mk_ev7.eff", 1047},
    {"system/mk_talk2.eff", 1042},       {"system/mk_shop2.eff", 1043},       {"system/emohate.eff", 1050},
    {"system/emobik.eff", 1051},         {"system/emorun.eff", 1052},         {"system/emolove.eff", 1053},
    {"system/emolove2.eff", 1054},       {"system/emomuka.eff", 1055},        {"system/emomoya.eff", 1056},
    {"system/emohiya.eff", 1057},        {"system/emoaoz.eff", 1058},         {"system/emoten3.eff", 1059},
    {"system/emoten.eff", 1060},         {"system/emozzz.eff", 1061},         {"system/emopiko.eff", 1062},
    {"system/emowai.eff", 1063},         {"system/emopa.eff", 1064},          {"system/emoase.eff", 1065},
    {"system/emoase2.eff", 1066},        {"system/emowbik.eff", 1067},        {"system/emopiyo.eff", 1068},
    {"system/emoguru.eff", 1069},        {"system/emokira.eff", 1070},        {"system/emobikh.eff", 1071},
    {"system/emoshock.eff", 1072},       {"system/team_fd1.eff", 1022},       {"system/team_fd2.eff", 1023},
    {"system/fdash.eff", 1024},          {"system/tboxmark.eff", 1026},       {"system/crystalmark.eff", 1088},
    {"system/syshit.eff", 1027},         {"system/horsestop.eff", 1029},      {"system/route_fd1.eff", 1082},
    {"system/route_fd2.eff", 1083},      {"system/route_open.eff", 1084},     {"system/route_loop.eff", 1085},
};

// The place in this list is the icon's index in m_saveIcons, and kSaveIconFailures uses the same
// order, so a new or moved name must change both lists together. Entry 0 is also the one handed to
// the save data manager as its thumbnail.
constexpr const char* kSaveIconNames[KX3App::kSaveIconCount] = {"saveicon.bmp", "systemicon.bmp", "clearicon.bmp",
                                                                 "autoicon.bmp", "backupicon.bmp"};
// One message for each name in kSaveIconNames, picked by the same index: if systemicon.bmp (1)
// can't be read, the "System" line is logged.
constexpr const char* kSaveIconFailures[KX3App::kSaveIconCount] = {
    "Load SaveIcon(Empty) Failed.\n", "Load SaveIcon(System) Failed.\n", "Load SaveIcon(Clear) Failed.\n",
    "Load SaveIcon(Auto) Failed.\n", "Load SaveIcon(Backup) Failed.\n"};

// Language 1 takes the system_tc folder and 2 the system_ko folder; other values fall back to
// data/system/win32, so an unknown language still gets a folder. The same 1, 2, otherwise split
// picks the asset packages and the default font.
const char* systemFolder(std::int32_t language) {
    return language == 1 ? "data/system_tc/win32" : language == 2 ? "data/system_ko/win32" : "data/system/win32";
}

}  // namespace

// n is a place in the table, not an effect id: 0 gives battle/damage.eff, whose id is 1018. A
// number past the end also gives entry 0, so the returned reference always points into the table.
const SystemEffect& getSystemEffect(std::uint32_t n) { return kSystemEffects[n < kSystemEffectCount ? n : 0]; }

// Runs the framework's start-up first, then the settings, post-process targets, directories, save
// icons and system assets. The first of these steps that fails ends the start-up and its result is
// returned. A missing console, current directory or dev.pkg doesn't stop it.
Zizuz::PResult KX3App::initApplication(char** arguments, std::uint32_t count) {
    SetMemTag(0x1000000);
    publishStartedApp(this);
    // The objects' questions go to the application from now on.
    setObjectWorld(&m_objectWorld);
    Zizuz::PResult result = FGameApplication::initApplication(arguments, count);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Has to come before the getLanguage() call below, which decides the package path, the system
    // folder and so the icons that are read.
    setLanguage(static_cast<std::int32_t>(m_settings.m_language));
    getVideoRenderer().setVolume(0.7f);
    (void)seedRandom();
    // A play session replays frame by frame: its random draws start from a
    // fixed counter, not from the clock.
    if (Zizuz::PFramework::getFrameworkOptions().playSession != 0) {
        // Must stay after seedRandom(), or the seeding would have the last word and two replays of
        // a session could draw different numbers.
        setRandomCounter(kPlaySessionRandomCounter);
    }

    // The mesh builders' temporary buffers; without them the system assets'
    // start-up fails later, when the sprite renderer needs them.
    (void)allocateSpriteTemporaryBuffers();
    if (m_commandLineFlags.debugConsole != 0) {
        m_ttyCallback.openConsole();
    }
    // Work 13 is the value the status code passes to the status table to find the difficulty's
    // row. It is zeroed before loadAutoSave(), not after, so that this line can't overwrite what
    // the load sets.
    setWorkReported(13, 0);
    loadAutoSave();

    // Setting 2 alone turns the flag on; 0, 1 or 3 leave it off.
    m_fxaaEnabled = m_settings.m_antiAliasing == 2;
    if ((result = createPostProcessTargets()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }

    char root[260];
    // 0 means the root path was found. Otherwise the current directory stays as it was and the
    // start-up goes on.
    if (getGameRootPath(root, sizeof root) == 0) {
        (void)Platform::setCurrentDirectory(root);
        frameworkLog(2, "CurrentDirectory: [%s]\n", root);
    }
    (void)Zizuz::setMediaDirectory("/data");
    frameworkLog(2, "MediaDirectory  : [%s]\n", Zizuz::getMediaDirectory());

    const std::int32_t language = getLanguage();
    // The application can run this far without a loader. With one, the language and path format
    // are set before loadSystemAssets(), so that the system packages come from the right
    // language's folder.
    if (m_assetLoader != nullptr) {
        m_assetLoader->setLanguage(static_cast<std::uint32_t>(language));
        // The %s is the place of the package name: with language 2, a package called "abc" gives
        // data/asset_ko/D3D11/abc.pkg.
        Zizuz::PString::assign(m_assetLoader->m_packagePathFormat, language == 1   ? "data/asset_tc/D3D11/%s.pkg"
                                                                   : language == 2 ? "data/asset_ko/D3D11/%s.pkg"
                                                                                   : "data/asset/D3D11/%s.pkg");
    }
    m_textureMgr.setAssetLoader(m_assetLoader);

    const char* folder = systemFolder(language);
    for (std::uint32_t n = 0; n < kSaveIconCount; ++n) {
        SaveIcon& icon = m_saveIcons[n];
        // An icon that is already in memory is kept; reading it again would overwrite the pointer
        // and lose the first buffer.
        if (icon.data != nullptr) {
            continue;
        }
        char path[260];
        snprintf_s(path, sizeof path, "%s/%s", folder, kSaveIconNames[n]);
        // The buffer belongs to m_saveIcons from here on and is freed in exitApplication(). A size
        // of 0 counts as a failure, so an empty file is treated like a missing one.
        icon.size = readWholeFile(path, &icon.data, 0, 0);
        if (icon.size == 0) {
            frameworkLog(2, "%s", kSaveIconFailures[n]);
            // Each of the icons is required, so one failure ends the start-up. Those read before
            // it stay in m_saveIcons.
            return static_cast<Zizuz::PResult>(9);
        }
        if (n == 0 && m_saveDataManager != nullptr) {
            m_saveDataManager->setThumbnail(icon.data, icon.size);
        }
    }
    if ((result = loadSystemAssets()) != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }

    // The package is mounted when at least one of the two folders is missing; with both data/map
    // and data/chr on disk the loose files are used. A failed mount is not an error, it just
    // leaves out the log line.
    if (!FFile::fileExists("data/map", 0, nullptr) || !FFile::fileExists("data/chr", 0, nullptr)) {
        if (mountPackedFile("bin/Win64/dev.pkg", 0, false, false) != nullptr) {
            frameworkLog(1, "\"dev.pkg\" is mounted.\n");
        }
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Brings up fonts, effects, tables and the parts that read the tables, loads the system script,
// and ends by asking for the first map and resetting the play state. The order matters mainly
// around m_tables.create(), which the later steps depend on. It returns 0 in every case.
int KX3App::setupGameData() {
    const std::int32_t language = getLanguage();
    (void)m_fontMgr.init(makeDataPath("fonts/sjisutf8.dat"), makeDataPath("fonts/utf8sjis.dat"), 0, 240, 0);
    // The font is loaded by language and remembered as the default before it is selected, since
    // the selection is made through defaultFont.
    m_fontMgr.defaultFont = m_fontMgr.loadFont(makeDataPath(language == 1   ? "fonts_tc/font_48.itf"
                                                            : language == 2 ? "fonts_ko/font_48.itf"
                                                                            : "fonts/font_48.itf"));
    (void)m_fontMgr.selectFont(m_fontMgr.defaultFont);
    m_fontMgr.initRenderer();
    m_fontMgr.setFixedPitch(79, -1);

    // Flags and works start at zero here, before the system script is loaded and the first map is
    // requested. Values written to them earlier don't survive this step.
    std::memset(m_flags, 0, sizeof m_flags);
    std::memset(m_works, 0, sizeof m_works);

    m_effectMgr.setLanguage(language);
    (void)m_effectMgr.create(getSystemTexture(0));
    m_effectMgr.setAssetLoader(m_assetLoader);

    // The trade and name tables, the mission tracker and the default reverb come after this call
    // because the pointers read from m_tables further down are set up here.
    m_tables.create();
    // Infinity, the roster and the support slots are each optional: a null getter result skips
    // that part and the rest of the set-up goes on.
    if (Infinity* infinity = getInfinity(); infinity != nullptr) {
        infinity->init(this, getFieldMap());
    }
    if (TeamRoster* roster = getTeamRoster(); roster != nullptr) {
        roster->initialise();
    }
    if (TeamSupportSlots* support = getTeamSupportSlots(); support != nullptr) {
        support->initialise();
    }
    m_activeVoice->init(this);
    createScreenGradientMesh();
    portraits.init();
    nameVisual.init();
    // These two calls publish pointers held by m_tables to code outside the application.
    // exitApplication() sets both back to null before it destroys the tables, so that no one is
    // left with a dangling pointer.
    setTradeTable(m_tables.trade);
    setNameTable(m_tables.name);

    (void)m_missionTracker.loadTables();

    applyDefaultReverb();

    // A script that is already set is kept and its ownership flag is left alone. One loaded here
    // is marked as owned, which is what lets releaseSystemScript() hand it back to the machine
    // later.
    if (m_systemScript == nullptr) {
        ScriptMachine* machine = getScriptMachine();
        if (KX3Script* script = machine != nullptr ? machine->loadSystemScript(makeDataPath("scripts/scena/dat/system.dat"))
                                                   : nullptr) {
            m_systemScript = script;
            m_ownsSystemScript = true;
        }
    }

    // A name under four characters counts as no request, so "" or "abc" leads to tlogo while
    // "abcd" is used as it stands. This lets a map name set beforehand replace the usual first
    // map.
    if (std::strlen(m_nextMapName) < 4) {
        requestMapChange("tlogo", "DefaultEntry", 0, false, false);
    } else {
        // The request is given a local copy of the name and not a pointer into m_nextMapName, the
        // application's own member.
        char requested[8];
        std::memcpy(requested, m_nextMapName, sizeof requested);
        requestMapChange(requested, "DefaultEntry", 0, false, false);
    }
    // From here on the countdown, auto mode, event skip and masked actions go back to their idle
    // state, so that a new set-up doesn't inherit them from an earlier session.
    m_countdown = 0.0f;
    m_autoMode = 0;
    m_autoModeAllowed = 0;
    m_autoModeRestore = 0;
    m_autoModeRestoreTime = 0.0f;
    m_eventSkipState = 0;
    m_skippableEvent = 0;
    m_skipVariant = 0;
    setWorkReported(100, 0);
    setWorkReported(101, 0);
    clearMaskedActions();
    m_skipHintAlpha = LerpedValue<float>();
    return 0;
}

void KX3App::releaseSystemScript() {
    // A script the application owns came from the installed machine.
    ScriptMachine* machine = getScriptMachine();
    // A script that was not loaded by setupGameData() is not released here, and neither is an
    // owned one once the machine is gone.
    if (m_ownsSystemScript && m_systemScript != nullptr && machine != nullptr) {
        machine->releaseScript(m_systemScript);
    }
    // Cleared in either case, so a second call does nothing and setupGameData() can load the
    // script again.
    m_systemScript = nullptr;
    m_ownsSystemScript = false;
}

// Uses the first used row with id 0 and ignores later ones. Without the table, the sound manager
// or such a row, the reverb stays as it was.
void KX3App::applyDefaultReverb() {
    if (m_tables.reverbPreset == nullptr || m_soundManager == nullptr) {
        return;
    }
    for (const ReverbPresetTableData& row : m_tables.reverbPreset->m_records) {
        if (row.used && row.id == 0) {
            m_soundManager->setReverb(row.params, 1.0f, 1.0f, 1.0f);
            return;
        }
    }
}

// Loads the table's effects under their fixed ids, so that game code can start them by number.
// Results are discarded and 0 is returned, so one file that fails doesn't keep the others from
// loading.
int KX3App::loadSystemEffects() {
    frameworkLog(2, ">> loadSystemEffects ----- start\n");
    for (const SystemEffect& effect : kSystemEffects) {
        // Names of three characters or fewer are passed over as empty places; ".eff" alone already
        // takes four.
        if (std::strlen(effect.name) > 3) {
            (void)m_effectMgr.loadEffectFileWidtId(static_cast<std::uint32_t>(effect.id), effect.name);
        }
    }
    frameworkLog(2, "<< loadSystemEffects ----- end\n");
    return 0;
}

// Takes the game down roughly from its users to what they use: screens, script and effects first,
// then textures and meshes, then clusters, asset packages and tables, and the framework at the
// end. Keep new steps ahead of the thing they still need.
Zizuz::PResult KX3App::exitApplication() {
    m_nowLoading.stop();
    if (TeamRoster* roster = getTeamRoster(); roster != nullptr) {
        roster->release();
    }
    if (TeamSupportSlots* support = getTeamSupportSlots(); support != nullptr) {
        support->release();
    }
    // The global pointer is cleared only if it still refers to this application's world; one that
    // was installed by someone else stays in place.
    if (&getObjectWorld() == &::getObjectWorld()) {
        setObjectWorld(nullptr);
    }
    ScreenViewportStack::release();
    m_postFx.release();
    m_fxaa.releaseLuminanceTarget();
    // Needs the script machine, so it runs well before commonRelease() on that machine.
    releaseSystemScript();
    portraits.close(-1);
    nameVisual.release();

    m_ditherTexture = nullptr;
    m_defaultSampler = nullptr;
    for (SystemImage& image : m_systemImages) {
        // Resources are released only for a texture that was really created; the slot is then
        // reset to an empty SystemImage, which also drops its pointer.
        if (image.texture != nullptr && image.texture->isCreated()) {
            image.texture->releaseResources();
        }
        image = SystemImage();
    }
    m_sharedMeshInstance = nullptr;
    getGenericShader().release();
    ParticleInstancing::terminateShared();

    m_missionTracker.releaseTables();
    m_missionTracker.reset();
    if (Infinity* infinity = getInfinity(); infinity != nullptr) {
        infinity->destroy();
    }
    // The map and system effect slots go before m_effectMgr.destroy(), because they hold effects
    // of that manager.
    releaseMapEffectSlots(kMapEffectSlotCount);
    releaseSystemEffectSlots();
    m_effectMgr.destroy();
    m_fontMgr.terminate(true);
    releaseScreenGradientMesh();
    releaseSaveThumbnail();
    m_saveLogo.release();
    terminateSpriteRenderer();
    m_instanceDrawMeshMgr.terminate();
    // The textures are released while the manager still has its loader; the loader is detached
    // afterwards.
    m_textureMgr.releaseAll();
    m_textureMgr.setAssetLoader(nullptr);
    (void)FPrimitiveRenderer::terminate();
    FPrimitiveRenderer::releaseSamplerStates();
    SimpleParticleManager::freeDefinitions();
    if (ScriptMachine* machine = getScriptMachine()) {
        machine->commonRelease();
    }
    getVideoRenderer().terminate();

    Zizuz::PResult result = releasePostProcessTargets();
    // The created flag guards against releasing a sampler that was never made, and is cleared so
    // that a later pass skips it. The loop condition stops at the first failure, which keeps that
    // result from being overwritten by the next sampler's.
    for (std::uint32_t n = 0; n < 2 && result == Zizuz::ZE_RESULT_NO_ERROR; ++n) {
        if (m_samplerCreated[n]) {
            result = m_samplerStates[n].releaseResource();
            m_samplerCreated[n] = false;
        }
    }
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The render targets and the shader instances live in these two; their
    // classes are gone once the engine has shut down.
    m_systemCluster.releaseContentsOfChain();
    cluster.releaseContentsOfChain();

    if (m_assetLoader != nullptr) {
        // These unloads come before processUnloadRequests(true) near the end, so that the system
        // packages are included when the outstanding requests are worked through.
        for (std::uint32_t handle : m_systemAssetHandles) {
            (void)m_assetLoader->unload(handle, 0);
        }
    }
    (void)m_systemAssetHandles.reset();

    m_activeVoice->shutdown();
    // The published table pointers are cleared first and the tables destroyed after, the reverse
    // of setupGameData().
    setTradeTable(nullptr);
    setNameTable(nullptr);
    m_tables.destroy();

    for (SaveIcon& icon : m_saveIcons) {
        if (icon.data != nullptr) {
            // The icon buffers go back through PMemoryBase's operator delete, so the memory must
            // have come from that allocator. Resetting the entry leaves data null, which is what
            // initApplication() checks before it reads an icon.
            Zizuz::PMemoryBase::operator delete(icon.data);
        }
        icon = SaveIcon();
    }
    // Pending loads are cancelled before the unload requests are processed, so that no load is
    // still running for a package about to go.
    if (m_assetLoader != nullptr) {
        m_assetLoader->cancelAllAsyncLoads();
        (void)m_assetLoader->processUnloadRequests(true);
    }
    Platform::shutDownStoreClient();
    // Comes last because the steps above still use the framework's services.
    return FGameApplication::exitApplication();
}
