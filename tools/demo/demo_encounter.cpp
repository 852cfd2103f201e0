/*
 * Writes the encounter's scripts as assembler text out of the constants in the headers, and puts
 * the assembled scripts, the monster table and the two figures into the list of built files. The
 * source functions keep no state; some return whole scripts, which addDemoEncounter assembles, and
 * the others return fragments for the map's and the system's scripts. The scripts report what ran
 * through numbered work values, which the hooks raise and one hook per battle may share with
 * another. In addDemoEncounter the entries that must already exist are filled first and the new
 * files are appended after them, an order that its pointers into the list depend on.
 */
#include "tools/demo/demo_encounter.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "tools/common/problem.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_muster.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_sound.h"
#include "tools/demo/demo_tables.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace DemoTool {

using ZizuzTools::fail;

namespace {

// This path and the two below have to equal the paths of entries already in the list, character
// for character, because fileAt compares whole strings.
constexpr const char* kMonsterTablePath = "data/text/dat/t_mons.tbl";
constexpr const char* kBattleSystemScriptPath = "data/scripts/battle/dat/btlsys.dat";
constexpr const char* kBattleCommandScriptPath = "data/scripts/ani/dat/btlcom.dat";
// Ends in a slash because file names are appended to it directly.
constexpr const char* kBattleScriptFolder = "data/scripts/battle/dat/";

// The built file at the path, or null.
DemoFile* fileAt(std::vector<DemoFile>& files, const std::string& path) {
    for (DemoFile& file : files) {
        if (file.path == path) {
            // Points into the vector's own storage, so a later push_back may leave it dangling:
            // write through it before anything is appended.
            return &file;
        }
    }
    return nullptr;
}

// The enemies' rows (tools/demo/demo_battle.h): the monster's figure and
// ani script, its size (scale 1, the height and radius of its collision)
// and no character id, with the battle's other enemies beside it.
static_assert(std::string_view(kDemoBeast.model) == kDemoEnemies[1].model, "the wolf is the second enemy's figure");

// The table is made afresh from the battle's rows, so nothing of the entry's former bytes is kept.
Bytes monsterTable() {
    TblTool::Table table;
    table.rows = demoEnemyStatusRows();
    return TblTool::writeTable(table);
}

}  // namespace

// Set 0 has to come first, as the map script's function 0. Its line begins .battleset 0 "" 1 512
// width=16, the flags 0x200 being written in decimal. The first and the third set name the same
// battle script, so a change to a hook of btl_demo reaches both battles. The third set's
// monster_set number is a literal 0 and must stay equal to kDemoMonsterSet, which demoSupplySource
// gives to the second monster.
std::string demoBattleSetSource() {
    // The monster's battle round the encounter (a circle of the diameter),
    // then the giant-robot battle against the wolf.
    return ".battleset " + std::to_string(kDemoBattleSet) + " \"\" " + std::to_string(kDemoBattleId) + " " +
           std::to_string(kDemoBattleFlags) + " width=" + std::to_string(kDemoBattleDiameter) + " bgm=" + std::to_string(kDemoBattleBgm.id) +
           " script=" + kDemoBattleScript + "\n.monster_set " + std::to_string(kDemoMonsterSet) + " \"" + kDemoMonsterRow +
           "\" 100\n.battleset_end\n.battleset " + std::to_string(kDemoRobotBattleSet) + " \"\" " +
           std::to_string(kDemoRobotBattleId) + " 0\n.monster_set 0 \"" + kDemoEnemies[1].name +
           "\" 100\n.battleset_end\n.battleset " + std::to_string(kDemoCommandBattleSet) + " \"\" " +
           std::to_string(kDemoCommandBattleId) + " 0 width=" + std::to_string(kDemoBattleDiameter) +
           " bgm=" + std::to_string(kDemoBattleBgm.id) + " script=" + kDemoBattleScript + "\n.monster_set 0 \"" +
           kDemoMonsterRow + "\" 100\n.battleset_end\n";
}

