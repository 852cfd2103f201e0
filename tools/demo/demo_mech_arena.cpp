#include "tools/demo/demo_mech_arena.h"

#include "tools/common/problem.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_mech_battle.h"
#include "tools/ops/ops_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

using N = std::int64_t;
using S = std::string;

std::string point(const float at[3]) {
    return std::to_string(at[0]) + "," + std::to_string(at[1]) + "," + std::to_string(at[2]);
}

std::string id(std::int32_t value) { return std::to_string(value); }

// A mech put in its place (x, y, z, yaw in degrees) and shown, solid and
// active, so that the activation takes it into the fight.
std::string placed(const std::string& mech, const char* where) {
    return "  set_chr_pos " + mech + " " + where + "\n  chr_flags 1 " + mech + " 0x61\n";
}

}  // namespace

std::string mechKioskLookPoint() {
    return std::string("    LookPoint name=\"") + kDemoMechKioskLookPoint + "\" flag=0x1 pos=" +
           point(kDemoMechKioskPosition) + " radius=0.8\n";
}

std::string mechKioskSource() {
    return std::string(kDemoMechKioskLookPoint) + ":\n  map_change \"" + kDemoMechArenaMap + "\" \"" + kDemoMechArrival +
           "\" 0\n  return\n";
}

std::string mechReturnEntry() {
    return std::string("    EntryBox name=\"") + kDemoMechReturn + "\" placeid=1230 pos=-6.2,0.0,0.5,0.0,0.0,0.0,1.0,1.0,1.0\n";
}

std::string mechArenaMapSource() {
    // The orchard's ground and walls without its trees, the title menus'
    // place above the middle, the console before the arrival.
    return std::string(
               "Ops version=1\n  MapSetting\n"
               "    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0\n"
               "    MapColor\n      Type type=\"daylight\"\n"
               "      DefaultLight rotation=-45.0,60.0,0.0 ambient=0.35,0.35,0.42,1.0 color=1.0,0.95,0.9,1.0\n"
               "  MapObjects\n"
               "    AssetObject asset=\"M_DEMO02\" name=\"M_DEMO02\" flag=0x1 pos=0.0,0.0,0.0\n"
               "    AssetObject asset=\"O_S00WALL01\" name=\"wall_back\" flag=0x3 pos=0.0,0.0,-4.25\n"
               "    AssetObject asset=\"O_S00WALL01\" name=\"wall_front\" flag=0x3 pos=0.0,0.0,12.25\n"
               "    AssetObject asset=\"O_S00WALL02\" name=\"wall_left\" flag=0x3 pos=-8.25,0.0,4.0\n"
               "    AssetObject asset=\"O_S00WALL02\" name=\"wall_right\" flag=0x3 pos=8.25,0.0,4.0\n"
               "    AssetObject asset=\"\" name=\"MenuPos\" flag=0x0 pos=0.0,4.91,4.0\n"
               "  LookPoints\n    LookPoint name=\"") +
           kDemoMechConsoleLookPoint + "\" flag=0x1 pos=" + point(kDemoMechConsolePosition) +
           " radius=1.0\n"
           "  Entrys\n    EntryBox name=\"DefaultEntry\" placeid=" + id(kDemoMechArenaPlaceId) +
           " pos=0.0,0.0,-1.5,0.0,0.0,0.0,1.0,1.0,1.0\n    EntryBox name=\"" + kDemoMechArrival + "\" placeid=" +
           id(kDemoMechArenaPlaceId) + " pos=0.0,0.0,-1.5,0.0,0.0,0.0,1.0,1.0,1.0\n";
}

