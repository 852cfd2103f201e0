// The notebook's right-hand page: what it draws by page kind, the bond
// card (blank for an unmet character, stars by the bonds reached), the
// long-list tests, a page text split into lines, book pages read from the
// book script's blocks within their bounds, and pictures released only by
// the panel that loaded them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/memory_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/script/kx3_script.h"
#include "game/tables/character_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_note_info.h"
#include "tools/script/book_script_writer.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"

namespace {

// Gives each test a panel initialised with a blank 1024 x 2048 sheet and set to full white, plus a
// script and a book for the tests that read pages. Tests fill the panel's public fields, or feed
// it tables, a book image or pictures, then check its lines, its state or the recorded draw calls.
// The panel is held by pointer so that TearDown can end it before the things it refers to.
class NoteInfoTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A fatal failure in the base SetUp does not stop this one by itself, and init below needs
        // what the base has set up.
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(1024, 2048);
        m_panel = std::make_unique<UIItem_NoteInfo>();
        ASSERT_NE(m_panel->init(m_sheet.get()), nullptr);
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    }
    void TearDown() override {
        // The order matters: first the panel, then the script image its book pages are read from,
        // and last the app and engine under both.
        m_panel.reset();
        m_script.unload();
        PanelTest::PanelTest::TearDown();
    }
    std::vector<std::string> lineTexts() const {
        std::vector<std::string> out;
        for (const UIItem_NoteInfo::Line& line : m_panel->lines) {
            // Building a string from a null pointer is undefined, so a line without text gets a
            // marker that shows up in a failed comparison.
            out.emplace_back(line.text != nullptr ? line.text : "(null)");
        }
        return out;
    }
    // Puts an image into the script by hand, without a file. Being void, it can use ASSERT, which
    // leaves only this function when it fails.
    void loadBook(const std::vector<std::uint8_t>& image) {
        ASSERT_FALSE(image.empty());
        // The script holds one image at a time, so the last one is let go before its pointer is
        // overwritten.
        m_script.unload();
        // The memory comes from the engine's own allocator, since the script takes the image over
        // and unload gives it up.
        m_script.m_image = static_cast<std::uint8_t*>(Zizuz::PMemoryBase::operator new(image.size()));
        std::memcpy(m_script.m_image, image.data(), image.size());
        m_script.m_imageSize = static_cast<std::uint32_t>(image.size());
        // This is the name the image was written under. The two have to agree for the book's
        // blocks to be found.
        ASSERT_EQ(m_book.scriptName.assign("bk1"), Zizuz::ZE_RESULT_NO_ERROR);
        m_book.script = &m_script;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIItem_NoteInfo> m_panel;
    ScriptScn m_script;
    BookData m_book;
};

TEST_F(NoteInfoTest, PageKindsDrawTheirPageOrNothing) {
    // The page needs a line to draw, as the cases below tell a drawn page by its text calls.
    m_panel->setText("First", 0xFF101010u);
    // Static, so that the pointer left in the panel's entry stays good after the test body ends.
    static const NoteEntry kData;
    // Kinds 14 and 15 draw no page even with an entry and full alpha. Kind 4 draws none without an
    // entry or at alpha 0, but an alpha of 0.01 is already enough.
    const struct {
        std::int16_t kind;
        const NoteEntry* data;
        float alpha;
        bool draws;
    } cases[] = {{1, &kData, 1.0f, true},  {14, &kData, 1.0f, false}, {15, &kData, 1.0f, false},
                 {4, nullptr, 1.0f, false}, {4, &kData, 0.0f, false},  {4, &kData, 0.01f, true}};
    for (const auto& c : cases) {
        m_panel->pageKind = c.kind;
        m_panel->entry = c.data;
        m_panel->colorTo(1, 1, 1, c.alpha, 0.0f, 0);
        // The colour is set with no duration, and one update carries it to the widget before the
        // render.
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        m_panel->render();
        EXPECT_EQ(!calls(UIDraw::Call::kText).empty(), c.draws) << c.kind << " alpha " << c.alpha;
    }
}

