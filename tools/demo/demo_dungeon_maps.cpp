#include "tools/demo/demo_dungeon_maps.h"

#include "tools/demo/demo_infinity.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_maze_chips.h"
#include "tools/demo/demo_props.h"
#include "tools/demo/demo_tables.h"
#include "tools/demo/demo_walls.h"
#include "tools/ops/ops_writer.h"
#include "tools/demo/demo_inf_rf.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {
namespace {

// The mode's flags: on while a run goes; a lift ride pending (set by an
// explicit warp, cleared by the arrival's event).
constexpr std::uint16_t kDungeonModeFlag = 29256;
constexpr std::uint16_t kDungeonRideFlag = 29258;
// The landing of the first layer's first half is the first dungeon place
// after the gate, the camp and the half's floors.
constexpr std::int32_t kDungeonGatePlace = kDemoFirstDungeonPlaceId;
constexpr std::int32_t kDungeonLandingPlace = kDemoFirstDungeonPlaceId + 3;
// Where the landings' ground stands along z.
constexpr float kLandingGroundZ = 46.0f;

// The walkable map's low walls round the ground moved with it, so that the
// party cannot walk off its edges into the void.
std::string dungeonLandingWalls() {
    std::string walls;
    const struct {
        const DemoWallAsset* wall;
        const char* name;
        float x;
        float z;
    } placed[] = {{&kDemoWallAcross, "wall_back", 0.0f, kDemoBackWallZ},
                  {&kDemoWallAcross, "wall_front", 0.0f, 12.0f + 0.5f * kWallThickness},
                  {&kDemoWallAlong, "wall_left", -8.0f - 0.5f * kWallThickness, 4.0f},
                  {&kDemoWallAlong, "wall_right", 8.0f + 0.5f * kWallThickness, 4.0f}};
    for (const auto& w : placed) {
        walls += std::string("    AssetObject asset=\"") + w.wall->asset + "\" name=\"" + w.name + "\" flag=0x3 pos=" +
                 std::to_string(w.x) + ",0.0," + std::to_string(w.z + kLandingGroundZ) + "\n";
    }
    return walls;
}

// Both landings: the walkable map's ground and walls moved where a
// landing's arrival stands on the first layer (0, 0, 54.59), dim light, the
// lift's model.
std::string dungeonLandingSource(std::int32_t place, const std::string& objects, const std::string& lookPoints,
                          const std::string& entries) {
    return "Ops version=1\n  MapSetting\n"
           "    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0\n"
           "    MapColor\n      Type type=\"default\"\n"
           "      DefaultLight rotation=-55.0,30.0,0.0 ambient=0.3,0.3,0.38,1.0 color=0.75,0.75,0.9,1.0\n"
           "  MapObjects\n    AssetObject asset=\"" + std::string(kDemoLandingGroundAsset) +
           "\" name=\"map\" flag=0x1 pos=0.0,0.0," + std::to_string(kLandingGroundZ) + "\n" + dungeonLandingWalls() +
           objects + "  LookPoints\n" + lookPoints + "  Entrys\n    EntryBox name=\"DefaultEntry\" placeid=" +
           std::to_string(place) + " pos=0.0,0.0,54.59,0.0,0.0,0.0,1.0,1.0,1.0\n" + entries;
}

// An arrival by lift is settled: the ride flag goes and the lift box the
// party stands in waits for the party to step out.
std::string liftArrivalSource() {
    const std::string work = std::to_string(kDemoLiftArrivalWork);
    std::string source;
    for (const char* name : {"EV_ElvExitCome", "EV_ElvEntrCome"}) {
        source += std::string(name) + ":\n  set_work " + work + " [ 1 ]\n  reset_flag " +
                  std::to_string(kDungeonRideFlag) + "\n  return\n";
    }
    return source;
}

std::string dungeonFunctionLines(std::initializer_list<const char*> names) {
    std::string out;
    for (const char* name : names) {
        out += ".function \"" + std::string(name) + "\" @" + name + "\n";
    }
    return out;
}

// A ride by lift with the position code, unless the touch is the arrival's.
std::string liftRideSource(const char* name, int code) {
    const std::string work = std::to_string(kDemoLiftArrivalWork);
    const std::string stay = std::string(name) + "_stay";
    return std::string(name) + ":\n  if [ work:" + work + " 0 == ] @" + stay + "\n  infinity 4 " +
           std::to_string(code) + "\n  return\n" + stay + ":\n  set_work " + work + " [ 0 ]\n  return\n";
}

}  // namespace

std::string dungeonEntryLookPoint() {
    const float* at = kDemoDungeonLookPosition;
    return std::string("    LookPoint name=\"") + kDemoDungeonLookPoint + "\" flag=0x1 pos=" + std::to_string(at[0]) +
           "," + std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=1.0\n";
}

std::string dungeonEntrySource() {
    return std::string(kDemoDungeonLookPoint) + ":\n  map_change \"" + kDemoDungeonGate +
           "\" \"EN_from_demo01\" 0\n  return\n";
}

std::string dungeonPlayerSettingDeclaration() { return ".function \"FC_InfPlayerSetting\" @FC_InfPlayerSetting\n"; }

std::string dungeonPlayerSettingSource() {
    // 0xFFFF in work 91: the controlled character stays the one player.
    return "FC_InfPlayerSetting:\n  set_work 91 [ 65535 ]\n  return\n";
}

