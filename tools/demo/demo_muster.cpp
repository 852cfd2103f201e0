/*
 * Writes the muster post as script text: the map's look point line, the function it runs, the
 * wolf's battle set and the wolf's AI script. The pieces meet only through names and numbers in
 * that text: the look point's name is also the function's label, and the battle set's number and
 * monster row recur where the function creates the wolf. A change to one of these has to reach
 * each piece, which the shared constants see to. The functions only build strings and keep no
 * state.
 */
#include "tools/demo/demo_muster.h"

#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_camp_stage.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_sound.h"

namespace DemoTool {

// std::to_string writes floats with six decimals, so the position reads
// "0.200000,0.000000,1.100000".
std::string demoMusterLookPointSource() {
    const float* at = kDemoMusterPosition;
    return "    LookPoint name=\"" + std::string(kDemoMusterLookPoint) + "\" flag=0x1 pos=" + std::to_string(at[0]) + "," +
           std::to_string(at[1]) + "," + std::to_string(at[2]) + " radius=" + std::to_string(kDemoMusterRadius) + "\n";
}

std::string demoMusterSource() {
    const std::string name = kDemoMusterLookPoint;
    const std::string work = std::to_string(kDemoMusterWork);
    // A work 226 already set falls through to the return; while it is 0 the script goes on at the
    // "_fresh" label. The work is set first thing there, so a second look gives no second set of
    // items and no second wolf.
    std::string source = name + ":\n  if [ work:" + work + " ] @" + name + "_fresh\n  return\n" + name +
                         "_fresh:\n  set_work " + work + " [ 1 ]\n  set_work " +
                         std::to_string(kDemoBraveLimitWork) + " [ " + std::to_string(kDemoBraveLimit) + " ]\n";
    // Kind 0 from the name row, the map character's height on a narrow body.
    for (const DemoMusterStand& stand : kDemoMusterStands) {
        source += "  create_chr " + std::to_string(stand.member) + " \"\" \"\" \"\" 0 0 0 " +
                  std::to_string(stand.position[0]) + " " + std::to_string(stand.position[1]) + " " +
                  std::to_string(stand.position[2]) + " " + std::to_string(stand.yaw) + " 1.0 " +
                  std::to_string(kDemoMapCharacterSize[1]) + " 0.3 \"\" \"\" 0 0 0.0 0.0 0\n";
    }
    // Joins in the array's order, which becomes the party's order. Members 8 and 9 have been
    // created above by then; 1 and 2 have no stand and only join.
    for (const std::uint16_t member : kDemoMusterMembers) {
        source += "  party_cmd 0 " + std::to_string(member) + "\n";
    }
    // The flag picks the command: {1, 420, true} becomes "arts 0 1 420" and {0, 440, false}
    // becomes "craft 0 0 440". The lessons come after the joins, so the learners are already in
    // the party.
    for (const DemoMusterLesson& lesson : kDemoMusterLessons) {
        source += std::string(lesson.arts ? "  arts 0 " : "  craft 0 ") + std::to_string(lesson.member) + " " +
                  std::to_string(lesson.action) + "\n";
    }
    // This text lands in the middle of the function's body, so it has to consist of whole command
    // lines and must not return.
    source += campStageCraftLessons();
    const float* at = kDemoMusterMonsterPosition;
    // The wolf is created after the message has been waited for and closed, so it does not turn up
    // behind the text. Its flags are set last because chr_flags names the character that
    // create_chr has just made.
    source += "  item 0 " + std::to_string(kDemoAntidote.id) + " " + std::to_string(kDemoMusterAntidotes) +
              "\n  item 0 " + std::to_string(kDemoPotion.id) + " 1\n  msg_show 0xFFFF \"" + kDemoMusterMessage +
              "\"\n  message_wait\n  msg_close 0\n  create_chr " + std::to_string(kDemoMusterMonsterId) +
              " \"\" \"\" \"" + kDemoMusterMonsterRow + "\" 2 0 0 " + std::to_string(at[0]) + " " +
              std::to_string(at[1]) + " " + std::to_string(at[2]) + " " + std::to_string(kDemoMusterMonsterYaw) +
              " 1.0 0.0 0.0 \"\" \"\" " + std::to_string(kDemoMusterBattleSet) + " 0 0.0 0.0 0\n  chr_flags 10 " +
              std::to_string(kDemoMusterMonsterId) + " " + std::to_string(kDemoCommandMonsterFlags2) + "\n  return\n";
    return source;
}

// The set number and the battle id are separate constants that are both 3 here. The set number is
// the one the wolf's create_chr line carries, and the first monster is the wolf's own row, with
// the second demo enemy beside it.
std::string demoMusterBattleSetSource() {
    return ".battleset " + std::to_string(kDemoMusterBattleSet) + " \"\" " + std::to_string(kDemoMusterBattleId) +
           " 0 width=" + std::to_string(kDemoBattleDiameter) + " bgm=" + std::to_string(kDemoBattleBgm.id) +
           " script=" + kDemoBattleScript + "\n.monster_set 0 \"" + kDemoMusterMonsterRow + "\" 100 \"" +
           kDemoEnemies[1].name + "\" 100\n.battleset_end\n";
}

// The numbers 2 (bite) and 40 (venom) tie the tables together: an algo row names the action row it
// uses. The two venom rows stand before the bite, which is what remains when neither applies. The
// text uses no constants, so the script name repeats the file name in kDemoFangAiScript by hand.
std::string demoFangAiScriptSource() {
    return ".script almons_fang\n"
           ".function \"ActionTable\" @actions\n.function \"BreakTable\" @breaks\n"
           ".function \"AlgoTable\" @algo\n.function \"AddCollision\" @collision\n"
           "actions:\n  .action_row 2 1 0 20 0 \"E\" \"AniBtlAttack\" \"Bite\" 1 100 0 0 target=10 reach=1\n"
           "  .action_row 40 30 4 8 0 \"E\" \"AniBtlAttack\" \"Venom Fang\" 1 80 0 0 10 100 3 0 target=10 reach=1\n"
           "  .action_end\n"
           "breaks:\n  .break_row 2 20\n  .break_end\n"
           "algo:\n  .algo_row 40 0 100 1 23 0 0 fallback=1\n  .algo_row 40 10 100 255 23 30 0 fallback=1\n"
           "  .algo_row 2 0 100 255 1 0 0 fallback=1\n  .algo_end\n"
           "collision:\n  .collision_count 1\n  .collision 0 0.5 0 0 1.0 0\n";
}

}  // namespace DemoTool
