// The game program's entry.
#include "startup/korvane_program.h"

#include "engine/core/log.h"
#include "engine/framework/application.h"
#include "engine/framework/engine_main.h"
#include "game/battle/battle_proc.h"
#include "game/battle/chr_face_loader.h"
#include "game/battle/win_link/victory_talk.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/camp_pages.h"
#include "game/commu/commu_event_manager.h"
#include "game/draw/screens/button_menu_arrow.h"
#include "game/draw/screens/event_calendar_screen.h"
#include "game/field/field_map.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/note/note_screens.h"
#include "game/menu/pause/pause_screens.h"
#include "game/menu/party/party_select_menu.h"
#include "game/menu/shop/shop_screens.h"
#include "game/script/kx3_script_machine.h"
#include "game/missions/log/msg_log_screen.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/vardan/vardan_party_screen.h"
#include "game/menu/extra/field_notice_plate.h"
#include "game/menu/extra/trial_info_menu.h"
#include "game/modes/infinity/screens/inf_rf_menu.h"
#include "game/missions/screen/mission_screen_maker.h"
#include "game/title/screens/title_objects.h"
#include "game/title/viewer/viewer_mode.h"
#include "game/ui/model_widget_holder.h"
#include "game/ui/ui_link_data.h"
#include "game/ui/ui_script.h"
#include "platform/store/store.h"
#include "startup/context_switches.h"
#include "startup/engine_modules.h"
#include "startup/minigame_games.h"
#include "startup/scene_render_pass_types.h"

namespace Korvane {

// Prepares the tables and subsystem hooks first, then starts the store client, and last enters
// engineMain, which runs the game until it stops. The order is part of the contract: pass types
// must be listed before the rendering module numbers them, and context switches before an effect
// loads. No application object is created here, so one has to exist before the call. The arguments
// go to the engine unchanged, and its exit code comes back unchanged after two log lines.
int runKorvane(int argc, const char* const* argv) {
    // KorvaneApplication::initializeClasses makes the same four calls. Repeating the first three
    // is harmless: listed pass types stay, a second switch registration adds nothing, and the
    // modules may be linked again.
    registerSceneRenderPassTypes();
    registerContextSwitches();
    linkEngineModules();
    installEngineStartupSteps();
    // The game's subsystems above the application object install what it
    // drives of them.
    installFieldMap();
    // The installers run ahead of engineMain, so what they hand over is in place when the
    // application starts. A new subsystem's installer belongs in this block.
    installBattleProc();
    installVictoryTalk();
    installChrFaceLoader();
    installScriptMachine();
    installButtonMenuArrow();
    installEventCalendarScreen();
    installFieldUiScriptStep();
    installFieldLinkPositions();
    installModelWidgetHolder();
    installTitleObjects();
    CharaViewer::installCharaViewer();
    installVardanMenus();
    installInfinityScreens();
    installCampScreens();
    installCampMenu();
    installFieldHud();
    installFieldNoticePlate();
    installTrialInfoMenu();
    installNoteScreens();
    installPauseMenu();
    installShopMenu();
    installPartySelectMenu();
    installMissionScreen();
    installMapJumpScreen();
    installMsgLogScreen();
    installMinimapScreen();
    installCommuEventManager();
    installMinigameGames();
    // The store client runs before the application, which asks it for the
    // user's statistics at start-up and shuts it down at exit.
    Platform::startStoreClient();
    const int exitCode = Zizuz::PFramework::engineMain(argc, argv);
    // The application is looked up only after the run and may be null; then the frame count is
    // left out and just the exit code is logged.
    if (const Zizuz::PFramework::PApplication* application = Zizuz::PFramework::PApplication::getApplication()) {
        Zizuz::logPrintf(2, "korvane: %u frames run\n", application->frameCount);
    }
    Zizuz::logPrintf(2, "korvane: engine stopped with exit code %d\n", exitCode);
    return exitCode;
}

}  // namespace Korvane
