/*
 * Checks the lookups of the text, name, name change and name visibility tables on small files
 * written by each test. A test writes its rows first and then constructs the table, which loads
 * them. Row order matters throughout, since several rows can fit one request and the first that
 * fits answers. The name change table also asks the application's flags at each lookup, so flags
 * set after loading still change its answers.
 */
#include "game/tables/text_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using V = TblTool::Value;

// Only the id, name and model vary. The fixed values are read back in NameTableLookups, where
// offsetY arrives as m_offset[1]. The talkName is the four letters "null", not a missing string.
TblTool::Row nameRow(int id, const std::string& name, const std::string& model) {
    return row("NameTableData", {{"id", std::int64_t{id}}, {"name", name}, {"model", model},
                                 {"talkName", std::string("null")}, {"offsetY", 1.5}, {"valueA", std::int64_t{-3}},
                                 {"presenceFlag", std::int64_t{8703}}});
}

TEST_F(TableFixture, TextTableFindsTheFirstRowOfAnId) {
    writeRows("t_text", {row("TextTableData", {{"id", std::int64_t{7}}, {"text", std::string("first")}}),
                         row("TextTableData", {{"id", std::int64_t{7}}, {"text", std::string("second")}}),
                         row("TextTableData", {{"id", std::int64_t{8}}, {"text", std::string("")}}),
                         row("NameVis", {{"name", std::string("other kind")}})});
    TextTable table;
    EXPECT_STREQ(table.find(7), "first");
    // Ids compare as signed 16-bit values.
    EXPECT_STREQ(table.find(7 + 65536), "first");
    // A row with empty text still counts as found: the result is an empty string, and null is kept
    // for ids without a row.
    ASSERT_NE(table.find(8), nullptr);
    EXPECT_STREQ(table.find(8), "");
    EXPECT_EQ(table.find(0), nullptr);  // the empty record of the other row never matches
}

TEST_F(TableFixture, NameTableLookups) {
    writeRows("t_name", {nameRow(-1, "nobody", "N000"), nameRow(1, "Hero", "ABC*"), nameRow(2, "Plain", "abc"),
                         nameRow(3, "Variant", "XCC_B01"), nameRow(4, "Lone", "XCC_Z99"), nameRow(5, "Base", "CC_B01"),
                         nameRow(6, "Any", "*")});
    NameTable table;
    // The file has a row with id -1, yet a lookup by id refuses that number. The row can still be
    // reached through its model, as the "N000" case below shows.
    EXPECT_EQ(table.find(-1), nullptr);
    EXPECT_EQ(table.findName(-1), nullptr);
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_STREQ(table.findName(1), "Hero");
    EXPECT_FLOAT_EQ(table.find(1)->m_offset[1], 1.5f);
    EXPECT_EQ(table.find(1)->m_valueA, -3);
    EXPECT_EQ(table.find(1)->m_presenceFlag, 8703);
    EXPECT_STREQ(table.find(1)->m_talkName.c_str(), "null");

    struct Case {
        const char* name;
        const char* expected;
    };
    // A model ending in "*" matches its text anywhere in the name and minds case, so "XABCX" gives
    // "Hero" but "ABc" does not. Without the star the whole name must match, ignoring case, so
    // "ABc" gives "Plain". "ABC" fits both rows and gets the earlier one. The bare "*" fits
    // everything and answers only because it is last.
    const Case cases[] = {
        {"XABCX", "Hero"}, {"ABC", "Hero"}, {"ABCD", "Hero"}, {"abc", "Plain"}, {"ABc", "Plain"},
        {"N000", "nobody"}, {"zzz", "Any"},
    };
    for (const Case& c : cases) {
        const NameTableData* found = table.findByName(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_STREQ(found->m_name.c_str(), c.expected) << c.name;
    }
    // Null finds nothing, even though the table has a "*" row.
    EXPECT_EQ(table.findByName(nullptr), nullptr);

    // The variant's base name drops the first character.
    ASSERT_NE(table.findBaseEntry(3), nullptr);
    // Row 3 has the model "XCC_B01"; without the X it is "CC_B01", the model of row 5.
    EXPECT_STREQ(table.findBaseEntry(3)->m_name.c_str(), "Base");
    // A model that is no variant leads back to its own row: "abc" is not shortened to "bc".
    EXPECT_STREQ(table.findBaseEntry(2)->m_name.c_str(), "Plain");
    EXPECT_EQ(table.findBaseEntry(99), nullptr);
}

TEST_F(TableFixture, VariantWithoutBaseGivesNull) {
    // The only row is the variant itself, so nothing can answer for "CC_Z99".
    writeRows("t_name", {nameRow(4, "Lone", "XCC_Z99")});
    NameTable table;
    EXPECT_EQ(table.findBaseEntry(4), nullptr);
}

TEST_F(TableFixture, NameChangeRowsAreGatedByFlags) {
    auto change = [](int id, const std::string& name, int restricted, int required, int excluding) {
        return row("NameChangeTableData", {{"id", std::int64_t{id}}, {"name", name}, {"restricted", std::int64_t{restricted}},
                                           {"requiredFlag", std::int64_t{required}}, {"excludingFlag", std::int64_t{excluding}}});
    };
    // All four rows share id 1, so only the flags and the restricted value choose between them. A
    // required flag of 0 shuts a row out for good, while an excluding flag of 0 excludes nothing.
    writeRows("t_namechange", {change(1, "never", 0, 0, 0), change(1, "excluded", 0, 10, 11), change(1, "plain", 0, 10, 0),
                               change(1, "restricted", 1, 10, 0)});
    // Flag 0 is set to prove that zero is not looked up as a flag: "never" still fails and "plain"
    // is still allowed.
    m_app.setFlag(0);
    NameChangeTable table;
    EXPECT_EQ(table.findName(1, 0), nullptr);
    m_app.setFlag(10);
    m_app.setFlag(11);
    // Flag 11 shuts out "excluded", so the next row that fits answers.
    EXPECT_STREQ(table.findName(1, 0), "plain");
    // The second argument must equal the row's restricted value, so "plain" is passed over here
    // although it comes earlier and its flag is set.
    EXPECT_STREQ(table.findName(1, 1), "restricted");
    m_app.resetFlag(11);
    // With flag 11 cleared, "excluded" fits again and wins by standing before "plain".
    EXPECT_STREQ(table.findName(1, 0), "excluded");
    EXPECT_EQ(table.findName(2, 0), nullptr);
}

TEST_F(TableFixture, NameVisFindsIgnoringCase) {
    writeRows("t_namevis", {row("NameVis", {{"name", std::string("name")}, {"value2", std::int64_t{2}}})});
    NameVisTable table;
    ASSERT_NE(table.find("NAME"), nullptr);
    // The field value2 is the second element of the array, index 1.
    EXPECT_EQ(table.find("NAME")->m_values[1], 2);
    EXPECT_EQ(table.find("other"), nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);
}

}  // namespace
