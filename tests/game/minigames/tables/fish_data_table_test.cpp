// The fishing table from files of tools/tbl and a hand-written one: the
// five kinds and their fields, the fishing points left to their own table,
// the first match of the lookups, kinds found by name parts in their order,
// and the rows a damaged file gives that are left out with a line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/minigames/tables/fish_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// Writes a t_fish file, builds a FishDataTable on it and checks the arrays and lookups that come
// out. The constructor does the reading, so the file has to be in place, and the log cleared where
// its lines are checked, before the table is declared. The good files test fields and lookups; the
// others give wrong counts, short rows or a cut end, and check that the remaining rows survive and
// that a line is logged. This text is that line for a row over the header's count, with its line
// break, since one test compares whole lines.
const char* const kOverCount = "FishDataTable():構造体件数をオーバーした。\n";

TEST_F(TableFixture, FishTableReadsItsFiveKindsAndSkipsTheFishingPoints) {
    // Two fishing points stand first and last, so skipping them must disturb neither the rows
    // between nor the counts. Fields not named in a row are written as 0, which the check of voice
    // 1 below relies on.
    writeRows("t_fish",
              {row("fish_pnt", {{"id", N{0}}, {"catchCap", N{5}}}),
               row("rod_base", {{"id", N{336}}, {"wheelTurnTime", 2.0}, {"needleTurnTime", 1.5},
                                {"distanceScale", 0.25}, {"reelPower", 3.0}}),
               row("rod_parts", {{"kind", N{4}}, {"value", 0.75}}),
               row("text_lst", {{"id", N{23}}, {"text", S{"It got away."}}}),
               row("fish_voice", {{"chrId", N{1}}, {"situation", N{7}}, {"voice0", N{501}}, {"voice2", N{503}}}),
               row("fish_chr", {{"id", N{1}}, {"offset0", 0.5}, {"offset2", -1.0}, {"angle1", 45.0}}),
               row("fish_chr", {{"id", N{1}}, {"offset0", 9.0}}), row("fish_pnt", {{"id", N{1}}})});
    FishDataTable table;
    ASSERT_EQ(table.rods.count(), 1u);
    EXPECT_EQ(table.rods[0].id, 336);
    EXPECT_FLOAT_EQ(table.rods[0].wheelTurnTime, 2.0f);
    EXPECT_FLOAT_EQ(table.rods[0].needleTurnTime, 1.5f);
    EXPECT_FLOAT_EQ(table.rods[0].distanceScale, 0.25f);
    EXPECT_FLOAT_EQ(table.rods[0].reelPower, 3.0f);
    ASSERT_EQ(table.rodParts.count(), 1u);
    EXPECT_EQ(table.rodParts[0].kind, 4);
    EXPECT_FLOAT_EQ(table.rodParts[0].value, 0.75f);
    ASSERT_EQ(table.voices.count(), 1u);
    EXPECT_EQ(table.voices[0].situation, 7);
    EXPECT_EQ(table.voices[0].voices[0], 501);
    EXPECT_EQ(table.voices[0].voices[1], 0);
    EXPECT_EQ(table.voices[0].voices[2], 503);
    EXPECT_STREQ(table.getText(23), "It got away.");
    EXPECT_EQ(table.getText(24), nullptr);
    // Two rows of one fisher: the earlier counts.
    ASSERT_EQ(table.characters.count(), 2u);
    const FishDataTable::FishChr* fisher = table.findChr(1);
    ASSERT_NE(fisher, nullptr);
    EXPECT_FLOAT_EQ(fisher->offset[0], 0.5f);
    EXPECT_FLOAT_EQ(fisher->offset[2], -1.0f);
    EXPECT_FLOAT_EQ(fisher->angles[1], 45.0f);
    EXPECT_EQ(table.findChr(2), nullptr);
    // One text row was written; a fishing point mistaken for a text would make this 2.
    EXPECT_EQ(table.texts.count(), 1u) << "no fishing point taken for a kind";
}

