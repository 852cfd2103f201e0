#include "tools/demo/demo_maps.h"

#include "tools/demo/demo_missions.h"

#include "tools/demo/demo_camp.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_dial_stage.h"
#include "tools/demo/demo_boat.h"
#include "tools/demo/demo_coaster.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_mech_arena.h"
#include "tools/demo/demo_stage_shooter.h"
#include "tools/demo/demo_muster.h"
#include "tools/demo/demo_notebook.h"
#include "tools/demo/demo_party.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_casino.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_minimap_models.h"
#include "tools/demo/demo_minigame_hosts.h"
#include "tools/demo/demo_orchard_scene.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_shop.h"
#include "tools/demo/demo_quests.h"
#include "tools/demo/demo_vardan.h"
#include "tools/demo/demo_trials.h"
#include "tools/demo/demo_voiced_sign.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/ops/ops_writer.h"
#include "tools/plt/plt_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {
namespace {

// The logo map: a camera facing the shared box three units away, the
// daylight colours and the default entry.
constexpr const char* kLogoSource = R"(Ops version=1
  MapSetting
    DefaultCamera near=0.4 far=1000.0 rot=0.0,0.0,0.0 dist=3.0 fov=45.8
    MapColor
      Type type="daylight"
      DefaultLight rotation=-45.0,30.0,0.0 ambient=0.3,0.3,0.3,1.0 color=1.0,1.0,1.0,1.0
  MapObjects
    AssetObject asset="O_S00ETC99" name="logo_box" flag=0x1 pos=0.0,0.0,0.0
  Entrys
    EntryBox name="DefaultEntry" placeid=1 pos=0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_from_demo01" placeid=1 pos=0.0,0.0,4.0,0.0,0.0,0.0,1.0,1.0,1.0
)";

