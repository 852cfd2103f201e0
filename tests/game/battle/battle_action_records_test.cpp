// The action record under both of its name sets, and a fighter's five AI
// tables read from scripts that tools/script assembles: every field of a
// row, the end rows, the 64-row cut with each table's line, entries cut
// short, break values, summon rows, weapon attributes, and the saved, last
// and finished action of the AI work.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "game/script/kx3_script.h"
#include "game/tables/magic_table.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

using N = std::int64_t;

// Rows here come the whole way from text: assembler source becomes bytes, the bytes are written as
// a file, the script loader reads that file back, and loadTables fills the fighter's AI work from
// it. A failure can therefore lie in the assembler or the loader as well as in the table reader.
class ActionRecords : public BattleTest::AtBarFixture {
protected:
    // Puts a ".script alREC" header before the body, so alREC is the name that the log lines of
    // these tests end or begin with. The fighter is an enemy and logging is on unless the caller
    // says otherwise. Load failures are EXPECTs, so the test runs on after them.
    BattleCharWork* withScript(const std::string& body, bool enemy = true, bool log = true) {
        ScriptTool::Bytes bytes;
        std::string error;
        EXPECT_TRUE(ScriptTool::assemble(".script alREC\n" + body, bytes, &error)) << error;
        writeFile("alrec", bytes, "scripts/battle");
        // One ScriptScn serves every load of a test, and some tests call this helper several
        // times, so the previous script is let go before the next one takes its place.
        m_script.unload();
        EXPECT_NE(Script::Load(&m_script, "data/scripts/battle/dat/alrec.tbl", 4, true), nullptr);
        BattleCharWork* c = fighter(m_next++, 20, enemy, false);
        c->aiWork->loadTables(&m_script, log);
        return c;
    }

    ScriptScn m_script;
    // Counts up with each fighter made, so that several fighters in one test get different
    // numbers.
    std::uint16_t m_next = 1;
};

// Every field distinct: the row, its weapon bytes, a break value, an
// algorithm row with every named field and a summon row.
const char* const kFull = R"(
.function ActionTable
.function WeaponAttTable
.function BreakTable
.function AlgoTable
.function SummonTable
ActionTable:
  .action_row 777 30 11 13 45 "PEMRBCAIDNQTZVLSKHOXUYWGJF123" "AniBtlGale" "Gale Edge" 2 101 102 103 10 201 202 203 100 301 302 303 37 401 402 403 235 501 502 503 element=4 target=14 reach=6 area=3 angle=45.5 up=1.5 down=-2.25
  .action_row 778 1 0 0 0 "E" "AniBtlAttack" "Claw" target=19
  .action_end
WeaponAttTable:
  .weapon_att 1 2 3 4
BreakTable:
  .break_row 999 7
  .break_row 777 0x1234
  .break_end
AlgoTable:
  .algo_row 777 5 50 3 2 0x11223344 0x55667788 counter=9 tparam=0x99aabbcc fallback=6 initial=4
  .algo_end
SummonTable:
  .summon_row 0x0006 2 9 "alWolf"
  .summon_end
)";

