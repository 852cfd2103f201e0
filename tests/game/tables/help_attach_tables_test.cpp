/*
 * Writes small .tbl files and checks which rows the item help and attachment tables hand back for
 * them. A table reads its file while it is constructed, so a test writes its rows first and
 * creates the table object afterwards. Flags are looked up in m_app at call time instead, so one
 * table can answer differently once a flag is set. Lookups return pointers into the table's own
 * row arrays, which lets a test compare addresses to tell which row won.
 */
#include "game/tables/help_attach_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, ItemHelpTemplatesAndGrades) {
    writeRows("t_itemhelp", {row("ItemHelpData", {{"id", N{3}}, {"text", S("HP +%d")}, {"arg3", N{2}}, {"mode", N{1}}}),
                             row("CompHelpData", {{"kind", N{1}}, {"text", S("low")}, {"threshold", N{-10}}}),
                             row("CompHelpData", {{"kind", N{1}}, {"text", S("mid")}, {"threshold", N{50}}}),
                             row("CompHelpData", {{"kind", N{1}}, {"text", S("mid again")}, {"threshold", N{50}}}),
                             row("CompHelpData", {{"kind", N{2}}, {"text", S("other")}, {"threshold", N{0}}})});
    ItemHelpTable table;
    ASSERT_NE(table.getData(3, false), nullptr);
    EXPECT_STREQ(table.getData(3, false)->text.c_str(), "HP +%d");
    EXPECT_EQ(table.getData(3, false)->args[3], 2);
    EXPECT_EQ(table.getData(4, true), nullptr);
    EXPECT_TRUE(logged(1, "ItemHelpTable::getData 指定のデータが見つかりませんでした。[4]\n"));
    // Within a kind the row with the highest threshold not above the value wins: 49 still gives
    // "low" (-10), 50 moves on. Below the lowest threshold the result is null, and of two rows
    // with equal thresholds the later one is taken.
    EXPECT_EQ(table.findCompare(1, -11), nullptr);
    EXPECT_STREQ(table.findCompare(1, -10)->text.c_str(), "low");
    EXPECT_STREQ(table.findCompare(1, 49)->text.c_str(), "low");
    EXPECT_STREQ(table.findCompare(1, 50)->text.c_str(), "mid again");
    EXPECT_STREQ(table.findCompare(2, 5)->text.c_str(), "other");
}

TblTool::Row attach(int chr, int slot, int item, const S& a, const S& b, TblTool::NamedValues more = {}) {
    more.push_back({"chrId", N{chr}});
    more.push_back({"slotKind", N{slot}});
    more.push_back({"itemId", N{item}});
    more.push_back({"textA", a});
    more.push_back({"textB", b});
    return row("AttachTableData", more);
}

