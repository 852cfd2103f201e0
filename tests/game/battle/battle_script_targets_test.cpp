// The battle command of an action's script, assembled by tools/script and run
// for the acting fighter on a real field: targets picked by a rule, kept and
// taken back; the effects the action may deal; the character list walked
// with its cursor and the character at it; reserved and unknown
// sub-commands going on; nothing outside a battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/script/chara_refs.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/battle/battle_arena.h"

namespace {

// Each test calls small named script functions through run() and then reads the acting fighter's
// magicWork, the script variables or the battle log. Two enemies, ids 100 and 101, stand against
// two active party members, ids 1 and 2, so every expected list has two entries. State left in
// magicWork by one run is what the next run works on, so the order of runs within a test matters.
// Script variables 10 and 11 carry results back to the C++ side.
constexpr const char* kScriptPath = "scripts/battle/dat/btl_cmd.dat";

class BattleScriptTargets : public BattleTest::BattleArena {
protected:
    void writeFiles() override {
        BattleArena::writeFiles();
        // The path is given here without the "data/" that SetUp puts in front when it loads the
        // script. The file has to be written before that load, and the function names are the
        // strings the tests pass to run().
        writeScript(kScriptPath,
                    ".script btl_cmd\n"
                    ".function \"Pick\" @Pick\n.function \"Keep\" @Keep\n.function \"Back\" @Back\n"
                    ".function \"Enable\" @Enable\n.function \"EnableOne\" @EnableOne\n"
                    ".function \"List\" @List\n.function \"Step\" @Step\n.function \"Rewind\" @Rewind\n"
                    ".function \"Reserved\" @Reserved\n.function \"Unknown\" @Unknown\n"
                    ".function \"Strike\" @Strike\n.function \"StrikeOne\" @StrikeOne\n"
                    "Pick:\n  bt_command 18 0 \"E\" 0 -1.0 -1.0\n  return\n"
                    "Keep:\n  bt_command 18 1\n  return\n"
                    "Back:\n  bt_command 18 2\n  return\n"
                    "Enable:\n  bt_command 197 0 22 0 22 99 5\n  return\n"
                    "EnableOne:\n  bt_command 197 0 5 0 0 0 0\n  return\n"
                    "List:\n  bt_command 211 0 0\n  bt_command 211 1 4\n  return\n"
                    "Step:\n  set_int_var 10 [ cmd{ bt_command 211 3 0 } ]\n  return\n"
                    "Rewind:\n  bt_command 211 2 0\n  return\n"
                    // The whole hit on the targets, half a hit on one.
                    "Strike:\n  bt_command 0 0xFFF9 0xFFFE 100 0\n  return\n"
                    "StrikeOne:\n  bt_command 0 101 0xFFFE 50 0\n  return\n"
                    // A reserved number and one past the last go on after
                    // their byte.
                    "Reserved:\n  bt_command 41\n  set_int_var 11 [ 7 ]\n  return\n"
                    "Unknown:\n  bt_command 230\n  set_int_var 11 [ 9 ]\n  return\n");
    }
    void SetUp() override {
        BattleArena::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so it is checked
        // here before anything uses the battle or its fighters.
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(Script::Load(&m_script, (std::string("data/") + kScriptPath).c_str(), -1, true), nullptr);
        m_user = fighter({1, 0.0f, 0.0f});
        m_ally = fighter({2, 1.0f, 0.0f});
        m_near = fighter({100, 2.0f, 0.0f, 0.5f, 1.6f, 4.0f, true});
        m_far = fighter({101, 3.0f, 0.0f, 0.5f, 1.6f, 4.0f, true});
        ASSERT_NE(m_far, nullptr);
        (void)m_battle->activeParty.appendOnce(m_user);
        (void)m_battle->activeParty.appendOnce(m_ally);
        // Effect types 22 and 5 are the only kinds the Enable script can allow. Target kind 10 is
        // a marker value that Pick must leave alone although it aims by its own rule.
        MagicData& action = m_user->magicWork->action;
        action.clear();
        action.id = 100;
        action.category = 1;
        action.targetKind() = 10;
        action.effects[0].type = 22;
        action.effects[1].type = 5;
        action.name.assign("Gust");
    }
    // Runs the function for the fighter of the id (the acting character).
    void run(const char* function, std::uint16_t acting = 1) {
        // Both variables are preset because m_script keeps them between runs. With -1 in variable
        // 10, a reported 0 can be told from a Step that stored nothing; with 0 in variable 11, a 7
        // or 9 proves that the line after the odd command ran.
        m_script.setVar(10, -1);
        m_script.setVar(11, 0);
        EXPECT_TRUE(runScriptFunction(&m_script, function, acting)) << function;
    }
    std::vector<BattleCharWork*> targets() const {
        return {m_user->magicWork->targets.begin(), m_user->magicWork->targets.end()};
    }
    std::vector<std::int32_t> enabled() const {
        return {m_user->magicWork->damageEnable.begin(), m_user->magicWork->damageEnable.end()};
    }

