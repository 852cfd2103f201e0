/*
 * Builds the notebook tables from small generated files and checks that each row kind reaches the
 * right array with its fields in the right place. A test first writes the file, then constructs
 * the table, which reads it at once and logs any rows beyond the counts in the header. The lookups
 * by id, index or name are then run on the finished arrays. The fish and fishing spot tables
 * differ from the others in keeping a record for each row of the file, whatever its kind.
 */
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TEST_F(TableFixture, BookAndSynopsisPages) {
    const std::vector<TblTool::Row> rows = {
        row("QSChapter", {{"id", N{1}}, {"name", S{"One"}}}),
        row("QSBook", {{"id", N{3}}, {"itemId", N{700}}, {"title", S{"Atlas"}}, {"scriptName", S{"bk_atlas"}},
                       {"text", S{"Maps"}}, {"value1", N{4}}, {"value2", N{5}}, {"collected", N{1}}}),
        row("QSCard", {{"id", N{9}}}),
    };
    writeRows("t_notebook", rows);
    // The same book row is written twice and both copies are kept, so loading does not merge equal
    // ids.
    writeRows("t_notesynp", {rows[1], rows[1]});
    NoteBookTable books;
    // The QSCard row in this file is passed over: it adds no book and does not stop the load.
    ASSERT_EQ(books.books.count(), 1u);
    const BookData& book = books.books[0];
    EXPECT_EQ(book.id, 3);
    EXPECT_EQ(book.itemId, 700);
    EXPECT_STREQ(book.scriptName.text(), "bk_atlas");
    EXPECT_STREQ(book.text.text(), "Maps");
    EXPECT_EQ(book.value2, 5);
    EXPECT_EQ(book.collected, 1);
    // Loading stores the script's name only; the script pointers are still null after
    // construction.
    EXPECT_EQ(book.script, nullptr);
    EXPECT_EQ(books.bookScript, nullptr);
    EXPECT_STREQ(books.chapters[0].name.text(), "One");
    NoteSynopsisTable synopsis;
    EXPECT_EQ(synopsis.books.count(), 2u);
    EXPECT_EQ(synopsis.chapters.count(), 0u);
}

TEST_F(TableFixture, NotebookOverCountNamesItsTable) {
    struct Case {
        const char* file;
        const char* kind;
        const char* message;
    } cases[] = {
        {"t_notebook", "QSBook", "NoteBookTable():構造体件数をオーバーした。\n"},
        {"t_notesynp", "QSChapter", "NoteSynopsisTable():構造体件数をオーバーした。\n"},
        {"t_notecard", "QSCard", "NoteCardTable():構造体件数をオーバーした。\n"},
        {"t_notehelp", "QSHelp", "NoteHelpTable():構造体件数をオーバーした。\n"},
        {"t_notechar", "TopPageData", "NoteCharsTable():構造体件数をオーバーした。\n"},
        {"t_notecook", "QSCoolVoice", "NoteCookTable():構造体件数をオーバーした。\n"},
        {"t_notemons", "QSMons", "NoteMonsTable():構造体件数をオーバーした。\n"},
    };
    for (const Case& c : cases) {
        TblTool::Table table;
        table.rows = {row(c.kind, {}), row(c.kind, {})};
        // With computedKinds off, the header keeps the count given here. It announces one row
        // while the file holds two, so the second row is one too many.
        table.computedKinds = false;
        table.kinds = {{c.kind, 1}};
        writeTable(c.file, table);
    }
    // The log is emptied after the files are written, so the messages checked below can come only
    // from the constructors.
    m_log.clear();
    {
        NoteBookTable books;
        NoteSynopsisTable synopsis;
        NoteCardTable cards;
        NoteHelpTable helps;
        NoteCharsTable chars;
        NoteCookTable cook;
        NoteMonsTable mons;
        // Seven tables with one record each: the surplus row does not enlarge its array.
        EXPECT_EQ(books.books.count() + synopsis.chapters.count() + cards.cards.count() + helps.helps.count() +
                      chars.topPage.count() + cook.coolVoices.count() + mons.enemies.count(),
                  7u);
    }
    for (const Case& c : cases) {
        EXPECT_TRUE(logged(1, c.message)) << c.file;
    }
}