// Reads kFull once and checks each table in turn. The first five numbers of an action row are id,
// category, charge class, wait class and cost, so 777 30 11 13 45 must come back in exactly those
// fields.
TEST_F(ActionRecords, EveryFieldOfTheFiveTablesComesBack) {
    BattleCharWork* c = withScript(kFull);
    const BattleAiWork& ai = *c->aiWork;
    ASSERT_EQ(ai.actionRows.count(), 2u);
    const BattleActionRow& row = *ai.actionRows[0];
    const MagicData& a = row.data;
    EXPECT_EQ(a.id, 777);
    // The assembler row gives no character, linked action or style. These fields must hold their
    // unset values: 0xFFFF here, -1 for the linked action, 0 for the style.
    EXPECT_EQ(a.charId(), 0xFFFF);
    EXPECT_EQ(a.rowValue1(), 0);
    EXPECT_EQ(a.category, 30);
    EXPECT_EQ(a.element, 4);
    EXPECT_EQ(a.targetKind(), 14);
    EXPECT_FLOAT_EQ(a.reach(), 6.0f);
    EXPECT_FLOAT_EQ(a.areaSize(), 3.0f);
    EXPECT_FLOAT_EQ(a.angle(), 45.5f);
    EXPECT_FLOAT_EQ(a.heightReachUp(), 1.5f);
    EXPECT_FLOAT_EQ(a.heightReachDown(), -2.25f);
    EXPECT_EQ(a.chargeClass(), 11);
    EXPECT_EQ(a.waitClass(), 13);
    // The text has 29 different characters and each sets a bit of its own, which fills bits 0 to
    // 28: 0x1FFFFFFF. A character that was not understood, or two sharing a bit, would leave a
    // gap.
    EXPECT_EQ(a.flags, 0x1FFFFFFFu) << "every letter of the flag text";
    EXPECT_EQ(a.linkedActionId(), -1);
    // The script gives 0x1234 but the record keeps one byte, 0x34. The log line checked further
    // down prints the uncut number, 4660.
    EXPECT_EQ(a.breakValue(), 0x34) << "the break value's low byte";
    EXPECT_EQ(a.style(), 0);
    EXPECT_STREQ(a.name.c_str(), "Gale Edge");
    EXPECT_TRUE(a.help.empty());
    const std::uint16_t kinds[5] = {2, 10, 100, 37, 235};
    // The parameters in kFull follow the slot number: slot 0 holds 101, 102, 103 and slot 4 holds
    // 501, 502, 503. A swapped slot or parameter therefore shows at once.
    for (std::uint32_t k = 0; k < 5; ++k) {
        const MagicEffect& slot = a.effects[k];
        EXPECT_EQ(slot.kind(), kinds[k]) << k;
        EXPECT_EQ(slot.param1(), static_cast<std::int32_t>(100 * (k + 1) + 1)) << k;
        EXPECT_EQ(slot.param2(), static_cast<std::int32_t>(100 * (k + 1) + 2)) << k;
        EXPECT_EQ(slot.param3(), static_cast<std::int32_t>(100 * (k + 1) + 3)) << k;
        // The two limits are not part of the script row; a slot read from a script gets 999 for
        // both.
        EXPECT_EQ(slot.limitA, 999);
        EXPECT_EQ(slot.limitB, 999);
    }
    EXPECT_STREQ(row.aniName.c_str(), "AniBtlGale");
    EXPECT_EQ(row.cost, 45);
    EXPECT_EQ(row.costKind, 0);
    EXPECT_EQ(row.rowValue5, 0);
    EXPECT_EQ(row.damageClass, 1) << "its first listed effect (2) deals magic damage";
    EXPECT_TRUE(a.isPhysicalAction()) << "a craft";
    // The flag text "E" alone gives 0x2, the second bit. The top bit does not come from the text
    // but from target=19, so the two together make 0x80000002.
    EXPECT_EQ(ai.actionRows[1]->data.flags, 0x80000002u) << "target kind 19 adds the top bit";
    EXPECT_EQ(ai.actionRows[1]->data.breakValue(), 255) << "no break row: unset";
    // This row lists no effects, so its class cannot come from a first effect as it does for row
    // 777; it comes out as 4.
    EXPECT_EQ(ai.actionRows[1]->damageClass, 4);
    // The search passes over the craft of category 30 at index 0 and returns the category 1 row
    // behind it, so the basic attack need not be the first row of the table.
    EXPECT_EQ(ai.findBasicAttackRow(), ai.actionRows[1]);

    EXPECT_EQ(ai.hasWeaponAtt, 1);
    EXPECT_EQ(std::memcmp(ai.weaponAtt, "\x01\x02\x03\x04", 4), 0);
    EXPECT_TRUE(logged(2, "WeaponAttributeData( 01 02 03 04 )\n"));
    EXPECT_TRUE(logged(2, "BreakData( 777, 4660 )\n"));
    // The row for 999 stands before the one for 777, so the reader has to step over an id without
    // a match and go on; stopping there would lose the break value of 777.
    EXPECT_FALSE(logged(2, "BreakData( 999")) << "an id no row has changes and logs nothing";

    ASSERT_EQ(ai.algoRows.count(), 1u);
    const AlgoRow& algo = *ai.algoRows[0];
    EXPECT_EQ(algo.actionId, 777);
    EXPECT_EQ(algo.condition, 5);
    EXPECT_EQ(algo.rate, 50);
    // The uses left (3) and the initial uses (4) are given separately and differ on purpose, so
    // that a mix-up of the two fields is seen here and again after resetUses.
    EXPECT_EQ(algo.usesLeft, 3);
    EXPECT_EQ(algo.targetRule, 2);
    EXPECT_EQ(algo.counter, 9);
    EXPECT_EQ(algo.param1, 0x11223344u);
    EXPECT_EQ(algo.param2, 0x55667788u);
    EXPECT_EQ(algo.targetParam, 0x99aabbccu);
    EXPECT_EQ(algo.targetFallback, 6u);
    EXPECT_EQ(algo.usesInitial, 4);

    ASSERT_EQ(ai.summonRows.count(), 1u);
    const SummonEntry& summon = *ai.summonRows[0];
    EXPECT_EQ(summon.mask, 6u);
    // Both counts come from the single number 2 in the script row: one is used up, the other is
    // kept for resetSummonCounts.
    EXPECT_EQ(summon.countLeft, 2);
    EXPECT_EQ(summon.countInitial, 2u);
    EXPECT_EQ(summon.extraByte, 9);
    EXPECT_STREQ(summon.name.c_str(), "alWolf");
    // The lookup tests for a shared bit, not for equality. The mask 6 is 2 + 4, so 0x4 finds the
    // entry while 0x1 has no bit in common with it and finds nothing.
    EXPECT_EQ(ai.findSummonEntry(0x4), &summon);
    EXPECT_EQ(ai.findSummonEntry(0x1), nullptr);
    EXPECT_FALSE(logged(6, "テーブルに終了コードがありません"));

    // Both counters are emptied through the AI work, and the references algo and summon taken
    // above see the change. The uses then go back to the initial 4, not to the 3 the row was
    // loaded with; the summon count goes back to 2.
    c->aiWork->algoRows[0]->usesLeft = 0;
    c->aiWork->summonRows[0]->countLeft = 0;
    c->aiWork->resetUses();
    c->aiWork->resetSummonCounts();
    EXPECT_EQ(algo.usesLeft, 4);
    EXPECT_EQ(summon.countLeft, 2);
}