// The walkable map (its follow camera looking at the player's chest, 1.2
// above the feet): its ground of grass, a path and paving (16 units square,
// from 4 behind the entry to beyond the box and the character), day and night
// colours, a light, the treasure box (its own asset, whose lid "open"
// lifts) to the right of where the player talks to the map's character
// (its look point of kind 4 named with one character, so the system
// script's "LP_tbox" opens it), a breakable crate (the shared box) with its
// look point, a door near the ground's back edge, aside (its own grey asset,
// which the door gimmick swings open: the follow camera sees it above the
// back wall while the player stands at the wall, where the ground's checker
// would pass for a strip of the ground; it stands more than its width before
// the wall, so that it swings open clear of the wall either way),
// the low walls just outside the ground's edges (assets of their own whose
// bodies stop the player), scenery without bodies (two houses and a tree
// beyond the front wall, trees beyond the side walls, a fence, a save point
// (its look point asks the save point's question) and a shop counter on the
// paving at the front right), a poison trap,
// its own entries and one back to the logo map (whose arrival place id is
// read from the logo map's description), and the way to the second map and
// the arrival from it in the back-left corner.
constexpr const char* kFieldSource = R"(Ops version=1
  MapSetting
    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0
    Minimap height1=3.0 height2=8.0 northDir=0.0
    MapColor
      Type type="daylight"
      DefaultLight rotation=-50.0,40.0,0.0 ambient=0.35,0.35,0.4,1.0 color=1.0,0.95,0.9,1.0
    MapColor
      Type type="night"
      DefaultLight rotation=-60.0,200.0,0.0 ambient=0.1,0.1,0.2,1.0 color=0.4,0.4,0.6,1.0
      NodeFlag _night=1
  MapObjects
    AssetObject asset="M_DEMO01" name="M_DEMO01" flag=0x1 pos=0.0,0.0,0.0
    AssetObject asset="O_S00ETC99" name="lamp_night" flag=0x1 pos=2.0,0.5,2.0
    AssetObject asset="O_S00BOX01" name="tbox01" flag=0x1 pos=-2.2,0.0,4.8 scl=0.6,0.5,0.4
    AssetObject asset="O_S00ETC99" name="crate01" flag=0x3 pos=-2.0,0.25,-2.0 scl=0.5,0.5,0.5
    AssetObject asset="O_S00DOOR01" name="door01" flag=0x13 pos=-3.0,1.0,-2.6
    AssetObject asset="O_S00WALL01" name="wall_back" flag=0x3 pos=0.0,0.0,-4.25
    AssetObject asset="O_S00WALL01" name="wall_front" flag=0x3 pos=0.0,0.0,12.25
    AssetObject asset="O_S00WALL02" name="wall_left" flag=0x3 pos=-8.25,0.0,4.0
    AssetObject asset="O_S00WALL02" name="wall_right" flag=0x3 pos=8.25,0.0,4.0
    AssetObject asset="O_S00HOUSE01" name="house01" flag=0x1 pos=-4.5,0.0,15.6 rot=0.0,3.1415927,0.0
    AssetObject asset="O_S00HOUSE02" name="house02" flag=0x1 pos=4.0,0.0,15.2 rot=0.0,3.1415927,0.0
    AssetObject asset="O_S00TREE01" name="tree01" flag=0x1 pos=-10.5,0.0,1.5
    AssetObject asset="O_S00TREE01" name="tree02" flag=0x1 pos=-10.2,0.0,8.0
    AssetObject asset="O_S00TREE01" name="tree03" flag=0x1 pos=10.4,0.0,3.0
    AssetObject asset="O_S00TREE01" name="tree04" flag=0x1 pos=10.0,0.0,9.5
    AssetObject asset="O_S00TREE01" name="tree05" flag=0x1 pos=0.5,0.0,16.8
    AssetObject asset="O_S00FENCE01" name="fence01" flag=0x1 pos=-5.5,0.0,10.5
    AssetObject asset="O_S00SAVE01" name="savepoint" flag=0x1 pos=5.2,0.0,10.8
    AssetObject asset="O_S00SHOP01" name="shop01" flag=0x1 pos=6.9,0.0,8.8 rot=0.0,-1.5707964,0.0
  Lights
    Light group=0 name="lamp" pos=2.0,1.5,2.0
  LookPoints
    LookPoint name="LP_sign" flag=0x1 pos=1.5,0.0,-2.5 radius=1.0
    LookPoint name="B" objname="tbox01" type=4 flag=0x9 pos=-2.2,0.0,4.8
    LookPoint name="LP_crate" objname="crate01" type=6 flag=0x10 pos=-2.0,0.0,-2.0
    LookPoint name="LP_save" type=7 pos=4.0,0.0,11.2 radius=1.0
  Entrys
    EntryBox name="DefaultEntry" placeid=1230 pos=0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_start" placeid=1230 flag=0x4 cameraDir=90.0 distance=1.0 pos=0.0,0.0,-3.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_to_tlogo" next="tlogo" entry="EN_from_demo01" pos=3.0,0.0,3.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="TRAP_Poison01" type="EB_ONESHOT" flag=0x1 pos=-3.0,0.0,0.0,0.0,0.0,0.0,1.5,2.0,1.5
    EntryBox name="EN_from_demo02" placeid=1230 pos=-6.0,0.0,-2.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_to_demo02" next="demo02" entry="EN_from_demo01" pos=-7.4,0.0,-3.4,0.0,0.0,0.0,1.0,1.0,1.0
)";