TEST_F(TableFixture, AttachmentLookups) {
    writeRows("t_attach",
              {attach(1, 2, 300, "NULL", "hat1", {{"flags", N{8}}, {"condFlag", N{90}}, {"wornFlag", N{95}}}),
               attach(1, 2, 300, "abc", "null", {{"wornFlag", N{96}}}), attach(0xFFFF, 3, 301, "long text", "Ribbon"),
               attach(1, 4, 302, "x", "Cape", {{"flags", N{6}}, {"condFlag", N{91}}, {"wornFlag", N{5000}}}),
               row("AttachSameChangeData", {{"srcChrId", N{1}}, {"slotKind", N{2}}, {"srcItemId", N{300}}, {"chrId", N{7}},
                                            {"itemId", N{310}}})});
    AttachEquipTable table;
    const auto* first = &table.attachRows[0];
    // The word NULL in either case is read as no text, which c_str() reports as a null pointer
    // rather than an empty string.
    EXPECT_EQ(first->textA.c_str(), nullptr);
    EXPECT_STREQ(first->textB.c_str(), "hat1");
    EXPECT_EQ(table.attachRows[1].textA.c_str(), nullptr);  // three characters
    EXPECT_EQ(table.attachRows[1].textB.c_str(), nullptr);
    EXPECT_STREQ(table.attachRows[2].textA.c_str(), "long text");

    // The conditional row waits for its flag; the next row has no textB and matches every name.
    EXPECT_EQ(table.find(1, "HAT1", 300, 2), &table.attachRows[1]);
    m_app.setFlag(90);
    EXPECT_EQ(table.find(1, "HAT1", 300, 2), first);
    // A null name, item 9999 and slot 255 each match anything, so the first row of character 1 is
    // taken.
    EXPECT_EQ(table.find(1, nullptr, 9999, 255), first);
    // Here the wildcard sits in the row: its character 0xFFFF also serves character 5, but the
    // name must still match, apart from case.
    EXPECT_EQ(table.find(5, "ribbon", 301, 3), &table.attachRows[2]);
    EXPECT_EQ(table.find(5, "other", 301, 3), nullptr);
    EXPECT_EQ(table.find(0xFFFF, nullptr, 302, 255), &table.attachRows[3]);

    // Unlike find, this lookup does not take 0xFFFF as "any character".
    EXPECT_EQ(table.findForCharacter(0xFFFF, nullptr, 2, 0, 0), nullptr);
    EXPECT_EQ(table.findForCharacter(1, nullptr, 2, 0, 0), first);
    // The row has flags 6. It is returned for 6 and 0, but not when the last argument is 2, a bit
    // the row carries, nor when neither argument names its flags.
    EXPECT_EQ(table.findForCharacter(1, nullptr, 4, 6, 0), &table.attachRows[3]);
    EXPECT_EQ(table.findForCharacter(1, nullptr, 4, 6, 2), nullptr);
    EXPECT_EQ(table.findForCharacter(1, nullptr, 4, 0, 0), nullptr);

    // The search goes from the changed item back to its source: character 7 with item 310 leads to
    // item 300. The wildcards 0xFFFF, 9999 and 255 work here too.
    EXPECT_EQ(table.findSameChange(7, 310, 2)->srcItemId, 300);
    EXPECT_NE(table.findSameChange(0xFFFF, 9999, 255), nullptr);
    EXPECT_EQ(table.findSameChange(8, 9999, 255), nullptr);

    // Without a name no flag is raised, although a null name matches any row in find.
    table.setWornFlag(1, nullptr, 255);
    EXPECT_FALSE(m_app.checkFlag(95));
    table.setWornFlag(1, "Hat1", 255);
    EXPECT_TRUE(m_app.checkFlag(95));
    m_app.setFlag(96);
    // Clearing goes by character alone: 95 and 96 belong to two rows of character 1, one of them
    // without textB.
    table.clearWornFlags(1);
    EXPECT_FALSE(m_app.checkFlag(95));
    EXPECT_FALSE(m_app.checkFlag(96));
}

TEST_F(TableFixture, AttachTransforms) {
    auto transform = [](int id, const S& model, const S& point, const S& t, const S& r, const S& s) {
        return row("AttachTransformData", {{"id", N{id}}, {"modelName", model}, {"pointName", point}, {"translation", t},
                                           {"rotation", r}, {"scale", s}});
    };
    writeRows("t_attach", {transform(1, "", "hand", "1 2 3", "0 0 90", "2 1 1"), transform(1, "ab", "HAND", "0 0 0", "0 0 0", "1 1 1"),
                           transform(1, "model_b", "hand", "0 0 0", "0 0 0", "3 3 3"), transform(2, "m", "", "0 0 0", "0 0 0", "1 1 1")});
    AttachEquipTable table;
    const auto* t = table.findTransform(1, "Hand", nullptr);
    ASSERT_NE(t, nullptr);
    // (1, 0, 0) as a row vector: the first row, (0, 2, 0) before the translation.
    const float* m = t->matrix;
    EXPECT_NEAR(m[0], 0.0f, 1e-6f);
    EXPECT_NEAR(m[1], 2.0f, 1e-6f);
    EXPECT_NEAR(m[2], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(m[12], 1.0f);
    EXPECT_FLOAT_EQ(m[14], 3.0f);
    EXPECT_FLOAT_EQ(m[15], 1.0f);
    // (0, 1, 0) turns to (-1, 0, 0).
    EXPECT_NEAR(m[4], -1.0f, 1e-6f);
    // An exact model name beats the earlier general rows. An unmatched long name falls back to the
    // later general row, "ab", whose name is too short to count; the short "abc" gets row 0, just
    // as a null name does.
    EXPECT_EQ(table.findTransform(1, "hand", "MODEL_B"), &table.transformRows[2]);
    EXPECT_EQ(table.findTransform(1, "hand", "model_c"), &table.transformRows[1]);
    EXPECT_EQ(table.findTransform(1, "hand", "abc"), &table.transformRows[0]);
    // An empty point name finds nothing, even though the row's own point name is empty as well.
    EXPECT_EQ(table.findTransform(2, "", nullptr), nullptr);
}

}  // namespace