// Loads the same script that logs both lines in the test above, so their absence here is due to
// the log flag alone.
TEST_F(ActionRecords, WithoutLoggingNoTableLines) {
    (void)withScript(kFull, true, false);
    EXPECT_FALSE(logged(2, "WeaponAttributeData"));
    EXPECT_FALSE(logged(2, "BreakData"));
}

TEST_F(ActionRecords, FirstEndRowsGiveNoRowsAndMissingTablesStayEmpty) {
    BattleCharWork* c = withScript(
        ".function ActionTable\n.function BreakTable\n.function SummonTable\n.function AlgoTable\n"
        "ActionTable:\n  .action_end\nBreakTable:\n  .break_end\nSummonTable:\n  .summon_end\n"
        "AlgoTable:\n  .algo_end\n");
    EXPECT_EQ(c->aiWork->actionRows.count(), 0u);
    EXPECT_EQ(c->aiWork->summonRows.count(), 0u);
    // An empty algorithm table is not the same as an absent one: a party member whose script has
    // no AlgoTable gets one default row, as DefaultAlgorithmRowByOwner shows.
    EXPECT_EQ(c->aiWork->algoRows.count(), 0u) << "an algorithm table that ends at once has no rows";
    EXPECT_EQ(c->aiWork->hasWeaponAtt, 0);
    EXPECT_EQ(c->aiWork->findBasicAttackRow(), nullptr);
    EXPECT_FALSE(logged(6, "テーブルに終了コードがありません"));
}

