#include "tools/demo/demo_script.h"

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_card_game.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_chara_viewer.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_dungeon_maps.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_fishing.h"
#include "tools/demo/demo_hud.h"
#include "tools/demo/demo_map_jump.h"
#include "tools/demo/demo_quests.h"
#include "tools/demo/demo_routes.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

// The eight kinds of shards (items 310-317) of the new party.
std::string shardLines() {
    std::string lines;
    for (std::uint32_t kind = 0; kind < 8; ++kind) {
        lines += "\n  item 0 " + std::to_string(310 + kind) + " " + std::to_string(kDemoStartShards);
    }
    return lines;
}

// The new game's formation places, one party_cmd 8 line each.
std::string formationLines() {
    std::string lines;
    for (const DemoFormationPlace& place : kDemoFormation) {
        lines += "\n  party_cmd 8 " + std::to_string(place.id) + " " + std::to_string(place.x) + " " +
                 std::to_string(place.y) + " 0";
    }
    return lines;
}

// The leader's main master quartz: into the inventory, then into its
// first quartz slot.
std::string leaderQuartzLines() {
    const std::string quartz = std::to_string(kDemoLeaderQuartz);
    return "\n  item 0 " + quartz + " 1\n  equip 3 " + std::to_string(kDemoLeader) + " " + quartz + " 0 0 0";
}

}  // namespace

std::string systemScriptSource(const DemoOptions& options) {
    std::string source = ".script system\n";
    std::uint32_t label = 0;
    for (const char* name : kDemoSystemFunctions) {
        source += ".function \"" + std::string(name) + "\" @f" + std::to_string(label++) + "\n";
    }
    source += ".function \"FC_SetCookCharFlag\" @FC_SetCookCharFlag\n";
    source += ".function \"FC_SetFishCharFlag\" @FC_SetFishCharFlag\n";
    source += ".function \"startGame\" @startGame\n";
    source += ".function \"LP_tbox\" @LP_tbox\n";
    source += routeJumpDeclarations() + questReportVoiceDeclaration() + mapJumpDeclarations() +
              dungeonPlayerSettingDeclaration() + charaViewerTutorialDeclaration();
    for (std::uint32_t n = 0; n < label; ++n) {
        source += "f" + std::to_string(n) + ":\n  return\n";
    }
    source += "FC_SetCookCharFlag:\n";
    for (const std::uint16_t id : kDemoCooks) {
        source += "  scp_menu_chr_flag_cmd 0 " + std::to_string(id) + " 0x200\n";
    }
    source += "  return\nFC_SetFishCharFlag:\n";
    for (const std::uint16_t id : kDemoFishers) {
        source += "  scp_menu_chr_flag_cmd 0 " + std::to_string(id) + " 0x2\n";
    }
    source += "  return\n";
    // The new game: the party of one, then the change into the walkable map;
    // nothing here waits, so the title's one resume runs all of it.
    source += "startGame:\n  set_work " + std::to_string(kDemoStartGameWork) + " [ 1 + ]\n  party_cmd 2 0\n  party_cmd 0 " +
              std::to_string(kDemoLeader) + formationLines() + "\n  item 0 " + std::to_string(kDemoBaitItem.id) + " " +
              std::to_string(kDemoBaitCount) + "\n  item 0 " + std::to_string(kDemoRodItem.id) + " 1\n  item 0 " +
              std::to_string(kDemoRodPart.id) + " 1\n  item 4 0 " + std::to_string(kDemoStartVuve) + "\n  item 23 0 " +
              std::to_string(kDemoStartMedals) + shardLines() + startingCardLines() + leaderQuartzLines() + campStageStartLines() + startHudWorkLines() + "\n  set_flag " + std::to_string(kDemoStageFlag) + "\n  map_change \"" +
              kDemoFieldMap + "\" \"DefaultEntry\" 0\n  return\n";
    // The treasure box at the look point: it opens (its "open" clip) with
    // its sound, the item going to the party, and a message names the item
    // (9998: the one the box gave). A box that cannot give its item stays
    // closed and silent.
    source += "LP_tbox:\n  if [ cmd{ field_ctrl 14 0 } ] @LP_tbox_closed\n  se_voice 0 " + std::to_string(kDemoBoxSe.id) +
              " 1.0 0 0.0 0.0 0 65535 0.0 0.0 0.0 1.0 \"\" 0 0 0 0 1 0 0 0 0\n  msg_show 0xFFFF \"" +
              kDemoBoxMessage + "\"\n  message_wait\n  msg_close 0" + boxNoticeLine() + "\nLP_tbox_closed:\n  return\n";
    source += routeJumpSource() + questReportVoiceSource() + mapJumpSource() + dungeonPlayerSettingSource() +
              charaViewerTutorialSource();
    if (options.encounter) {
        source += demoBattleFadeSource();
    }
    return source;
}

bool buildSystemScript(Bytes& image, std::string* problem, const DemoOptions& options) {
    return ScriptTool::assemble(systemScriptSource(options), image, problem);
}

bool buildEmptyScript(const std::string& path, Bytes& image, std::string* problem) {
    std::string name = path.substr(path.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    return ScriptTool::assemble(".script " + name + "\n", image, problem);
}

}  // namespace DemoTool
