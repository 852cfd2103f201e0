// A fighter's action and algorithm rows read from its AI script (assembled by
// tools/script): the rows up to the end code, the 64-row cut, an entry cut
// short by what follows it, the default algorithm row, and the lookups, cost
// test and AT values the controller uses.
#include <gtest/gtest.h>

#include <string>

#include "game/script/kx3_script.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tools/demo/demo_battle.h"
#include "tools/demo/demo_encounter.h"
#include "tools/script/script_assembler.h"

namespace {

using N = std::int64_t;

// Assembles short AI scripts from text, writes them out as files and loads them through the game's
// own script loader, so that the assembler and the table reader are tested together. withScript
// returns a fighter whose action and algorithm rows come from the given text, and the tests read
// those rows, the lookups built on them and the error lines. The script object is shared: a later
// withScript call replaces the script of an earlier one, and a repeated loadTables reads whichever
// was loaded last.
class BattleAiTables : public BattleTest::AtBarFixture {
protected:
    // Loads the assembled source as the AI script of a new fighter of the speed.
    BattleCharWork* withScript(const std::string& body, std::int16_t speed = 20, bool enemy = true) {
        ScriptTool::Bytes bytes;
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. The script name given here is the one the error lines
        // end with.
        EXPECT_TRUE(ScriptTool::assemble(".script alTEST\n" + body, bytes, &error)) << error;
        writeFile("altest", bytes, "scripts/battle");
        // This path has to match the file written just above. Each call overwrites that file, so
        // the text loaded is that of the current call.
        EXPECT_NE(Script::Load(&m_script, "data/scripts/battle/dat/altest.tbl", 4, true), nullptr);
        BattleCharWork* c = fighter(m_next++, speed, enemy, false);
        c->aiWork->loadTables(&m_script, true);
        return c;
    }

    ScriptScn m_script;
    // Counted up for each fighter, so several fighters made in one test have different ids.
    std::uint16_t m_next = 1;
};

// In an action row the id is followed by the category, then further on by the charge class, the
// wait class, the cost and the flag letters. After the names come effects in groups of four, a
// type and three values: "2 150 0 0 300 7 8 9" fills effects 0 and 1. An algorithm row reads
// action, condition, rate, uses, target rule and then its values.
const char* const kTables = R"(
.function ActionTable
.function AlgoTable
ActionTable:
  .action_row 300 1 3 5 0 "E" "AniBtlAttack" "Claw" 1 100 0 0
  .action_row 301 30 4 8 40 "EQ" "AniBtlCraft" "Gale" 2 150 0 0 300 7 8 9
  .action_row 1001 32 0 0 2 "P" "AniBtlOrder" "Rally" 301 10 20 0
  .action_end
AlgoTable:
  .algo_row 300 0 100 255 1 0 0
  .algo_row 301 71 40 3 2 120 0
  .algo_end
)";

TEST_F(BattleAiTables, RowsUpToTheirEndCodes) {
    BattleCharWork* c = withScript(kTables);
    BattleAiWork& ai = *c->aiWork;
    // The end code closes the table and is not counted as a row itself.
    ASSERT_EQ(ai.actionRows.count(), 3u);
    const BattleActionRow* claw = ai.findAction(300);
    ASSERT_NE(claw, nullptr);
    EXPECT_STREQ(claw->data.name.c_str(), "Claw");
    EXPECT_STREQ(claw->aniName.c_str(), "AniBtlAttack");
    EXPECT_EQ(claw->data.flags, 0x2u) << "the letter E";
    EXPECT_EQ(claw->data.category, 1);
    EXPECT_EQ(claw->data.ownerId, 0xFFFF) << "AI rows belong to any character";
    const BattleActionRow* gale = ai.findAction(301);
    ASSERT_NE(gale, nullptr);
    // The letters add up: E gives 0x2 and Q gives 0x400.
    EXPECT_EQ(gale->data.flags, 0x402u);
    EXPECT_EQ(gale->cost, 40);
    EXPECT_EQ(gale->data.effects[0].type, 2);
    EXPECT_EQ(gale->data.effects[0].values[0], 150);
    EXPECT_EQ(gale->data.effects[1].type, 300);
    EXPECT_EQ(gale->data.effects[1].values[2], 9);
    EXPECT_EQ(ai.findAction(302), nullptr);

    ASSERT_EQ(ai.algoRows.count(), 2u);
    const AlgoRow& second = *ai.algoRows[1];
    EXPECT_EQ(second.actionId, 301);
    EXPECT_EQ(second.condition, 71);
    EXPECT_EQ(second.rate, 40);
    // The script holds a single use count, and it fills both the running count and the initial
    // one.
    EXPECT_EQ(second.usesLeft, 3);
    EXPECT_EQ(second.usesInitial, 3);
    EXPECT_EQ(second.targetRule, 2);
    EXPECT_EQ(second.param1, 120u);
    // Only rows whose condition counts elapsed AT move: row 1 with condition 71 goes to 15, row 0
    // with condition 0 stays at 0.
    ai.addAtToCounters(15);
    EXPECT_EQ(second.counter, 15) << "condition 71 counts the elapsed AT";
    EXPECT_EQ(ai.algoRows[0]->counter, 0);
    EXPECT_FALSE(logged(6, "テーブルに終了コードがありません"));
}