// A table of 65 rows without its end code keeps 64 and names the script.
TEST_F(ActionRecords, EachTableWithoutItsEndCodeIsCutAtSixtyFourRows) {
    // Each case pairs a table with one valid row of it, which is repeated until the table is one
    // row too long.
    const struct {
        const char* table;
        const char* row;
    } cases[] = {
        {"ActionTable", ".action_row 5 1 0 0 0 \"E\" \"A\" \"S\""},
        {"BreakTable", ".break_row 5 3"},
        {"AlgoTable", ".algo_row 5 0 100 255 1 0 0"},
        {"SummonTable", ".summon_row 1 1 0 \"alX\""},
    };
    for (const auto& c : cases) {
        std::string body = std::string(".function ActionTable\n.function ") + c.table + "\n";
        // The other tables get a small, properly ended ActionTable beside them. Its id 5 is the
        // one the break rows name, so they have a row to write their value into.
        if (std::string(c.table) != "ActionTable") {
            body += "ActionTable:\n  .action_row 5 1 0 0 0 \"E\" \"A\" \"S\"\n  .action_end\n";
        }
        body += std::string(c.table) + ":\n";
        // 65 rows are one more than the reader keeps, and no end row follows. The count must stop
        // at 64 and the line about the missing end code must appear.
        for (int n = 0; n < 65; ++n) {
            body += std::string("  ") + c.row + "\n";
        }
        // Drops the lines of the previous case, so that the expected one has to come from this
        // load.
        m_log.clear();
        BattleCharWork* f = withScript(body);
        const std::string line = std::string(c.table) + "テーブルに終了コードがありません。：alREC\n";
        EXPECT_TRUE(logged(6, line.c_str())) << c.table;
        const std::string table = c.table;
        if (table == "ActionTable") {
            EXPECT_EQ(f->aiWork->actionRows.count(), 64u);
        } else if (table == "AlgoTable") {
            EXPECT_EQ(f->aiWork->algoRows.count(), 64u);
        } else if (table == "SummonTable") {
            EXPECT_EQ(f->aiWork->summonRows.count(), 64u);
        } else {
            // Break rows are not kept in a list that could be counted. Their effect on action 5 is
            // checked instead: the rows read before the cut still set its break value to 3.
            EXPECT_EQ(f->aiWork->actionRows[0]->data.breakValue(), 3);
        }
    }
}

// Raw bytes stand in for the assembler's rows to make entries it would not write. The action row
// begins with id 5 and category 1, then zeros, then 112 bytes of 0x44, the letter D, which leave
// no NUL in the name fields. The function after each table marks where its data stops.
TEST_F(ActionRecords, DamagedEntriesKeepTheirWholeRows) {
    // A summon table cut inside its second row, a weapon table of two bytes
    // and names filling their fields without a NUL.
    BattleCharWork* c = withScript(
        ".function SummonTable\n.function WeaponAttTable\n.function ActionTable\n.function Next\n"
        "SummonTable:\n  .summon_row 1 1 0 \"alX\"\n  .bytes 0200\n"
        "WeaponAttTable:\n  .bytes 0102\n"
        "ActionTable:\n  .bytes 0500010000000000\n  .bytes " + std::string(184, '0') + "\n"
        "  .bytes " + std::string(64, '4') + std::string(64, '4') + std::string(96, '4') + "\n"
        "Next:\n  .bytes 00\n");
    // One whole row is kept and the two bytes of the second are dropped. The log counts rows from
    // 0, so "row 1" is the second row. A cut table also lacks its end code, hence a second line at
    // level 6.
    EXPECT_EQ(c->aiWork->summonRows.count(), 1u);
    EXPECT_TRUE(logged(1, "alREC: SummonTable ends inside row 1; the rows before it are used\n"));
    EXPECT_TRUE(logged(6, "SummonTableテーブルに終了コードがありません。：alREC\n"));
    // Weapon attributes are taken as a set of four or not at all: with two bytes present the flag
    // stays 0 and the log says so.
    EXPECT_EQ(c->aiWork->hasWeaponAtt, 0);
    EXPECT_TRUE(logged(1, "alREC: WeaponAttTable holds 2 of its 4 values; none are used\n"));
    ASSERT_EQ(c->aiWork->actionRows.count(), 1u);
    const BattleActionRow& row = *c->aiWork->actionRows[0];
    // Without a NUL the copy has to stop at the field's size. Reading on would run into the bytes
    // behind it, which are also D, and give a longer string.
    EXPECT_EQ(std::string(row.aniName.c_str()), std::string(32, 'D')) << "cut at the end of its 32 bytes";
    EXPECT_EQ(std::string(row.data.name.c_str()), std::string(48, 'D')) << "cut at the end of its 48 bytes";
}