std::string demoCommandTutorialSource() {
    std::string source;
    // All declarations come first and the bodies follow in a second pass. In a body the expression
    // is postfix: the work value, then 1, then the sum of both.
    for (const DemoTutorial& tutorial : kDemoCommandTutorials) {
        source += ".function \"" + std::string(tutorial.name) + "\" @" + tutorial.name + "\n";
    }
    for (const DemoTutorial& tutorial : kDemoCommandTutorials) {
        const std::string work = std::to_string(tutorial.work);
        source += std::string(tutorial.name) + ":\n  set_work " + work + " [ work:" + work + " 1 + ]\n  return\n";
    }
    return source;
}

std::string demoMonsterCreationSource() {
    const float* at = kDemoMonsterPosition;
    // Kind 2 from its t_mons row; the row's figure, name and sizes.
    return "  create_chr " + std::to_string(kDemoMonster.id) + " \"\" \"\" \"" + kDemoMonsterRow + "\" 2 0 0 " +
           std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(at[2]) + " " +
           std::to_string(kDemoMonsterYaw) +
           " 1.0 0.0 0.0 \"\" \"\" " + std::to_string(kDemoBattleSet) + " " + std::to_string(kDemoMonsterSet) +
           " 0.0 0.0 0\n";
}

// The name given here is also the label of the function in demoSupplySource; both come from
// kDemoSupplyLookPoint and have to stay the same.
std::string demoSupplyLookPointSource() {
    const float* at = kDemoSupplyPosition;
    return "    LookPoint name=\"" + std::string(kDemoSupplyLookPoint) + "\" flag=0x1 pos=" + std::to_string(at[0]) + "," +
           std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=1.0\n";
}

// The if jumps to its label when the expression is zero. On the first run work value 227 is 0, so
// control goes to the fresh part, which sets it to 1; on the next run it falls through to the
// first return and gives nothing. The text is the body alone, with no .function line, unlike the
// hooks below.
std::string demoSupplySource() {
    const std::string name = kDemoSupplyLookPoint;
    const std::string work = std::to_string(kDemoSupplyWork);
    // Where the second monster is created. The chr_flags line names it by the same id and
    // therefore comes after create_chr; its flag 0x40000000 is written as 1073741824.
    const float* at = kDemoCommandMonsterPosition;
    // Opened once: the items, then the monster of the command battle.
    return name + ":\n  if [ work:" + work + " ] @" + name + "_fresh\n  return\n" + name + "_fresh:\n  set_work " +
           work + " [ 1 ]\n  item 0 " + std::to_string(kDemoEscapeItem.id) + " 1\n  item 0 " +
           std::to_string(kDemoBattleSalve.id) + " " + std::to_string(kDemoSupplySalves) + "\n  create_chr " +
           std::to_string(kDemoCommandMonsterId) + " \"\" \"\" \"" + kDemoMonsterRow + "\" 2 0 0 " +
           std::to_string(at[0]) + " " + std::to_string(at[1]) + " " + std::to_string(at[2]) + " " +
           std::to_string(kDemoCommandMonsterYaw) + " 1.0 0.0 0.0 \"\" \"\" " + std::to_string(kDemoCommandBattleSet) +
           " " + std::to_string(kDemoMonsterSet) + " 0.0 0.0 0\n  chr_flags 10 " + std::to_string(kDemoCommandMonsterId) +
           " " + std::to_string(kDemoCommandMonsterFlags2) + "\n  return\n";
}

