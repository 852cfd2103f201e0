// The DLC loader over DLC folders written by tools/tbl: which folders and
// language variants it reads, what an excluding list keeps out, the fixed
// DLC items it adjusts, and the thread that runs it.
#include "game/title/screens/dlc_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "engine/core/thread.h"
#include "framework/core/file_system.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/small_tables.h"
#include "tests/game/missions/inventory_fixture.h"

namespace {

using namespace InventoryTest;

// Adds an attach table and an open file system to the inventory set-up, and keeps the tables that
// the loader fills.
class DlcLoaderFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        ASSERT_EQ(initFileSystem(), 0);
        // The file must exist before AttachEquipTable is constructed. Its single row, chrId 1, is
        // the first of the rows counted after a load.
        writeRows("t_attach", {row("AttachTableData", {{"chrId", N{1}}})});
        m_attach = std::make_unique<AttachEquipTable>();
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the attach table goes before the file system
        // closes.
        m_attach.reset();
        (void)termFileSystem();
        InventoryFixture::TearDown();
    }

    // data/dlc/<folder>/<number>/dat/<name>.tbl
    void writeDlcTable(std::uint32_t number, const std::string& name, const std::vector<TblTool::Row>& rows,
                       const std::string& folder = "text") {
        char digits[8];
        // Folder names have at least four digits, so number 1 becomes "0001".
        std::snprintf(digits, sizeof digits, "%04u", number);
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = m_root / "data" / "dlc" / folder / digits / "dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        // A failed write is reported, but the assertion leaves only this helper; the calling test
        // runs on.
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    // The number in the row is independent of the folder the table is written to. An excluding
    // value of 0 excludes no DLC.
    static TblTool::Row dlcRow(N number, N order, const char* name, N excluding = 0) {
        return row("dlc", {{"number", number}, {"sortKey", order}, {"name", S(name)}, {"related0", excluding}});
    }

    // Hands out plain pointers to tables the fixture owns, so the result must not outlive the
    // test. The language is read at the time of the call, so a test has to set it first. The
    // running flag is left for the thread test to fill in.
    DlcLoadTargets targets() {
        DlcLoadTargets t;
        t.dlc = &m_dlc;
        t.items = m_items.get();
        t.attach = m_attach.get();
        t.language = m_app.getLanguage();
        return t;
    }

    DlcTable m_dlc;
    std::unique_ptr<AttachEquipTable> m_attach;
};

TEST_F(DlcLoaderFixture, NoFoldersLeaveTheTablesAsTheyWere) {
    // The row count is taken before the load, since the base fixture has already filled the item
    // table.
    const std::uint32_t items = m_items->items.count();
    loadDlcContent(targets());
    EXPECT_EQ(0u, m_dlc.m_records.count());
    EXPECT_EQ(items, m_items->items.count());
    EXPECT_FALSE(logged(2, "load dlc data"));
}

TEST_F(DlcLoaderFixture, LoadsEveryFolderAndKeepsOutWhatAnEarlierLoadExcludes) {
    // 1 excludes 4, which is loaded after it: no effect. 2 excludes 1,
    // loaded before it: 2 brings nothing and is not counted as loaded, so 5,
    // which excludes 2, still loads.
    writeDlcTable(1, "t_dlc", {dlcRow(1, 30, "first", 4)});
    // The three items test different things: 4581 is one of the fixed items and belongs to owner
    // 3, kPotion repeats an id the table already has, and 4700 is simply new.
    writeDlcTable(1, "t_item", {item(4581, 150, 9, {{"ownerId", N{3}}}), item(kPotion, 0, 5), item(4700, 0, 9)});
    writeDlcTable(1, "t_attach", {row("AttachTableData", {{"chrId", N{2}}}), row("AttachTableData", {{"chrId", N{3}}})});
    writeDlcTable(2, "t_dlc", {dlcRow(2, 20, "second", 1)});
    writeDlcTable(2, "t_item", {item(4701, 0, 9)});
    writeDlcTable(4, "t_dlc", {dlcRow(4, 10, "fourth")});
    writeDlcTable(4, "t_item", {item(4614, 150, 9)});
    writeDlcTable(5, "t_dlc", {dlcRow(5, 20, "fifth", 2)});
    writeDlcTable(5, "t_attach", {row("AttachTableData", {{"chrId", N{5}}})});
    // 199 is the highest folder number that is read. The row in folder 200 must not appear, which
    // leaves five records from six folders.
    writeDlcTable(199, "t_dlc", {dlcRow(199, 0, "last")});
    writeDlcTable(200, "t_dlc", {dlcRow(200, 0, "beyond")});
    loadDlcContent(targets());

    ASSERT_EQ(5u, m_dlc.m_records.count());
    // Records end up sorted by sort key: 0, 10, 20, 20, 30. "second" and "fifth" share key 20 and
    // keep the order of their folders.
    const char* order[] = {"last", "fourth", "second", "fifth", "first"};
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_STREQ(order[n], m_dlc.m_records[n].name.c_str()) << n;
        // This holds for "second" too: an excluded DLC keeps its row and its available state, and
        // only its items and attachments stay out.
        EXPECT_EQ(DlcTable::kAvailable, m_dlc.m_records[n].state & DlcTable::kAvailable);
    }
    EXPECT_TRUE(logged(2, "load dlc data(2, second)\n"));
    EXPECT_EQ(nullptr, m_items->find(4701)) << "excluded by a DLC loaded before it";
    ASSERT_NE(nullptr, m_items->find(4700));
    EXPECT_EQ(9u, m_items->find(4700)->stackMax);
    EXPECT_EQ(99u, m_items->find(kPotion)->stackMax) << "an id the table has keeps its row";
    // One row from SetUp, two from DLC 1 and one from DLC 5 make four, so the row of DLC 5 is at
    // index 3.
    EXPECT_EQ(4u, m_attach->attachRows.count());
    EXPECT_EQ(5, m_attach->attachRows[3].chrId) << "5 excludes 2, which was never loaded";

    // The fixed DLC items: anyone may use them, with their element bits.
    const ItemData* first = m_items->find(4581);
    ASSERT_NE(nullptr, first);
    // The file gave this item owner 3, so the value shows that the loader replaced it.
    EXPECT_EQ(0xFFFF, first->action.ownerId);
    EXPECT_EQ(100, first->action.area);
    EXPECT_EQ(132, m_items->find(4614)->action.area);
    EXPECT_EQ(nullptr, m_items->find(4600)) << "ids without a row stay without one";
}

