// The notebook's item list: entry ids by kind, the moves and their wraps
// on a fresh press, the second level opening and closing, the cursor's
// place during both transitions, the squeeze of long labels and the entry
// a section opens on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/draw/custom_sprite.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/title/quest_mgr.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Action number the tests pass to setActionHoldFrames ahead of a downward move. The count stored
// with it decides the wrap in cursorDown: 30 frames keep the cursor on the last row, 1 frame sends
// it to row 0.
constexpr std::uint32_t kNoteListDown = 14;

// Fixture for lists filled by hand through addRow. The list stands at (100, 50), and the cursor
// positions expected below are worked out from that point, so moving it changes those numbers too.
class NoteItemListTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        m_list.init(window5());
        // A duration of 0 puts the list in place at once, so getCursorPosition can be checked
        // without running a move first.
        m_list.moveTo(100, 50, 0.0f, 0);
    }
    // Builds a key row from pairs of byte offset and value. Offsets count bytes while words holds
    // 16-bit values, so the offset is halved: {10, 14} lands in words[5]. Offsets should be even,
    // since 10 and 11 would write the same word.
    static NoteListRow row(std::initializer_list<std::pair<std::uint32_t, std::uint16_t>> values) {
        NoteListRow made;
        for (const auto& [byte, value] : values) {
            made.words[byte / 2] = value;
        }
        return made;
    }
    // Runs one second of list time in 20 steps of 0.05, enough for a level switch to end, after
    // which decide and cancel answer again. A failed ASSERT_TRUE leaves just this helper; the test
    // that called it goes on.
    void settle() {
        for (int n = 0; n < 20; ++n) {
            ASSERT_TRUE(m_list.update(0.05f));
        }
    }
    UIItem_NoteItemList m_list;
    NoteListRow m_rows[8];
};

TEST_F(NoteItemListTest, TheItemIdIsReadWhereTheKindKeepsIt) {
    // A different value at each offset makes the returned id show which word was read: 14 can only
    // come from byte 10, the place kind 4 uses.
    const NoteListRow r = row({{0, 11}, {2, 12}, {8, 13}, {10, 14}, {32, 15}});
    const struct {
        std::int16_t kind;
        std::uint16_t id;
    } cases[] = {{2, 11}, {3, 11}, {5, 11}, {7, 11}, {4, 14}, {6, 13}, {9, 15},
                 {11, 15}, {8, 12}, {10, 12}, {12, 12}, {1, 0xFFFF}, {13, 0xFFFF}};
    for (const auto& c : cases) {
        UIItem_NoteItemList::Entry entry;
        entry.kind = c.kind;
        entry.row = &r;
        EXPECT_EQ(UIItem_NoteItemList::getEntryItemId(&entry), c.id) << "kind " << c.kind;
        // Without a row there is nothing to read, so kinds that have an id fall back to 0xFFFF,
        // the answer kinds 1 and 13 give even with a row.
        entry.row = nullptr;
        EXPECT_EQ(UIItem_NoteItemList::getEntryItemId(&entry), 0xFFFF) << "no row, kind " << c.kind;
    }
}

TEST_F(NoteItemListTest, DownWrapsOnlyOnAFreshPress) {
    for (int n = 0; n < 5; ++n) {
        m_rows[n] = row({{0, static_cast<std::uint16_t>(n)}});
        ASSERT_TRUE(m_list.addRow(0, "entry", 5, &m_rows[n], false));
    }
    // Start on the last of five rows, where a further step down must either wrap or stay.
    m_list.cursorRow = 4;
    m_app->setActionHoldFrames(kNoteListDown, 30);
    // The call reports true although the row does not change, so its result does not tell whether
    // the cursor moved.
    EXPECT_TRUE(m_list.cursorDown());
    EXPECT_EQ(m_list.cursorRow, 4) << "a held repeat stays";
    // Each move scrolls the rows; the next waits for that frame.
    EXPECT_FALSE(m_list.cursorDown()) << "busy until the list has run a frame";
    // This frame ends the busy state left by the previous call; without it the next cursorDown
    // would be refused and the wrap not reached.
    ASSERT_TRUE(m_list.update(0.05f));
    m_app->setActionHoldFrames(kNoteListDown, 1);
    EXPECT_TRUE(m_list.cursorDown());
    EXPECT_EQ(m_list.cursorRow, 0) << "a fresh press wraps";
    ASSERT_TRUE(m_list.update(0.05f));
    m_app->setActionHoldFrames(kNoteListDown, 0);
    // From row 0 a page step overshoots the five entries and is held at the last index, 4, instead
    // of wrapping.
    EXPECT_TRUE(m_list.cursorRight());
    EXPECT_EQ(m_list.cursorRow, 4) << "page down on a short list";
}

