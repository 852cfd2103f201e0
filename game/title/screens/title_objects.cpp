// The makers of the title's objects, installed into the field.
#include "game/field/field_map.h"
#include "game/title/screens/dlc_check_dialog.h"
#include "game/title/screens/high_speed_mode.h"
#include "game/title/screens/save_menu.h"
#include "game/title/screens/startup_sequence.h"
#include "game/title/screens/title_objects.h"
#include "game/title/screens/route/route_menu.h"
#include "game/title/screens/quest/quest_screen_drawing.h"
#include "game/title/screens/route/ui_cross_story.h"
#include "game/title/screens/title_screen.h"

namespace {

// The cast is unchecked: the makers may only be called with a scene that really is a FieldMap.
FieldMap* asFieldMap(FieldScene* field) { return static_cast<FieldMap*>(field); }

// Each maker returns a new object and keeps no pointer to it, so the caller has to take ownership.
FieldScreenBase* makeStartupSequence(FieldScene* field) { return new StartupSequence(asFieldMap(field)); }
FieldScreenBase* makeTitleScreen(FieldScene* field) { return new TitleScreen(asFieldMap(field)); }
FieldScreenBase* makeSaveMenu(FieldScene* field) { return new SaveMenu(asFieldMap(field)); }
FieldScreenBase* makeDlcCheckDialog(FieldScene* field) { return new DlcCheckDialog(asFieldMap(field)); }
FieldHighSpeedBase* makeHighSpeed(FieldScene* field) { return new HighSpeedMode(asFieldMap(field)); }

}  // namespace

// Only function pointers are handed over; no screen is created here. The save menu and dialog
// makers must yield exactly these types, because the start-up sequence finds them by dynamic_cast
// and skips what does not match.
void installTitleObjects() {
    TitleObjectMakers makers;
    makers.titleScreen = &makeTitleScreen;
    makers.startupSequence = &makeStartupSequence;
    makers.saveMenu = &makeSaveMenu;
    makers.dlcCheckDialog = &makeDlcCheckDialog;
    makers.highSpeedMode = &makeHighSpeed;
    makers.routeMenu = &makeRouteMenuScreen;
    makers.crossStory = &makeCrossStoryMarker;
    setTitleObjectMakers(&makers);
    // The quest view has a setter of its own and is not part of the makers above.
    setQuestScreenViewMaker(&makeQuestScreenDrawing);
}