// Follows the card from the tables to its quads: character 0 maps to slot 2, the slot's points
// give the level reached, and the character's note bits decide whether the card is shown at all.
TEST_F(NoteInfoTest, TheBondCardIsBlankUntilMetAndShowsTheBondsReached) {
    // The file has to be written before the table object is made, as the count checked below shows
    // the rows already read.
    writeTable("t_notechar", {TblTool::schemaRow("TopPageData", {{"charId", std::int64_t{0}},
                                                                  {"requiredFlag", std::int64_t{0}},
                                                                  {"picture", std::string("A")},
                                                                  {"altFlag", std::int64_t{0}},
                                                                  {"altPicture", std::string("B")}})});
    GameDataTables& tables = m_app->getTables();
    tables.noteChars = new NoteCharsTable();
    ASSERT_EQ(tables.noteChars->getTopPageCount(), 1u);
    std::vector<TblTool::Row> likes = {TblTool::schemaRow("LikeChara", {{"slot", std::int64_t{2}},
                                                                         {"chrId", std::int64_t{0}},
                                                                         {"maxLevel", std::int64_t{5}}})};
    // Level n needs 10 x n points, so the 35 points set below pass level 3 at 30 but not level 4
    // at 40.
    for (std::int64_t level = 1; level <= 5; ++level) {
        likes.push_back(TblTool::schemaRow("LikeLevelExp", {{"level", level}, {"points", level * 10}}));
    }
    writeTable("t_likelv", likes);
    tables.likeLv = new LikeLvTable();
    m_app->getLikeLvMgr()->setSlotPoints(2, 35);
    std::int32_t reached = 0;
    std::int32_t highest = 0;
    UIItem_NoteInfo::bondLevels(0, &reached, &highest);
    EXPECT_EQ(reached, 3);
    EXPECT_EQ(highest, 5);

    const float colour[4] = {1, 1, 1, 0.5f};
    // Unmet (an even mapped value): only the blank card.
    m_panel->drawBondCard(m_sheet.get(), 100, 200, colour, 0);
    std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].u0 * 1024.0f, 176.0f);
    EXPECT_FLOAT_EQ(quads[0].v0 * 2048.0f, 1024.0f);

    // Sets the lowest bit, which makes the mapped value odd and the character met. The next line
    // confirms it, so a failure there is not mistaken for a drawing fault.
    m_app->setCharacterNoteBits(0, 1);
    ASSERT_EQ(m_app->findMappedId(0) & 1u, 1u);
    m_recorder.calls.clear();
    m_panel->drawBondCard(m_sheet.get(), 100, 200, colour, 0);
    quads = calls(UIDraw::Call::kTextureRect);
    // The frame, three filled stars (3 of 5: yellow) and two empty ones.
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[0].u0, 0.0f);
    // Quad 0 is the frame and 1 to 5 are the stars. A filled star comes from texture row 1368 and
    // an empty one from row 1344.
    for (std::size_t n = 1; n < 6; ++n) {
        EXPECT_FLOAT_EQ(quads[n].v0 * 2048.0f, n <= 3 ? 1368.0f : 1344.0f) << n;
    }
    EXPECT_FLOAT_EQ(quads[1].colour[1], 0.85f);
    // With alpha 0.5 a filled star gets 0.5 x 0.5 = 0.25 and an empty one half of that again,
    // 0.125.
    EXPECT_FLOAT_EQ(quads[1].colour[3], 0.25f) << "alpha squared";
    EXPECT_FLOAT_EQ(quads[5].colour[3], 0.125f) << "alpha cubed";
    // The first star is placed from the card's corner: 100 + 150 - 9.6 - 12 = 228.4 across and 200
    // + 48 + 31.2 - 12 = 267.2 down.
    EXPECT_FLOAT_EQ(quads[1].left, 100 + 150 - 9.6f - 12);
    EXPECT_FLOAT_EQ(quads[1].top, 200 + 48 + 31.2f - 12);
}

// Calls the star drawing alone, so levels can be tried that the table above does not have.
TEST_F(NoteInfoTest, StarsShowAtMostFiveAndTakeTheirPlacesByTheHighestLevel) {
    // Level 6 of 8 is cut to five stars, all filled. The first star starts at -9.6 when five are
    // shown and at -5.76 for three or four. A highest level of 0 draws none.
    const struct {
        std::int32_t reached, highest;
        std::size_t stars, filled;
        float green;
        float firstDx;
    } cases[] = {{6, 8, 5, 5, 0.48f, -9.6f}, {1, 3, 3, 1, 0.83f, -5.76f}, {2, 4, 4, 2, 0.85f, -5.76f},
                 {0, 0, 0, 0, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        m_recorder.calls.clear();
        UIItem_NoteInfo::drawBondStars(m_sheet.get(), 0, 0, 1.0f, c.reached, c.highest);
        const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
        ASSERT_EQ(quads.size(), c.stars) << c.reached << "/" << c.highest;
        // Filled stars are counted by their texture row, within a small tolerance because v0 went
        // through a division by the sheet's height.
        const std::size_t filled = static_cast<std::size_t>(std::count_if(
            quads.begin(), quads.end(), [](const UIDraw::Call& q) { return std::abs(q.v0 * 2048.0f - 1368.0f) < 0.01f; }));
        EXPECT_EQ(filled, c.filled) << c.reached << "/" << c.highest;
        // The case without stars has no first quad to look at.
        if (!quads.empty()) {
            EXPECT_FLOAT_EQ(quads[0].colour[1], c.green) << c.reached << "/" << c.highest;
            EXPECT_FLOAT_EQ(quads[0].left, 150 + c.firstDx - 12) << c.reached << "/" << c.highest;
        }
    }
}

// Tests both sides of each limit: 11 and 12 for a long list, 6 and 7 for a medium one. A long list
// counts as medium too.
TEST_F(NoteInfoTest, AListIsLongFromTwelveEntriesAndMediumFromSeven) {
    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 0, 0, 1.0f));
    std::unique_ptr<UIItem_List> list(m_panel->createList(root.get()));
    ASSERT_NE(list, nullptr);
    const struct {
        std::int16_t count;
        bool longList, medium;
    } cases[] = {{11, false, true}, {12, true, true}, {6, false, false}, {7, false, true}};
    for (const auto& c : cases) {
        // The count is written straight into the menu, as the tests look at nothing else of the
        // list.
        list->menu.count = c.count;
        EXPECT_EQ(m_panel->hasLongList(), c.longList) << c.count;
        EXPECT_EQ(m_panel->hasMediumList(), c.medium) << c.count;
    }
    list->menu.count = 0;
    // Without a list the answer is false, not a read through null. It also keeps the panel, which
    // lives until TearDown, from pointing at the list that ends with this test.
    m_panel->attachedList = nullptr;
    EXPECT_FALSE(m_panel->hasLongList());
}