TEST_F(ActionRecords, DefaultAlgorithmRowByOwner) {
    // The script has an ActionTable that ends at once and no AlgoTable, which is the case the
    // default row is for.
    const char* body = ".function ActionTable\nActionTable:\n  .action_end\n";
    BattleCharWork* member = withScript(body, false);
    ASSERT_EQ(member->aiWork->algoRows.count(), 1u);
    // A default-constructed AlgoRow is the very row a party member is given, compared byte for
    // byte. The checks after it pin down the defaults themselves, so that changing one in the
    // struct is noticed here.
    AlgoRow expected;
    EXPECT_EQ(std::memcmp(member->aiWork->algoRows[0], &expected, sizeof expected), 0);
    EXPECT_EQ(expected.actionId, 0);
    EXPECT_EQ(expected.rate, 100);
    EXPECT_EQ(expected.usesLeft, 255);
    EXPECT_EQ(expected.targetRule, 1);
    EXPECT_EQ(expected.targetFallback, 1u);
    EXPECT_EQ(expected.usesInitial, 255);
    BattleCharWork* alternate = withScript(body);
    alternate->stateFlags |= BattleCharWork::kAlternateForm;
    // The tables are loaded a second time because the flag was set after the first load. A count
    // of 0 shows both that this form gets no default row and that nothing stays behind from the
    // earlier load.
    alternate->aiWork->loadTables(&m_script, false);
    EXPECT_EQ(alternate->aiWork->algoRows.count(), 0u);
}

// saveAction, restoreAction and resetCurrentAction over the fields they touch.
TEST_F(ActionRecords, SavedLastAndFinishedActions) {
    BattleCharWork* c = withScript(kFull);
    BattleAiWork& ai = *c->aiWork;
    const BattleActionRow* gale = ai.actionRows[0];
    const BattleActionRow* claw = ai.actionRows[1];
    // Before anything is saved the AT value in the slot is -1. Since 0 is what a fighter without
    // an action has, -1 keeps an empty slot apart from it.
    EXPECT_EQ(ai.saved.chargeAt, -1);
    EXPECT_EQ(ai.nextStanceId, -1);
    EXPECT_FALSE(ai.hasReservedStandPos());

    // setAction fills the AT values itself, so 40 and 70 have to be written after it; the other
    // way round they would be overwritten before saveAction copies them.
    ai.setAction(gale);
    ai.state = 3;
    ai.chargeAt = 40;
    ai.waitAt = 70;
    ai.saveAction();
    ai.setAction(claw);
    ai.state = 5;
    // Brings back gale with state 3 and ATs 40 and 70, notes claw as the last action, marks that
    // note as kept and empties the slot so that it cannot be restored twice.
    ai.restoreAction();
    EXPECT_EQ(ai.current, gale);
    EXPECT_EQ(ai.state, 3u);
    EXPECT_EQ(ai.chargeAt, 40);
    EXPECT_EQ(ai.waitAt, 70);
    EXPECT_EQ(ai.lastAction, claw) << "the interrupted action";
    EXPECT_EQ(ai.lastKept, 1);
    EXPECT_EQ(ai.saved.action, nullptr);
    EXPECT_EQ(ai.saved.state, 0u);
    EXPECT_EQ(ai.saved.chargeAt, -1);
    EXPECT_EQ(ai.saved.waitAt, -1);

    ai.waitTimer = 2.5f;
    ai.prepareFlag = 9;
    ai.retreatState = 2;
    // Normally the current action becomes the last one. Here lastKept is 1, so claw stays and gale
    // is not noted; the mark is used up in the process, and the working fields go back to zero.
    ai.resetCurrentAction();
    EXPECT_EQ(ai.lastAction, claw) << "a kept last action is not overwritten";
    EXPECT_EQ(ai.lastKept, 0);
    EXPECT_EQ(ai.current, nullptr);
    EXPECT_EQ(ai.state, 0u);
    EXPECT_EQ(ai.waitTimer, 0.0f);
    EXPECT_EQ(ai.chargeAt, 0);
    EXPECT_EQ(ai.waitAt, 0);
    EXPECT_EQ(ai.prepareFlag, 0u);
    EXPECT_EQ(ai.retreatState, 0);

    // With the mark now cleared, the same call does note the current action, so gale replaces
    // claw.
    ai.setAction(gale);
    ai.resetCurrentAction();
    EXPECT_EQ(ai.lastAction, gale);
}