// Walks decide and cancel through one opening and closing. During the opening both return -1; at
// rest 0 means the list dealt with the press itself and 1 hands it to the caller.
TEST_F(NoteItemListTest, TheSecondLevelOpensClosesAndBlocksMovesWhileSliding) {
    m_rows[0] = row({{0, 40}});
    m_rows[1] = row({{0, 41}});
    ASSERT_TRUE(m_list.addRow(0, "group", 1, &m_rows[0], false));
    ASSERT_TRUE(m_list.addRow(0, "empty group", 1, &m_rows[1], false));
    for (int n = 0; n < 3; ++n) {
        // The last argument names the group by its key, so the three members belong to the row
        // keyed 40 and the row keyed 41 has none.
        ASSERT_TRUE(m_list.addRow(1, "member", 3, &m_rows[2], false, 40));
    }
    m_list.cursorRow = 1;
    // decide returns 0 here just as it does for a group that opens, so listMode is what tells the
    // two apart.
    EXPECT_EQ(m_list.decide(), 0);
    EXPECT_EQ(m_list.listMode, 0) << "a group without members stays closed";
    EXPECT_EQ(m_list.transition, 0);

    m_list.cursorRow = 0;
    EXPECT_EQ(m_list.decide(), 0);
    EXPECT_EQ(m_list.listMode, 1);
    EXPECT_EQ(m_list.transition, 1);
    EXPECT_EQ(m_list.subCount, 3u);
    EXPECT_FALSE(m_list.cursorDown()) << "no moves while it slides";
    EXPECT_EQ(m_list.subCursorRow, 0);
    EXPECT_EQ(m_list.decide(), -1);
    EXPECT_EQ(m_list.cancel(), -1);
    // Set directly because cursor moves are refused during the slide; getCursorPosition must
    // already use the second level's row.
    m_list.subCursorRow = 2;
    UIItem::Vector2 at = m_list.getCursorPosition();
    EXPECT_FLOAT_EQ(at.getX(), 60.0f);
    // List y 50, two member rows of 50, the first member's offset 62 and the cursor's own 32 give
    // 244. The x of 60 lies 40 left of the list.
    EXPECT_FLOAT_EQ(at.getY(), 50.0f + 2 * 50.0f + 62.0f + 32.0f);
    settle();
    EXPECT_EQ(m_list.decide(), 1) << "at the second level confirm chooses";

    // Closing sets listMode to 0 at once and leaves transition 3 to run out, so the cursor is
    // placed by the main rows while the members are still sliding away.
    EXPECT_EQ(m_list.cancel(), 0);
    EXPECT_EQ(m_list.listMode, 0);
    EXPECT_EQ(m_list.transition, 3);
    m_list.cursorRow = 1;
    at = m_list.getCursorPosition();
    // One main row of 56 takes the place of the member rows of 50: 50 + 56 + 32 = 138.
    EXPECT_FLOAT_EQ(at.getY(), 50.0f + 56.0f + 32.0f);
    settle();
    EXPECT_EQ(m_list.cancel(), 1) << "leave the section";
}

