// The battle command's groups on a real battle, from scripts assembled by
// tools/script: the target cursor, the hit reset and the damage lines; the
// conditions; work values, status values by kind and id lists; moves that
// end in their frame or are waited for, turns, the battle area's limits;
// the animation threads; the controller's flags, queries and 16-bit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_afterimage.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/result/battle_objective.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/temp_char_holder.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/battle_at_manager.h"
#include "game/script/chara_refs.h"
#include "game/script/kx3_script.h"
#include "game/script/script_world.h"
#include "game/script/script_thread.h"
#include "tests/game/battle/battle_ai_arena.h"
#include "tests/game/battle/battle_arena.h"

namespace {


// Base of the fixtures further down. A test writes a few script lines, runs them on its own script
// thread against the real battle, and then looks at the script's result, its variables and the
// battle's objects. Fighter 1 is the user, 100 and 101 are the enemies.
class BattleScriptCommands : public BattleTest::AiArena {
protected:
    void writeFiles() override {
        AiArena::writeFiles();
        // The action script the battle loads: a function that runs for
        // two frames.
        writeScript("scripts/ani/dat/btlmagic.dat",
                    ".script btlmagic\n.function \"Swing\" @Swing\n"
                    "Swing:\n  set_int_var 20 [ 1 ]\n  wait 1\n  wait 1\n  set_int_var 20 [ 2 ]\n  return\n");
    }
    void SetUp() override {
        AiArena::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The user stands at the origin, enemy 100 at x 2 and enemy 101 at x 3. Enemy 101 has 1 HP
        // of a maximum of 10000, which the percentage queries and the lone-enemy query build on.
        // Many expected numbers below follow from these places.
        m_user = fighter({1, 0.0f, 0.0f});
        m_enemy = fighter({100, 2.0f, 0.0f, 0.5f, 1.6f, 4.0f, true});
        m_far = fighter({101, 3.0f, 0.0f, 0.5f, 1.6f, 4.0f, true, -1, 1, 10000});
        ASSERT_NE(m_far, nullptr);
        (void)m_battle->activeParty.appendOnce(m_user);
    }
    // Main of the lines on a thread acting for the fighter, stepped once.
    void start(const std::string& lines, std::uint16_t acting = 1) {
        // A new file name for each start (g1.dat, g2.dat and so on), so no run loads the lines of
        // the one before. The substr(5) drops the leading "data/", since writeScript takes the
        // path below that folder while Script::Load takes the whole one.
        const std::string path = std::string("data/scripts/battle/dat/g") + std::to_string(++m_serial) + ".dat";
        // The added last line sets variable 63 to 1, which is how done() knows that the test's
        // lines have been passed. Test lines must therefore leave variable 63 alone and must not
        // end the function themselves.
        writeScript(path.substr(5), ".script g\n.function \"Main\" @Main\nMain:\n" + lines +
                                        "\n  set_int_var 63 [ 1 ]\n  end\n");
        ASSERT_NE(Script::Load(&m_script, path.c_str(), -1, true), nullptr);
        // Cleared after loading and before the first step, or the 1 from the run before would make
        // a waiting command look finished.
        m_script.setVar(63, 0);
        m_thread.init();
        // The acting character is what the id 0xFFFE in the lines stands for, and its action's
        // targets are what 0xFFF9 stands for.
        m_thread.m_chrId = acting;
        m_script.m_frameTime = 1.0f / 30.0f;
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
    }
    // Runs the lines to their end; false when they still wait.
    bool run(const std::string& lines, std::uint16_t acting = 1) {
        // The thread gets one step only, so a true answer also proves that none of the commands
        // waited. Tests of waiting commands call start() and then step() themselves.
        start(lines, acting);
        return done();
    }
    // Moves on the test's script thread alone. The battle's animation threads and its scene are
    // not updated here; a test that needs them updates them itself.
    void step(float dt = 1.0f / 30.0f) {
        m_script.m_frameTime = dt;
        m_thread.update(dt);
    }
    bool done() const { return m_script.getVar(63) == 1; }
    // What the last command with an answer left behind, so in a case with several lines the query
    // has to come last.
    std::int32_t result() const { return m_script.m_intResult; }
    // Replaces the targets of the user's action. The order of the list is kept, and later checks
    // on look targets rely on it.
    void aim(std::initializer_list<BattleCharWork*> targets) {
        m_user->magicWork->targets.clear();
        for (BattleCharWork* t : targets) {
            (void)m_user->magicWork->targets.append(t);
        }
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::uint32_t m_serial = 0;
    BattleCharWork* m_user = nullptr;
    BattleCharWork* m_enemy = nullptr;
    BattleCharWork* m_far = nullptr;
};

TEST_F(BattleScriptCommands, TheTargetCursorCountsAndStopsAtTheEnd) {
    aim({m_enemy, m_far});
    // Command 2 writes the number of targets into variable 5 and sets the cursor to 0; each
    // command 3 moves it on by one. Three moves over two targets give 1, 2 and 2 again.
    ASSERT_TRUE(run("  bt_command 2 5 0xFFFE\n  bt_command 3 0xFFFE\n  bt_command 3 0xFFFE\n  bt_command 3 0xFFFE"));
    EXPECT_EQ(m_script.getVar(5), 2) << "the number of targets";
    EXPECT_EQ(m_user->scriptValues.targetCursor, 2u) << "never past the count";
    m_script.setVar(5, 9);
    // The cursor was left at 2 by the run before, so the 0 below shows that command 2 rewinds it
    // with the variable number 64 as well.
    ASSERT_TRUE(run("  bt_command 2 64 0xFFFE"));
    EXPECT_EQ(m_user->scriptValues.targetCursor, 0u);
}

TEST_F(BattleScriptCommands, HitResetAndDamageLines) {
    aim({});
    ASSERT_TRUE(run("  bt_command 0 0xFFF9 0xFFFE 100 0"));
    EXPECT_FALSE(logged(2, "bt_damage(")) << "no targets, no line";
    (void)m_user->magicWork->checkHit(m_enemy);
    // Makes sure there is a hit record to remove; otherwise the count of 0 after command 9 would
    // prove nothing.
    ASSERT_FALSE(m_user->magicWork->hitRecords.count() == 0);
    ASSERT_TRUE(run("  bt_command 9 0xFFFE"));
    EXPECT_TRUE(logged(2, "bt_init_hit( 1 ) 命中判定初期化"));
    EXPECT_EQ(m_user->magicWork->hitRecords.count(), 0u);
    aim({m_enemy});
    ASSERT_TRUE(run("  bt_command 0 0xFFF9 0xFFFE 50 0"));
    EXPECT_TRUE(logged(2, "bt_damage(100:")) << "the target's line with its percentage";
    EXPECT_TRUE(logged(2, "50％)"));

    // The animation's hit on the targets, and the sway point each takes.
    aim({m_enemy, m_far});
    // Both commands go to the whole target list through 0xFFF9. Command 180 hands each target the
    // same four numbers, and the loop below looks at the first and the last of them.
    ASSERT_TRUE(run("  bt_command 1 0xFFF9 0.5f 0.25f 0\n  bt_command 180 0xFFF9 1.0f 2.0f 3.0f 4.0f"));
    EXPECT_TRUE(logged(2, "bt_damage_anime(100:"));
    EXPECT_TRUE(logged(2, "bt_damage_anime(101:"));
    for (const BattleCharWork* c : {m_enemy, m_far}) {
        EXPECT_EQ(c->pushTarget[0], 1.0f);
        EXPECT_EQ(c->pushTarget[3], 4.0f);
    }
}

TEST_F(BattleScriptCommands, ConditionsAddedReadAndRemoved) {
    struct Case {
        const char* line;
        std::int32_t result;
    };
    // The rows build on each other and must stay in this order. Operation 0 adds 0x1, which 4
    // reads back; 2 adds 0x10 to the second group, which 175 answers with 1 and which 5 still
    // finds in the third row. Operations 1 and 3 take the two away again, and the unknown
    // operation 9 answers 0.
    const Case cases[] = {
        {"bt_command 183 0 100 0x1 100 3 0\n  bt_command 183 4 100 0 0 0 0", 0x1},
        {"bt_command 183 2 100 0x10 100 3 0\n  bt_command 175 100", 1},
        {"bt_command 183 5 100 0 0 0 0", 0x10},
        {"bt_command 183 1 100 0x1 0 0 0\n  bt_command 183 4 100 0 0 0 0", 0},
        {"bt_command 183 3 100 0x10 0 0 0\n  bt_command 175 100", 0},
        {"bt_command 183 9 100 0x1 0 0 0", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(result(), c.result) << c.line;
    }
}

TEST_F(BattleScriptCommands, WorkValuesStatusAndIdLists) {
    struct Case {
        const char* line;
        std::int32_t result;
    };
    // Run in order on the same enemies, so a row may read what an earlier one left. Kind 2 keeps
    // 16 bits (0x12345 becomes 0x2345), and kind 5 stores nothing. In the percentages, 1 HP of
    // 10000 is reported as 1 and not rounded down to 0, 150 is held at 100 and -20 at 0. Kinds 0
    // and 20 reach the same value: what is written through one is read through the other.
    const Case cases[] = {
        {"bt_command 11 100 0x30\n  bt_command 12 100 0x10\n  bt_command 13 100", 0},  // checked below
        {"bt_command 14 100 0 -7\n  bt_command 15 100 0", -7},
        {"bt_command 14 100 2 0x12345\n  bt_command 15 100 2", 0x2345},
        {"bt_command 14 100 5 9\n  bt_command 15 100 5", 0},
        {"bt_command 98 101 0", 1},                       // 1 HP of 10000
        {"bt_command 98 101 20", 1},
        {"bt_command 97 100 0 150\n  bt_command 98 100 20", 100},  // a percentage over 100 fills it
        {"bt_command 97 100 0 -20\n  bt_command 98 100 20", 0},
        {"bt_command 97 100 20 40\n  bt_command 98 100 0", 40},
        {"bt_command 97 100 27 55\n  bt_command 98 100 27", 55},
        {"bt_command 97 100 40 1500\n  bt_command 98 100 99", 0},
        {"bt_command 142 100 7\n  bt_command 142 100 7\n  bt_command 209 2 100 8\n  bt_command 204 100 7", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        // With a start position of 0, rfind compares only at the front of the text, so this asks
        // whether the line begins with command 11. That row is compared under a mask because the
        // work may hold other bits: 0x30 set and 0x10 cleared leave 0x20.
        if (std::string(c.line).rfind("bt_command 11 ", 0) == 0) {
            EXPECT_EQ(result() & 0x30, 0x20) << c.line;
        } else {
            EXPECT_EQ(result(), c.result) << c.line;
        }
    }
    // Left by the row that wrote 1500 to kind 40: the value is in thousandths, so the scale is
    // 1.5.
    EXPECT_EQ(m_enemy->moveScale, 1.5f);
    // The last row added 7 twice with command 142, and 8 through command 209, which lands in
    // another list. Each list must hold one id.
    EXPECT_EQ(m_enemy->scriptValues.ids[0].count(), 1u) << "an id already there is not added again";
    EXPECT_EQ(m_enemy->scriptValues.ids[3].count(), 1u);
    // Command 210 takes the single id 8 out of its list, while 143 empties the first list without
    // naming an id.
    ASSERT_TRUE(run("  bt_command 210 2 100 8\n  bt_command 143 100"));
    EXPECT_EQ(m_enemy->scriptValues.ids[3].count(), 0u);
    EXPECT_EQ(m_enemy->scriptValues.ids[0].count(), 0u);
    // A maximum of 0 answers 0 instead of dividing by it.
    m_enemy->getStatus().maxEp = 0;
    ASSERT_TRUE(run("  bt_command 98 100 1"));
    EXPECT_EQ(result(), 0);
}

TEST_F(BattleScriptCommands, MovesEndInTheirFrameOrAreWaitedFor) {
    // A duration of 0: at the absolute place at once.
    ASSERT_TRUE(run("  bt_command 62 100 0xFFFF -3.0 0.0 4.0 0.0 0 0x10"));
    // Read straight after the run, with no further step, so the move has to be complete within the
    // command's own frame.
    EXPECT_NEAR(m_enemy->getPosition().getX(), -3.0f, 1e-4f);
    EXPECT_NEAR(m_enemy->getPosition().getZ(), 4.0f, 1e-4f);
    EXPECT_FALSE(m_enemy->isMoving());
    // Half a second: the command waits and moves on once it has arrived.
    start("  bt_command 55 100 0xFFFF 0.0 0.0 4.0 0.5 0 0x10");
    // The move from x -3 to x 0 takes 0.5 seconds, about 15 steps of a thirtieth of a second. The
    // limit of 30 frames gives it room and still ends the loop if the command never finishes.
    EXPECT_FALSE(done());
    for (int frame = 0; frame < 30 && !done(); ++frame) {
        step();
    }
    EXPECT_TRUE(done());
    EXPECT_NEAR(m_enemy->getPosition().getX(), 0.0f, 1e-3f);
    // Placed relative to a character: 1 short of the user on the line from
    // the mover.
    ASSERT_TRUE(run("  bt_command 62 100 1 0.0 0.0 -1.0 0.0 0 0x10"));
    // The mover stands at (0, 4) and the user at the origin, so one unit short of the user on that
    // line is (0, 1).
    EXPECT_NEAR(m_enemy->getPosition().getX(), 0.0f, 1e-3f);
    EXPECT_NEAR(m_enemy->getPosition().getZ(), 1.0f, 1e-3f);
}

TEST_F(BattleScriptCommands, TurnsAndTheBattleArea) {
    ASSERT_TRUE(run("  bt_command 65 1 0xFFFF 90.0 0.0"));
    // The command takes degrees and the fighter keeps radians: 90 becomes half of pi, which is the
    // direction of +x. Facing 0 is +z.
    EXPECT_NEAR(m_user->facing, 3.14159265f / 2.0f, 1e-4f);
    EXPECT_EQ(m_user->scriptValues.turnTime, 0.5f) << "an instant turn leaves 0.5";
    ASSERT_TRUE(run("  bt_command 65 1 100 0.0 0.25"));
    EXPECT_NEAR(m_user->facing, 3.14159265f / 2.0f, 1e-4f) << "the enemy stands along +x";
    EXPECT_EQ(m_user->scriptValues.turnTime, 0.25f);

    // The opponents seen from (0, -2): 100 at (2, 0) is the nearest; of
    // 100 and 101 at (0, 3) only 100 lies within their mean distance, so
    // the centre is 100's place, not half of it.
    m_user->chara->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, -2.0f));
    // Seen from (0, -2), enemy 100 is about 2.83 away and enemy 101 is 5 away, a mean of about
    // 3.91. That leaves 101 outside. The id 0xFFDD faces the nearest opponent and 0xFFDC the
    // centre of those within the mean; here both give the direction from (0, -2) to (2, 0), a
    // quarter of pi.
    m_far->chara->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 3.0f));
    ASSERT_TRUE(run("  bt_command 65 1 0xFFDD 0.0 0.0"));
    EXPECT_NEAR(m_user->facing, 3.14159265f / 4.0f, 1e-4f);
    ASSERT_TRUE(run("  bt_command 65 1 0xFFDC 0.0 0.0"));
    EXPECT_NEAR(m_user->facing, 3.14159265f / 4.0f, 1e-4f);
    // Now both enemies are about 2.83 away, which is also the mean, so both count. The centre
    // moves to the origin, straight ahead along +z.
    m_far->chara->setPosition(Zizuz::Math::Vector3(-2.0f, 0.0f, 0.0f));
    ASSERT_TRUE(run("  bt_command 65 1 0xFFDC 0.0 0.0"));
    EXPECT_NEAR(m_user->facing, 0.0f, 1e-4f) << "both as near: their centre (0, 0)";