TEST_F(TableFixture, CharacterPagesAndPortraits) {
    std::vector<TblTool::Row> rows;
    // Twenty chapters first take none of the portraits' room.
    for (int i = 0; i < 20; ++i) {
        rows.push_back(row("QSChapter", {{"id", N{i}}}));
    }
    for (int i = 0; i < 10; ++i) {
        // altFlag alternates with the index, giving even entries 0 and odd entries 1. Entries 0
        // and 1 below therefore show both treatments of altPicture.
        rows.push_back(row("TopPageData", {{"charId", N{i}}, {"picture", S{"P" + std::to_string(i)}}, {"altFlag", N{i % 2}},
                                           {"altPicture", S{"Q" + std::to_string(i)}}}));
    }
    TblTool::NamedValues page = {{"value0", N{1}}, {"value3", N{4}}, {"name", S{"Rean"}}, {"value5", N{5}},
                                 {"text5", S{"sixth"}}, {"caption0", S{"c0"}}, {"detail0", S{"d0"}},
                                 {"caption3", S{"c3"}}, {"detail3", S{"d3"}}};
    rows.push_back(row("QSChar", page));
    // This is the eleventh portrait row against a header count of 10. It is dropped and causes the
    // message expected below.
    rows.push_back(row("TopPageData", {{"picture", S{std::string(200, 'x')}}}));
    TblTool::Table table;
    table.rows = rows;
    table.computedKinds = false;
    // The chapters are counted separately from the portraits, so twenty of them must not use up
    // any of the ten portrait places.
    table.kinds = {{"QSChapter", 20}, {"TopPageData", 10}, {"QSChar", 1}};
    writeTable("t_notechar", table);
    NoteCharsTable chars;
    ASSERT_EQ(chars.getTopPageCount(), 10u);
    for (std::uint32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(chars.getTopPage(i)->charId, i);
    }
    // The index equals the count here, one past the last entry, and gives null.
    EXPECT_EQ(chars.getTopPage(10), nullptr);
    // The loader puts the prefix I_NOTE_FRIEND_ before the picture name in the file. For
    // altPicture it does so only when altFlag is set.
    EXPECT_STREQ(chars.getTopPage(0)->picture.text(), "I_NOTE_FRIEND_P0");
    EXPECT_STREQ(chars.getTopPage(0)->altPicture.text(), "Q0") << "altFlag 0 keeps the second string";
    EXPECT_STREQ(chars.getTopPage(1)->altPicture.text(), "I_NOTE_FRIEND_Q1");
    EXPECT_TRUE(logged(1, "NoteCharsTable():構造体件数をオーバーした。\n"));
    ASSERT_EQ(chars.characters.count(), 1u);
    const NoteCharsTable::NoteCharData& c = chars.characters[0];
    EXPECT_EQ(c.values[3], 4);
    EXPECT_EQ(c.value5, 5);
    EXPECT_STREQ(c.name.text(), "Rean");
    EXPECT_STREQ(c.texts[5].text(), "sixth");
    EXPECT_STREQ(c.captions[3].text(), "c3");
    EXPECT_STREQ(c.details[0].text(), "d0");
    EXPECT_STREQ(c.details[3].text(), "d3");

    // A portrait name longer than the buffer is cut to 127 characters.
    table.rows = {row("TopPageData", {{"picture", S{std::string(200, 'x')}}})};
    table.computedKinds = true;
    writeTable("t_notechar", table);
    NoteCharsTable cut;
    // The prefix has 14 characters and the name 200, together 214. The cut applies to the joined
    // string, so 113 characters of the name remain.
    EXPECT_EQ(std::strlen(cut.getTopPage(0)->picture.text()), 127u);
}

TEST_F(TableFixture, CookingRecipesAndVoices) {
    // First and last array cells are filled, such as ingredient0 and ingredient7 or value0 and
    // value47, so an array read too short or shifted by one would show.
    TblTool::NamedValues recipe = {{"name", S{"Stew"}}, {"recipeIndex", N{7}}, {"ingredient0", N{300}},
                                   {"count0", N{2}},    {"ingredient7", N{9999}}, {"dish0", N{400}},
                                   {"dishText0", S{"ok"}}, {"dishNote2", S{"best"}}, {"dish2", N{402}},
                                   {"value0", N{1}},    {"value47", N{48}}};
    writeRows("t_notecook", {row("QSCoolVoice", {{"charId", N{5}}, {"value7", N{77}}}), row("QSCook", recipe)});
    NoteCookTable cook;
    ASSERT_EQ(cook.recipes.count(), 1u);
    const NoteCookTable::CookData& r = cook.recipes[0];
    EXPECT_STREQ(r.name.text(), "Stew");
    EXPECT_EQ(r.recipeIndex, 7);
    EXPECT_EQ(r.ingredientItems[0], 300);
    EXPECT_EQ(r.ingredientCounts[0], 2);
    // The last ingredient has an item number but no count. The number is stored as it stands.
    EXPECT_EQ(r.ingredientItems[7], 9999);
    EXPECT_EQ(r.resultItems[0], 400);
    EXPECT_EQ(r.resultItems[2], 402);
    EXPECT_STREQ(r.resultTexts[0].text(), "ok");
    EXPECT_STREQ(r.resultNotes[2].text(), "best");
    EXPECT_EQ(r.values48[0], 1);
    EXPECT_EQ(r.values48[47], 48);
    EXPECT_EQ(cook.coolVoices[0].charId, 5);
    EXPECT_EQ(cook.coolVoices[0].values[7], 77);
}