    ScriptScn m_script;
    // The fighters come from the arena's fighter() and are not deleted by this fixture.
    BattleCharWork* m_user = nullptr;
    BattleCharWork* m_ally = nullptr;
    BattleCharWork* m_near = nullptr;
    BattleCharWork* m_far = nullptr;
};

TEST_F(BattleScriptTargets, TheRuleChoosesTheTargetsWhichAreKeptAndTakenBack) {
    run("Pick");
    EXPECT_EQ(targets(), (std::vector<BattleCharWork*>{m_near, m_far})) << "the enemies, as the letters say";
    EXPECT_EQ(m_user->magicWork->currentTarget, m_near);
    EXPECT_EQ(m_user->magicWork->targetPoint.getX(), 2.0f) << "aimed at the first";
    EXPECT_EQ(m_user->magicWork->action.targetKind(), 10) << "the action itself unchanged";

    run("Keep");
    // The live list and main target are wiped so that Back can only refill them from what Keep
    // stored.
    m_user->magicWork->targets.clear();
    m_user->magicWork->currentTarget = nullptr;
    run("Back");
    EXPECT_EQ(targets(), (std::vector<BattleCharWork*>{m_near, m_far}));
    EXPECT_EQ(m_user->magicWork->currentTarget, m_near) << "the first kept one is the main target again";

    // Another fighter's script aims its own work.
    m_user->magicWork->targets.clear();
    // The user's list was emptied just before, so it stays empty only if the ally's run leaves it
    // alone.
    run("Pick", 2);
    EXPECT_TRUE(targets().empty());
    EXPECT_EQ(m_ally->magicWork->targets.count(), 2u);
}

TEST_F(BattleScriptTargets, TheAllowedEffectsAreTheActionsOwnGivenAgainEachTime) {
    // The operands 22, 0, 22, 99, 5 come out as 22, 5: the zero and the second 22 add nothing, and
    // 99 is not among the action's effects.
    run("Enable");
    EXPECT_EQ(enabled(), (std::vector<std::int32_t>{22, 5})) << "0 skipped, a repeat once, in order";
    EXPECT_TRUE(logged(6, "bt_damage_enable(chrid:1, MAGADD_99)")) << "a kind the action lacks is refused";
    run("EnableOne");
    EXPECT_EQ(enabled(), (std::vector<std::int32_t>{5})) << "the list is emptied first";
}

TEST_F(BattleScriptTargets, TheCharacterListIsWalkedWithItsCursor) {
    run("List");
    ASSERT_EQ(m_user->magicWork->scriptCharList.count(), 2u) << "group 4: the fighters in neither party list";
    // The 0xFFD8 reference is resolved through the thread's acting character, so the thread has to
    // carry id 1, whose list was just filled.
    ScriptScnThread thread;
    thread.init();
    thread.m_chrId = 1;
    ScriptCharacter* first = resolveCharaRef(0xFFD8, &thread);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), m_user->magicWork->scriptCharList[0]->getCharId()) << "0xFFD8: the one at the cursor";

    // With two entries the first step reaches the second one and gives 1, the next moves past the
    // end and gives 0, and a further step still gives 0.
    const std::int32_t steps[] = {1, 0, 0};
    for (const std::int32_t expected : steps) {
        run("Step");
        EXPECT_EQ(m_script.getVar(10), expected);
    }
    EXPECT_EQ(resolveCharaRef(0xFFD8, &thread), nullptr) << "past the end names nobody";
    run("Rewind");
    run("Step");
    EXPECT_EQ(m_script.getVar(10), 1);
    ScriptCharacter* second = resolveCharaRef(0xFFD8, &thread);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getId(), m_user->magicWork->scriptCharList[1]->getCharId());
}

TEST_F(BattleScriptTargets, TheDamageCommandLandsTheActionsHitOnItsTargets) {
    MagicData& action = m_user->magicWork->action;
    action.flags = 0x80;  // a sure hit
    // The fixture's effects are replaced by a single one of type 1 with value 100, and type 0
    // empties the second slot. Enable is not run, so the hit lands without an allowed list being
    // given first.
    action.effects[0].type = 1;
    action.effects[0].values[0] = 100;
    action.effects[1].type = 0;
    m_user->status.str = 40;
    for (BattleCharWork* c : {m_near, m_far}) {
        c->status.hp = c->status.maxHp = 1000;
        c->status.def = 0;
        (void)m_user->magicWork->targets.append(c);
    }
    run("Strike");
    EXPECT_LT(m_near->status.hp, 1000);
    EXPECT_LT(m_far->status.hp, 1000);
    EXPECT_TRUE(logged(2, "bt_damage(" + std::to_string(m_near->getCharId()) + ":"));
    EXPECT_TRUE(logged(2, ", 100％)-------------------\n"));
    // Hit points are noted after the first strike, because the second must lower only those of id
    // 101, the id written in StrikeOne.
    const std::int32_t farHp = m_far->status.hp;
    const std::int32_t nearHp = m_near->status.hp;
    run("StrikeOne");
    EXPECT_LT(m_far->status.hp, farHp) << "the named target";
    EXPECT_EQ(m_near->status.hp, nearHp);
    EXPECT_TRUE(logged(2, ", 50％)-------------------\n"));
}

TEST_F(BattleScriptTargets, ReservedAndLaterNumbersGoOnAndNothingActsOutsideABattle) {
    // Were the wrong number of bytes skipped after 41 or 230, the following set_int_var would be
    // misread and variable 11 would not hold its number.
    run("Reserved");
    EXPECT_EQ(m_script.getVar(11), 7);
    run("Unknown");
    EXPECT_EQ(m_script.getVar(11), 9);

    // Phase 0 stands for no battle. No earlier run in this test fills a list, so the empty lists
    // below show that the commands did nothing.
    m_battle->phase = 0;
    run("Pick");
    run("Enable");
    run("List");
    run("Step");
    EXPECT_TRUE(targets().empty());
    EXPECT_TRUE(enabled().empty());
    EXPECT_EQ(m_user->magicWork->scriptCharList.count(), 0u);
    // Step did run and store its result, since run() had set the variable to -1.
    EXPECT_EQ(m_script.getVar(10), 0) << "no entry reported";
}

}  // namespace