TEST_F(BattleAiTables, TheOrderMoveOfTheFighterAndOfTheMagicTable) {
    writeRows("t_magic", {TableTest::row("magic", {{"id", N{60}}, {"ownerId", N{0xFFFF}}, {"magicKind", N{6}},
                                                   {"timeB", N{2}}, {"effect0Type", N{320}}, {"effect0Value0", N{5}},
                                                   {"name", std::string("order")}})});
    MagicTable magic;
    // The application keeps a plain pointer to this local table, so the pointer is set back to
    // null at the end of the test, before the table is destroyed.
    m_app.getTables().magic = &magic;
    BattleCharWork* c = withScript(kTables);
    // The order is built from the fighter's own action row: the first effect group of Rally, "301
    // 10 20 0", gives kind 301 and value 10.
    const BraveOrderRecord* own = c->aiWork->findEnhanceRow(1001);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->effects[0].effectKind, 301);
    EXPECT_EQ(own->effects[0].effectValue, 10u);
    EXPECT_EQ(own->side, 1) << "an enemy's order";
    EXPECT_EQ(c->aiWork->findEnhanceRow(1300), nullptr) << "ids 1000 to 1999 are the fighter's own";
    // An id outside 1000 to 1999 is looked up in the magic table, where timeB becomes the
    // duration.
    const BraveOrderRecord* shared = c->aiWork->findEnhanceRow(60);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->effects[0].effectKind, 320);
    EXPECT_EQ(shared->duration, 2);
    m_app.getTables().magic = nullptr;
}

TEST_F(BattleAiTables, CostsAndWaitValues) {
    BattleCharWork* c = withScript(kTables, 20);
    const BattleActionRow* claw = c->aiWork->findAction(300);
    const BattleActionRow* gale = c->aiWork->findAction(301);
    const BattleActionRow* rally = c->aiWork->findAction(1001);
    ActionCosts costs;
    // One point below the cost of 40, to test the limit itself. The costs are filled in even when
    // the answer is no.
    c->status.cp = 39;
    EXPECT_FALSE(c->aiWork->canPayCost(gale, &costs, 0));
    EXPECT_EQ(costs.cp, 40) << "a craft is paid in CP";
    c->status.cp = 40;
    // The costs pointer may be null when only the answer is wanted.
    EXPECT_TRUE(c->aiWork->canPayCost(gale, nullptr, 0));
    EXPECT_FALSE(c->aiWork->canPayCost(rally, &costs, 0)) << "the party holds no brave points";
    EXPECT_EQ(costs.bp, 2) << "an order is paid in brave points";
    EXPECT_TRUE(c->aiWork->canPayCost(claw, &costs, 0));
    // The same struct still held 2 brave points from the order, so a sum of 0 shows that the call
    // clears it first.
    EXPECT_EQ(costs.cp + costs.ep + costs.bp, 0);
    std::int32_t charge = 0;
    std::int32_t wait = 0;
    computeActionAt(c, gale, &charge, &wait);
    EXPECT_EQ(charge, 20) << "4 x 100 / 20";
    // The wait follows the same rule as the charge: wait class 8 x 100 / speed 20 = 40.
    EXPECT_EQ(wait, 40);
}