namespace {

// A hook that counts one more in the order work and leaves its rank in
// its own work value.
std::string ranked(const char* name, std::uint32_t work) {
    // The order work is raised before it is copied, so ranks start at 1: from zero, a first hook
    // leaves 1 in its own value and a second one leaves 2. When the caller passes the order work
    // itself as the value, the second set_work copies it onto itself and the hook merely counts.
    // These scripts only add to the order work, so without a reset elsewhere a second battle's
    // ranks go on from the first's.
    const std::string order = std::to_string(kDemoBattleOrderWork);
    return std::string(".function \"") + name + "\" @" + name + "\n" + name + ":\n  set_work " + order + " [ work:" +
           order + " 1 + ]\n  set_work " + std::to_string(work) + " [ work:" + order + " ]\n  return\n";
}

// A function that counts its runs in the work value and returns.
std::string counterHook(const char* name, std::uint32_t work) {
    // Leaves the order work alone, so hooks made this way do not shift the ranks that ranked()
    // hands out.
    const std::string w = std::to_string(work);
    return std::string(".function \"") + name + "\" @" + name + "\n" + name + ":\n  set_work " + w + " [ work:" + w +
           " 1 + ]\n  return\n";
}

// A short victory scene: the party's pose held half a second.
std::string victoryScene(const char* name) {
    return std::string(".function \"") + name + "\" @" + name + "\n" + name + ":\n  wait 500\n  return\n";
}

}  // namespace

std::string demoBattleFadeSource() {
    // One number feeds the fade, the music and the wait, so the three stay equal at 300 ms. The
    // fade-in has no wait and does not start the music, which is left to BattleResult.
    const std::string ms = std::to_string(kDemoBattleFadeMs);
    // Out: the screen to black and the map's music stopped over the same
    // time, which the transition waits for; in: the screen back.
    return ".function \"FC_BATTLE_FADEOUT\" @FC_BATTLE_FADEOUT\n.function \"FC_BATTLE_FADEIN\" @FC_BATTLE_FADEIN\n"
           "FC_BATTLE_FADEOUT:\n  fade 0 " + ms + " 1.0 0\n  bgm 1 " + ms + " 0\n  wait " + ms +
           "\n  return\nFC_BATTLE_FADEIN:\n  fade 100 " + ms + " 1.0 0\n  return\n";
}

// BattleTurn and BattleRelease also exist in btl_demo but count elsewhere: here in 248 and 247,
// there in the order work and, for the release's rank, in 238. The hooks made with ranked() share
// the order work with btl_demo, so each run of one raises the ranks that follow.
std::string demoBattleSystemScriptSource() {
    // The map's music again (the battle's fade stopped it), counted; the
    // battle's turn hook counts the turns and does not yield.
    return ".script btlsys\n.function \"BattleResult\" @BattleResult\n.function \"BattleTurn\" @BattleTurn\n"
           "BattleResult:\n  set_work " +
           std::to_string(kDemoBattleResultWork) + " [ work:" + std::to_string(kDemoBattleResultWork) +
           " 1 + ]\n  bgm 7\n  return\nBattleTurn:\n  set_work " + std::to_string(kDemoBattleTurnWork) + " [ work:" +
           std::to_string(kDemoBattleTurnWork) + " 1 + ]\n  return\n" +
           counterHook("BattleRelease", kDemoBattleReleaseWork) + counterHook("BattleCamera", kDemoBattleCameraWork) +
           ranked("BattleTurnPavane", kDemoBattleOrderWork) + ranked("BattleRetry", kDemoBattleOrderWork) +
           ranked("BattleStartMasterQuartz", kDemoBattleOrderWork) + victoryScene("BtlWin") +
           victoryScene("BtlWinLink");
}

std::string demoBattleScriptSource() {
    // From zero, BattleInit, BattleSetting and BattleRelease run in that order with nothing
    // between them would leave 1, 2 and 3 in 236, 237 and 238; each other order hook that runs
    // before the release raises its rank by one. BattleAuto has a counter of its own and stays out
    // of the order. BattleAuto and BattleStart are spelled out because they wait, and both count
    // before the wait, so the count already stands while it runs.
    const std::string order = std::to_string(kDemoBattleOrderWork);
    const std::string autoWork = std::to_string(kDemoBattleAutoWork);
    return std::string(".script ") + kDemoBattleScript + "\n" + ranked("BattleInit", kDemoBattleInitWork) +
           ranked("BattleSetting", kDemoBattleSettingWork) + ranked("BattleRelease", kDemoBattleScriptReleaseWork) +
           ".function \"BattleAuto\" @BattleAuto\nBattleAuto:\n  set_work " + autoWork + " [ work:" + autoWork +
           " 1 + ]\n  wait " + std::to_string(kDemoBattleAutoMs) + "\n  return\n" +
           ".function \"BattleStart\" @BattleStart\nBattleStart:\n  set_work " + order + " [ work:" + order +
           " 1 + ]\n  wait " + std::to_string(kDemoBattleStartMs) + "\n  return\n" +
           ranked("BattleTurn", kDemoBattleOrderWork) + ranked("BattleCheckResult", kDemoBattleOrderWork) +
           ranked("BattleViewMinMax", kDemoBattleOrderWork) + ranked("BattleStartNext", kDemoBattleOrderWork);
}