TEST_F(TableFixture, FishTableFindsKindsByPartOfTheirNameInItsOrder) {
    TblTool::Table file;
    // Takes the kind name and the payload as they are, so names that no real kind has can be
    // written.
    const auto add = [&file](const std::string& kind, const TblTool::RowBuilder& payload) {
        file.rows.push_back({kind, payload.bytes(), -1});
    };
    // "text_lst" is tried before "fish_chr", "rod_base" before all.
    add("my_text_lst_fish_chr", TblTool::RowBuilder().u16(5).str("five"));
    // A rod row is a 16-bit id and four floats, 18 bytes in all.
    add("xrod_basex", TblTool::RowBuilder().u16(7).f32(1.0f).f32(2.0f).f32(3.0f).f32(4.0f));
    // Contains "rod" but neither "rod_base" nor "rod_parts", so it matches no kind and the rod
    // count below stays at 1.
    add("fish_pntrod", TblTool::RowBuilder().u16(0).u16(0));
    // The header's kind names are exact: the arrays are sized by them.
    file.computedKinds = false;
    // The odd names above do not appear here. Only these two arrays get a place, which is why the
    // characters end up empty.
    file.kinds = {{"text_lst", 1}, {"rod_base", 1}};
    writeTable("t_fish", file);
    FishDataTable table;
    EXPECT_STREQ(table.getText(5), "five");
    ASSERT_EQ(table.rods.count(), 1u);
    EXPECT_EQ(table.rods[0].id, 7);
    EXPECT_EQ(table.characters.count(), 0u);
}

TEST_F(TableFixture, FishTableRowsBeyondTheHeaderCountAreDroppedOnce) {
    TblTool::Table file;
    // One text is allowed and two are written, so the second is dropped. The fisher after it shows
    // that reading goes on instead of stopping at the surplus row.
    file.rows = {row("text_lst", {{"id", N{1}}, {"text", S{"one"}}}), row("text_lst", {{"id", N{2}}, {"text", S{"two"}}}),
                 row("fish_chr", {{"id", N{3}}})};
    file.computedKinds = false;
    file.kinds = {{"text_lst", 1}, {"fish_chr", 1}};
    writeTable("t_fish", file);
    m_log.clear();
    FishDataTable table;
    EXPECT_STREQ(table.getText(1), "one");
    EXPECT_EQ(table.getText(2), nullptr);
    EXPECT_NE(table.findChr(3), nullptr) << "the rows after it are read";
    std::size_t lines = 0;
    for (const std::string& line : m_log.lines()) {
        // The comparison is made before the ?: and is by content, as line is a std::string.
        // Counting exact matches shows that the message came once, which logged() alone would not
        // tell.
        lines += line == kOverCount ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);
    EXPECT_TRUE(logged(1, kOverCount));
}

