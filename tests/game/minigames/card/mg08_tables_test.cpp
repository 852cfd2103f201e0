// The card game's two tables over one "t_mg08" from tools/tbl and a
// hand-written file: each keeps its own kinds and steps over the other's,
// kinds match by substring, the first of two rows wins, empty texts leave
// the numbers after them in place, surplus rows are parsed and dropped,
// and a row cut short ends the walk.
#include <gtest/gtest.h>

#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "tests/game/minigames/card/mg08_rows.h"

namespace {

using namespace Mg08Test;
using TableTest::row;
using TableTest::TableFixture;

// The whole log line with its newline, because countLines compares for equality and not by
// substring.
constexpr const char* kOverCount = "MiniGame08::構造体件数をオーバーした。\n";

std::int32_t countLines(ZizuzTest::RecordingSink& log, const std::string& text) {
    std::int32_t n = 0;
    for (const std::string& line : log.lines()) {
        n += line == text ? 1 : 0;
    }
    return n;
}

// Changes the kind name alone; the bytes keep the layout of the row they were built as, so a card
// row can travel under another name.
TblTool::Row renamed(TblTool::Row r, const std::string& kind) {
    r.kind = kind;
    return r;
}

TEST_F(TableFixture, Mg08TablesEachKeepTheirOwnKindsOfOneFile) {
    TblTool::Table file;
    // The order of the rows is part of the test: the two rows of id 5 decide which one wins, and
    // the rows after MG08Other show that a foreign row is stepped over by its full length.
    file.rows = {
        card(5, 0, 1, 2, 3, 4, "first"),
        enemy(9, 0, 60, {30, 99, 31}),
        renamed(row("MG08Card", {{"id", N{6}}, {"kind", N{1}}, {"name", S{"suffixed"}}, {"spellKind", N{7}}}),
                "MG08CardX"),
        {"MG08Other", TblTool::RowBuilder().u16(1).u8(2).bytes(), -1},  // a kind nobody reads
        card(5, 2, 0, 9, 9, 9, "second"),
        // Every text empty: the numbers after each are still read in place.
        row("MG08Card", {{"id", N{7}}, {"kind", N{0}}, {"itemId", N{3407}}, {"startMana", N{4}}, {"range", N{2}},
                         {"haste", N{2}}, {"skillKind", N{21}}, {"skillCost", N{3}}, {"passiveKind", N{22}},
                         {"passivePower", N{-2}}, {"spellPower2", N{8}}}),
        text(20, "Cost"),
        text(21, ""),
        row("MG08PresetDeck", {{"presetId", N{2}}, {"leaderId", N{35}}, {"card0", N{1}}, {"card19", N{99}}}),
        row("MG08ChrList", {{"chrId", N{9}}, {"showFlag", N{400}}, {"markFlag", N{401}}, {"nameFlag", N{-3}}}),
        enemy(9, 1, 40, {}),
        enemy(12, 0, 36, {}),
        row("MG08Title", {{"chrId", N{9}}, {"heightOffset", 0.25}, {"distanceScale", 1.5}, {"motion0", S{"AniWait"}},
                          {"motion1", S{"AniTalk"}}, {"motion4", S{"Bow"}}}),
        message(9, 0, "Hello"),
        message(9, 3, "Ouch", -1, 707, 708),
    };
    // The counts are given by hand. Three rows are named exactly MG08Card and a fourth MG08CardX,
    // yet MG08Card declares 4 so that its array has room for the substring match; with 3, the last
    // card row, id 7, would find it full.
    file.computedKinds = false;
    file.kinds = {{"MG08Card", 4},   {"MG08CardX", 1}, {"MG08Other", 1},   {"MG08Text", 2},    {"MG08PresetDeck", 1},
                  {"MG08ChrList", 1}, {"MG08EnemyAi", 3}, {"MG08Title", 1}, {"MG08CharMsg", 2}};
    writeTable("t_mg08", file);
    // Drops earlier log lines, so the count below covers the two constructors alone.
    m_log.clear();
    Mg08DataTable data;
    Mg08GameTable game;
    EXPECT_EQ(countLines(m_log, kOverCount), 0);

    ASSERT_EQ(data.cards.count(), 4u) << "sized by the exact kind name, filled by substring";
    const Mg08CardData* five = data.findCard(5);
    ASSERT_NE(five, nullptr);
    EXPECT_STREQ(five->name.text(), "first") << "the first of two rows of one id";
    // The later row of id 5 would give element 0 and hp 9 here.
    EXPECT_EQ(five->element, 1);
    EXPECT_EQ(five->hp, 4);
    const Mg08CardData* six = data.findCard(6);
    ASSERT_NE(six, nullptr) << "a kind name holding MG08Card is a card row";
    EXPECT_TRUE(six->isSpell());
    EXPECT_EQ(six->spellKind, 7);
    const Mg08CardData* seven = data.findCard(7);
    ASSERT_NE(seven, nullptr) << "the row after a foreign one is intact";
    // An empty text still takes its place in the row. If the reader skipped it, the numbers
    // checked below would be read from the wrong offsets.
    EXPECT_STREQ(seven->name.text(), "");
    EXPECT_STREQ(seven->spellText.text(), "");
    EXPECT_EQ(seven->itemId, 3407);
    EXPECT_EQ(seven->startMana, 4);
    EXPECT_EQ(seven->range, 2);
    EXPECT_EQ(seven->haste, 2);
    EXPECT_EQ(seven->skillKind, 21);
    EXPECT_EQ(seven->skillCost, 3);
    EXPECT_EQ(seven->passiveKind, 22);
    EXPECT_EQ(seven->passivePower, -2);
    EXPECT_EQ(seven->spellPower2, 8);
    // Id 9 occurs in enemy, title and message rows but in no card row, so finding it here would
    // mean a row of the other table was taken for a card.
    EXPECT_EQ(data.findCard(9), nullptr);
    // 65541 cut to 16 bits is 5, so the lookup returns the very same record.
    EXPECT_EQ(data.findCard(65536 + 5), five) << "ids compare as 16 bits";

    EXPECT_STREQ(data.findText(20), "Cost");
    // An empty text is found and returned as "", while an id without a row gives nullptr; callers
    // can tell the two apart.
    EXPECT_STREQ(data.findText(21), "");
    EXPECT_EQ(data.findText(22), nullptr);
    ASSERT_EQ(data.presetDecks.count(), 1u);
    EXPECT_EQ(data.presetDecks[0].presetId, 2);
    EXPECT_EQ(data.presetDecks[0].leaderId, 35);
    EXPECT_EQ(data.presetDecks[0].cards[0], 1);
    // The first and last of the 20 card fields are set, so a shift anywhere between them would
    // show.
    EXPECT_EQ(data.presetDecks[0].cards[19], 99);
    ASSERT_EQ(data.chrList.count(), 1u);
    EXPECT_EQ(data.chrList[0].markFlag, 401);
    EXPECT_EQ(data.chrList[0].nameFlag, -3);

    // The match's table sees none of the cards and all of its own rows.
    ASSERT_EQ(game.enemies.count(), 3u);
    const Mg08EnemyAiData* nine = game.findEnemy(9, 0);
    ASSERT_NE(nine, nullptr);
    // The record keeps the 60 as stored; the range is applied in leader(), on reading.
    EXPECT_EQ(nine->leaderCardId, 60);
    EXPECT_EQ(nine->leader(), 34) << "a leader outside 34..47 plays as 34";
    EXPECT_EQ(nine->deckCard(0), 30);
    EXPECT_EQ(nine->deckCard(1), 99);
    EXPECT_EQ(nine->deckCard(2), 31);
    EXPECT_EQ(game.findEnemy(9, 1)->leader(), 40);
    // Both keys must match: opponent 12 has a row for 0 but none for 1.
    EXPECT_EQ(game.findEnemy(12, 1), nullptr);
    const Mg08TitleData* title = game.findTitle(9);
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->heightOffset, 0.25f);
    EXPECT_FLOAT_EQ(title->distanceScale, 1.5f);
    EXPECT_STREQ(title->motions[1].text(), "AniTalk");
    // Motions 2 and 3 were left out of the row, and motion 4 still lands at its own index.
    EXPECT_STREQ(title->motions[4].text(), "Bow");
    const Mg08CharMsgData* hello = game.findMessage(9, 0);
    ASSERT_NE(hello, nullptr);
    EXPECT_STREQ(hello->text.text(), "Hello");
    for (std::int16_t voice : hello->voices) {
        EXPECT_EQ(voice, -1) << "all voices -1: the line has none";
    }
    EXPECT_EQ(game.findMessage(9, 3)->voices[1], 707);
    EXPECT_EQ(game.findMessage(9, 4), nullptr);
}

