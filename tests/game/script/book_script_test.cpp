/*
 * Checks how a notebook table keeps the script of the book being read, with one script held at a
 * time. Loading a book stores the script in both the table and the book's row, loading the same
 * book again keeps it, and loading another replaces it. The fixture writes the script images and
 * the table file first, since each test's table is filled from that file as it is constructed.
 * Most checks go through the log, where loads and releases leave a line.
 */
#include "game/script/book_script.h"

#include "game/tables/notebook_tables.h"
#include "tests/game/script/script_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using ScriptTest::ScriptFixture;

class BookScriptTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The image's own name is the book's script name, as the compiler writes it.
        for (const char* book : {"bk_a", "bk_b"}) {
            writeFile(std::string("data/scripts/book/dat/") + book + ".dat",
                      assembled(std::string(".script ") + book + "\n.function Page\nPage:\n  end\n"));
        }
        TblTool::Table books;
        int id = 1;
        // The third book has a row but no script image, which makes its load fail.
        for (const char* name : {"bk_a", "bk_b", "bk_missing"}) {
            books.rows.push_back(TblTool::schemaRow(
                "QSBook", {{"id", std::int64_t{id++}}, {"itemId", std::int64_t{700}}, {"scriptName", std::string(name)}}));
        }
        writeFile("data/text/dat/t_notebook.tbl", TblTool::writeTable(books));
    }
};

TEST_F(BookScriptTest, SameBookLoadsOnceAndAnotherReplacesIt) {
    NoteBookTable table;
    ASSERT_EQ(table.books.count(), 3u);
    BookData& a = table.books[0];
    BookData& b = table.books[1];
    ASSERT_TRUE(loadBookScript(table, a));
    ASSERT_NE(a.script, nullptr);
    EXPECT_EQ(a.script, table.bookScript);
    EXPECT_TRUE(a.script->hasFunction("Page"));
    ASSERT_TRUE(loadBookScript(table, a));
    EXPECT_EQ(countLogged("本スクリプト読込 [data/scripts/book/dat/bk_a.dat]\n"), 1u);
    ASSERT_TRUE(loadBookScript(table, b));
    ASSERT_TRUE(loadBookScript(table, a));
    // Loads of a, b and a again make three. The repeated call for a added none.
    EXPECT_EQ(countLogged("本スクリプト読込 ["), 3u);
    EXPECT_STREQ(table.bookScript->m_name, "bk_a");
    releaseBookScript(table);
    EXPECT_TRUE(logged(2, "本スクリプト破棄 [bk_a]\n"));
    EXPECT_EQ(table.bookScript, nullptr);
}

TEST_F(BookScriptTest, FailedLoadLeavesNoScriptAndTheTableReleasesItsOwn) {
    {
        NoteBookTable table;
        BookData& missing = table.books[2];
        // A stale pointer that is not null, so the null expected below proves that the failed load
        // cleared it.
        missing.script = reinterpret_cast<ScriptScn*>(&table);
        EXPECT_FALSE(loadBookScript(table, missing));
        EXPECT_EQ(missing.script, nullptr);
        EXPECT_EQ(table.bookScript, nullptr);
        EXPECT_TRUE(logged(1, "Script::load: data/scripts/book/dat/bk_missing.dat がありません。\n"));
        // The next load makes a fresh script object.
        ASSERT_TRUE(loadBookScript(table, table.books[1]));
        EXPECT_NE(table.bookScript, nullptr);
        // Cleared just before the scope closes, so the release line checked next can only come
        // from the table's destructor.
        m_log.clear();
    }
    // The table's end released the script it held.
    EXPECT_TRUE(logged(2, "本スクリプト破棄 [bk_b]\n"));
    NoteBookTable empty;
    m_log.clear();
    releaseBookScript(empty);
    EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace
