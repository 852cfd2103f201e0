// The school-grade, quest-query, character-note and note-count commands on
// the application, its quest manager and a quest table written by tools/tbl.
#include <iterator>
#include <tuple>

#include "game/app/kx3_app_save_areas.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/title/quest_table_rows.h"

namespace {

using ScriptTest::ScriptCommandFixture;

class QuestNoteCommandsTest : public ScriptCommandFixture {
protected:
    QuestNoteCommandsTest() : ScriptCommandFixture("quests") {}
    void TearDown() override {
        m_app.getQuestManager().reset(nullptr);
        m_table.reset();
        ScriptFixture::TearDown();
    }
    void loadQuests(const std::vector<TblTool::Row>& rows) {
        ASSERT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        m_app.getQuestManager().reset(m_table.get());
    }

    std::unique_ptr<QuestTable> m_table;
};

// Grades 1-3 at 0, 100 and 300 points: points are capped at 300, the grade
// follows the points but never falls; 0 and 1 touch the grade alone.
TEST_F(QuestNoteCommandsTest, TheGradePointsRule) {
    loadQuests({QuestTest::levelRow(1, 0), QuestTest::levelRow(2, 100), QuestTest::levelRow(3, 300)});
    struct Case {
        const char* command;
        std::int32_t grade;
        std::int32_t points;
    };
    const Case cases[] = {
        {"school_grade 2 150", 2, 150},
        {"school_grade 3 40", 2, 190},
        {"school_grade 2 5000", 3, 300},      // capped
        {"school_grade 2 50", 3, 50},          // a lower grade leaves the grade
        {"school_grade 0 2", 5, 50},           // the grade alone, no cap
        {"school_grade 1 1", 1, 50},
        {"school_grade 3 0xFFFFFFF0", 3, 300}, // summed wide, then capped
        {"school_grade 9 7", 3, 300},
    };
    for (const Case& c : cases) {
        (void)run(std::string("  ") + c.command);
        EXPECT_EQ(m_app.getWork(18), c.grade) << c.command;
        EXPECT_EQ(m_app.getWork(19), c.points) << c.command;
    }
}

TEST_F(QuestNoteCommandsTest, QuestQueries) {
    loadQuests({TblTool::schemaRow("QSTitle", {{"id", std::int64_t{5}}, {"param", std::int64_t{12}}}),
                TblTool::schemaRow("QSTitle", {{"id", std::int64_t{6}}, {"param", std::int64_t{0xFFFE}}})});
    QuestMgr& quests = m_app.getQuestManager();
    quests.setState(5, QuestMgr::kAccepted);
    quests.addStep(6, 3);
    // Sub-command 0 takes the u16, 2 the typed operand; other modes write nothing.
    EXPECT_EQ(run("  quest_query 5 0 2 2"), 1);
    EXPECT_EQ(run("  quest_query 6 0 2 2"), 0);
    EXPECT_EQ(run("  quest_query 6 2 5 2 2"), 1) << "the typed quest replaces the u16";
    EXPECT_EQ(run("  quest_query 5 3\n  quest_query 5 0 2 1"), 12) << "another mode writes nothing";
    EXPECT_EQ(run("  quest_query 6 1 3 2"), 1);
    EXPECT_EQ(run("  quest_query 6 1 4 2"), 0);
    EXPECT_EQ(run("  quest_query 5 3\n  quest_query 6 1 3 0"), 12);
    EXPECT_EQ(run("  quest_query 5 3"), 12);
    EXPECT_EQ(run("  quest_query 0 4 6"), -2) << "the signed param";
    EXPECT_EQ(run("  quest_query 9 3"), 0);
    EXPECT_EQ(run("  quest_query 5 3\n  quest_query 5 8"), 12);
}

TEST_F(QuestNoteCommandsTest, NoteBitsCountersAndCounts) {
    (void)run("  chara_note 10 40 0x3\n  chara_note 11 40 0x1");
    EXPECT_EQ(m_app.findMonsterNoteValue(40), 2);
    (void)run("  chara_note 5 3 0x200\n  chara_note 5 48 0x100\n  chara_note 5 0xFFFF 0x400");
    EXPECT_EQ(m_app.getCounter(3), 0x600u);
    EXPECT_EQ(m_app.getCounter(47), 0x400u) << "0xFFFF reaches all 48";
    // The party-group bit: group mask 2 tests bit 8, 1 bit 9, 4 bit 10; the
    // groups' own works differ, so the masks stay as they are.
    m_app.setWork(94, 10);
    m_app.setWork(95, 11);
    m_app.setWork(96, 12);
    m_app.setWork(92, 1);
    EXPECT_EQ(run("  chara_note 6 3"), 1);
    m_app.setWork(92, 2);
    EXPECT_EQ(run("  chara_note 6 3"), 0);
    EXPECT_EQ(run("  chara_note 6 60"), 0);
    (void)run("  chara_note 1 7 0x1");
    EXPECT_EQ(run("  note_count 15"), 0) << "an unknown kind leaves 0";
    EXPECT_EQ(run("  note_count 20"), 0);
    EXPECT_EQ(run("  note_count 10"), 0);
}

// Fish kinds count when the notebook lists them and either their record
// holds a catch or their counter has a bit of the party group in play.
TEST_F(QuestNoteCommandsTest, CaughtFishKindsByRecordOrGroupBit) {
    TblTool::Table fish;
    for (std::int64_t id = 0; id < 5; ++id) {
        fish.rows.push_back(TblTool::schemaRow("QSFish", {{"id", id}, {"listed", std::int64_t{id == 4 ? 0 : 1}}}));
    }
    writeFile("data/text/dat/t_notefish.tbl", TblTool::writeTable(fish));
    NoteFishTable table;
    m_app.getTables().noteFish = &table;
    EXPECT_EQ(run("  note_count 40"), 0);
    // Fish 0: a catch in its record (counter 0 of the record's 64).
    std::uint8_t* records = m_app.getSaveAreas()->applicationTables + KX3App::SaveAreas::kFishRecordsByte;
    records[22] = 1;
    // Fish 1: bit 0 counts for every group; fish 2: group 1's bit 9; fish
    // 3: group 2's bit 8; fish 4 is not listed.
    (void)run("  chara_note 5 1 0x1\n  chara_note 5 2 0x200\n  chara_note 5 3 0x100\n  chara_note 5 4 0x1");
    m_app.setWork(94, 10);
    m_app.setWork(95, 11);
    m_app.setWork(96, 12);
    m_app.setWork(92, 1);
    EXPECT_EQ(run("  note_count 40"), 3) << "group 1: fish 0, 1 and 2";
    m_app.setWork(92, 2);
    EXPECT_EQ(run("  note_count 40"), 3) << "group 2: fish 0, 1 and 3";
    m_app.setWork(92, 4);
    EXPECT_EQ(run("  note_count 40"), 2);
    m_app.getTables().noteFish = nullptr;
    EXPECT_EQ(run("  note_count 40"), 0) << "no notebook, no fish";
}

// Pages of t_notechar: character 3 with two pieces and, for the 0x2000
// variant, one more; character 4 with one; character 5's page is left out
// of the totals. Each reveal stores the known bit with the pieces and their
// unread marks, queues a notice per new piece of one character, and logs
// the totals over the pages counted; revealing every piece gets trophy 7.
TEST_F(QuestNoteCommandsTest, RevealsStoreTheirPiecesQueueNoticesAndCountTheTotals) {
    using N = std::int64_t;
    m_app.resetGameData();  // a new game's free character-note entries
    const GameAppTest::StoreFixture store;
    TblTool::Table chars;
    for (const auto& [id, pieces, flags] :
         {std::tuple{N{3}, N{512}, N{0}}, std::tuple{N{4}, N{256}, N{0}}, std::tuple{N{5}, N{1024}, N{1}},
          std::tuple{N{3}, N{256}, N{2}}}) {
        chars.rows.push_back(TblTool::schemaRow(
            "QSChar", {{"value0", id}, {"value1", N{0}}, {"value2", pieces}, {"value3", flags}, {"name", std::string("p")}}));
    }
    writeFile("data/text/dat/t_notechar.tbl", TblTool::writeTable(chars));
    // The application's tables free it.
    m_app.getTables().noteChars = new NoteCharsTable();
    ASSERT_EQ(m_app.getTables().noteChars->characters.count(), 4u);
    UIItem_ActiveNoticeLog& notices = m_field.m_notices;
    struct Case {
        const char* command;
        std::uint16_t character;
        std::uint16_t stored;
        std::vector<std::int32_t> notices;
        const char* log;
    };
    const Case cases[] = {
        // A piece without the known bit: stored with it and its unread mark.
        {"chara_note 0 3 0x100", 3, 0x105, {0x100}, "人物情報 chrid[3][0x100] 2/4 人物 1/3  notice:0\n"},
        // Known already and the first piece held: only the second is new.
        {"chara_note 0 3 0x301", 3, 0x30D, {0x200}, "人物情報 chrid[3][0x301] 3/4 人物 2/3  notice:0\n"},
        // The variant reaches only its own page of character 3.
        {"chara_note 0 3 0x2400", 3, 0x271D, {0x400}, "人物情報 chrid[3][0x2400] 3/4 人物 2/3  notice:0\n"},
        // Every page at once, the left-out one too; no notices.
        {"chara_note 0 0xFFFF 0x100", 4, 0x105, {}, "人物情報 chrid[65535][0x100] 4/4 人物 3/3  notice:0\n"},
    };
    for (const Case& c : cases) {
        notices.clear();
        EXPECT_FALSE(m_app.isTrophyReported(7)) << c.command;
        (void)run(std::string("  ") + c.command);
        EXPECT_EQ(m_app.findMappedId(c.character), c.stored) << c.command;
        std::vector<std::int32_t> queued;
        for (std::uint32_t n = 0; n < notices.count(); ++n) {
            EXPECT_EQ(notices.peek(n)->kind, 0);
            EXPECT_EQ(notices.peek(n)->id, c.character);
            queued.push_back(notices.peek(n)->count);
        }
        EXPECT_EQ(queued, c.notices) << c.command;
        EXPECT_TRUE(logged(0, c.log)) << c.command;
    }
    EXPECT_EQ(m_app.findMappedId(5), 0x105) << "the left-out page is revealed too";
    EXPECT_TRUE(m_app.isTrophyReported(7)) << "every counted piece revealed";
    EXPECT_EQ(run("  note_count 10"), 4);
}

// A recipe counts as learned with both 0x100 and 0x200 and one of 0x1000,
// 0x2000 and 0x4000; a book of t_notebook counts while the party holds its
// item.
TEST_F(QuestNoteCommandsTest, LearnedRecipesAndHeldBooksAreCounted) {
    using N = std::int64_t;
    struct Recipe {
        std::uint32_t word;
        bool learned;
    };
    const Recipe recipes[] = {{0x1300, true},  {0x2300, true},  {0x4300, true},  {0x7300, true},
                              {0x0300, false}, {0x1100, false}, {0x1200, false}, {0x8300, false}};
    std::int32_t learned = 0;
    for (std::uint32_t n = 0; n < std::size(recipes); ++n) {
        m_app.setRecipeWord(n, recipes[n].word);
        learned += recipes[n].learned ? 1 : 0;
    }
    EXPECT_EQ(run("  note_count 20"), learned);

    TblTool::Table books;
    for (const N item : {N{500}, N{501}, N{502}}) {
        books.rows.push_back(TblTool::schemaRow("QSBook", {{"id", item - 499}, {"itemId", item}, {"title", std::string("b")}}));
    }
    writeFile("data/text/dat/t_notebook.tbl", TblTool::writeTable(books));
    // The application's tables free both.
    auto* notebook = new NoteBookTable();
    m_app.getTables().noteBook = notebook;
    ASSERT_EQ(notebook->books.count(), 3u);
    TblTool::Table rows;
    for (const N item : {N{500}, N{501}, N{502}, N{600}}) {
        rows.rows.push_back(TblTool::schemaRow("item", {{"id", item}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}}));
    }
    writeFile("data/text/dat/t_item.tbl", TblTool::writeTable(rows));
    m_app.getTables().item = new ItemTable();
    EXPECT_EQ(run("  note_count 30"), 0) << "none held";
    for (const auto& [item, count] : {std::pair{501, 1u}, std::pair{502, 3u}, std::pair{600, 1u}}) {
        ASSERT_EQ(items().addPartyItem(static_cast<std::uint16_t>(item), count), count) << item;
    }
    EXPECT_EQ(run("  note_count 30"), 2) << "books 2 and 3, once each";
    m_app.getTables().noteBook = nullptr;
    EXPECT_EQ(run("  note_count 30"), 0) << "no notebook, no books";
    m_app.getTables().noteBook = notebook;
    items().clearPartyItems();
}

TEST_F(QuestNoteCommandsTest, EveryCommandReadsItsOperands) {
    const std::string lines =
        "  school_grade 0 1\n  school_grade 7 1\n  quest_query 1 0 1 2\n  quest_query 1 1 2 2\n"
        "  quest_query 1 2 3 1 2\n  quest_query 1 3\n  quest_query 1 4 5\n  quest_query 1 9\n"
        "  chara_note 0 0xFFFF 0\n  chara_note 1 1 1\n  chara_note 2 \"enemy\" 0\n  chara_note 5 1 1\n"
        "  chara_note 6 1\n  chara_note 10 1 1\n  chara_note 11 1 1\n  chara_note 3\n"
        "  note_count 0\n  note_count 10\n  note_count 20\n  note_count 30\n  note_count 40\n";
    (void)run(lines);
    EXPECT_TRUE(logged(0, "人物情報 chrid[65535][0x0] 0/0 人物 0/0  notice:0\n"));
    expectRoundTrip(lines);
    expectCutCommandEnds(m_script, m_thread, "quest_query 1 2 3 1 2");
}

}  // namespace