// The demo monster's AI script as tools/demo writes it.
TEST_F(ActionRecords, TheDemoMonstersTables) {
    // Checks the shipped demo source rather than a test body, so a change to that script's numbers
    // has to be made here as well.
    ScriptTool::Bytes bytes;
    std::string error;
    ASSERT_TRUE(ScriptTool::assemble(DemoTool::demoEnemyAiScriptSource(), bytes, &error)) << error;
    writeFile("almons_demo", bytes, "scripts/battle");
    ASSERT_NE(Script::Load(&m_script, "data/scripts/battle/dat/almons_demo.tbl", 4, true), nullptr);
    BattleCharWork* monster = fighter(m_next++, 20, true, false);
    monster->aiWork->loadTables(&m_script, false);
    const BattleAiWork& ai = *monster->aiWork;
    ASSERT_EQ(ai.actionRows.count(), 2u);
    const BattleActionRow* attack = ai.findBasicAttackRow();
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->data.breakValue(), 20);
    const BattleActionRow* craft = ai.findAction(40);
    // Found by its id, 40, which is also the action that the first two algorithm rows name. An id
    // there without an action row would leave them pointing at nothing.
    ASSERT_NE(craft, nullptr);
    EXPECT_EQ(craft->data.category, 30);
    EXPECT_TRUE(craft->data.hasEffect(10)) << "it poisons";
    EXPECT_EQ(craft->data.targetKind(), 10);
    EXPECT_FLOAT_EQ(craft->data.reach(), 1.0f);
    ASSERT_EQ(ai.algoRows.count(), 3u);
    EXPECT_EQ(ai.algoRows[0]->actionId, 40);
    EXPECT_EQ(ai.algoRows[0]->condition, 5);
    EXPECT_EQ(ai.algoRows[0]->param1, 50u);
    EXPECT_EQ(ai.algoRows[0]->rate, 60);
    EXPECT_EQ(ai.algoRows[0]->targetRule, 23) << "the weakest first";
    // The reply to a hit of 30 % of its HP or more.
    EXPECT_EQ(ai.algoRows[1]->actionId, 40);
    // The second row uses action 40 again under another condition, and at a rate of 100 instead of
    // 60.
    EXPECT_EQ(ai.algoRows[1]->condition, 10);
    EXPECT_EQ(ai.algoRows[1]->rate, 100);
    EXPECT_EQ(ai.algoRows[1]->param1, 30u);
    EXPECT_EQ(ai.algoRows[1]->targetRule, 23);
    EXPECT_EQ(ai.algoRows[2]->actionId, 2);
    EXPECT_EQ(ai.algoRows[2]->condition, 0);
    EXPECT_EQ(ai.algoRows[2]->targetRule, 1) << "the nearest";
    EXPECT_EQ(ai.algoRows[2]->targetFallback, 1u) << "walking up to it beyond reach";
    ASSERT_EQ(ai.summonRows.count(), 1u);
    EXPECT_EQ(ai.summonRows[0]->mask, 1u);
    EXPECT_STREQ(ai.summonRows[0]->name.text(), "mons_sprite");
}