// The second walkable map, an orchard behind the meadow's back-left corner:
// the same ground and low walls, a few trees inside them, the notice board
// (the shared box) beside the arrival from the meadow with its look point,
// and the way back at its back wall.
constexpr const char* kSecondFieldSource = R"(Ops version=1
  MapSetting
    DefaultCamera near=0.4 far=800.0 rot=25.0,180.0,0.0 dist=7.5 fov=50.0 offset=0.0,1.2,0.0
    Minimap height1=3.0 height2=8.0 northDir=0.0
    MapColor
      Type type="daylight"
      DefaultLight rotation=-40.0,120.0,0.0 ambient=0.4,0.38,0.32,1.0 color=1.0,0.9,0.8,1.0
  MapObjects
    AssetObject asset="M_DEMO02" name="M_DEMO02" flag=0x1 pos=0.0,0.0,0.0
    AssetObject asset="O_S00WALL01" name="wall_back" flag=0x3 pos=0.0,0.0,-4.25
    AssetObject asset="O_S00WALL01" name="wall_front" flag=0x3 pos=0.0,0.0,12.25
    AssetObject asset="O_S00WALL02" name="wall_left" flag=0x3 pos=-8.25,0.0,4.0
    AssetObject asset="O_S00WALL02" name="wall_right" flag=0x3 pos=8.25,0.0,4.0
    AssetObject asset="O_S00TREE01" name="tree01" flag=0x1 pos=-3.0,0.0,6.0
    AssetObject asset="O_S00TREE01" name="tree02" flag=0x1 pos=3.5,0.0,8.0
    AssetObject asset="O_S00TREE01" name="tree03" flag=0x1 pos=0.5,0.0,10.5
    AssetObject asset="O_S00ETC99" name="board01" flag=0x1 pos=1.2,0.5,2.4 scl=0.8,1.0,0.1
  LookPoints
    LookPoint name="LP_board" flag=0x1 pos=0.4,0.0,1.4 radius=1.0
  Entrys
    EntryBox name="DefaultEntry" placeid=1240 pos=0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_from_demo01" placeid=1240 pos=0.0,0.0,-1.5,0.0,0.0,0.0,1.0,1.0,1.0
    EntryBox name="EN_to_demo01" next="demo01" entry="EN_from_demo02" pos=0.0,0.0,-3.6,0.0,0.0,0.0,1.0,1.0,1.0
)";

// The walkable map's plants: a row of shrubs and one tuft, small trees.
constexpr const char* kFieldPlants = R"(plant shrubs O_S00TREE01 0 20 60
t 0.3 0 0 3.5  0 0.3 0 0  0 0 0.3 -1  0 0 0 1
t 0.3 0 0 3.5  0 0.3 0 0  0 0 0.3 0  0 0 0 1
t 0.3 0 0 3.5  0 0.3 0 0  0 0 0.3 1  0 0 0 1
plant tuft O_S00TREE01 0x10000 5 30
t 0.2 0 0 -3.5  0 0.2 0 0  0 0 0.2 3.5  0 0 0 1
)";

}  // namespace

std::string demoMapSource(const std::string& map) {
    // The title map stands on the logo map's camera and entries.
    if (map == "tlogo" || map == kDemoTitleMap) {
        return kLogoSource;
    }
    if (map == kDemoSecondFieldMap) {
        // With the robot console, the viewpoint, the keeper's sign and the
        // viewer's sign last of its look points.
        std::string source = kSecondFieldSource;
        source.insert(source.find("  Entrys\n"),
                      kDemoRobotConsoleLookPoint + orchardViewLookPoint() + voicedSignLookPoint() +
                          kDemoViewerSignLookPoint + trialLookPoint());
        return source;
    }
    if (map == kDemoFieldMap) {
        // With the fishing spot and the camp site after its look points, the
        // stage shooter's kiosk last.
        std::string source = kFieldSource;
        source.insert(source.find("  Entrys\n"),
                      std::string(kDemoFishingLookPoint) + campSiteLookPoint() + demoSupplyLookPointSource() +
                          dungeonEntryLookPoint() + gameCornerLookPoint() + coasterEntryLookPoint() +
                          mechKioskLookPoint() + demoMusterLookPointSource() + lakeEntryLookPoint() +
                          noticeLookPoint() + partyLookPoint() + shooterKioskLookPoint());
        // With the arrival from the mech battle's arena last of its entries.
        source += mechReturnEntry();
        // With mini-game 13's stage marker last of its map objects.
        source.insert(source.find("  Lights\n"), dialStageObjectLine());
        return source;
    }
    return {};
}