TEST_F(NoteItemListTest, LongLabelsAreSqueezedOrCut) {
    // The cases sit around the steps for second-level labels: 18 characters keep full width, 19
    // and 20 get 0.9, 27 gets 0.8, and 28 is also cut to 24 characters plus three dots, which
    // makes 27 again.
    const struct {
        std::uint32_t length;
        float scale;
        bool cut;
    } cases[] = {{18, 1.0f, false}, {19, 0.9f, false}, {20, 0.9f, false}, {27, 0.8f, false}, {28, 0.8f, true}};
    for (const auto& c : cases) {
        // Emptying the list first keeps this case's rows at index 0 of both arrays, where the
        // checks look.
        m_list.clear();
        const std::string label(c.length, 'a');
        ASSERT_TRUE(m_list.addRow(1, label.c_str(), 3, nullptr, false));
        ASSERT_TRUE(m_list.addRow(0, label.c_str(), 2, nullptr, false));
        const UIItem_Text* second = m_list.extraEntries[0].label;
        ASSERT_NE(second, nullptr);
        EXPECT_FLOAT_EQ(second->scaleX, c.scale) << c.length;
        EXPECT_EQ(std::string(second->getText()), c.cut ? std::string(24, 'a') + "..." : label);
        EXPECT_FLOAT_EQ(m_list.entries[0].label->scaleX, 1.0f) << "main rows of kind 2 keep their width";
    }
    // Characters, not bytes: 28 two-byte letters are cut after 24 of them.
    m_list.clear();
    std::string wide;
    for (int n = 0; n < 28; ++n) {
        // Two bytes for one letter, so 28 letters take 56 bytes. The expected text keeps 48 bytes,
        // which is 24 letters; a cut at 24 bytes would leave 12.
        wide += "\xC3\xA9";
    }
    ASSERT_TRUE(m_list.addRow(1, wide.c_str(), 3, nullptr, false));
    EXPECT_EQ(std::string(m_list.extraEntries[0].label->getText()), wide.substr(0, 48) + "...");
}

// findEntryToSelect takes the page number and compares that page's remembered id with the entries'
// item ids. Page 2 finds its match among the second-level entries, the other pages tried here
// among the main ones.
TEST_F(NoteItemListTest, ASectionOpensOnItsRememberedEntry) {
    m_rows[0] = row({{0, 0xFFFF}});
    // Kind 6 keeps its id at byte 8 and kind 2 at byte 0, so the three main entries carry 21, 48
    // and 1.
    m_rows[1] = row({{8, 21}});
    m_rows[2] = row({{8, 48}});
    m_rows[3] = row({{0, 1}});
    ASSERT_TRUE(m_list.addRow(0, "chapter", 6, &m_rows[1], false));
    ASSERT_TRUE(m_list.addRow(0, "new", 6, &m_rows[2], false));
    ASSERT_TRUE(m_list.addRow(0, "route", 2, &m_rows[3], false));
    ASSERT_TRUE(m_list.addRow(1, "member", 3, &m_rows[3], false, 5));
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.entries[1]) << "nothing remembered: the unread entry";
    m_app->noteMemory.pages[0].entryId = 21;
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.entries[0]);
    // No entry has id 99, so the remembered value gives no match and work 92 decides: its value 2
    // leads to the entry with id 1.
    m_app->noteMemory.pages[0].entryId = 99;
    m_app->setWork(92, 2);
    EXPECT_EQ(m_list.findEntryToSelect(0), &m_list.entries[2]) << "the route's entry";
    m_app->noteMemory.pages[4].entryId = 48;
    EXPECT_EQ(m_list.findEntryToSelect(4), &m_list.entries[1]);
    m_app->noteMemory.pages[2].entryId = 1;
    // entries[2] has id 1 as well, but on page 2 the member is the one returned.
    EXPECT_EQ(m_list.findEntryToSelect(2), &m_list.extraEntries[0]);
    m_app->noteMemory.pages[2].entryId = 2;
    // Work 92 is still 2 here, yet page 2 does not fall back on it: an id without a match gives
    // null.
    EXPECT_EQ(m_list.findEntryToSelect(2), nullptr);
}

}  // namespace