TEST_F(BattleAiTables, WithoutAnAlgoTableTheDefaultRow) {
    const char* body = ".function ActionTable\nActionTable:\n  .action_end\n";
    BattleCharWork* plain = withScript(body);
    EXPECT_EQ(plain->aiWork->actionRows.count(), 0u);
    ASSERT_EQ(plain->aiWork->algoRows.count(), 1u);
    // This row keeps a fighter without a table acting: action 0 at a rate of 100 with 255 uses,
    // the count that does not run down.
    const AlgoRow& row = *plain->aiWork->algoRows[0];
    EXPECT_EQ(row.actionId, 0);
    EXPECT_EQ(row.rate, 100);
    EXPECT_EQ(row.usesLeft, 255);
    EXPECT_EQ(row.targetRule, 1);
    EXPECT_EQ(row.targetFallback, 1u);
    EXPECT_EQ(row.usesInitial, 255);
    BattleCharWork* alternate = withScript(body);
    alternate->stateFlags |= BattleCharWork::kAlternateForm;
    // withScript has already loaded the tables once, before the form bit was set. The second load
    // must replace the rows and not add to them, which is why 0 is expected here and 1, not 2, for
    // the party member below.
    alternate->aiWork->loadTables(&m_script, false);
    EXPECT_EQ(alternate->aiWork->algoRows.count(), 0u) << "an enemy in its alternate form gets none";
    BattleCharWork* member = withScript(body, 20, false);
    member->stateFlags |= BattleCharWork::kAlternateForm;
    member->aiWork->loadTables(&m_script, false);
    EXPECT_EQ(member->aiWork->algoRows.count(), 1u);
}

TEST_F(BattleAiTables, TablesWithoutTheirEndAreCut) {
    std::string rows;
    // 65 rows and no end code: one row more than the limit, so the reader has to stop at 64 and
    // report the missing end.
    for (int n = 0; n < 65; ++n) {
        rows += "  .algo_row " + std::to_string(400 + n) + " 0 100 255 1 0 0\n";
    }
    BattleCharWork* many = withScript(".function AlgoTable\nAlgoTable:\n" + rows);
    EXPECT_EQ(many->aiWork->algoRows.count(), 64u);
    EXPECT_TRUE(logged(6, "AlgoTableテーブルに終了コードがありません。：alTEST\n"));
    // An action table whose last row is cut short by the next entry: only the
    // whole rows count.
    BattleCharWork* cut = withScript(
        ".function ActionTable\n.function Next\nActionTable:\n"
        "  .action_row 300 1 3 5 0 \"E\" \"AniBtlAttack\" \"Claw\"\n"
        "  .bytes 2d01010000\n"
        "Next:\n  .bytes 00\n");
    ASSERT_EQ(cut->aiWork->actionRows.count(), 1u);
    EXPECT_TRUE(logged(6, "ActionTableテーブルに終了コードがありません。：alTEST\n"));
    // A name of 47 characters, the most its field holds.
    std::string full = "  .action_row 302 1 3 5 0 \"E\" \"A\" \"" + std::string(47, 'n') + "\"\n  .action_end\n";
    BattleCharWork* named = withScript(".function ActionTable\nActionTable:\n" + full);
    ASSERT_EQ(named->aiWork->actionRows.count(), 1u);
    EXPECT_EQ(std::string(named->aiWork->actionRows[0]->data.name.c_str()), std::string(47, 'n'));
}

TEST_F(BattleAiTables, TheDemoPartysBreakCraftTakesItsValueFromTheBreakTable) {
    // A party row's break value comes only from its script's BreakTable:
    // without one the row deals no break damage (255, not set).
    bool found = false;
    for (const DemoTool::DemoFighter& member : DemoTool::kDemoParty) {
        const std::string source = DemoTool::demoPartyAiScriptSource(member.name);
        // withScript puts its own .script line in front, so the source's first line is cut off.
        // Without a line break, find gives npos, npos + 1 wraps to 0 and the whole text is kept.
        BattleCharWork* c = withScript(source.substr(source.find('\n') + 1), 20, false);
        for (const BattleActionRow* row : c->aiWork->actionRows) {
            const bool breaks = row->data.id == DemoTool::kDemoBreakCraftId;
            // Remembers whether the break craft turned up at all; without it the loop would also
            // pass if no member had the craft.
            found = found || breaks;
            EXPECT_EQ(row->data.breakValue(), breaks ? DemoTool::kDemoCraftBreakValue : 255)
                << member.name << ": " << row->data.id;
        }
    }
    EXPECT_TRUE(found) << "a member learns the break craft";
}

}  // namespace