// The second demo monster's: its flight at 20 % HP and its hook.
TEST_F(ActionRecords, TheDemoSpritesTablesAndHook) {
    ScriptTool::Bytes bytes;
    std::string error;
    ASSERT_TRUE(ScriptTool::assemble(DemoTool::demoSpriteAiScriptSource(), bytes, &error)) << error;
    writeFile("almons_sprite", bytes, "scripts/battle");
    ASSERT_NE(Script::Load(&m_script, "data/scripts/battle/dat/almons_sprite.tbl", 4, true), nullptr);
    BattleCharWork* sprite = fighter(m_next++, 20, true, false);
    sprite->aiWork->loadTables(&m_script, false);
    const BattleAiWork& ai = *sprite->aiWork;
    ASSERT_EQ(ai.algoRows.count(), 2u);
    const AlgoRow& flee = *ai.algoRows[0];
    EXPECT_EQ(flee.condition, 100);
    EXPECT_EQ(flee.rate, 100);
    EXPECT_EQ(flee.param1, 20u);
    EXPECT_GE(flee.actionId, 1000) << "the leaving row's action is asked for twice";
    // The id is taken from the algorithm row instead of being written out, which ties the two
    // tables together: the action it names must exist among the action rows.
    const BattleActionRow* action = ai.findAction(flee.actionId);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->data.hasEffect(216)) << "it leaves the battle";
    // This checks that the script has the hook under that name; the hook is not run here.
    EXPECT_TRUE(m_script.hasFunction("CheckAlgoUse"));
}

// The same record has two sets of names, and the columns of the magic table do not always match
// the battle name. Here "area" is read as the target kind, "param" as the reach and "range" as the
// area size, so distinct values guard against a shifted field.
TEST_F(ActionRecords, MagicTableRowsReadUnderTheBattleNames) {
    writeRows("t_magic", {TableTest::row("magic", {{"id", N{61}}, {"ownerId", N{3}}, {"area", N{12}},
                                                   {"param", N{7}}, {"range", N{-2}}, {"rangeParam1", N{30}},
                                                   {"rangeParam2", 2.5}, {"rangeParam3", -1.5}, {"timeA", N{4}},
                                                   {"timeB", N{6}}, {"rankValue1", N{62}}, {"rankValue2", N{9}},
                                                   {"variant", N{2}}, {"aux1", N{77}}, {"name", std::string("art")}})});
    MagicTable magic;
    // The row is asked for by its id 61 and its variant 2; the variant comes back below as the
    // style.
    const MagicRow* row = magic.find(61, 2);
    ASSERT_NE(row, nullptr);
    const MagicData& a = row->action;
    EXPECT_EQ(a.charId(), 3);
    EXPECT_EQ(a.rowValue1(), 77);
    EXPECT_EQ(a.targetKind(), 12);
    EXPECT_FLOAT_EQ(a.reach(), 7.0f);
    EXPECT_FLOAT_EQ(a.areaSize(), -2.0f);
    EXPECT_FLOAT_EQ(a.angle(), 30.0f);
    EXPECT_FLOAT_EQ(a.heightReachUp(), 2.5f);
    EXPECT_FLOAT_EQ(a.heightReachDown(), -1.5f);
    EXPECT_EQ(a.chargeClass(), 4);
    EXPECT_EQ(a.waitClass(), 6);
    // The two rank columns serve as the linked action (62) and the break value (9) under the
    // battle names.
    EXPECT_EQ(a.linkedActionId(), 62);
    EXPECT_EQ(a.breakValue(), 9);
    EXPECT_EQ(a.style(), 2);
}