    // The acting fighter's grid cell open or blocked.
    GridCell cell;
    // The cell is looked up from where the user stands now, since command 109 answers for the
    // acting fighter's own place. State 0 means open and gives 1; state -1 means blocked and gives
    // 0.
    ASSERT_TRUE(m_battle->battleMap.cellOf(m_user->getPosition(), false, cell));
    m_battle->battleMap.setCellState(cell.column, cell.row, 0);
    ASSERT_TRUE(run("  bt_command 109 0"));
    EXPECT_EQ(result(), 1);
    m_battle->battleMap.setCellState(cell.column, cell.row, -1);
    ASSERT_TRUE(run("  bt_command 109 0"));
    EXPECT_EQ(result(), 0);

    // The circle's limit is a diameter of 20, so a radius of 15 is cut to 10 and a line is logged.
    ASSERT_TRUE(run("  bt_command 29 0 15.0 0.0"));
    EXPECT_EQ(m_battle->battleMap.radius, 10.0f);
    EXPECT_TRUE(logged(1, "円の最大サイズは直径(20)です。"));
    // Each side has its own limit of 20: the width of 30 is cut to 20, while the depth of 12 fits
    // and stays.
    ASSERT_TRUE(run("  bt_command 29 1 30.0 12.0"));
    EXPECT_EQ(m_battle->battleMap.shape, BattleMap::kRectangle);
    EXPECT_EQ(m_battle->battleMap.width, 20.0f);
    EXPECT_EQ(m_battle->battleMap.depth, 12.0f);
    EXPECT_TRUE(logged(1, "四角の最大サイズは(20 x 20)です。"));
}