TEST_F(TableFixture, FishTableLeavesOutDamagedRowsWithALine) {
    // Each case pairs a row cut short, keyed 4, with a whole row of the same kind keyed 9, so the
    // key found afterwards tells which of the two was kept.
    struct Case {
        const char* what;
        TblTool::Row damaged;
        // A complete row of the kind after it, keyed 9.
        TblTool::NamedValues good;
    };
    // Builds the payload byte by byte, because row() fills in the fields that are left out and
    // could not give a short row.
    const auto raw = [](const char* kind, const TblTool::RowBuilder& payload) {
        return TblTool::Row{kind, payload.bytes(), -1};
    };
    const Case cases[] = {
        {"a 10-byte fisher row", raw("fish_chr", TblTool::RowBuilder().u16(4).f32(1.0f).f32(2.0f)), {{"id", N{9}}}},
        {"a 6-byte rod row", raw("rod_base", TblTool::RowBuilder().u16(4).f32(1.0f)), {{"id", N{9}}}},
        {"a 2-byte rod-part row", raw("rod_parts", TblTool::RowBuilder().u16(4)), {{"kind", N{9}}}},
        {"a 6-byte voice row", raw("fish_voice", TblTool::RowBuilder().u16(4).u16(2).u16(3)), {{"chrId", N{9}}}},
        {"a text without its NUL", raw("text_lst", TblTool::RowBuilder().u16(4).raw("abc", 3)),
         {{"id", N{9}}, {"text", S{"ok"}}}},
        {"a text row of its id alone", raw("text_lst", TblTool::RowBuilder().u16(4)), {{"id", N{9}}, {"text", S{"ok"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damaged row comes first, so a reader that gave it a place would put the good one
        // second.
        writeRows("t_fish", {c.damaged, row(c.damaged.kind, c.good)});
        m_log.clear();
        FishDataTable table;
        EXPECT_TRUE(logged(1, "(\"" + c.damaged.kind + "\")")) << "the row is named at level 1";
        // The complete row takes the first place: the damaged one took none.
        std::uint16_t first = 0;
        std::uint32_t filled = 0;
        // Counts used records and takes the key of the first. filled goes up only for a used
        // record, as && stops before it otherwise. It runs over the five arrays, so a row landing
        // in the wrong one is counted too.
        const auto count = [&](const auto& records, auto key) {
            for (const auto& r : records) {
                if (r.used && filled++ == 0) {
                    first = key(r);
                }
            }
        };
        count(table.texts, [](const FishDataTable::FishText& r) { return r.id; });
        count(table.rods, [](const FishDataTable::RodBase& r) { return r.id; });
        count(table.rodParts, [](const FishDataTable::RodParts& r) { return r.kind; });
        count(table.voices, [](const FishDataTable::FishVoice& r) { return r.chrId; });
        count(table.characters, [](const FishDataTable::FishChr& r) { return r.id; });
        EXPECT_EQ(filled, 1u);
        EXPECT_EQ(first, 9);
    }
}

TEST_F(TableFixture, FishTableOfACutFileKeepsTheRowsBeforeTheCut) {
    TblTool::Table file;
    file.rows = {row("fish_chr", {{"id", N{1}}}), row("fish_chr", {{"id", N{2}}})};
    // Counts far above the rows size nothing beyond them.
    file.computedKinds = false;
    // 40000 and 70000 are far above the two rows in the file, and 70000 does not even fit in 16
    // bits. The arrays must be sized by what the file can hold, hence the limit of 2 below.
    file.kinds = {{"fish_chr", 40000}, {"text_lst", 70000}};
    TblTool::Bytes bytes = TblTool::writeTable(file);
    // Ten bytes off the end reach into the second fisher's row and leave the first whole.
    TblTool::cutFile(bytes, bytes.size() - 10);
    writeFile("t_fish", bytes);
    // Cleared after writing, so the line checked below can only come from this load.
    m_log.clear();
    FishDataTable table;
    EXPECT_LE(table.characters.count(), 2u);
    EXPECT_LE(table.texts.count(), 2u);
    EXPECT_NE(table.findChr(1), nullptr);
    EXPECT_EQ(table.findChr(2), nullptr);
    EXPECT_TRUE(logged(1, "runs past the end of the file"));
    // No file: every array empty.
    std::filesystem::remove(m_root / "data/text/dat/t_fish.tbl");
    // A second table, because the first keeps what it read while the file was there.
    FishDataTable none;
    EXPECT_EQ(none.findChr(1), nullptr);
    EXPECT_EQ(none.getText(1), nullptr);
    EXPECT_EQ(none.characters.count() + none.texts.count() + none.rods.count(), 0u);
}

TEST_F(TableFixture, FishTableReadsTheHandWrittenFile) {
    TblTool::Bytes bytes;
    // A stored file instead of one from the writer, so a layout mistake shared by writer and
    // reader would show.
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("fish_rows.tbl"), bytes));
    writeFile("t_fish", bytes);
    FishDataTable table;
    const FishDataTable::FishChr* fisher = table.findChr(1);
    ASSERT_NE(fisher, nullptr);
    EXPECT_FLOAT_EQ(fisher->offset[1], 1.25f);
    EXPECT_FLOAT_EQ(fisher->angles[2], 30.0f);
    // The text is kept as written, with its %s not filled in.
    EXPECT_STREQ(table.getText(14), "Caught %s");
    ASSERT_EQ(table.rods.count(), 1u);
    EXPECT_EQ(table.rods[0].id, 336);
    EXPECT_FLOAT_EQ(table.rods[0].distanceScale, 0.25f);
}

}  // namespace