TEST_F(ActionRecords, CopiesOwnTheirStringsAndClearKeepsCopiedValues) {
    // The source lives on the heap so that it can be destroyed before the copy is read.
    auto source = std::make_unique<MagicData>();
    (void)source->name.assign("Gale");
    (void)source->help.assign("A cutting wind.");
    source->id = 12;
    source->aux2 = 5;
    source->flagNo = 6;
    source->effects[2].type = 100;
    // makeMagicDataCopy returns a plain pointer that the caller must delete, so it goes straight
    // into a unique_ptr.
    std::unique_ptr<MagicData> copy(makeMagicDataCopy(*source));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->name.c_str(), source->name.c_str());
    // From here on the copy stands alone. Had it shared the string buffers, the comparisons below
    // would read freed memory.
    source.reset();
    EXPECT_STREQ(copy->name.c_str(), "Gale");
    EXPECT_STREQ(copy->help.c_str(), "A cutting wind.");
    EXPECT_TRUE(copy->hasEffect(100));
    EXPECT_EQ(copy->findEffect(100), &copy->effects[2]);
    EXPECT_FALSE(copy->hasEffect(101));
    const char* before = copy->name.c_str();
    // Freeing the old strings before copying would destroy the source here, since both are the
    // same object; the unchanged pointer shows that this does not happen.
    copy->assign(*copy);
    EXPECT_EQ(copy->name.c_str(), before) << "assigning a record to itself keeps its strings";
    // Clearing sets the id to 0xFFFF and empties the name and the effect slots, but leaves aux2
    // and flagNo, which are read back as rowValue2 and rowValue3. A record that is reused after
    // clear still carries those two.
    copy->clear();
    EXPECT_EQ(copy->id, 0xFFFF);
    EXPECT_TRUE(copy->name.empty());
    EXPECT_EQ(copy->effects[2].type, 0);
    EXPECT_EQ(copy->rowValue2(), 5) << "copied values stay";
    EXPECT_EQ(copy->rowValue3(), 6);
}

// The effect class of an action by its first listed slot, with and without
// a filter of active kinds.
TEST_F(ActionRecords, EffectClassByFirstListedSlot) {
    struct Case {
        std::uint16_t kinds[3];
        std::uint32_t expected;
        std::int32_t value;
    };
    const Case cases[] = {
        {{1, 0, 0}, kEffectClassPhysical, 10}, {{222, 1, 0}, kEffectClassMagic, 10},
        {{80, 2, 0}, kEffectClassRecovery, 10}, {{27, 41, 0}, kEffectClassSupport, 11},
        {{27, 32, 42}, kEffectClassNone, -1},   {{0, 0, 235}, kEffectClassPhysical, 12},
    };
    for (const Case& c : cases) {
        MagicData a;
        for (int k = 0; k < 3; ++k) {
            a.effects[k].type = c.kinds[k];
            // The values are 10, 11 and 12 by slot, so the value returned tells which slot
            // decided. For kinds 27, 41, 0 the first is not listed, so slot 1 decides and gives
            // 11; for 222, 1, 0 slot 0 wins and the physical kind behind it does not count.
            a.effects[k].values[0] = 10 + k;
        }
        // When no slot has a listed kind, as with 27, 32, 42, the class is none and the value is
        // still -1.
        std::int32_t value = -1;
        EXPECT_EQ(effectClassOf(&a, nullptr, &value), c.expected) << c.kinds[0];
        EXPECT_EQ(value, c.value) << c.kinds[0];
    }
    // A null action gives no class, and both the filter and the value pointer may be left out.
    EXPECT_EQ(effectClassOf(nullptr, nullptr, nullptr), kEffectClassNone);
    BattleMagic work(nullptr);
    MagicData a;
    a.effects[0].type = 1;
    a.effects[1].type = 100;
    EXPECT_EQ(effectClassOf(&a, &work, nullptr), kEffectClassPhysical) << "no limit: every kind acts";
    // The list now holds 100 alone, so slot 0 with kind 1 is passed over and slot 1 decides: the
    // class turns from physical to recovery though the action itself is unchanged.
    ASSERT_EQ(work.damageEnable.pushBack(100), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effectClassOf(&a, &work, nullptr), kEffectClassRecovery) << "only the allowed kind counts";
    // Kind 0 is what an empty slot holds, and it must not count as active.
    EXPECT_FALSE(work.isEffectActive(0));
}

}  // namespace