TEST_F(BattleScriptCommands, AnimationThreadsStartAndAreWaitedFor) {
    // The commands below start functions of the battle's own magic script, so without it there
    // would be nothing to run.
    ASSERT_NE(m_battle->magicAniScript, nullptr);
    // Thread 4 names no thread: nothing starts and nothing waits.
    ASSERT_TRUE(run("  bt_command 5 4 \"Swing\"\n  bt_command 6 4"));
    for (const ScriptScnThread& t : m_battle->aniThreadsA) {
        EXPECT_FALSE(t.isRunning());
    }
    // Swing writes 1 before its two waits and 2 after them. Starting from 0 lets the variable tell
    // not started, running and finished apart.
    m_battle->magicAniScript->setVar(20, 0);
    start("  bt_command 5 1 \"Swing\"\n  bt_command 6 1");
    EXPECT_EQ(m_battle->magicAniScript->getVar(20), 1) << "runs to its first yield at once";
    EXPECT_EQ(m_battle->aniThreadsA[1].m_chrId, 1) << "acting for the caller's character";
    EXPECT_FALSE(done()) << "waits while the thread runs";
    // The animation thread and the waiting script have to be stepped side by side: without the
    // first line Swing would never end, and without step() the command would never notice that it
    // had.
    for (int frame = 0; frame < 10 && !done(); ++frame) {
        m_battle->aniThreadsA[1].update(1.0f / 30.0f);
        step();
    }
    EXPECT_TRUE(done());
    EXPECT_EQ(m_battle->magicAniScript->getVar(20), 2);

    // The cut-in effect's file, into slots 32 to 63 only.
    ASSERT_TRUE(run("  bt_command 82 1 10"));
    EXPECT_FALSE(logged(2, "load_effect("));
    ASSERT_TRUE(run("  bt_command 82 1 40"));
    EXPECT_TRUE(logged(2, "load_effect( battle/ci"));
}

TEST_F(BattleScriptCommands, ControllerFlagsQueriesAndTable) {
    // Set 0x30, clear 0x10, then read: 0x20 is left. The mask keeps other controller flags out of
    // the comparison.
    ASSERT_TRUE(run("  bt_command 25 0x30\n  bt_command 26 0x10\n  bt_command 27"));
    EXPECT_EQ(result() & 0x30, 0x20);
    ASSERT_TRUE(run("  bt_command 92 19"));
    EXPECT_EQ(result(), -1) << "kind 19 stays -1";
    ASSERT_TRUE(run("  bt_command 91 12 1\n  bt_command 92 12"));
    EXPECT_EQ(result(), 1);
    ASSERT_TRUE(run("  bt_command 154"));
    EXPECT_EQ(result(), 0xFFFF);
    ASSERT_TRUE(run("  bt_command 191 101"));
    EXPECT_EQ(result(), 1);
    ASSERT_TRUE(run("  bt_command 135"));
    EXPECT_EQ(result(), 0);
    // Command 121 answers from this bit of the fighter's flags, so 100 now gives 1 and 101, whose
    // flag was not touched, gives 0.
    m_enemy->ownerFlags |= 0x1;
    ASSERT_TRUE(run("  bt_command 121 100"));
    EXPECT_EQ(result(), 1);
    ASSERT_TRUE(run("  bt_command 121 101"));
    EXPECT_EQ(result(), 0);
    // Two enemies stand: not a single one, however low.
    ASSERT_TRUE(run("  bt_command 153 50"));
    EXPECT_EQ(result(), 0);
    // With 100 down, 101 is the only enemy standing. Its 1 HP of 10000 is within 50 percent but
    // not within 0 percent, so the same query answers 1 and then 0.
    m_enemy->getStatus().hp = 0;
    ASSERT_TRUE(run("  bt_command 153 50"));
    EXPECT_EQ(result(), 1) << "101 alone, with 1 HP of 10000";
    ASSERT_TRUE(run("  bt_command 153 0"));
    EXPECT_EQ(result(), 0);
    // The table takes indexes 0 to 6; others are ignored.
    ASSERT_TRUE(run("  bt_command 187 0x12345 6\n  bt_command 187 9 7\n  bt_command 187 9 -1"));
    // Entries hold 16 bits: of 0x12345 only 0x2345 stays. The loop then checks that the writes to
    // 7 and -1 did not spill into the other entries.
    EXPECT_EQ(m_battle->scriptTable16[6], 0x2345);
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(m_battle->scriptTable16[n], 0) << n;
    }
}

TEST_F(BattleScriptCommands, BattleCountsOneAtATimeInABattle) {
    // From 4 the first call makes 5. The second asks for 5 at once, is refused with the logged
    // line and adds nothing.
    m_battle->battleRecords[3] = 4;
    ASSERT_TRUE(run("  add_battle_count 3 1\n  add_battle_count 3 5"));
    EXPECT_EQ(m_battle->battleRecords[3], 5u);
    EXPECT_TRUE(logged(1, "add_battle_count(): 戦闘中は+1しか出来ません。"));
}

}  // namespace

namespace {

class BattleScriptRoles : public BattleScriptCommands {};

TEST_F(BattleScriptRoles, TheHookNamesBattleRolesAndTheBattlesScripts) {
    m_thread.init();
    m_thread.m_chrId = 1;
    // Gives -1 when a reference names nobody, so that case compares like any id and needs no null
    // check in each line.
    auto idOf = [this](std::uint16_t id) -> std::int32_t {
        const ScriptCharacter* c = resolveCharaRef(id, &m_thread);
        return c != nullptr ? c->getId() : -1;
    };
    // The enemies in their usual form, in the battle's order.
    EXPECT_EQ(idOf(0xF043), 100);
    EXPECT_EQ(idOf(0xF044), 101);
    EXPECT_EQ(idOf(0xF045), -1);
    ASSERT_GT(m_battle->chars.count(), 0u);
    EXPECT_EQ(idOf(0xF020), m_battle->chars[0]->getCharId());
    EXPECT_EQ(idOf(0xF024), 1) << "the party's first";
    // With this bit set, 100 drops out of the count instead of leaving a gap, so 101 moves up to
    // the first reference.
    m_enemy->stateFlags |= 0x4000;
    EXPECT_EQ(idOf(0xF043), 101) << "an enemy in its other form is passed over";

    EXPECT_EQ(getScriptBySelector(&m_script, &m_thread, 17), m_battle->magicAniScript);
    EXPECT_EQ(getScriptBySelector(&m_script, &m_thread, 26), m_battle->itemAniScript);
    EXPECT_EQ(getScriptBySelector(&m_script, &m_thread, 28), &m_battle->script);
    // Phase 0 means that no battle is running. The battle's own script and the role ids then
    // resolve to nothing, while the magic script can still be reached through selector 17.
    m_battle->phase = 0;
    EXPECT_EQ(getScriptBySelector(&m_script, &m_thread, 28), nullptr) << "only while the battle runs";
    EXPECT_EQ(getScriptBySelector(&m_script, &m_thread, 17), m_battle->magicAniScript);
    EXPECT_EQ(idOf(0xF043), -1) << "no roles outside a running battle";
}

}  // namespace

