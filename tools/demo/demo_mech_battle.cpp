/*
 * Builds the mech battle's data: a battle table made from scratch, rows appended to the caller's
 * text and result tables, and a script and effect files pushed onto the caller's file list. Small
 * row makers turn plain arguments into schema rows, and the table function strings them together.
 * The rows refer to one another by value: rules and the sentry's own action name a pilot by its
 * key, spoken lines name a speaker by the pilot's id, and actions name functions of the mechs' ani
 * scripts. Nothing here checks those links, so a changed key or id has to be changed at both ends.
 */
#include "tools/demo/demo_mech_battle.h"

#include <string>

#include "tools/demo/demo_effects.h"
#include "tools/demo/demo_mech_models.h"
#include "tools/demo/demo_minigame_sheets.h"
#include "tools/eff/eff_writer.h"
#include "tools/script/script_assembler.h"

namespace DemoTool {

namespace {

using N = std::int64_t;
using S = std::string;
using TblTool::schemaRow;

// The mechs on the model kit, each with its model's ani script, as tall
// as the model and a little narrower than it is wide.
TblTool::Row pilot(N id, const char* key, const char* model, N aiKind, N hp, N ep, N strength, const char* flags,
                   N speaker) {
    // Compares the text, not the pointers, so it holds for equal names stored in different places.
    // The choice sets the body size: the player's model is 1.4 wide and 2.4 tall, so radius 0.6
    // gives a width of 1.2; the enemies' is 1.8 by 2.8, so 0.8 gives 1.6.
    const bool player = std::string(model) == kDemoPlayerMechModel;
    return schemaRow("MG14Pilot", {{"key", S{key}}, {"id", id}, {"assetName", S{model}}, {"scriptName", S{model}},
                                   {"height", player ? 2.4 : 2.8}, {"radius", player ? 0.6 : 0.8}, {"aiKind", aiKind},
                                   {"maxHp", hp}, {"maxEp", ep}, {"strength", strength}, {"flags", S{flags}},
                                   {"speakerId", speaker}});
}

// The columns that differ from action to action. The rows below fill it by position, so a field
// moved or inserted here shifts the values of each of them; kind and cost are both integers, and
// such a swap would compile.
struct ActionSpec {
    N id;
    N kind;
    const char* flags;
    const char* function;
    const char* name;
    double mag;
    N cost;
    double knockBack;
    double damageTime;
    double recovery;
};

// Joins an action's own values with the columns that are the same throughout. The range is the
// exception, picked by id: action 15, the rifle, gets 30.0 and the others 8.0, so a second ranged
// action would need its id added to that test. An empty owner marks a row shared by the mechs.
TblTool::Row action(const char* owner, const ActionSpec& a) {
    return schemaRow("MG14Actoin", {{"owner", S{owner}}, {"actionId", a.id}, {"kind", a.kind}, {"flags", S{a.flags}},
                                    {"hitSound", N{30101}}, {"guardSound", N{30102}}, {"range", a.id == 15 ? 30.0 : 8.0},
                                    {"knockBack", a.knockBack}, {"damageTime", a.damageTime}, {"hitInterval", 0.3},
                                    {"mag", a.mag}, {"guardCost", 15.0}, {"cost", a.cost}, {"recoveryTime", a.recovery},
                                    {"aniFunction", S{a.function}}, {"displayName", S{a.name}}});
}

// The owner has to be spelled like the key of a pilot row, and actionId has to be the id of an
// action row.
TblTool::Row rule(const char* owner, N actionId, N condition, N chance, double cooldown, N distance) {
    return schemaRow("MG14Algo", {{"owner", S{owner}}, {"actionId", actionId}, {"condition", condition},
                                  {"probability", chance}, {"cooldown", cooldown}, {"distance", distance}});
}

// The speaker is a pilot's id (4221, say), not the id of the mech that pilot flies (4220). Display
// time and repeat guard are the same for each line; only the priority sets one apart.
TblTool::Row line(N speaker, N event, const char* text, N voice, N priority) {
    return schemaRow("MG14CharMsg", {{"speakerId", speaker}, {"eventKind", event}, {"text", S{text}},
                                     {"voice", voice}, {"displayTime", 2.0}, {"repeatGuard", 4.0},
                                     {"priority", priority}});
}

}  // namespace

// Rows of five schemas go into one list, told apart by the schema name each row carries.
TblTool::Table mechBattleTable() {
    TblTool::Table table;
    table.rows = {
        pilot(kDemoPlayerMech, "HERO", kDemoPlayerMechModel, 0, 1200, 100, 100, "", kDemoPlayerPilot),
        pilot(kDemoRaiderMech, "RAIDER", kDemoEnemyMechModel, 2, 600, 80, 90, "E", kDemoRaiderPilot),
        pilot(kDemoSentryMech, "SENTRY", kDemoEnemyMechModel, 5, 900, 60, 70, "ET", kDemoSentryPilot),
    };
    // The function names must match the labels mechAniScriptSource writes, letter for letter. It
    // writes the same list for the player's and the enemies' model, so a shared action finds its
    // function in either script; a new name here needs a new entry there.
    const ActionSpec shared[] = {
        {3, 1, "", "AniBtlAttack1", "Slash", 100.0, 5, 1.0, 0.4, 0.0},
        {4, 1, "", "AniBtlAttack2", "Cross slash", 110.0, 5, 1.0, 0.4, 0.0},
        {5, 1, "", "AniBtlAttack3", "Heavy slash", 150.0, 8, 3.0, 0.6, 0.5},
        {6, 2, "", "AniBtlGuard", "Guard", 80.0, 0, 0.0, 0.0, 0.0},
        {7, 3, "", "AniBtlRecover", "Recover", 0.0, 0, 0.0, 0.0, 0.0},
        {9, 4, "", "AniBtlFinish", "Finisher", 300.0, 0, 0.0, 0.0, 0.0},
        {11, 3, "", "AniBtlStep", "Quick step", 0.0, 10, 0.0, 0.0, 0.0},
        {15, 1, "G", "AniBtlShot", "Rifle", 40.0, 1, 0.5, 0.2, 0.0},
        {17, 3, "", "AniBtlStanceMelee", "Sword stance", 0.0, 0, 0.0, 0.0, 0.0},
        {18, 3, "", "AniBtlStanceGun", "Gun stance", 0.0, 0, 0.0, 0.0, 0.0},
        {19, 1, "O", "AniBtlBurst", "Burst", 200.0, 34, 4.0, 0.8, 0.8},
    };
    for (const ActionSpec& a : shared) {
        table.rows.push_back(action("", a));
    }
    // The sentry's own heavier slash.
    table.rows.push_back(action("SENTRY", {3, 1, "", "AniBtlAttack1", "Sentry slash", 130.0, 5, 2.0, 0.5, 0.6}));
    // Each actionId here has a row among the actions above. Conditions 1 to 6 all occur, 5 for
    // both enemies; the player's mech has no rules.
    table.rows.insert(table.rows.end(), {
        rule("RAIDER", 6, 2, 60, 1.5, 8),
        rule("RAIDER", 11, 3, 50, 2.0, 0),
        rule("RAIDER", 3, 5, 70, 1.0, 6),
        rule("RAIDER", 15, 6, 40, 2.5, 10),
        rule("SENTRY", 19, 4, 10, 1000.0, 0),
        rule("SENTRY", 3, 5, 80, 1.2, 5),
        rule("SENTRY", 7, 1, 20, 3.0, 0),
    });
    // The ids are the numbers the arena script's stage_init passes on, 1 or 2, so a renumbered
    // stage has to change there too.
    table.rows.push_back(schemaRow("MG14Stage", {{"id", N{1}}, {"timeLimit", 180.0}}));
    table.rows.push_back(schemaRow("MG14Stage", {{"id", N{2}}, {"timeLimit", 240.0}}));
    const struct {
        N speaker;
        const char* lines[5];
    } speakers[] = {
        {kDemoPlayerPilot, {"Systems green.", "Armour failing!", "Hit taken.", "Below thirty percent!", "Blocked."}},
        {kDemoRaiderPilot, {"Target in sight.", "I'm going down!", "Lucky shot.", "Pull back!", "Tch, a guard."}},
        {kDemoSentryPilot, {"Holding the line.", "Line breaking!", "Damage report.", "Critical!", "Absorbed."}},
    };
    // Paired by position with each speaker's five lines: the fourth text, the one about low
    // health, goes with event 7.
    const N events[5] = {0, 1, 6, 7, 10};
    for (const auto& s : speakers) {
        for (int n = 0; n < 5; ++n) {
            // The voice number is 9000, plus ten times the last two digits of the speaker's id,
            // plus the line's index. The raider's pilot 4221 gives 21 * 10, so its fourth line (n
            // 3) is 9213, and that line alone of its five gets priority 5. Numbers stay distinct
            // while the pilots' last two digits differ and a speaker has at most ten lines.
            table.rows.push_back(line(s.speaker, events[n], s.lines[n], 9000 + s.speaker % 100 * 10 + n,
                                      events[n] == 7 ? 5 : 1));
        }
    }
    return table;
}

// Appends without looking for an id already in the table, so these ids must be free in what the
// caller passes in.
void addMechBattleTexts(TblTool::Table& texts) {
    const std::pair<N, const char*> lines[] = {
        {1009, "Retry"},
        {1013, "Quit"},
        {1433, "Battle"},
        {1434, "Records"},
        {1436, "Leave"},
        {1437, "Fight a stage."},
        {1438, "Look back on your battles."},
        {1440, "Leave the arena."},
        {1441, "Stage 1"},
        {1442, "Stage 2"},
        {1443, "Stage 3"},
        {1445, "Two raiders."},
        {1446, "A raider and a sentry."},
        {1447, "The last stand."},
        {1449, "Normal"},
        {1450, "Easy"},
        {1451, "Enemies hit as hard as they can."},
        {1452, "Enemies hit softly; your blows land harder."},
        {1453, "Continue"},
        {1454, "How to play"},
        {1455, "Quit"},
        {1456, "Results"},
        {1457, "Pilots"},
        {1458, "Mechs"},
        {1459, "Secrets"},
        {1460, "The best scores."},
        {1461, "Who flies what."},
        {1462, "The frames and their arms."},
        {1463, "What the quest left."},
    };
    for (const auto& [id, text] : lines) {
        texts.rows.push_back(schemaRow("TextTableData", {{"id", id}, {"text", S{text}}}));
    }
}

void addMechBattleResultRows(TblTool::Table& results) {
    // The reward ranks by kind: 1 stage 1 normal, 10 stage 2 easy, 11
    // stage 2 normal, 0 every other play.
    for (const N kind : {N{1}, N{10}, N{11}, N{0}}) {
        // Four ranks for each of the four kinds make 16 rows. The thresholds fall to 0, so a score
        // of zero still reaches rank 4. The first pair spells out its type because the braced list
        // takes its element type from it; the bare pairs after it have none of their own.
        for (const auto& [rank, score] : {std::pair<N, N>{10, 2500}, {8, 1800}, {6, 1000}, {4, 0}}) {
            results.rows.push_back(schemaRow("MGRank", {{"gameId", N{114}}, {"stage", kind}, {"rank", rank},
                                                        {"minScore", score}, {"itemSetId", N{0}}}));
        }
    }
    const std::pair<N, const char*> texts[] = {
        {10, "Total"}, {11400, "Time bonus"}, {11401, "Enemies"}, {11402, "Armour"}, {11403, "Time left"}};
    for (const auto& [id, text] : texts) {
        results.rows.push_back(schemaRow("MGText", {{"id", id}, {"text", S{text}}}));
    }
}

// A script that doesn't assemble stops the build before anything is added to the files. A failure
// in the sheet at the end comes after the script and effects were pushed, and those stay in the
// list.
bool buildDemoMechBattle(std::vector<DemoFile>& files, std::string* problem) {
    // The pause's help: a page the player closes; the result: a moment.
    const std::string own = ".script mg14\n.function \"MG14_Prog_Help\" @help\n.function \"MG14_Prog_Result\" @result\n"
                            "help:\n  msg_show 0xFFFF \"Move with the stick, attack with the confirm button; "
                            "guard, step and shoot to win.\"\n  message_wait\n  msg_close 0\n  return\n"
                            "result:\n  wait 500\n  return\n";
    Bytes script;
    if (!ScriptTool::assemble(own, script, problem)) {
        return false;
    }
    files.push_back({"data/scripts/minigame/dat/mg14.dat", std::move(script)});
    // An effect of the spark sprite with one node of each name.
    const auto named = [](std::initializer_list<const char*> names) {
        EffTool::EffectModel effect = EffTool::spriteEffect(kDemoEffectTexture);
        // A copy, not a reference: the next step clears the node list, which would leave a
        // reference dangling.
        const EffTool::NodeModel sprite = effect.nodes.front();
        effect.nodes.clear();
        // Ids restart at 1 in each file and follow the order of the names, so "TIMEUP" is node 1
        // in the end banner but node 4 among the alerts. The name, not the id, identifies a node
        // across files.
        std::uint32_t id = 1;
        for (const char* name : names) {
            EffTool::NodeModel node = sprite;
            node.name = name;
            node.id = id++;
            effect.nodes.push_back(node);
        }
        return EffTool::writeEffect(effect, {});
    };
    const std::string folder = "data/effects/minigame/";
    files.push_back({folder + "mini14_sys00.eff", named({"lock"})});
    files.push_back({folder + "mini14_sys01.eff", named({"intro"})});
    files.push_back({folder + "mini14_sys03.eff", named({"TIMEUP", "GAMEOVER"})});
    files.push_back({folder + "mini14_sys04.eff",
                     named({"NO ENERGY", "STAND BY", "ENGAGE", "TIMEUP", "OVER HEAT", "RELOADING"})});
    files.push_back({folder + "mini14_sys05.eff", named({"stage"})});
    files.push_back({folder + "mini14_spawn.eff", named({"spawn"})});
    files.push_back({folder + "mini14_gd0.eff", named({"guard"})});
    files.push_back({folder + "damage03.eff", named({"hit"})});
    files.push_back({folder + "mini14_title.eff", named({"title"})});
    return addMechBattleSheet(files, problem);
}

}  // namespace DemoTool