std::string demoBattleCommandScriptSource() {
    return ".script btlcom\n" + counterHook("AniBtlBraveOrderCancel", kDemoOrderCancelWork) +
           counterHook("AniBtlBraveOrderForceCancel", kDemoOrderForceCancelWork);
}

std::string demoBattleAniScriptSource(const char* name) {
    // Each style name: 64 bytes of help text, then the plate's text.
    auto styleName = [](const char* label, const char* help, const char* plate) {
        // The label leads to plain data, not to commands: the bytes are read from where the
        // function begins.
        std::string bytes = std::string(".function \"") + label + "\" @" + label + "\n" + label + ":\n  .bytes";
        std::string text(help);
        // Pads or cuts to exactly 64 bytes, which fixes where the plate's text begins. "Stance of
        // the blade" has 19 characters and gets 45 zeros. A help text may have at most 63
        // characters, or no zero is left to end it before the plate.
        text.resize(64, '\0');
        text += plate;
        // The loop below visits only the string's characters, so the closing zero has to be one of
        // them. The first blade entry is thus 64 + 12 + 1 = 77 bytes long.
        text.push_back('\0');
        // Room for a space, two digits and snprintf's closing zero.
        char hex[4];
        // Unsigned, so that a byte from 0x80 up prints as two digits and is not sign-extended to
        // eight.
        for (unsigned char c : text) {
            std::snprintf(hex, sizeof hex, " %02X", c);
            bytes += hex;
        }
        return bytes + "\n";
    };
    return std::string(".script ") + name + "\n" + styleName("StyleName0", "Stance of the blade", "Blade Stance") +
           styleName("StyleName1", "Stance of the shield", "Shield Stance");
}

namespace {

// An action row that lands the action with the attack's animation function.
std::string landingActionRow(const DemoPartyAction& action) {
    // The fields before the effects are told apart by position alone, so their order matters. The
    // animation is the fixed AniBtlAttack, whatever the action.
    std::string row = "  .action_row " + std::to_string(action.id) + " " + std::to_string(action.category) + " " +
                      std::to_string(action.chargeClass) + " " + std::to_string(action.waitClass) + " " +
                      std::to_string(action.cost) + " \"" + action.flags + "\" \"AniBtlAttack\" \"" + action.name + "\"";
    // Each effect is a group of four numbers, the kind and its three values. A slot of kind 0
    // writes nothing, so an effect held in the second slot alone comes out as the row's first
    // group.
    for (int k = 0; k < 2; ++k) {
        if (action.effectKind[k] != 0) {
            row += " " + std::to_string(action.effectKind[k]);
            for (int v = 0; v < 3; ++v) {
                row += " " + std::to_string(action.effectValues[k][v]);
            }
        }
    }
    row += " target=" + std::to_string(action.targetKind) + " reach=" + std::to_string(action.reach);
    // Left out when zero, otherwise cut to a whole number: 2.5 is written as area=2.
    if (action.area != 0.0f) {
        row += " area=" + std::to_string(static_cast<int>(action.area));
    }
    return row + "\n";
}

}  // namespace