namespace {

class BattleScriptCamera : public BattleScriptCommands {};

TEST_F(BattleScriptCamera, ZoomAndLookTargets) {
    ASSERT_NE(m_battle->view, nullptr);
    BattleView& view = *m_battle->view;
    // The first number is the distance, the other two the nearest and farthest zoom.
    ASSERT_TRUE(run("  bt_command 70 7.0 3.0 9.0"));
    EXPECT_EQ(view.zoomNear, 3.0f);
    EXPECT_EQ(view.zoomFar, 9.0f);
    EXPECT_EQ(view.distance, 7.0f);
    EXPECT_EQ(view.mode, 12);
    KX3CameraMngr* camera = getApp()->getCameraMngr();
    ASSERT_NE(camera, nullptr);
    // The request bit is cleared first, as the run before may have left it set; only then does the
    // check below prove that the distance of 0 asked for it.
    camera->clearFlags(KX3CameraMngr::kSnap);
    ASSERT_TRUE(run("  bt_command 70 0.0 3.0 9.0"));
    EXPECT_TRUE(camera->isSnapRequested()) << "a distance of 0 snaps in this frame";
    aim({m_enemy, m_far});
    // The first line adds both targets with a weight of 2, in target order, and the second adds
    // the user with a weight of 1. That makes three entries: 100, 101, 1.
    ASSERT_TRUE(run("  bt_command 72 0xFFF9 2\n  bt_command 72 1 1"));
    ASSERT_EQ(view.lookCount, 3u);
    EXPECT_EQ(view.lookTargets[0].character, m_enemy);
    EXPECT_EQ(view.lookTargets[1].weight, 2.0f);
    // Only the entry of 100 goes, and the ones behind it close up: 101 is now first and the user
    // second. The group id 0xFFF9 works for adding but not for removing.
    ASSERT_TRUE(run("  bt_command 73 100\n  bt_command 73 0xFFF9"));
    ASSERT_EQ(view.lookCount, 2u) << "the targets' id removes nothing";
    EXPECT_EQ(view.lookTargets[0].character, m_far);
    EXPECT_EQ(view.lookTargets[1].character, m_user);
    // Unlike 0xFFF9, the id 0xFFF8 clears the whole list.
    ASSERT_TRUE(run("  bt_command 73 0xFFF8"));
    EXPECT_EQ(view.lookCount, 0u);
    // Command 71 ends the script's hold on the camera: the look target added just before it goes
    // as well, and the mode returns to -1.
    ASSERT_TRUE(run("  bt_command 72 1 1\n  bt_command 71"));
    EXPECT_EQ(view.lookCount, 0u);
    EXPECT_EQ(view.mode, -1);
}

}  // namespace

namespace {

class BattleScriptLinks : public BattleScriptCommands {};

TEST_F(BattleScriptLinks, TheLinkCommandWorksOnTheBattlesLinks) {
    ASSERT_NE(m_battle->linkMgr, nullptr);
    BattleCharWork* ally = fighter({2, 1.0f, 0.0f});
    ASSERT_NE(ally, nullptr);
    (void)m_battle->activeParty.appendOnce(ally);
    // Operation 11 answers with the id of the fighter's link partner. The cmd{ } form puts that
    // answer into variable 6, where the test can read it.
    ASSERT_TRUE(run("  link 0 1 2 0xFF 1 0\n  set_int_var 6 [ cmd{ link 11 1 } ]"));
    EXPECT_EQ(m_script.getVar(6), 2) << "linked in the battle";
    // Naming 2 is enough to break the pair; fighter 1 then has no partner either, which reads as
    // 0xFFFF.
    ASSERT_TRUE(run("  link 1 2\n  set_int_var 6 [ cmd{ link 11 1 } ]"));
    EXPECT_EQ(m_script.getVar(6), 0xFFFF) << "taken apart";

    // Ops 2-6 change the battle's link levels; the application's stay.
    LinkDataMgr* data = m_app.getLinkDataMgr();
    ASSERT_NE(data, nullptr);
    LinkLevelData& levels = *m_battle->linkMgr;
    // The application's level, cap and experience are noted before any change and compared at the
    // end. If the battle wrote through to them, levels forced by a script would outlive the
    // battle.
    const std::uint8_t appLevel = data->getLinkLevelOrOne(1, 2);
    const std::uint8_t appCap = data->getMaxLinkLevel();
    const std::uint32_t appExp = data->getLinkExp(1, 2);
    // The cap is set to 5 first so that there is room for the levels given next, up to 4.
    ASSERT_TRUE(run("  link 4 5"));
    EXPECT_EQ(levels.getMaxLinkLevel(), 5);
    ASSERT_TRUE(run("  link 2 1 2 3"));
    EXPECT_EQ(levels.getLinkLevelOrOne(1, 2), 3);
    EXPECT_EQ(levels.getLinkLevelOrOne(1, 3), 1) << "only the pair named";
    // Operation 3 adds to the level where operation 2 names it: 3 plus 1 is 4.
    ASSERT_TRUE(run("  link 3 1 2 1"));
    EXPECT_EQ(levels.getLinkLevelOrOne(1, 2), 4);
    // 0xFFFF stands for the partners of fighter 1 in general. Asking for 2 raises the pair with 3
    // from 1 to 2 but leaves the pair with 2 at its 4.
    ASSERT_TRUE(run("  link 2 1 0xFFFF 2"));
    EXPECT_EQ(levels.getLinkLevelOrOne(1, 3), 2) << "every partner";
    EXPECT_EQ(levels.getLinkLevelOrOne(1, 2), 4) << "never lowered";
    ASSERT_TRUE(run("  link 5 1 2 0\n  link 6 1 2 1 1\n  link 6 1 2 1 0"));
    EXPECT_EQ(data->getLinkLevelOrOne(1, 2), appLevel);
    EXPECT_EQ(data->getMaxLinkLevel(), appCap);
    EXPECT_EQ(data->getLinkExp(1, 2), appExp);
}

}  // namespace