TEST_F(NoteInfoTest, ATextSplitsAtLineBreaksAndDropsControlBytes) {
    // A newline, a written backslash and n, and the byte 0x01 each end a line, while a tab and
    // 0x1f vanish. A break at the end leaves an empty last line, and an empty text still gives one
    // line. The "\x1f" literal stands apart from its "c" because the hex escape would otherwise
    // take that letter in.
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {std::string("abc\n", 4), {"abc", ""}},
        {"abc", {"abc"}},
        {"one\\ntwo\x01three", {"one", "two", "three"}},
        {"a\tb\x1f" "c", {"abc"}},
        {"", {""}},
        // A Shift-JIS character whose second byte is a backslash stays whole.
        {"\x95\x5cn", {"\x95\x5cn"}},
    };
    for (const auto& c : cases) {
        // Frees the last case's lines first, so the comparison sees this text's lines only.
        UIItem_NoteInfo::freeLines(m_panel->lines, m_panel->lines.count());
        m_panel->setText(c.text.c_str(), 0xFF5E5E5Eu);
        EXPECT_EQ(lineTexts(), c.lines) << c.text;
    }
    // A line longer than its 511 bytes is cut.
    UIItem_NoteInfo::freeLines(m_panel->lines, m_panel->lines.count());
    // 511 bytes and the closing NUL make 512. The rest of the 700 is dropped and does not run on
    // into a second line.
    m_panel->setText(std::string(700, 'x').c_str(), 0);
    ASSERT_EQ(m_panel->lines.count(), 1u);
    EXPECT_EQ(std::strlen(m_panel->lines[0].text), 511u);
    // Padding only adds empty lines up to the count asked for and leaves the long line as it is.
    m_panel->padLines(4);
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{std::string(511, 'x'), "", "", ""}));
}

TEST_F(NoteInfoTest, BookPagesAreReadWithinTheirBlocks) {
    std::vector<std::string> ten;
    for (int n = 0; n < 10; ++n) {
        ten.push_back("I_BOOKPIC" + std::to_string(n));
    }
    // Three pages, each testing one limit: ten names for eight slots, a count of 60000 with one
    // record behind it, and a name and a text written without their NUL.
    ScriptTool::BookPage full{1, 0, ten, "Once\\nupon", true};
    ScriptTool::BookPage claims{2, 60000, {"I_ONE"}, "", true};
    ScriptTool::BookPage longName{3, 0, {std::string(40, 'N')}, "Text", false};
    loadBook(ScriptTool::bookScript("bk1", 3, 1, {full, claims, longName}));
    // A page is padded to this many lines, so the two lines of page 1 come out as three and a
    // missing page as three empty ones.
    m_panel->visibleLines = 3;

    // The header has to be read for the number of pages and the page to start on, the 3 and 1
    // given to the writer above.
    m_panel->setBookPage(&m_book, UIItem_NoteInfo::kHeaderPage);
    EXPECT_EQ(m_panel->pageCount, 3);
    EXPECT_EQ(m_panel->pageNumber, 1);

    m_panel->setBookPage(&m_book, 1);
    EXPECT_STREQ(m_panel->pageImages[7].name, "I_BOOKPIC7") << "ten names fill the eight slots";
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"Once", "upon", ""}));
    EXPECT_EQ(m_panel->lines[0].colour, UIItem_NoteInfo::kTextColour);

    // A count beyond the block: only the record that is there.
    m_panel->setBookPage(&m_book, 2);
    EXPECT_STREQ(m_panel->pageImages[0].name, "I_ONE");
    // The slot after the last real record must be empty, which also shows that page 1's eight
    // names were cleared.
    EXPECT_EQ(m_panel->pageImages[1].name[0], '\0');

    // A name without its NUL is cut at 36 bytes; a text without one ends
    // with the block.
    m_panel->setBookPage(&m_book, 3);
    EXPECT_EQ(std::string(m_panel->pageImages[0].name), std::string(36, 'N'));
    ASSERT_GE(m_panel->lines.count(), 1u);
    // Only the start is compared: with no NUL to stop at, the line may go on with whatever else
    // the block holds.
    EXPECT_EQ(std::string(m_panel->lines[0].text).rfind("Text", 0), 0u);

    // A page the book does not hold: an empty page and a line in the log.
    const std::size_t before = m_log.lines().size();
    m_panel->setBookPage(&m_book, 7);
    EXPECT_EQ(lineTexts(), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(m_panel->pageImages[0].name[0], '\0');
    EXPECT_EQ(m_log.lines().size(), before + 1);
}