namespace {

using N = std::int64_t;
using S = std::string;

// The character notes as a new game leaves them: every slot free.
void freeCharacterNotes(KX3App& app) {
    KX3App::SaveAreas* areas = app.getSaveAreas();
    ASSERT_NE(areas, nullptr);
    for (std::uint32_t n = 0; n < KX3App::kCharacterNoteCount; ++n) {
        // A record takes 8 bytes, and its first two mark it free when both are 0xFF; the other six
        // are left as they are. Record 2 begins 16 bytes after kCharacterNotesByte.
        areas->noteStates[KX3App::SaveAreas::kCharacterNotesByte + 8 * n] = 0xFF;
        areas->noteStates[KX3App::SaveAreas::kCharacterNotesByte + 8 * n + 1] = 0xFF;
    }
}

// The lists built from written tables: the level switch and its scroll
// bars, the edge fade, the recipe dimming, the badges, the cursor memory,
// a book opened by its key and the read marks with their bounds.
class NoteListBuildTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it is checked
        // here before anything else is built on it.
        ASSERT_FALSE(HasFatalFailure());
        // The size matches the factor 2048 that turns a recorded u0 or v0 back into texels further
        // down.
        m_sheet = UITest::sizedTexture(2048, 2048);
        m_list.init(m_sheet.get());
        // Opaque white at once, so the alpha and colour read from a row are the row's own and not
        // scaled by the list.
        m_list.colorTo(1, 1, 1, 1, 0.0f, 0);
        freeCharacterNotes(*m_app);
    }
    void settle() {
        for (int n = 0; n < 20; ++n) {
            ASSERT_TRUE(m_list.update(0.05f));
        }
    }
    // Writes a t_notecook table of count + 1 rows: the summary with recipeIndex 48 first, then
    // dishes 0 to count - 1. Dish n therefore stands at list index n + 1, which the cursor test
    // relies on.
    void writeRecipes(int count) {
        std::vector<TblTool::Row> rows;
        rows.push_back(TblTool::schemaRow("QSCook", {{"name", S("All recipes")}, {"recipeIndex", N{48}}}));
        for (int n = 0; n < count; ++n) {
            rows.push_back(TblTool::schemaRow("QSCook", {{"name", S("Dish ") + std::to_string(n)},
                                                         {"recipeIndex", N{n}},
                                                         {"ingredient0", N{9999}}}));
        }
        writeTable("t_notecook", rows);
        // Made after writeTable, so that the table object can find the rows just written.
        m_app->getTables().noteCook = new NoteCookTable();
    }
    // Declared before m_list and so destroyed after it; the list was given a bare pointer to this
    // texture.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    UIItem_NoteItemList m_list;
};

TEST_F(NoteListBuildTest, TheSubListScrollBarFadesInOnlyPastTwelveRows) {
    // 12 and 13 members lie on either side of the limit. One list serves both passes, so clear has
    // to drop the rows of the first.
    for (const std::uint32_t rows : {12u, 13u}) {
        m_list.clear();
        NoteListRow header;
        // Key 3 at byte 0 is the group number that the members below name as their last argument.
        header.put(0, 3);
        ASSERT_NE(m_list.addRow(0, "group", 1, &header, false), nullptr);
        for (std::uint32_t n = 0; n < rows; ++n) {
            ASSERT_NE(m_list.addRow(1, "member", 3, nullptr, false, 3), nullptr);
        }
        // The bar starts hidden, so an alpha of 1 afterwards can only come from the opening.
        m_list.subScrollBarAnchor.fadeTo(0.0f, 0.0f, 0);
        EXPECT_EQ(m_list.decide(), 0);
        settle();
        EXPECT_EQ(m_list.transition, 0) << "1, 2, 5 and rest";
        EXPECT_EQ(m_list.listMode, 1);
        EXPECT_FLOAT_EQ(m_list.subScrollBarAnchor.getWorldAlpha(true), rows > 12 ? 1.0f : 0.0f) << rows;
        EXPECT_FLOAT_EQ(m_list.entries[0].plate->getWorldAlpha(true), 1.0f) << "the selected row stays";
        EXPECT_FLOAT_EQ(m_list.extraEntries[0].plate->getWorldAlpha(true), 1.0f);
        EXPECT_FLOAT_EQ(m_list.extraEntries[0].plate->getPosition().getY(), 62.0f);
        EXPECT_EQ(m_list.cancel(), 0);
        settle();
        EXPECT_EQ(m_list.listMode, 0);
        EXPECT_FLOAT_EQ(m_list.extraEntries[0].plate->getWorldAlpha(true), 0.0f) << "closed again";
        EXPECT_FLOAT_EQ(m_list.scrollBarAnchor.getWorldAlpha(true), 0.0f) << "one main row fits: no bar";
    }
}

TEST_F(NoteListBuildTest, RowsFadeAtTheBottomEdgeAtRest) {
    for (int n = 0; n < 14; ++n) {
        ASSERT_NE(m_list.addRow(0, "row", 2, nullptr, false), nullptr);
    }
    // The last of 12 visible rows rests at 56 * 11 = 616. Below that a row loses 0.04 alpha a
    // pixel: 10 gives 0.6 and 25 gives 0. Above it the value is held at 1.
    const struct {
        float below;
        float alpha;
    } cases[] = {{0.0f, 1.0f}, {10.0f, 0.6f}, {25.0f, 0.0f}, {-30.0f, 1.0f}};
    for (const auto& c : cases) {
        m_list.entries[12].plate->moveTo(0.0f, 56.0f * 11.0f + c.below, 0.0f, 0);
        // A step of 0 works the fade out again without letting time pass.
        ASSERT_TRUE(m_list.update(0.0f));
        EXPECT_NEAR(m_list.entries[12].plate->getWorldAlpha(true), c.alpha, 1e-5f) << c.below << " below the last row";
    }
    m_list.colorTo(1, 1, 1, 0.5f, 0.0f, 0);
    // The last case left the row 30 above the edge, so it is put 10 below it again: 0.6 times the
    // list's 0.5 gives 0.3.
    m_list.entries[12].plate->moveTo(0.0f, 56.0f * 11.0f + 10.0f, 0.0f, 0);
    ASSERT_TRUE(m_list.update(0.0f));
    EXPECT_NEAR(m_list.entries[12].plate->getColorValue().current.getW(), 0.3f, 1e-5f) << "times the list's alpha";
}

// Rows left at rest for frames take a later write to a row, the list or
// the list's parent in that frame's update: the edge fade and the sprite's
// place follow it.
TEST_F(NoteListBuildTest, RowsSettledForFramesTakeALaterWriteAtOnce) {
    // A local parent that dies before m_list does, hence the setParent(nullptr) that ends the
    // test.
    UIItem holder;
    m_list.setParent(&holder);
    // The later cases need both flags: without them the holder's alpha of 0.8 and its move by 40
    // would not reach the rows.
    m_list.addFlags(UIItem::kInheritPosition | UIItem::kInheritAlpha);
    for (int n = 0; n < 14; ++n) {
        ASSERT_NE(m_list.addRow(0, "row", 2, nullptr, false), nullptr);
    }
    // Being constexpr, it can be used in the lambdas without a capture, and a lambda has to be
    // free of captures to convert to the plain function pointer in write.
    constexpr float bottom = 56.0f * 11.0f;
    const struct {
        const char* what;
        void (*write)(UIItem& holder, UIItem_NoteItemList& list);
        float y;      // the last visible row's world y after the write
        float alpha;  // and the alpha the edge fade gives it
    } cases[] = {
        {"nothing", [](UIItem&, UIItem_NoteItemList&) {}, bottom, 1.0f},
        {"the row moved", [](UIItem&, UIItem_NoteItemList& l) { l.entries[11].plate->moveTo(0.0f, bottom + 10.0f, 0.0f, 0); },
         bottom + 10.0f, 0.6f},
        {"the row back", [](UIItem&, UIItem_NoteItemList& l) { l.entries[11].plate->moveTo(0.0f, bottom, 0.0f, 0); }, bottom,
         1.0f},
        {"the row's label written", [](UIItem&, UIItem_NoteItemList& l) { l.entries[11].label->fadeTo(0.5f, 0.0f, 0); },
         bottom, 1.0f},
        {"the list faded", [](UIItem&, UIItem_NoteItemList& l) { l.fadeTo(0.5f, 0.0f, 0); }, bottom, 0.5f},
        {"the parent faded back", [](UIItem& h, UIItem_NoteItemList& l) {
             // The list goes back to full alpha first, so the 0.8 is the holder's share alone.
             l.fadeTo(1.0f, 0.0f, 0);
             h.fadeTo(0.8f, 0.0f, 0);
         }, bottom, 0.8f},
        {"the parent moved", [](UIItem& h, UIItem_NoteItemList&) { h.moveTo(30.0f, 40.0f, 0.0f, 0); }, bottom + 40.0f,
         0.8f},
        {"fewer rows shown", [](UIItem&, UIItem_NoteItemList& l) { l.visibleRows = 11; }, bottom + 40.0f, 0.0f},
    };
    // The cases build on one another, as a write stays in force for those after it. The holder's
    // 0.8 still applies when it moves, and its 40 pixels still count when fewer rows are shown.
    // Their order therefore matters.
    for (const auto& c : cases) {
        // The rows come to rest before the write, and the single update after it must be enough to
        // show the change.
        settle();
        c.write(holder, m_list);
        ASSERT_TRUE(m_list.update(0.05f));
        const UIItem_Sprite& row = *m_list.entries[11].plate;
        // In the last case 11 visible rows put the edge at 560, leaving row 11 at 616, a full 56
        // below it and well past the 25 where the fade reaches 0.
        EXPECT_NEAR(row.getColorValue().current.getW(), c.alpha, 1e-5f) << c.what;
        EXPECT_FLOAT_EQ(row.getWorldPosition(true, true).getY(), c.y) << c.what;
        EXPECT_FLOAT_EQ(row.sprite->m_position[1], c.y) << c.what << ": the sprite stands where the row does";
        EXPECT_FLOAT_EQ(row.sprite->m_colour[3], row.getWorldAlpha(true)) << c.what;
    }
    m_list.setParent(nullptr);
}

TEST_F(NoteListBuildTest, RecipesThatCannotBeCookedOrAreNotFoundAreDimmed) {
    installItems({200});
    NoteCookTable::CookData recipe;
    recipe.recipeIndex = 2;
    // 9999 fills the slots that hold no ingredient, which leaves item 200 as the one to check.
    for (std::uint16_t& id : recipe.ingredientItems) {
        id = 9999;
    }
    recipe.ingredientItems[0] = 200;
    recipe.ingredientCounts[0] = 1;
    NoteListRow keys;
    // Kind 6 reads its id at byte 8; the 2 is the recipe's own index.
    keys.put(8, 2);
    NoteEntry* entry = m_list.addRow(0, "dish", 6, &keys, false, NoteEntry::kNoGroup, &recipe);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(m_list.update(0.0f));
    EXPECT_FLOAT_EQ(entry->plate->getColorValue().current.getX(), 0.65f) << "an ingredient missing";
    (void)m_app->getItemManager()->addPartyItem(200, 1);
    ASSERT_TRUE(m_list.update(0.0f));
    EXPECT_FLOAT_EQ(entry->plate->getColorValue().current.getX(), 1.0f);
    // Assigned, not or-ed, so this is the entry's single flag. The ingredient is held by now,
    // which shows that the flag dims the row by itself.
    entry->flags = NoteEntry::kUndiscovered;
    ASSERT_TRUE(m_list.update(0.0f));
    EXPECT_FLOAT_EQ(entry->plate->getColorValue().current.getX(), 0.65f) << "every ingredient held, not found yet";
}

TEST_F(NoteListBuildTest, QuestGradesAndCharacterStampsFollowTheRecords) {
    NoteListRow quest;
    quest.put(0, 30);
    ASSERT_NE(m_list.addRow(0, "quest", 3, &quest, false), nullptr);
    NoteCharsTable::NoteCharData character;
    // values[0] is the character's id and matches key 8 below; values[3] is the bit of the last
    // chapter. 1024 is 0x400, so the stamp depends on that bit.
    character.values[0] = 8;
    character.values[3] = 1024;
    NoteListRow keys;
    keys.put(0, 8);
    ASSERT_NE(m_list.addRow(0, "person", 5, &keys, false, NoteEntry::kNoGroup, &character), nullptr);
    QuestMgr& quests = m_app->getQuestManager();
    quests.setState(30, QuestMgr::kAccepted | QuestMgr::kMissed);
    m_app->setCharacterNoteBits(8, 0x100 | 0x200 | 0x400 | 0x2);
    ASSERT_TRUE(m_list.update(0.0f));
    m_recorder.calls.clear();
    m_list.render();
    // Returns the top edges of the quads taken from the sheet at texel (u, 1072) in the recorded
    // render, so a check sees both whether a stamp was drawn and on which row.
    const auto stamps = [&](float u) {
        std::vector<float> ys;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == m_sheet.get() && std::fabs(call.u0 * 2048.0f - u) < 0.01f &&
                std::fabs(call.v0 * 2048.0f - 1072.0f) < 0.01f) {
                ys.push_back(call.top);
            }
        }
        return ys;
    };
    // Stamps lie 48 texels apart, so grade 3 begins at 352 + 144 = 496. The 10 is the stamp's
    // offset within its row.
    EXPECT_EQ(stamps(352.0f + 48.0f * 3.0f), std::vector<float>({10.0f})) << "grade stamp 3 on the quest";
    EXPECT_EQ(stamps(352.0f), std::vector<float>({56.0f + 10.0f})) << "chapters up to 1024 unlocked: complete";
    // With 0x400 gone the last chapter is locked again. No update runs before the next render, so
    // render has to pick up the change itself.
    m_app->clearCharacterNoteBits(8, 0x400);
    m_recorder.calls.clear();
    m_list.render();
    EXPECT_TRUE(stamps(352.0f).empty());
}

TEST_F(NoteListBuildTest, TheRememberedRecipeIsRestoredOnTheLastVisibleRow) {
    writeRecipes(20);
    for (std::uint16_t n = 0; n < 20; ++n) {
        // 0x2000 marks a recipe as found; setting the word of recipe 3 back to 0 further down
        // gives the undiscovered entry.
        m_app->setRecipeWord(n, 0x2000);
    }
    m_app->setWork(92, 1);
    m_app->noteMemory.pages[4].entryId = 14;  // list index 15 after the summary row
    // 3 + 3 is index 6, not 15, so the saved place does not fit the entry. It is rebuilt with the
    // entry on the twelfth visible row: cursor 11, top 15 - 11 = 4.
    m_app->noteMemory.pages[4].cursorRow = 3;
    m_app->noteMemory.pages[4].scrollTop = 3;
    m_list.buildList(4);
    ASSERT_EQ(m_list.entryCount, 21u);
    EXPECT_EQ(m_list.entries[0].flags & NoteEntry::kHeader, NoteEntry::kHeader) << "recipe 48 heads the list";
    EXPECT_EQ(m_list.cursorRow, 11);
    EXPECT_EQ(m_list.topRow, 4);
    // 5 + 10 does make 15, so the cursor row is taken over. The highest top for 21 entries in 12
    // rows is 21 - 12 = 9.
    m_app->noteMemory.pages[4].cursorRow = 5;
    m_app->noteMemory.pages[4].scrollTop = 10;
    m_list.buildList(4);
    EXPECT_EQ(m_list.cursorRow, 5) << "a saved place that still adds up is kept";
    EXPECT_EQ(m_list.topRow, 9) << "and held to the last top";
    m_app->noteMemory.pages[4].entryId = 77;
    m_list.buildList(4);
    EXPECT_EQ(m_list.cursorRow, 0) << "an id no longer listed: row 0";
    EXPECT_EQ(m_list.topRow, 0);
    // Recipe 3 is at index 4 because the summary row comes first.
    m_app->setRecipeWord(3, 0);
    m_list.buildList(4);
    EXPECT_EQ(m_list.entries[4].flags & NoteEntry::kUndiscovered, NoteEntry::kUndiscovered);
    EXPECT_EQ(std::string(m_list.entries[4].label->getText()), getSystemText(520));
}

TEST_F(NoteListBuildTest, ABookIsOpenedByItsKeyOnlyWhileHeld) {
    writeTable("t_notebook", {TblTool::schemaRow("QSChapter", {{"id", N{2}}, {"name", S("Novels")}, {"value", N{1}}}),
                              TblTool::schemaRow("QSBook", {{"id", N{2}}, {"itemId", N{600}}, {"title", S("Tale")},
                                                            {"value2", N{9}}}),
                              TblTool::schemaRow("QSBook", {{"id", N{2}}, {"itemId", N{601}}, {"title", S("Saga")},
                                                            {"value2", N{10}}})});
    m_app->getTables().noteBook = new NoteBookTable();
    installItems({600, 601});
    (void)m_app->getItemManager()->addPartyItem(601, 1);
    m_list.buildList(6);
    ASSERT_EQ(m_list.entryCount, 1u);
    ASSERT_EQ(m_list.extraCount, 1u) << "the book not held is not listed";
    // selectByKey looks through what was listed. Key 9 is the value2 of the book of item 600,
    // which the party lacks, so the call fails and the list is not touched.
    EXPECT_FALSE(m_list.selectByKey(9));
    EXPECT_EQ(m_list.listMode, 0) << "left closed";
    // On success the list opens as it does through decide, with a slide and the cursor on the
    // first member.
    EXPECT_TRUE(m_list.selectByKey(10));
    EXPECT_EQ(m_list.listMode, 1);
    EXPECT_EQ(m_list.transition, 1);
    EXPECT_EQ(m_list.subCursorRow, 0);
    settle();
    // With the second level open the mark goes to the selected book, whose value2 of 10 is the
    // index into the entry states.
    m_list.markRead(0x2);
    EXPECT_EQ(m_app->getEntryState(10) & 0x2, 0x2u) << "the book index's record";
}

TEST_F(NoteListBuildTest, ReadMarksStayWithinTheirRecords) {
    MonsDataInfoManager* notes = m_app->getMonsDataInfoManager();
    ASSERT_NE(notes, nullptr);
    ASSERT_GE(notes->findOrAdd("ene01"), 0);
    NoteMonsTable::MonsData enemy;
    ASSERT_EQ(enemy.name.assign("ene01"), Zizuz::ZE_RESULT_NO_ERROR);
    NoteEntry* entry = m_list.addRow(0, "enemy", 4, nullptr, false, NoteEntry::kNoGroup, &enemy);
    ASSERT_NE(entry, nullptr);
    for (const std::uint16_t index : {std::uint16_t{901}, std::uint16_t{902}}) {
        // The entry refers to this enemy, so the next markRead sees the new value2. Index 901 is
        // still accepted and 902 is refused.
        enemy.value2 = index;
        const std::size_t before = m_log.lines().size();
        m_list.markRead(0x2);
        const bool written = (m_app->findMonsterNoteValue(index) & 0x2) != 0;
        EXPECT_EQ(written, index == 901) << index;
        EXPECT_EQ(m_log.lines().size(), before + (index == 902 ? 1u : 0u)) << index;
    }
    EXPECT_NE(m_log.lines().back().find("error m_battleNoteFlag2 over"), std::string::npos);

    // A full character table takes no 129th character: nothing written, a line.
    for (std::uint16_t id = 0; id < KX3App::kCharacterNoteCount; ++id) {
        // SetUp freed the records, so these new ids, from 1000 up, fill the table exactly.
        m_app->setCharacterNoteBits(static_cast<std::uint16_t>(1000 + id), 0x1);
    }
    NoteListRow keys;
    keys.put(0, 5000);
    entry->kind = 5;
    entry->keys = keys;
    // The entry is turned into a character one in place. row has to point at the entry's own keys,
    // since kind 5 takes its id, here 5000, from byte 0 of that row.
    entry->row = &entry->keys;
    const std::size_t before = m_log.lines().size();
    m_list.markRead(0x2);
    EXPECT_EQ(m_app->findMappedId(5000), 0u);
    EXPECT_EQ(m_log.lines().size(), before + 1u);
}

}  // namespace