TEST_F(DlcLoaderFixture, LanguageVariantOnlyWhereItExists) {
    m_app.setLanguage(1);
    writeDlcTable(1, "t_dlc", {dlcRow(1, 0, "base only")});
    // Folder 3 has t_dlc in both variants and only the one of the language is read; reading both
    // would make four records instead of three.
    writeDlcTable(3, "t_dlc", {dlcRow(3, 1, "base")});
    writeDlcTable(3, "t_dlc", {dlcRow(3, 1, "traditional")}, "text_tc");
    writeDlcTable(3, "t_item", {item(4702, 0, 9)}, "text_tc");
    // Folder 4 holds a row that calls itself number 1. Its sort key 5 puts it behind the row with
    // key 0 from folder 1, so a lookup of 1 meets "base only" first.
    writeDlcTable(4, "t_dlc", {dlcRow(1, 5, "a second row of 1")});
    loadDlcContent(targets());
    m_app.setLanguage(0);
    ASSERT_EQ(3u, m_dlc.m_records.count());
    EXPECT_STREQ("base only", m_dlc.find(1)->name.c_str()) << "the first row of a number answers";
    EXPECT_STREQ("traditional", m_dlc.find(3)->name.c_str());
    EXPECT_NE(nullptr, m_items->find(4702));
}

TEST_F(DlcLoaderFixture, ThreadClearsItsFlagLast) {
    writeDlcTable(7, "t_dlc", {dlcRow(7, 0, "seventh")});
    writeDlcTable(7, "t_item", {item(4703, 0, 9)});
    // The flag is raised before the thread exists; if the thread raised it, the wait below could
    // end before the work had begun.
    std::atomic<bool> running{true};
    DlcLoadTargets t = targets();
    t.running = &running;
    Zizuz::PThreadCreateParams params(&checkDlcThreadMain);
    // The thread works on this local object through the pointer, so it has to stay alive until the
    // join.
    params.m_userData = &t;
    params.m_priority = 2;
    params.m_name = "CheckDlcThread";
    Zizuz::PThread thread;
    ASSERT_EQ(Zizuz::ZE_RESULT_NO_ERROR, Zizuz::PThread::create(&thread, params));
    // The lookups after this loop run before the join, so this flag alone must order the thread's
    // writes ahead of them. That is why it is read with acquire.
    while (running.load(std::memory_order_acquire)) {
        Zizuz::sleep(1);
    }
    // Everything the thread wrote is seen once the flag is.
    EXPECT_NE(nullptr, m_dlc.find(7));
    EXPECT_NE(nullptr, m_items->find(4703));
    // Starts at 1 so that the 0 checked below can only come from the join.
    std::uint32_t code = 1;
    EXPECT_EQ(Zizuz::ZE_RESULT_NO_ERROR, Zizuz::PThread::join(&thread, &code));
    EXPECT_EQ(0u, code);
}

}  // namespace