TEST_F(TableFixture, FishRecordsFollowTheRows) {
    // The group values tell their own position: the tens digit is the index plus one and the units
    // digit stands for the letter, A being 0 and D being 3. So 33 belongs in groupD[2], and a
    // value in the wrong place is easy to recognise.
    TblTool::NamedValues carp = {{"id", N{1}},         {"name", S{"Carp"}},   {"listed", N{1}},     {"short2", N{3}},
                                 {"param16", N{17}},   {"availFlag2", N{50}}, {"weight11", N{-2}},  {"groupA0", N{10}},
                                 {"groupB0", N{11}},   {"groupC0", N{12}},    {"groupD0", N{13}},   {"groupA2", N{30}},
                                 {"groupD2", N{33}},   {"note", S{"river"}}};
    writeRows("t_notefish", {row("QSFish", carp), row("QSFish", {{"id", N{48}}, {"listed", N{1}}}),
                             row("fish_pnt", {}), row("QSFish", {{"id", N{2}}, {"listed", N{0}}})});
    NoteFishTable fish;
    // Four records for four rows: the array follows the row number, and the fish_pnt row takes a
    // place as well.
    ASSERT_EQ(fish.fish.count(), 4u);
    // The third row is a spot: its record stays zero and id 0 finds nothing.
    EXPECT_EQ(fish.fish[2].id, 0);
    // Record 2 has id 0 because it was not filled, so 0 has to be refused as a search key.
    // Otherwise this lookup would return the empty record.
    EXPECT_EQ(fish.find(0), nullptr);
    // Of the three fish rows, id 1 is counted, id 48 is left out although it is listed, and id 2
    // has listed set to 0.
    EXPECT_EQ(fish.countListedFish(), 1u) << "id 48 and unlisted fish are not counted";
    const NoteFishTable::FishData* r = fish.find(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shorts[2], 3);
    EXPECT_EQ(r->params[16], 17u);
    EXPECT_EQ(r->availFlag2, 50);
    EXPECT_EQ(r->weights[11], -2);
    // The groups are stored transposed.
    EXPECT_EQ(r->groupA[0], 10u);
    EXPECT_EQ(r->groupB[0], 11u);
    EXPECT_EQ(r->groupC[0], 12);
    EXPECT_EQ(r->groupD[0], 13);
    EXPECT_EQ(r->groupA[2], 30u);
    EXPECT_EQ(r->groupD[2], 33);
    EXPECT_STREQ(r->note.text(), "river");

    // Here the roles are reversed: the QSFish row leaves record 0 empty and the spot is record 1.
    writeRows("t_fish", {row("QSFish", {}), row("fish_pnt", {{"id", N{0xFFFF}}, {"value1", N{1}}, {"catchCap", N{5}},
                                                              {"fixedFish", N{-1}}, {"present47", N{1}}})});
    FishPointDataTable spots;
    ASSERT_EQ(spots.points.count(), 2u);
    EXPECT_EQ(spots.find(0), nullptr);
    // 0xFFFF is an ordinary id here and must be compared as an unsigned 16-bit value.
    const FishPointDataTable::FishPointData* spot = spots.find(0xFFFF);
    ASSERT_EQ(spot, &spots.points[1]);
    EXPECT_EQ(spot->zero, 0);
    EXPECT_EQ(spot->value1, 1);
    EXPECT_EQ(spot->catchCap, 5);
    EXPECT_EQ(spot->fixedFish, -1);
    EXPECT_EQ(spot->fishPresent[47], 1);
    EXPECT_EQ(spot->fishPresent[46], 0);
}

TEST_F(TableFixture, EnemyNamesAndAliases) {
    // The QSChapter row adds no enemy, which leaves three. Two of those name another enemy in
    // aliasOf and so also produce an alias entry.
    writeRows("t_notemons", {row("QSChapter", {{"id", N{1}}}),
                             row("QSMons", {{"name", S{"m_wolf"}}, {"flags", N{5}}}),
                             row("QSMons", {{"name", S{"m_wolf2"}}, {"aliasOf", S{"m_wolf"}}, {"value4", N{4}}}),
                             row("QSMons", {{"name", S{"m_wolf3"}}, {"aliasOf", S{"m_wolf"}}})});
    NoteMonsTable mons;
    EXPECT_EQ(mons.enemies.count(), 3u);
    EXPECT_EQ(mons.findByName("m_wolf")->flags, 5);
    EXPECT_EQ(mons.findByName("m_wolf2")->value4, 4);
    // Names are compared whole; the beginning of a name does not match.
    EXPECT_EQ(mons.findByName("m_wol"), nullptr);
    EXPECT_EQ(mons.findByName(nullptr), nullptr);
    ASSERT_EQ(mons.aliases.count(), 2u) << "an empty alias adds none";
    // The second argument makes no difference when an alias exists. It decides only what a name
    // without one returns.
    EXPECT_STREQ(mons.resolveAlias("m_wolf2", true), "m_wolf");
    EXPECT_STREQ(mons.resolveAlias("m_wolf3", false), "m_wolf");
    const char* plain = "m_wolf";
    // Without an alias, false hands back the caller's own pointer and true gives null. The
    // comparison is by address, so a returned copy of the text would fail.
    EXPECT_EQ(mons.resolveAlias(plain, false), plain);
    EXPECT_EQ(mons.resolveAlias(plain, true), nullptr);
    EXPECT_EQ(mons.resolveAlias(nullptr, false), nullptr);
}

}  // namespace