namespace {

class BattleScriptHud : public BattleScriptCommands {};

TEST_F(BattleScriptHud, StatusMarksObjectiveAndTurnLimit) {
    ASSERT_NE(m_battle->statusManager, nullptr);
    BattleStatusManager& windows = *m_battle->statusManager;
    // The window is added only when the battle has not made one for the user already, so there is
    // one to lock in either case.
    if (windows.findStatusWindow(m_user) == nullptr) {
        ASSERT_NE(windows.addWindow(m_user), nullptr);
    }
    ASSERT_FALSE(windows.isSwapLocked(m_user));
    // Commands 93 and 95 lock and free the swap, 94 and 96 do the same for the link. The checks
    // read both locks in between to show that one pair leaves the other alone.
    ASSERT_TRUE(run("  bt_command 93 1"));
    EXPECT_TRUE(windows.isSwapLocked(m_user));
    EXPECT_FALSE(windows.isLinkLocked(m_user));
    ASSERT_TRUE(run("  bt_command 95 1\n  bt_command 94 1"));
    EXPECT_FALSE(windows.isSwapLocked(m_user));
    EXPECT_TRUE(windows.isLinkLocked(m_user));
    ASSERT_TRUE(run("  bt_command 96 1"));
    EXPECT_FALSE(windows.isLinkLocked(m_user));

    ASSERT_NE(m_battle->objective, nullptr);
    ASSERT_TRUE(run("  bt_command 188 1 0 0 \"Defeat them\" \"Fall\""));
    EXPECT_NE(m_battle->objective->open, 0);
    EXPECT_EQ(m_battle->objective->kind, BattleObjective::kDefeat);

    // The link cut-in is closed once its show is over.
    ASSERT_NE(m_battle->cutIn, nullptr);
    // The state is written by hand to play the cut-in's progress: at 7 the command waits and
    // changes nothing, at 9 the show is over and the command moves it to 10 itself.
    m_battle->cutIn->state = 7;
    start("  bt_command 176");
    EXPECT_FALSE(done()) << "waits while the cut-in shows";
    EXPECT_EQ(m_battle->cutIn->state, 7);
    m_battle->cutIn->state = 9;
    step();
    EXPECT_TRUE(done());
    EXPECT_EQ(m_battle->cutIn->state, 10);

    // The turn counter may be absent in this battle, in which case the limit has nothing to act on
    // and the check is left out.
    if (m_battle->turnCounter != nullptr) {
        ASSERT_TRUE(run("  bt_command 200 5"));
        EXPECT_EQ(m_battle->turnCounter->limit, 5);
    }
}

}  // namespace

namespace {

class BattleScriptTemp : public BattleScriptCommands {};

TEST_F(BattleScriptTemp, TemporaryCharactersMadeAndDeletedBySlot) {
    ASSERT_NE(m_battle->tempChars, nullptr);
    TempCharHolder& store = *m_battle->tempChars;
    // Slot 2 is filled from the model name, and 0xFFFF as the second number makes no reference to
    // an existing character. The holder keeps the acting fighter as owner.
    ASSERT_TRUE(run("  bt_command 30 2 0xFFFF \"MD_KIT\" \"\""));
    ASSERT_NE(store.slots[2], nullptr) << "made from the model for the acting fighter";
    EXPECT_EQ(store.owner, m_user);
    ASSERT_TRUE(run("  bt_command 31 12\n  bt_command 31 3"));
    EXPECT_NE(store.slots[2], nullptr) << "slot 12 names none, slot 3 is empty";
    // As a slot number 0xFFFF means the slots as a whole, so slot 2 is emptied without being
    // named.
    ASSERT_TRUE(run("  bt_command 31 0xFFFF"));
    EXPECT_EQ(store.slots[2], nullptr);
}

}  // namespace

namespace {

class BattleScriptLooks : public BattleScriptCommands {
protected:
    // Goes through the field's pointer without checking it, so a test has to assert the manager
    // before its first call.
    AfterimageMgr& images() { return *m_field->m_afterimageMgr; }
};

TEST_F(BattleScriptLooks, AfterimagesAndDummyPairsMadeSwitchedAndRemoved) {
    ASSERT_NE(m_field->m_afterimageMgr, nullptr);
    ASSERT_NE(m_user->chara, nullptr);
    ASSERT_TRUE(run("  bt_command 23 1 2"));
    AfterimageSet* set = images().findSet(m_user->chara);
    ASSERT_NE(set, nullptr) << "the fighter's afterimages";
    EXPECT_EQ(set->afterimageMode, 1);
    EXPECT_EQ(set->count, 2);
    // Of the five numbers after the id, the first is the time between snapshots and the fourth the
    // alpha; these are the two the test reads back.
    ASSERT_TRUE(run("  bt_command 21 1 0.1f 0.5f 0.2f 0.75f 0.3f"));
    EXPECT_EQ(set->interval, 0.1f);
    EXPECT_EQ(set->alpha, 0.75f);
    // A negative interval is the mark for stopping. The set itself stays, so the next command can
    // still give it a clip.
    ASSERT_TRUE(run("  bt_command 22 1"));
    EXPECT_LT(set->interval, 0.0f) << "no more snapshots";
    ASSERT_TRUE(run("  bt_command 51 1 \"Swing\" \"b\""));
    EXPECT_STREQ(set->clip, "Swing");

    // The enemy's pair of dummies beside the afterimages; 50 then 24 take
    // every set away.
    ASSERT_TRUE(run("  bt_command 49 100"));
    const AfterimageSet* pair = images().findSet(m_enemy->chara);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->afterimageMode, 0);
    EXPECT_EQ(pair->count, 2);
    // At this point the user's afterimages and the enemy's pair both exist, so a count of 0 shows
    // that command 50 is not limited to one fighter.
    ASSERT_TRUE(run("  bt_command 50"));
    EXPECT_EQ(images().setCount, 0u);
    ASSERT_TRUE(run("  bt_command 49 100\n  bt_command 24"));
    EXPECT_EQ(images().setCount, 0u);

    // Outside the battle 23 makes nothing; the others still read their
    // operands and the script goes on.
    m_battle->phase = 0;
    ASSERT_TRUE(run("  bt_command 23 1 2\n  bt_command 22 0\n  bt_command 51 1 \"a\" \"b\""));
    EXPECT_EQ(images().findSet(m_user->chara), nullptr);
}

TEST_F(BattleScriptLooks, KnockOutFollowFlagsAnimationAndRecordBit) {
    ASSERT_GT(m_enemy->getStatus().hp, 0);
    ASSERT_TRUE(run("  bt_command 20 100"));
    EXPECT_TRUE(m_enemy->isIncapacitated(false));
    EXPECT_GT(m_user->getStatus().hp, 0) << "only the one named";

    // 52 on the targets that have a follow character: 1 on, anything else off.
    // The third fighter stands in as the user's follow character.
    m_user->follower = m_far;
    BattleCharWork& follower = *m_far;
    aim({m_user, m_enemy});
    struct Case {
        const char* value;
        bool on;
    };
    // Each off case comes after an on case, otherwise an off that did nothing would pass too. The
    // object's bit 0x40 and the work flag 0x400000 have to change together. The enemy in the
    // target list has no follower and must simply be passed over.
    for (const Case& c : {Case{"1", true}, Case{"2", false}, Case{"1", true}, Case{"0", false}}) {
        ASSERT_TRUE(run(std::string("  bt_command 52 ") + c.value));
        EXPECT_EQ(follower.chara != nullptr && (follower.chara->getObjectFlags() & 0x40) != 0, c.on) << c.value;
        EXPECT_EQ((follower.workFlags & 0x400000) != 0, c.on) << c.value;
    }
    m_user->follower = nullptr;

    // 122 marks bit 10 only with flag 0 while extra characters stand by.
    m_user->workFlags &= ~0x400u;
    ASSERT_TRUE(run("  bt_command 122 1 0"));
    EXPECT_EQ(m_user->workFlags & 0x400u, 0u) << "no extra characters";
    (void)m_battle->incomingChars.append(m_far);
    ASSERT_TRUE(run("  bt_command 122 1 1"));
    EXPECT_EQ(m_user->workFlags & 0x400u, 0u) << "flag 1";
    ASSERT_TRUE(run("  bt_command 122 1 0"));
    EXPECT_NE(m_user->workFlags & 0x400u, 0u);

    // 101 keeps the clip and its time, 102 plays it again.
    m_user->scriptValues.savedClip = {};
    ASSERT_TRUE(run("  bt_command 101 1"));
    EXPECT_EQ(m_user->scriptValues.savedClip.clip, m_user->chara->getClipIndex(0));
    ASSERT_TRUE(run("  bt_command 102 1"));
}

class BattleScriptScreens : public BattleScriptCommands {};

TEST_F(BattleScriptScreens, ResultValuesOrderMenuSceneAndRoutePoint) {
    struct Case {
        const char* lines;
        std::int32_t result;
    };
    // The rows share the battle's stored values. The last one writes 9 to kind 5 and still reads
    // the 77 of the first row, which shows that kind 5 does not land in kind 1.
    const Case values[] = {
        {"bt_command 91 1 77\n  bt_command 92 1", 77},
        {"bt_command 92 0", 0},
        {"bt_command 91 12 1\n  bt_command 92 12", 1},
        {"bt_command 91 5 9\n  bt_command 92 1", 77},
    };
    for (const Case& c : values) {
        ASSERT_TRUE(run(std::string("  ") + c.lines)) << c.lines;
        EXPECT_EQ(result(), c.result) << c.lines;
    }
    // Kind 19 has a 16-bit place of its own, so 0x12345 is cut to 0x2345.
    ASSERT_TRUE(run("  bt_command 91 19 0x12345"));
    EXPECT_EQ(m_battle->scriptResultValue16, 0x2345);

    // The order menu lists the party on the field.
    const Case menu[] = {
        {"bt_command 212 0\n  bt_command 212 4 1", 0},
        {"bt_command 212 4 100", -1},
        {"bt_command 212 5 1 1", 1},
        {"bt_command 212 5 100 1", 0},
        {"bt_command 212 1\n  bt_command 212 5 1 1", 0},
        {"bt_command 212 5 1 0", 1},
        // 50 reads its 16-bit value, other modes nothing.
        {"bt_command 212 50 7\n  bt_command 212 9", 0},
    };
    for (const Case& c : menu) {
        ASSERT_TRUE(run(std::string("  ") + c.lines)) << c.lines;
        EXPECT_EQ(result(), c.result) << c.lines;
    }
    // Opened afresh. The choice of entry 5 is dropped and the selection stays at 0, while the page
    // is taken as given.
    ASSERT_TRUE(run("  bt_command 212 0\n  bt_command 212 2 5\n  bt_command 212 3 2"));
    EXPECT_TRUE(m_battle->orderMenu.isOpen());
    EXPECT_EQ(m_battle->orderMenu.selected(), 0u) << "entry 5 is past the list";
    EXPECT_EQ(m_battle->orderMenu.currentPage(), 2u);
    // Without an acting fighter modes 0-4 do nothing but read their operands.
    ASSERT_TRUE(run("  bt_command 212 1\n  bt_command 212 3 4", 0xFFFF));
    EXPECT_TRUE(m_battle->orderMenu.isOpen());
    EXPECT_EQ(m_battle->orderMenu.currentPage(), 2u);

    // The scene runs the battle script's function for the acting fighter.
    writeScript("scripts/battle/dat/scene.dat", ".script scene\n.function \"Scene\" @Scene\n"
                                                "Scene:\n  set_int_var 21 [ 5 ]\n  wait 1\n  return\n");
    // Loads over the battle's own script, since command 196 looks the function up there and not in
    // the script that calls it.
    ASSERT_NE(Script::Load(&m_battle->script, "data/scripts/battle/dat/scene.dat", -1, true), nullptr);
    ASSERT_TRUE(run("  bt_command 196 \"Scene\" \"arg\""));
    // The function has run up to its wait within the command itself, and the variable is set in
    // the battle script, not in the caller's.
    EXPECT_EQ(m_battle->script.getVar(21), 5);
    EXPECT_TRUE(m_battle->battleScene.isPlaying());
    EXPECT_EQ(m_battle->battleScene.actorId, 1);
    EXPECT_STREQ(m_battle->battleScene.argument, "arg");
    // The scene has a single wait left, so one update brings it to its return and the scene stops
    // by itself.
    m_battle->battleScene.update(1.0f / 30.0f);
    EXPECT_FALSE(m_battle->battleScene.isPlaying());
    ASSERT_TRUE(run("  bt_command 196 \"NoSuchScene\" \"\""));
    EXPECT_FALSE(m_battle->battleScene.isPlaying());

    // The route point: unknown before mode 0, reached once the fighter
    // stands there, names kept once.
    ASSERT_TRUE(run("  bt_command 53 1 1 0.0f 0.0f 0.0f \"\""));
    EXPECT_EQ(result(), 0) << "no record yet";
    ASSERT_TRUE(run("  bt_command 53 0 1 5.0f 0.0f 0.0f \"\"\n  bt_command 53 1 1 0.0f 0.0f 0.0f \"\""));
    EXPECT_EQ(result(), 0) << "five units away";
    m_user->chara->setPosition(Zizuz::Math::Vector3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(run("  bt_command 53 1 1 0.0f 0.0f 0.0f \"\""));
    EXPECT_EQ(result(), 1);
    // Back at the origin, five units from the point. The answer must still be 1, because arriving
    // is remembered and not measured anew.
    m_user->chara->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(run("  bt_command 53 1 1 0.0f 0.0f 0.0f \"\""));
    EXPECT_EQ(result(), 1) << "stays reached";
    ASSERT_TRUE(run("  bt_command 53 2 1 0.0f 0.0f 0.0f \"left\"\n  bt_command 53 2 1 0.0f 0.0f 0.0f \"left\""));
    EXPECT_EQ(m_user->scriptValues.routePoints.nameCount, 1u);
    // Setting a point starts the record over: the reached mark and the name "left" are both gone.
    ASSERT_TRUE(run("  bt_command 53 0 1 9.0f 0.0f 0.0f \"\"\n  bt_command 53 1 1 0.0f 0.0f 0.0f \"\""));
    EXPECT_EQ(result(), 0) << "a new point clears the mark";
    EXPECT_EQ(m_user->scriptValues.routePoints.nameCount, 0u);
}

}  // namespace

namespace {

class BattleScriptPlaces : public BattleScriptCommands {};

TEST_F(BattleScriptPlaces, CirclesHumanSizesAndKnockBacks) {
    // User at x 0, enemy at x 2, both of radius 0.5 at scale 1.
    const float r = m_user->getRadius();
    ASSERT_GT(r, 0.0f);
    struct Case {
        const char* line;
        std::int32_t result;
    };
    // The number after the target is the user's circle in thousandths, and 0 means the user's own
    // radius. With radii of 0.5 and a distance of 2, 1600 gives 2 < 2.1, a touch; 1000 gives 2 <
    // 1.5, none; and 0 gives 2 < 1, none. An id that names nobody answers 0, however large the
    // circle.
    const Case circles[] = {
        {"bt_command 19 1 0 100 0 0 0", 2.0f < 2.0f * r ? 1 : 0},
        {"bt_command 19 1 0 100 1600 0 0", 1},
        {"bt_command 19 1 0 100 1000 0 0", 2.0f < 1.0f + r ? 1 : 0},
        {"bt_command 19 1 0 0xFFFF 5000 0 0", 0},
    };
    for (const Case& c : circles) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(result(), c.result) << c.line;
    }

    // Human size: a "chr" model no larger than half a unit cubed.
    m_user->chara->setModelName("Chr_kit");
    // Kept so that the user's real size can be put back after the loop, as the radius is changed
    // in each case.
    const float radius = m_user->chara->getCollisionRadius();
    const struct {
        const char* model;
        // Name and size must both fit. "Chr_kit" passes with a capital letter, but not at 0.5;
        // "MD_KIT" fails at the small size, and "ch" is too short to match.
        float radius;
        std::int32_t result;
    } sizes[] = {{"Chr_kit", 0.3f, 1}, {"Chr_kit", 0.5f, 0}, {"MD_KIT", 0.3f, 0}, {"ch", 0.3f, 0}};
    for (const auto& c : sizes) {
        m_user->chara->setModelName(c.model);
        m_user->chara->setCollisionRadius(c.radius);
        ASSERT_TRUE(run("  bt_command 85 1"));
        EXPECT_EQ(result(), c.result) << c.model << " " << c.radius;
    }
    m_user->chara->setCollisionRadius(radius);
    m_user->chara->setModelName("MD_KIT");

    // The knock-back pushes along the facing (not while the battle skips).
    m_enemy->pushVelocity = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    m_enemy->facing = 0.0f;
    ASSERT_TRUE(run("  bt_command 59 100 3.0f 0.0f 0.0f 0.5f"));
    EXPECT_GT(Zizuz::Math::length(m_enemy->pushVelocity), 0.0f);
}