TEST_F(TableFixture, Mg08TablesParseSurplusRowsAndStopAtARowCutShort) {
    TblTool::Table file;
    // The second card finds the array full: parsed, dropped with the line,
    // and the text after it is still read in step.
    file.rows = {card(1, 0, 0, 1, 1, 1, "kept"), card(2, 0, 0, 1, 1, 1, "dropped"), text(30, "after")};
    file.computedKinds = false;
    // One card declared for two card rows, which makes the second one surplus.
    file.kinds = {{"MG08Card", 1}, {"MG08Text", 1}};
    writeTable("t_mg08", file);
    m_log.clear();
    {
        // The block ends this table's life before the file is written again.
        Mg08DataTable data;
        EXPECT_NE(data.findCard(1), nullptr);
        EXPECT_EQ(data.findCard(2), nullptr);
        EXPECT_STREQ(data.findText(30), "after");
        // One dropped row, one line.
        EXPECT_EQ(countLines(m_log, kOverCount), 1);
    }

    // A card whose stored length ends inside its texts: nothing of it is
    // kept and the walk ends there with a line.
    const TblTool::Bytes cut = TblTool::RowBuilder().i16(3).i16(0).i16(0).str("no end").bytes();
    writeRows("t_mg08", {text(40, "before"), {"MG08Card", cut, 7}, text(41, "never")});
    m_log.clear();
    Mg08DataTable data;
    EXPECT_STREQ(data.findText(40), "before");
    // The id 3 was read before the row ran out, but a partly read card is not kept.
    EXPECT_EQ(data.findCard(3), nullptr);
    // This row is whole; it is missing because the walk had already stopped at the cut card.
    EXPECT_EQ(data.findText(41), nullptr);
    EXPECT_TRUE(logged(1, "ends inside its fields"));

    // A header that declares far more rows than the file's bytes could
    // hold sizes the arrays by the bytes.
    TblTool::Table huge;
    huge.rows = {card(1, 0, 0, 1, 1, 1)};
    huge.computedKinds = false;
    // Both the count of the kind and the row count of the header claim 60000 while the file holds
    // a single row, so neither can be used alone to size the arrays.
    huge.kinds = {{"MG08Card", 60000}};
    huge.rowCountOverride = 60000;
    writeTable("t_mg08", huge);
    Mg08DataTable capped;
    // A loose bound: the exact size depends on the file's length, and the test asks only that it
    // stays far below 60000.
    EXPECT_LT(capped.cards.count(), 100u);
    EXPECT_NE(capped.findCard(1), nullptr);
}