std::string dungeonScriptSource() {
    std::string source = ".script infsys\n";
    source += dungeonFunctionLines({"PreInit", "Init", "Reinit", "FC_updateInfinity", "EV_ElvExit", "EV_ElvEntr",
                         "EV_ElvExitCome", "EV_ElvEntrCome", "EV_switch00", "FC_dropItem_inf"});
    // A floor's set-up shows its name; the exit's lift rides up a floor
    // (code 1), the entrance's down (code 0); the switch turns the floor's
    // first switch on; a broken object drops nothing of its own.
    // The floor's lift boxes are written switched off: its set-up switches
    // them on.
    source += "PreInit:\n  return\nInit:\n  infinity 12 0\n  entry_box_flags 0 \"EV_ElvEntr\" 1\n"
              "  entry_box_flags 0 \"EV_ElvExit\" 1\n  return\nReinit:\n  return\nFC_updateInfinity:\n  return\n";
    source += liftRideSource("EV_ElvExit", 1) + liftRideSource("EV_ElvEntr", 0);
    source += liftArrivalSource();
    source += "EV_switch00:\n  infinity 11 0 1\n  return\nFC_dropItem_inf:\n  return\n";
    return source;
}

std::string dungeonMapSource(const std::string& map) {
    if (map == kDemoDungeonGate) {
        // The gate: the arrival from the walkable map, the stone (the heal
        // point's model) whose look point starts the run, the lift and the
        // way back out.
        return dungeonLandingSource(kDungeonGatePlace,
                             "    AssetObject asset=\"" + mazeObjectAsset(44) +
                                 "\" name=\"gate_stone\" flag=0x1 pos=0.8,0.0,50.0\n    AssetObject asset=\"" +
                                 mazeObjectAsset(30) + "\" name=\"gate_lift\" flag=0x1 pos=0.0,0.0,56.5\n" +
                                 infRfGateObjects(mazeObjectAsset(44)),
                             std::string("    LookPoint name=\"") + kDemoGateLookPoint +
                                 "\" flag=0x1 pos=0.0,0.0,49.3 radius=1.0\n" + infRfGateLookPoints(),
                             "    EntryBox name=\"EN_from_demo01\" placeid=" + std::to_string(kDungeonGatePlace) +
                                 " pos=0.0,0.0,46.0,0.0,0.0,0.0,1.0,1.0,1.0\n    EntryBox name=\"" + kDemoGateLift +
                                 "\" type=\"EB_EVENT\" flag=0x1 pos=0.0,0.0,56.5,0.0,0.0,0.0,3.0,2.0,2.0\n    EntryBox name=\"" +
                                 kDemoLandingExit + "\" type=\"EB_EVENT\" flag=0x1 pos=0.0,0.0,43.0,0.0,0.0,0.0,3.0,2.0,1.0\n");
    }
    if (map == kDemoDungeonLanding) {
        // The landing the first half's last lift rides to: its way out a
        // few steps ahead of the lift, where the arrival faces.
        return dungeonLandingSource(kDungeonLandingPlace,
                             "    AssetObject asset=\"" + mazeObjectAsset(30) +
                                 "\" name=\"landing_lift\" flag=0x1 pos=0.0,0.0,54.59\n",
                             "", std::string("    EntryBox name=\"") + kDemoLandingExit +
                                     "\" type=\"EB_EVENT\" flag=0x1 pos=0.0,0.0,57.5,0.0,0.0,0.0,3.0,2.0,1.0\n");
    }
    return {};
}

std::string dungeonMapScriptSource(const std::string& map) {
    std::string source = ".script " + map + "\n";
    if (map == kDemoDungeonGate) {
        source += dungeonFunctionLines({kDemoGateLookPoint, kDemoGateLift, kDemoLandingExit, "EV_ElvExitCome", "EV_ElvEntrCome"});
        source += infRfGateDeclarations() + infRfGateSource();
        // The stone: the run starts and its maze is fixed (the gate loads
        // again with it); the lift goes down to the first floor once a run
        // is on.
        source += std::string(kDemoGateLookPoint) + ":\n  infinity 1\n  infinity 61 " +
                  std::to_string(kDemoDungeonReset) + "\n  return\n";
        source += std::string(kDemoGateLift) + ":\n  if [ flag:" + std::to_string(kDungeonModeFlag) +
                  " ] @gate_closed\n  infinity 4 10\ngate_closed:\n  return\n";
    } else {
        source += dungeonFunctionLines({kDemoLandingExit, "EV_ElvExitCome", "EV_ElvEntrCome"});
    }
    // The way out ends the run and walks back into the walkable map.
    source += std::string(kDemoLandingExit) + ":\n  infinity 2\n  map_change \"" + kDemoFieldMap +
              "\" \"DefaultEntry\" 0\n  return\n";
    return source + liftArrivalSource();
}

bool buildDemoDungeonMaps(std::vector<DemoFile>& files, std::string* problem) {
    Bytes script;
    if (!ScriptTool::assemble(dungeonScriptSource(), script, problem)) {
        return false;
    }
    files.push_back({kDemoDungeonScript, std::move(script)});
    for (const char* map : {kDemoDungeonGate, kDemoDungeonLanding}) {
        OpsTool::Element root;
        std::string error;
        if (!OpsTool::parseSource(dungeonMapSource(map), root, &error)) {
            if (problem != nullptr) {
                *problem = std::string("the map ") + map + ": " + error;
            }
            return false;
        }
        const std::string text = OpsTool::writeDocument(root);
        files.push_back({std::string(kDemoMapFolder) + map + ".ops", Bytes(text.begin(), text.end())});
        Bytes mapScript;
        if (!ScriptTool::assemble(dungeonMapScriptSource(map), mapScript, problem)) {
            return false;
        }
        files.push_back({std::string(kDemoMapScriptFolder) + map + ".dat", std::move(mapScript)});
    }
    return true;
}

}  // namespace DemoTool