TEST_F(BattleScriptPlaces, PullsDrawTheHitTargetsInUntilTheTimeIsUp) {
    // The enemy at x 2 is drawn to the user at x 0 until the two radii touch.
    aim({m_enemy});
    // Bit 0x8 marks a fighter that pulls cannot move. It has to be off here, and the second half
    // of the test turns it on.
    m_enemy->stateFlags &= ~0x8u;
    // The pull works on targets the action has hit, so the hit is recorded before the command
    // runs. Being in the target list is not enough.
    ASSERT_TRUE(m_user->magicWork->checkHit(m_enemy)) << "the action hits the enemy";
    const float from = m_enemy->getPosition().getX();
    start("  bt_command 60 1 0xFFF9 8.0f 200");
    EXPECT_FALSE(done()) << "waits out its time";
    EXPECT_TRUE(m_enemy->isMoving());
    // 200 milliseconds are about six steps, so twelve frames leave room while still ending the
    // loop if the command hangs.
    for (int frame = 0; frame < 12 && !done(); ++frame) {
        step();
    }
    EXPECT_TRUE(done()) << "0.2 s is over";
    EXPECT_LT(m_enemy->getPosition().getX(), from);
    EXPECT_LT(m_user->scriptValues.pullTimer, 0.0f) << "the next pull starts afresh";

    // A fighter pulls cannot take stays.
    m_enemy->stateFlags |= 0x8u;
    // The place is compared exactly afterwards: a fighter that resists must not shift at all. The
    // command still waits out its 100 milliseconds.
    const float held = m_enemy->getPosition().getX();
    start("  bt_command 60 1 100 8.0f 100");
    for (int frame = 0; frame < 6 && !done(); ++frame) {
        step();
    }
    EXPECT_TRUE(done());
    EXPECT_EQ(m_enemy->getPosition().getX(), held);
    m_enemy->stateFlags &= ~0x8u;
}

}  // namespace

namespace {

class BattleScriptTurns : public BattleScriptCommands {};

TEST_F(BattleScriptTurns, AtDelaysActionsPutBackAndTheRecordingMode) {
    ASSERT_NE(m_battle->atManager, nullptr);
    // The enemy needs an icon on the bar, as command 90 changes the icon's delay and not a value
    // of the fighter.
    if (m_battle->atManager->findIcon(m_enemy, false) == nullptr) {
        (void)m_battle->atManager->addActor(m_enemy);
    }
    UIBtlAtIcon* icon = m_battle->atManager->findIcon(m_enemy, false);
    ASSERT_NE(icon, nullptr);
    struct Case {
        std::int32_t before;
        const char* value;
        std::int32_t after;
    };
    // A delay in use takes the new value up to a limit of 999, so 5000 becomes 999. A delay of -1
    // is left as it is, whatever is asked.
    const Case delays[] = {
        {10, "50", 50},
        {10, "5000", 999},
        {-1, "50", -1},
    };
    for (const Case& c : delays) {
        icon->setDelay(c.before);
        ASSERT_TRUE(run(std::string("  bt_command 90 100 ") + c.value));
        EXPECT_EQ(icon->delay, c.after) << c.before << " " << c.value;
    }

    // 147 puts the fighter's action aside: no targets left.
    aim({m_enemy});
    ASSERT_TRUE(run("  bt_command 147 1"));
    EXPECT_EQ(m_user->magicWork->targets.count(), 0u);

    // 159: 1 only while the quick display records the hits.
    const std::int32_t stage = m_battle->quickStage;
    for (std::int32_t value : {0, 1, 2, 3}) {
        m_battle->quickStage = value;
        ASSERT_TRUE(run("  bt_command 159"));
        EXPECT_EQ(result(), value == 2 ? 1 : 0) << value;
    }
    m_battle->quickStage = stage;
}

}  // namespace

namespace {

class BattleScriptAssists : public BattleScriptCommands {};

TEST_F(BattleScriptAssists, AssistDisplaysShownFlaggedAndEndedAndThePendingEnd) {
    ASSERT_NE(m_battle->assistChar, nullptr);
    BattleAssistChar& display = *m_battle->assistChar;
    // After the layout and the id come the yaw in degrees, two numbers for the place, and the
    // scale.
    ASSERT_TRUE(run("  bt_command 40 2 100 -30.0f 0.5f 0.25f 1.5f"));
    EXPECT_TRUE(display.isShowingChar(100));
    EXPECT_EQ(display.layout, 2);
    EXPECT_EQ(display.yaw, -30.0f);
    EXPECT_EQ(display.scale, 1.5f);
    struct Case {
        const char* line;
        std::int32_t state;
    };
    // The first two rows switch the flag of the fighter on display on and off. The third names
    // 101, who is not shown, and the state must stay at 0.
    const Case flags[] = {
        {"bt_command 64 100 1", 1},
        {"bt_command 64 100 0", 0},
        {"bt_command 64 101 1", 0},
    };
    for (const Case& c : flags) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(display.state, c.state) << c.line;
    }
    ASSERT_TRUE(run("  bt_command 42 101"));
    EXPECT_TRUE(display.isShowingChar(100)) << "another id ends nothing";
    ASSERT_TRUE(run("  bt_command 42 100"));
    EXPECT_FALSE(display.isShowingChar(100));

    ASSERT_TRUE(run("  bt_command 127"));
    EXPECT_EQ(result(), 0);
    // finish() only asks for the end. The test does not update the battle afterwards, so command
    // 127 still sees the request as pending.
    m_battle->finish(2);
    ASSERT_TRUE(run("  bt_command 127"));
    EXPECT_EQ(result(), 1) << "the end asked for is pending";
}

}  // namespace

namespace {

class BattleScriptActions : public BattleScriptCommands {};

TEST_F(BattleScriptActions, AnEntryOfTheActionTableIsAimedAndStarted) {
    // The enemy gets exactly one entry, at index 0, and the action row that belongs to it. Both
    // are needed before the command can start it.
    giveAction(m_enemy, kClaw, 1);
    giveRow(m_enemy, kClaw);
    struct Case {
        const char* line;
        std::int32_t result;
    };
    // Index 1 is past the single entry and 0xFFFF names no fighter. Either must answer 0 and leave
    // the enemy without an action task, which the real start below depends on.
    const Case refused[] = {
        {"bt_command 17 100 1", 0},
        {"bt_command 17 0xFFFF 0", 0},
    };
    for (const Case& c : refused) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(result(), c.result) << c.line;
        EXPECT_NE(m_enemy->taskId, BattleCharWork::kTaskAction) << c.line;
    }
    ASSERT_TRUE(run("  bt_command 17 100 0"));
    EXPECT_EQ(result(), 1);
    EXPECT_EQ(m_enemy->aiWork->state, 12u);
    EXPECT_NE(m_enemy->aiWork->actFlag, 0);
    EXPECT_EQ(m_enemy->taskId, BattleCharWork::kTaskAction);
    ASSERT_NE(m_enemy->aiWork->current, nullptr);
    EXPECT_EQ(m_enemy->aiWork->current->data.id, kClaw);
    EXPECT_FALSE(m_enemy->magicWork->targets.empty()) << "aimed at the party";
}

}  // namespace