TEST_F(TableFixture, Mg08TablesReadAHandWrittenFile) {
    TblTool::Bytes bytes;
    // These bytes do not come from the row builders the other tests use, so a layout error shared
    // by builder and reader would show up here.
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("mg08_rows.tbl"), bytes));
    writeFile("t_mg08", bytes);
    Mg08DataTable data;
    Mg08GameTable game;
    const Mg08CardData* ember = data.findCard(5);
    ASSERT_NE(ember, nullptr);
    EXPECT_STREQ(ember->name.text(), "Ember");
    EXPECT_EQ(ember->element, 2);
    EXPECT_EQ(ember->itemId, 3405);
    EXPECT_EQ(ember->cost, 3);
    EXPECT_EQ(ember->attack, 4);
    EXPECT_EQ(ember->hp, 12);
    EXPECT_STREQ(ember->rangeText.text(), "Reach");
    EXPECT_STREQ(ember->hasteText.text(), "");
    EXPECT_EQ(ember->skillKind, 3);
    EXPECT_STREQ(ember->skillName.text(), "Burn");
    EXPECT_EQ(ember->skillCost, 2);
    EXPECT_STREQ(ember->skillText.text(), "Deals 1.");
    EXPECT_STREQ(data.findText(20), "Cost") << "a text ends at its NUL, not at the stored length";
    const Mg08EnemyAiData* nine = game.findEnemy(9, 0);
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->targetMode, 1);
    EXPECT_EQ(nine->leaderFocus, 2);
    EXPECT_EQ(nine->swapCard2, 12);
    EXPECT_EQ(nine->leader(), 34);
    EXPECT_EQ(nine->deckCard(2), 99);
    // Index 19 is the last deck slot, so the fields before it were all stepped over correctly.
    EXPECT_EQ(nine->deckCard(19), 32);
    const Mg08CharMsgData* hello = game.findMessage(9, 0);
    ASSERT_NE(hello, nullptr) << "the row after the unknown kind is intact";
    EXPECT_STREQ(hello->text.text(), "Hello");
    EXPECT_EQ(hello->voices[2], -1);

    // Without the file both constructors must still succeed and leave tables in which every lookup
    // here returns nullptr.
    std::filesystem::remove(m_root / "data/text/dat/t_mg08.tbl");
    Mg08DataTable none;
    Mg08GameTable noGame;
    EXPECT_EQ(none.findCard(5), nullptr);
    EXPECT_EQ(noGame.findEnemy(9, 0), nullptr);
}

}  // namespace