std::string demoPartyAiScriptSource(const char* rowName) {
    // The attack, then the crafts the member learns at the muster post; the
    // break craft's row takes its break value from the script's BreakTable
    // (a row without one deals no break damage).
    std::string actions = landingActionRow(kDemoCommonActions[0]);
    std::string breaks;
    for (const DemoFighter& member : kDemoParty) {
        // Compares the text; comparing the two pointers would test only whether they are the same
        // address.
        if (std::string_view(member.name) != rowName) {
            continue;
        }
        for (const DemoMusterLesson& lesson : kDemoMusterLessons) {
            for (const DemoPartyAction& action : kDemoPartyActions) {
                // Takes this member's craft lessons and skips the arts. Rows follow the order of
                // the lessons, not of the action table, and a craft taught twice would be written
                // twice.
                if (!lesson.arts && lesson.member == member.id && action.id == lesson.action) {
                    actions += landingActionRow(action);
                    if (action.id == kDemoBreakCraftId) {
                        breaks += "  .break_row " + std::to_string(action.id) + " " +
                                  std::to_string(kDemoCraftBreakValue) + "\n";
                    }
                }
            }
        }
    }
    std::string source = std::string(".script al") + rowName + "\n.function \"ActionTable\" @actions\n";
    // The same test guards the declaration here and the table further down, so the label @breaks
    // is named exactly when it is defined.
    if (!breaks.empty()) {
        source += ".function \"BreakTable\" @breaks\n";
    }
    source += "actions:\n" + actions + "  .action_end\n";
    if (!breaks.empty()) {
        source += "breaks:\n" + breaks + "  .break_end\n";
    }
    return source;
}

// Nothing is rolled back on failure: after false the list may already hold replaced entries and
// some of the new files, so the caller should not go on with it.
bool addDemoEncounter(std::vector<DemoFile>& files, std::string* problem) {
    DemoFile* monsters = fileAt(files, kMonsterTablePath);
    DemoFile* battleScript = fileAt(files, kBattleSystemScriptPath);
    if (monsters == nullptr || battleScript == nullptr) {
        return fail(problem, "the encounter's table or battle script has no place");
    }
    // Table building reports by exception, the assembler by its return value and the problem text;
    // the catch turns the first into the second.
    try {
        monsters->bytes = monsterTable();
    } catch (const std::exception& error) {
        return fail(problem, error.what());
    }
    Bytes script;
    if (!ScriptTool::assemble(demoBattleSystemScriptSource(), script, problem)) {
        return false;
    }
    battleScript->bytes = std::move(script);
    // Looked up and filled before the first push_back below, for the pointer would not outlast a
    // reallocation.
    DemoFile* commandScript = fileAt(files, kBattleCommandScriptPath);
    Bytes command;
    if (commandScript == nullptr || !ScriptTool::assemble(demoBattleCommandScriptSource(), command, problem)) {
        // Both failures arrive here. With no entry the assembler was not run, so the problem is
        // set now; otherwise the assembler has already had the problem to fill and its text is
        // kept.
        return commandScript != nullptr ? false : fail(problem, "the battle command script has no place");
    }
    commandScript->bytes = std::move(command);
    Bytes own;
    if (!ScriptTool::assemble(demoBattleScriptSource(), own, problem)) {
        return false;
    }
    files.push_back({std::string(kBattleScriptFolder) + kDemoBattleScript + ".dat", std::move(own)});
    for (const DemoFighter& member : kDemoParty) {
        Bytes ai;
        if (!ScriptTool::assemble(demoPartyAiScriptSource(member.name), ai, problem)) {
            return false;
        }
        // The file's name repeats the name that demoPartyAiScriptSource writes after .script: "al"
        // and the member's name.
        files.push_back({std::string(kBattleScriptFolder) + "al" + member.name + ".dat", std::move(ai)});
    }
    // Both scripts carry the same style names and differ only in their script name.
    for (const char* name : {"btlmagic", "btlitem"}) {
        Bytes ani;
        if (!ScriptTool::assemble(demoBattleAniScriptSource(name), ani, problem)) {
            return false;
        }
        files.push_back({std::string("data/scripts/ani/dat/") + name + ".dat", std::move(ani)});
    }
    // The wolf is not built if the wisp fails, so the problem is that of the first failure.
    return buildDemoCharacter(kDemoMonster, files, problem) && buildDemoCharacter(kDemoBeast, files, problem);
}

}  // namespace DemoTool