std::string mechArenaScriptSource() {
    const std::string console = kDemoMechConsoleLookPoint;
    const std::string player = id(kDemoPlayerMech);
    const std::string raider = id(kDemoRaiderMech);
    const std::string sentry = id(kDemoSentryMech);
    std::string source = ".script " + std::string(kDemoMechArenaMap) + "\n";
    for (const char* hook : {"PreInit", "Init", "Reinit", "InitEnt", "InitFieldEnd"}) {
        source += ".function \"" + std::string(hook) + "\" @hook\n";
    }
    source += ".function \"" + console + "\" @" + console + "\n";
    source += ".function \"MG14_Prog_StageInit\" @stage_init\n.function \"MG14_Prog_Stage\" @stage\n"
              ".function \"MG14_Prog_ClearEvent\" @clear\n";
    source += "hook:\n  return\n";
    // The console: the battle's title; Leave (main choice 2) goes straight
    // back ("if" goes on when its expression holds, else it jumps); a stage plays to its end, then the game ends and the meadow
    // comes back.
    source += console + ":\n  field_ctrl 114 0\n  minigame_cmd 20 15 2\n  if [ work:246 2 != ] @" + console +
              "_leave\n  minigame_cmd 20 15 3\n  minigame_cmd 20 15 4\n" + console + "_leave:\n  minigame_cmd 20 23\n"
              "  set_work " + std::to_string(kDemoMechDoneWork) + " [ 1 ]\n  map_change \"demo01\" \"" +
              kDemoMechReturn + "\" 0\n  return\n";
    // The stage: the chosen one (work 247), the player's mech and the first
    // wave's raider, everyone active.
    source += "stage_init:\n  minigame_cmd 20 13 0 1\n  if [ work:247 2 != ] @stage_two\n  jump @stage_mechs\n"
              "stage_two:\n  minigame_cmd 20 13 0 2\nstage_mechs:\n"
              "  minigame_cmd 20 1 " + player + " \"HERO\"\n  minigame_cmd 20 2 " + player + "\n"
              "  minigame_cmd 20 1 " + raider + " \"RAIDER\"\n" + placed(player, "0.0 0.0 1.5 0.0") +
              placed(raider, "0.0 0.0 8.5 180.0") + "  minigame_cmd 20 17 0xFFFF 1\n  return\n";
    // Two waves: the banners, the pilots on the monitors, a line each; the
    // second wave's sentry comes when the first is down; the clear after it.
    // The monitors show the pilots, who fly the mechs and stand nowhere on
    // the field.
    source += "stage:\n  minigame_cmd 20 14 0 " + id(kDemoPlayerPilot) + "\n  minigame_cmd 20 14 1 " + id(kDemoRaiderPilot) +
              "\n  minigame_cmd 20 19 0 1\n  wait 1000\n  minigame_cmd 20 19 1 1\n  minigame_cmd 20 19 0 2\n"
              "  minigame_cmd 20 22 " + id(kDemoRaiderPilot) + " 0\n"
              "  minigame_cmd 20 13 2 1\n  minigame_cmd 20 13 4 1\n"
              "  minigame_cmd 20 1 " + sentry + " \"SENTRY\"\n" + placed(sentry, "2.0 0.0 9.0 180.0") +
              "  minigame_cmd 20 17 " + sentry + " 1\n"
              "  minigame_cmd 20 14 1 " + id(kDemoSentryPilot) + "\n  minigame_cmd 20 22 " + id(kDemoSentryPilot) + " 0\n"
              "  minigame_cmd 20 13 2 2\n  minigame_cmd 20 13 4 2\n  minigame_cmd 20 13 5 1\n  return\n";
    source += "clear:\n  minigame_cmd 20 14 1 0xFFFF\n  wait 500\n  return\n";
    return source;
}

void addMechArenaPlace(TblTool::Table& places) {
    places.rows.push_back(TblTool::schemaRow("PlaceTableData", {{"placeId", N{kDemoMechArenaPlaceId}},
                                                                {"mapName", S{kDemoMechArenaMap}},
                                                                {"name", S{"Arena"}},
                                                                {"subCaption", S{""}}}));
}

bool buildDemoMechArena(std::vector<DemoFile>& files, std::string* problem) {
    OpsTool::Element root;
    std::string error;
    if (!OpsTool::parseSource(mechArenaMapSource(), root, &error)) {
        return fail(problem, std::string("the map ") + kDemoMechArenaMap + ": " + error);
    }
    const std::string description = OpsTool::writeDocument(root);
    files.push_back({std::string(kDemoMapFolder) + kDemoMechArenaMap + ".ops",
                     Bytes(description.begin(), description.end())});
    Bytes script;
    if (!ScriptTool::assemble(mechArenaScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({std::string(kDemoMapScriptFolder) + kDemoMechArenaMap + ".dat", std::move(script)});
    return true;
}

}  // namespace DemoTool