namespace {

class BattleScriptRoutes : public BattleScriptCommands {};

TEST_F(BattleScriptRoutes, AZigzagRouteIsWalkedInBatchesToItsEnd) {
    ASSERT_TRUE(run("  bt_command 56")) << "no route: nothing to walk";

    // Twenty steps of half a unit, turning at every step: ten turns, more
    // than one batch holds.
    std::vector<BattleRoutePoint> points;
    float x = 0.0f;
    float z = 0.0f;
    // Even steps go along x and odd ones along z, ten of each. The route ends at (5, 5), which is
    // what x and z hold for the last check.
    for (int n = 0; n < 20; ++n) {
        (n % 2 == 0 ? x : z) += 0.5f;
        points.push_back({x, 0.0f, z, 0.0f});
    }
    ASSERT_TRUE(m_user->setRoute(points.data(), static_cast<std::uint32_t>(points.size())));
    start("  bt_command 56");
    EXPECT_FALSE(done());
    EXPECT_TRUE(m_user->scriptValues.walkingRoute);
    // One step has already taken a first batch, so the index is past 0 but short of the 20 points.
    EXPECT_GT(m_user->scriptValues.routeIndex, 0u);
    EXPECT_LT(m_user->scriptValues.routeIndex, points.size()) << "the first batch ends before the route does";
    bool batchesWaited = false;
    for (int frame = 0; frame < 600 && !done(); ++frame) {
        step();
        // Catches a frame in which the script still waits but no walk is under way. Such a frame
        // lies between two batches; a route walked in one go would never show it.
        batchesWaited = batchesWaited || (!done() && !m_user->scriptValues.walkingRoute);
    }
    ASSERT_TRUE(done());
    EXPECT_TRUE(batchesWaited) << "a frame between two batches";
    EXPECT_NEAR(m_user->getPosition().getX(), x, 0.05f);
    EXPECT_NEAR(m_user->getPosition().getZ(), z, 0.05f);
    EXPECT_EQ(m_user->scriptValues.routeIndex, 0u) << "the next walk starts at the route's beginning";
}

}  // namespace

namespace {

class BattleScriptHudShown : public BattleScriptCommands {};

TEST_F(BattleScriptHudShown, TheHudPutAwayAndBackTheFieldPausedAndTheObjectiveWaitedFor) {
    ASSERT_NE(m_battle->atManager, nullptr);
    ASSERT_NE(m_battle->linkPoint, nullptr);
    struct Case {
        const char* line;
        std::int32_t bar;
        std::uint32_t panel;
    };
    // 0 puts the two displays away (state 6) and 1 brings them back (state 1). The last row does
    // it with a time of 0, which must end in the same states.
    const Case cases[] = {
        {"bt_command 151 0 500", 6, 6},
        {"bt_command 151 1 250", 1, 1},
        {"bt_command 151 0 0", 6, 6},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(m_battle->atManager->displayState, c.bar) << c.line;
        EXPECT_EQ(m_battle->linkPoint->state, c.panel) << c.line;
    }

    // The field's display paused (application state bits 0x2 and 0x10) and
    // resumed as far as the battle found it on.
    KX3App* app = getApp();
    const std::uint32_t state = app->getStateFlags();
    // Both display bits are cleared first, so finding them set after command 105 shows that the
    // command did it.
    app->setStateFlags(state & ~0x12u);
    const std::uint32_t startBits = m_battle->startDisplayBits;
    const struct {
        std::uint32_t atStart;
        std::uint32_t left;
    } resumes[] = {{0, 0}, {0x10, 0x10}};
    // Command 106 clears only the bits that were off when the battle began. With 0x10 noted at the
    // start, 0x12 goes back to 0x10; with nothing noted it goes back to 0.
    for (const auto& c : resumes) {
        m_battle->startDisplayBits = c.atStart;
        ASSERT_TRUE(run("  bt_command 105"));
        EXPECT_EQ(app->getStateFlags() & 0x12u, 0x12u);
        ASSERT_TRUE(run("  bt_command 106"));
        EXPECT_EQ(app->getStateFlags() & 0x12u, c.left) << c.atStart;
    }
    m_battle->startDisplayBits = startBits;
    app->setStateFlags(state);

    // The AP condition cleared: value 1 once, marked by its scenario flag.
    ASSERT_NE(m_battle->resultManager, nullptr);
    // The flag is cleared first. Value 2 must leave it so, and only value 1 may set it and write
    // the line.
    app->resetFlag(BattleResultManager::kApConditionFlag);
    ASSERT_TRUE(run("  bt_command 199 2"));
    EXPECT_FALSE(app->checkFlag(BattleResultManager::kApConditionFlag));
    ASSERT_TRUE(run("  bt_command 199 1"));
    EXPECT_TRUE(app->checkFlag(BattleResultManager::kApConditionFlag));
    EXPECT_TRUE(logged(0, "ＡＰ獲得条件クリア"));

    ASSERT_NE(m_battle->objective, nullptr);
    // Opened by hand, as the battle is not updated here. The step while it is still open shows
    // that the command keeps waiting and does not just pause for one frame.
    m_battle->objective->open = 1;
    start("  bt_command 189");
    EXPECT_FALSE(done()) << "waits while the objective is open";
    step();
    EXPECT_FALSE(done());
    m_battle->objective->open = 0;
    step();
    EXPECT_TRUE(done());
}

}  // namespace

namespace {

class BattleScriptEffects : public BattleScriptCommands {};

TEST_F(BattleScriptEffects, TheCameraDistanceAndTheHitEffectsGuard) {
    KX3CameraMngr* camera = getApp()->getCameraMngr();
    ASSERT_NE(camera, nullptr);
    // At once: the distance asked plus six.
    ASSERT_TRUE(run("  bt_command 114 0 2.5f 0 0"));
    // 2.5 plus six is 8.5, measured between the camera's live eye and target and not read from a
    // setting.
    EXPECT_NEAR(Zizuz::Math::length(camera->getLiveEye() - camera->getLiveTarget()), 8.5f, 1e-3f);
    // Over a second it is on its way to 16.
    ASSERT_TRUE(run("  bt_command 114 0 10.0f 1000 0"));
    // Nothing has moved in the command's own frame: the live distance is still the 8.5 from
    // before, and only the goal reads 16, which is 10 plus six.
    EXPECT_NEAR(Zizuz::Math::length(camera->getLiveEye() - camera->getLiveTarget()), 8.5f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->getTargetDistance(), 16.0f);

    // The hit effect's guard: a run that finds the thread's wait bit set
    // only clears it; one that finds it clear leaves it clear.
    ASSERT_TRUE(run("  bt_command 152 100\n  bt_command 152 0x1234"));
    // The call is made without a script because the thread's flags are its input. From 0x3 the
    // wait bit 0x2 is taken off and 0x1 stays; from 0x1 nothing changes. In neither case may the
    // call ask to wait.
    for (std::uint32_t before : {0x3u, 0x1u}) {
        BattleScriptCall call;
        call.sub = 152;
        call.acting = 1;
        call.rawIds[0] = call.ids[0] = 100;
        std::uint32_t flags = before;
        call.threadFlags = &flags;
        EXPECT_TRUE(m_battle->runScriptCall(call));
        EXPECT_EQ(flags, 0x1u) << before;
        EXPECT_FALSE(call.wait);
    }
}

}  // namespace

namespace {

class BattleScriptSafety : public BattleScriptCommands {};

TEST_F(BattleScriptSafety, TheSafetyPointOnAFreePlace) {
    struct Case {
        const char* line;
        float x;
        float z;
    };
    // Absolute; then one unit short of the enemy at x 2, seen from the user.
    const Case cases[] = {
        {"bt_command 110 1 0xFFFF 1.0f 0.0f -1.5f 0", 1.0f, -1.5f},
        {"bt_command 110 1 100 0.0f 0.0f -1.0f 1", 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A place far from both expected ones, so a command that stored nothing would fail the
        // checks instead of passing on the point of the case before.
        m_user->scriptValues.safetyPoint = Zizuz::Math::Vector3(9.0f, 9.0f, 9.0f);
        ASSERT_TRUE(run(std::string("  ") + c.line)) << c.line;
        EXPECT_EQ(result(), 1) << c.line;
        // Half a unit of tolerance leaves room for the point to be moved to a free place near the
        // one asked for. In the second case, one unit short of the enemy at x 2 is x 1.
        EXPECT_NEAR(m_user->scriptValues.safetyPoint.getX(), c.x, 0.5f) << c.line;
        EXPECT_NEAR(m_user->scriptValues.safetyPoint.getZ(), c.z, 0.5f) << c.line;
    }
    EXPECT_FALSE(logged(1, "bt_set_safetypoint"));
}

}  // namespace
