#include "tests/game/tables/every_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::TableFixture;

// One row of every kind the writer knows in every table file: each table
// finds its own rows among the others and skips the rest by their length.
// The sound-effect kind "se" is a part of many kind names and the button
// icons take every row, so those files hold their own kind only.
TEST_F(TableFixture, EveryTableBuildsFromOneGeneratedFolder) {
    std::vector<TblTool::Row> rows;
    for (const TblTool::Schema& schema : TblTool::allSchemas()) {
        rows.push_back(TableTest::row(schema.kind, {}));
    }
    for (const char* file : TableTest::kEveryTableFile) {
        writeRows(file, rows);
    }
    writeRows("t_se", {TableTest::row("se", {}), TableTest::row("se", {})});
    writeRows("t_voice", {TableTest::row("voice", {})});
    writeRows("t_dspicon", {TableTest::row("ButtonIcon", {}), TableTest::row("ButtonIcon", {})});
    m_log.clear();
    const std::uint64_t records = TableTest::buildEveryTable();
    EXPECT_GT(records, 100u);
    std::string disagreements;
    for (const std::string& line : m_log.lines()) {
        if (line.find("shorter than its fields") != std::string::npos) {
            disagreements += line;
        }
    }
    EXPECT_EQ(disagreements, "") << "a schema and its reader disagree";
    EXPECT_FALSE(logged(1, "runs past the end"));
    EXPECT_FALSE(logged(3, "ファイルが存在しません"));
}

TEST_F(TableFixture, EveryTableBuildsEmptyWithoutFiles) {
    EXPECT_EQ(TableTest::buildEveryTable(), 0u);
    EXPECT_TRUE(logged(3, "LoadTableData( data/text/dat/t_item.tbl ):ファイルが存在しません。\n"));
}

}  // namespace