std::string demoMapScriptSource(const DemoMap& map, const DemoOptions& options) {
    std::string source = ".script " + std::string(map.name) + "\n";
    const bool encounter = options.encounter && std::string(map.name) == kDemoFieldMap;
    if (encounter) {
        source += demoBattleSetSource() + demoMusterBattleSetSource();
    }
    for (const DemoHookDigit& hook : kDemoHookDigits) {
        source += ".function \"" + std::string(hook.hook) + "\" @" + hook.hook + "\n";
    }
    if (map.titleWork != 0) {
        for (const DemoHookDigit& hook : kDemoTitleHookDigits) {
            source += ".function \"" + std::string(hook.hook) + "\" @" + hook.hook + "\n";
        }
    }
    const bool field = std::string(map.name) == kDemoFieldMap;
    const bool orchard = std::string(map.name) == kDemoSecondFieldMap;
    if (orchard) {
        // The notice board's look point opens the quest board.
        source += ".function \"" + std::string(kDemoBoardLookPoint) + "\" @" + kDemoBoardLookPoint + "\n";
        source += ".function \"" + std::string(kDemoRobotConsole) + "\" @" + kDemoRobotConsole + "\n";
        source += ".function \"" + std::string(kDemoOrchardViewLookPoint) + "\" @" + kDemoOrchardViewLookPoint + "\n";
        source += ".function \"" + std::string(kDemoVoicedSignLookPoint) + "\" @" + kDemoVoicedSignLookPoint + "\n";
        source += ".function \"" + std::string(kDemoViewerSign) + "\" @" + kDemoViewerSign + "\n";
        source += trialDeclarations();
    }
    if (field || orchard) {
        // The viewer's run, which "Init" starts again after a map the viewer chose.
        source += ".function \"" + std::string(kDemoViewerRun) + "\" @" + kDemoViewerRun + "\n";
    }
    if (field) {
        // The fishing spot's, the save point's and the sign's look points run
        // their own functions (the sign's opens the mission screen).
        source += ".function \"LP_fish01\" @LP_fish01\n";
        source += ".function \"LP_save\" @LP_save\n";
        source += ".function \"LP_sign\" @LP_sign\n";
        source += ".function \"" + std::string(kDemoCampLookPoint) + "\" @" + kDemoCampLookPoint + "\n";
        source += ".function \"" + std::string(kDemoGameCornerLookPoint) + "\" @" + kDemoGameCornerLookPoint + "\n";
        if (encounter) {
            source += ".function \"" + std::string(kDemoSupplyLookPoint) + "\" @" + kDemoSupplyLookPoint + "\n";
        }
        // The ways to the endless dungeon's gate and to the coaster ride, declared last.
        source += ".function \"" + std::string(kDemoDungeonLookPoint) + "\" @" + kDemoDungeonLookPoint + "\n";
        source += ".function \"" + std::string(kDemoCoasterLookPoint) + "\" @" + kDemoCoasterLookPoint + "\n";
        source += ".function \"" + std::string(kDemoMechKioskLookPoint) + "\" @" + kDemoMechKioskLookPoint + "\n";
        if (encounter) {
            source += ".function \"" + std::string(kDemoMusterLookPoint) + "\" @" + kDemoMusterLookPoint + "\n";
        }
        source += ".function \"" + std::string(kDemoLakeLookPoint) + "\" @" + kDemoLakeLookPoint + "\n";
        source += ".function \"" + std::string(kDemoNoticeLookPoint) + "\" @" + kDemoNoticeLookPoint + "\n";
        source += ".function \"" + std::string(kDemoPartyLookPoint) + "\" @" + kDemoPartyLookPoint + "\n";
        source += ".function \"" + std::string(kDemoShooterKioskLookPoint) + "\" @" + kDemoShooterKioskLookPoint + "\n";
    }
    for (const DemoHookDigit& hook : kDemoHookDigits) {
        source += std::string(hook.hook) + ":\n  set_work " + std::to_string(map.hookWork) + " [ 10 * " +
                  std::to_string(hook.digit) + " + ]\n";
        // A walkable map's "Init" unlocks its fast-travel destinations and
        // locks the minimap's area the player never reaches.
        if (std::string(hook.hook) == "Init" && (field || orchard)) {
            source += "  map_jump 21 0\n";
            source += charaViewerInitLines();
            if (const DemoMinimapMap* minimap = findDemoMinimapMap(map.name); minimap != nullptr && minimap->locked) {
                source += "  chr_mesh_node 1 0xFFFF \"__mmp__\" \"" + std::string(minimap->locked) + "\" 1\n";
            }
        }
        // The walkable map's "Init" makes its box a treasure box.
        if (std::string(hook.hook) == "Init" && std::string(map.name) == kDemoFieldMap) {
            source += "  field_ctrl 13 \"" + std::string(kDemoBoxObject) + "\" \"" + kDemoBoxLookPoint + "\" " +
                      std::to_string(kDemoBoxFlag) + " " + std::to_string(kDemoBoxItem.id) + "\n";
            // Its character, from the stage table.
            source += demoStageCharacterSource();
            source += puzzleStageSource();
            source += cardOpponentStageSource();
            source += dealerStageSource();
            source += shopKeeperStageSource();
            if (encounter) {
                source += demoMonsterCreationSource();
            }
        }
        source += "  return\n";
    }
    if (map.titleWork != 0) {
        for (const DemoHookDigit& hook : kDemoTitleHookDigits) {
            source += std::string(hook.hook) + ":\n  set_work " + std::to_string(map.titleWork) + " [ 10 * " +
                      std::to_string(hook.digit) + " + ]\n  return\n";
        }
    }
    if (orchard) {
        source += noticeBoardSource();
        source += robotConsoleSource();
        source += orchardViewSource();
        source += voicedSignSource();
        source += charaViewerSignSource();
        source += trialSource();
    }
    if (field || orchard) {
        source += charaViewerRunSource();
    }
    if (field) {
        source += demoSettingFunctionSource();
        source += demoFishingSpotSource();
        // The save point: its question in save mode, waited on until it closes.
        source += "LP_save:\n  script_save 0 0\n  script_save 1\n  return\n";
        source += puzzleSettingSource();
        source += cardOpponentSettingSource();
        source += dealerSettingSource();
        source += shopKeeperSettingSource();
        source += missionSignSource();
        source += campSiteSource();
        source += dungeonEntrySource();
        source += gameCornerSource();
        source += coasterEntrySource();
        source += mechKioskSource();
        source += lakeEntrySource();
        source += noticeSource();
        source += partySource();
        source += shooterKioskSource();
    }
    if (encounter) {
        source += demoCommandTutorialSource();
        source += demoSupplySource();
        source += demoMusterSource();
    }
    return source;
}

bool buildDemoMaps(std::vector<DemoFile>& files, std::string* problem, const DemoOptions& options) {
    for (const DemoMap& map : kDemoMaps) {
        OpsTool::Element root;
        std::string error;
        if (!OpsTool::parseSource(demoMapSource(map.name), root, &error)) {
            if (problem != nullptr) {
                *problem = std::string("the map ") + map.name + ": " + error;
            }
            return false;
        }
        const std::string text = OpsTool::writeDocument(root);
        files.push_back({std::string(kDemoMapFolder) + map.name + ".ops", Bytes(text.begin(), text.end())});
        Bytes script;
        if (!ScriptTool::assemble(demoMapScriptSource(map, options), script, problem)) {
            return false;
        }
        files.push_back({std::string(kDemoMapScriptFolder) + map.name + ".dat", std::move(script)});
    }
    std::vector<PltTool::Plant> plants;
    if (!PltTool::parseSource(kFieldPlants, plants, problem)) {
        return false;
    }
    const std::string plantFile = PltTool::writeFile(plants);
    files.push_back({std::string(kDemoPlantFolder) + kDemoFieldMap + ".plt", Bytes(plantFile.begin(), plantFile.end())});
    return true;
}

}  // namespace DemoTool