// Another owner loads one of the three pictures before the panel asks for them. The panel must
// list only the two it loaded itself, so its release cannot take the third away from its owner.
TEST_F(NoteInfoTest, PicturesAnotherOwnerHoldsAreNeitherListedNorReleased) {
    startAssets();
    ASSERT_FALSE(HasFatalFailure());
    m_app->getTextureMgr().setAssetLoader(m_loader);
    // All three packages exist, so a picture missing from the panel's list is not down to a failed
    // load.
    for (const char* name : {"I_NOTE_MAIN_TALVO", "I_NOTE_MAIN_BRANN", "I_NOTE_MAIN_CADOC"}) {
        writePackage(name, std::string(name) + ".tex.clu", "p_texture",
                     DemoTool::textureCluster(DemoTool::raidMemberPicture(2)));
    }
    TextureMgr& textures = m_app->getTextureMgr();
    TextureEntry* held = textures.loadTexture("I_NOTE_MAIN_BRANN", nullptr, 0, -1);
    ASSERT_NE(held, nullptr);
    m_panel->loadMainImages();
    // BRANN was in the manager already, so only TALVO and CADOC are counted.
    EXPECT_EQ(m_panel->mainImages.count(), 2u);
    m_panel->releaseMainImages();
    EXPECT_EQ(textures.findTexture("I_NOTE_MAIN_BRANN"), held) << "the other owner's entry stays";
    EXPECT_EQ(textures.findTexture("I_NOTE_MAIN_TALVO"), nullptr);
    // The test releases what it loaded itself, then takes the loader out of the manager while both
    // still exist.
    textures.releaseTexture(held);
    textures.setAssetLoader(nullptr);
}

TEST_F(NoteInfoTest, DirectionsMoveByPageKindAndWaitForThePageFade) {
    for (int n = 0; n < 10; ++n) {
        UIItem_NoteInfo::Line line;
        line.text = const_cast<char*>("x");
        // Ten calls in a row return 0, so the value means success and is not the new line's index.
        ASSERT_EQ(m_panel->addLine(line), 0);
    }
    m_panel->pageKind = 3;
    m_panel->visibleLines = 3;
    // Right moves a whole page of visibleLines, from 0 to 3, and down moves a single line, to 4.
    // Ten lines leave room for both.
    EXPECT_TRUE(m_panel->cursorRight());
    EXPECT_EQ(m_panel->topLine, 3);
    EXPECT_TRUE(m_panel->cursorDown());
    EXPECT_EQ(m_panel->topLine, 4);
    m_panel->pageKind = 7;
    m_panel->visibleLines = 1;
    EXPECT_FALSE(m_panel->cursorDown()) << "a count below 2 takes nothing";
    // The first set jumps to 0 and the second starts a half-second run to 1. No update follows, so
    // the fade is still under way when the direction arrives, and the top line stays at 4.
    m_panel->pageFade.set(0.0f, 0.0f, 0);
    m_panel->pageFade.set(1.0f, 0.5f, 0);
    m_panel->pageKind = 3;
    EXPECT_FALSE(m_panel->cursorDown());
    EXPECT_EQ(m_panel->topLine, 4);
    m_panel->pageKind = 8;
    m_panel->moveTo(100, 50, 0.0f, 0);
    // A step of zero seconds applies the move without letting time pass.
    ASSERT_TRUE(m_panel->update(0.0f));
    // For kind 8 the cursor lies 466 across and 160 down from the panel's place: 100 + 466 = 566
    // and 50 + 160 = 210.
    EXPECT_FLOAT_EQ(m_panel->getCursorPosition().getX(), 566.0f);
    EXPECT_FLOAT_EQ(m_panel->getCursorPosition().getY(), 210.0f);
}

}  // namespace
