// The quartz list: where the cursor stands in the two boxes, its moves over
// the nine cells with and without the cores, the warning for a missing
// sheet, and a list that is not drawn at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <cmath>
#include <utility>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_quartz_list.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using QuartzListTest = PanelTest::PanelTest;

// Cells 0 and 1 are the cores in the upper box, cells 2 to 8 the slots in the lower one. Rows are
// 48 apart in both, and x stays 22 right of the list's origin, here 600 + 22.
TEST_F(QuartzListTest, TheCursorStandsOnTheRowsOfBothBoxes) {
    std::unique_ptr<UIItem_QuartzList> list(UIItem_QuartzList::create(nullptr, window5(), window7()));
    list->moveTo(600, 100, 0.0f, 0);
    const struct {
        std::int16_t cursor;
        float y;
    } cases[] = {{0, 100 + 67}, {1, 100 + 115}, {2, 270 + 73}, {8, 270 + 8 * 48 - 41 + 18}};
    for (const auto& c : cases) {
        list->cursor = c.cursor;
        const UIItem::Vector2 at = list->getCursorPosition();
        EXPECT_FLOAT_EQ(at.getX(), 622.0f);
        EXPECT_FLOAT_EQ(at.getY(), c.y) << "cursor " << c.cursor;
    }
}

// The moves need only the mode and the cursor, so a bare list without sheets or a character is
// enough. Left and right jump to the first and last cell instead of stepping: from 7, left gives 0
// in mode 0 and 2 in mode 1.
TEST_F(QuartzListTest, MovesWrapOverTheCellsAndSkipTheCoresInTheDetailView) {
    UIItem_QuartzList list;
    for (const std::int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        list.mode = mode;
        const std::int16_t first = mode == 1 ? 2 : 0;
        list.cursor = 8;
        list.cursorDown();
        EXPECT_EQ(list.cursor, first) << "down from the last wraps to the first cell";
        list.cursorUp();
        EXPECT_EQ(list.cursor, 8) << "up from the first wraps to the last";
        list.cursorUp();
        EXPECT_EQ(list.cursor, 7);
        list.cursorLeft();
        EXPECT_EQ(list.cursor, first);
        list.cursorRight();
        EXPECT_EQ(list.cursor, 8);
    }
}

TEST_F(QuartzListTest, AMissingSheetWarnsOnceAndTheBoxesAreBuiltAnyway) {
    std::unique_ptr<UIItem_QuartzList> list(UIItem_QuartzList::create(nullptr, nullptr, nullptr));
    const std::vector<std::string> lines = m_log.lines();
    // Both sheets are null, yet a single warning is expected for the whole creation.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "UIItem_QuartzList::create Texture not find\n"), 1);
    EXPECT_TRUE(m_log.contains(1, "UIItem_QuartzList::create Texture not find"));
    ASSERT_NE(list->upperFrame, nullptr);
    ASSERT_NE(list->lowerFrame, nullptr);
    EXPECT_FLOAT_EQ(list->lowerFrame->getSize().getY(), 332.0f);
    ASSERT_TRUE(list->update(1.0f / 60.0f));
    list->render();
    EXPECT_EQ(calls(UIDraw::Call::kSprite).size(), 4u) << "two frames and two ornaments";
    list->fadeTo(0.0f, 0.0f, 0);
    ASSERT_TRUE(list->update(1.0f / 60.0f));
    // The recorder still holds the draws of the visible list, so it is emptied before the faded
    // one is rendered.
    m_recorder.calls.clear();
    list->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "not even the frames";
}

// Character 5's board: line 0 holds slots 2, 3 and 4, line 1 slots 5 and
// 6; core 0 holds quartz 4000 under the quartz lock, slot 2 quartz 4001;
// slots 3 and 4 are closed, slot 5 at the top level, slot 6 open and empty.
class QuartzListFillTest : public QuartzListTest {
protected:
    void SetUp() override {
        QuartzListTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be passed on here before the app is used.
        ASSERT_FALSE(HasFatalFailure());
        using N = std::int64_t;
        // Builds one line row of the board table. All seven slot columns are written, with -1 in
        // those the line does not use.
        const auto line = [](N number, std::vector<N> slots) {
            TblTool::NamedValues values = {{"chrId", N{5}}, {"lineNo", number}};
            for (std::size_t k = 0; k < 7; ++k) {
                values.push_back({"slot" + std::to_string(k), k < slots.size() ? slots[k] : N{-1}});
            }
            return TblTool::schemaRow("OrbLineList", values);
        };
        writeTable("t_orb", {TblTool::schemaRow("BaseList", {{"chrId", N{5}}, {"lineCount", N{2}}}),
                             line(0, {2, 3, 4}), line(1, {5, 6})});
        // The table is built after the file is written, so that it loads this board. The pointer
        // is a plain owning one: replacing the table means deleting the old one first.
        m_app->getTables().lumicoreLine = new LumicoreLineTable();
        installItems({4000, 4001});
        ItemArea& area = m_app->getItemManager()->area();
        // Level 0 is a closed slot, 1 and up an open one, and 4 the top level. Core 1 is left
        // unset and is expected to read as closed.
        area.quartzSlotLevel[5][0] = 1;
        area.quartzSlotLevel[5][2] = 2;
        area.quartzSlotLevel[5][3] = 0;
        area.quartzSlotLevel[5][4] = 0;
        area.quartzSlotLevel[5][5] = 4;
        area.quartzSlotLevel[5][6] = 1;
        area.quartz[5][0] = 4000;
        area.quartz[5][2] = 4001;
        m_app->set_menu_chr_flag(5, kCoreLock, -1);
        m_list.reset(UIItem_QuartzList::create(nullptr, window5(), window7()));
        m_list->setChr(5);
        ASSERT_TRUE(m_list->update(1.0f / 60.0f));
    }
    // The list is a member and would otherwise live until the fixture's destructor, after the base
    // TearDown has run.
    void TearDown() override {
        m_list.reset();
        QuartzListTest::TearDown();
    }
    // Adds the labels that the rows and the footer look up by id. The expected strings come from
    // here: "Lv %d" at level 2 becomes "Lv 2".
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = QuartzListTest::texts();
        for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
                 {402, "Top"}, {403, "Lv %d"}, {405, "Sealed"}, {406, "EP"}, {407, "Next"}, {409, "Open it"}}) {
            all.emplace_back(id, text);
        }
        return all;
    }
    // Draws the rows once and returns their texts in drawing order. The recorder is cleared first,
    // so repeated calls do not add up, and draws other than text are left out.
    std::vector<std::string> rowTexts() {
        m_recorder.calls.clear();
        m_list->drawRows();
        std::vector<std::string> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            out.push_back(call.text);
        }
        return out;
    }
    static constexpr std::uint32_t kCoreLock = 0x200000;
    std::unique_ptr<UIItem_QuartzList> m_list;
};

TEST_F(QuartzListFillTest, TheContentsViewNamesEachSlotsQuartzWithItsLockColour) {
    EXPECT_EQ(m_list->boardSlots[4], 4);
    EXPECT_EQ(m_list->slotLines[5], 1);
    const std::vector<std::string> rows = rowTexts();
    ASSERT_GE(rows.size(), 8u);
    // Core 0 locked with its quartz and level, core 1 closed, slot 2 with
    // its quartz, slots 3 and 4 closed, 5 and 6 open and empty.
    EXPECT_EQ(rows[0].rfind("#974c#", 0), 0u) << rows[0];
    // Core 0 prints two texts, its name and its level, so from here on a text's index is its cell
    // plus one: rows[3] is slot 2 and rows[7] is slot 6.
    EXPECT_EQ(rows[1].rfind("Lv.", 0), 0u) << "the core's level text";
    EXPECT_EQ(rows[2], "Empty");
    EXPECT_EQ(rows[3].rfind("#999c#", 0), 0u) << rows[3];
    EXPECT_NE(rows[3].find("#30X"), std::string::npos);
    EXPECT_EQ(rows[4], "Empty");
    EXPECT_EQ(rows[5], "Empty");
    EXPECT_EQ(rows[7], "#71I#30X");
}

TEST_F(QuartzListFillTest, TheLevelViewShowsEachSlotsLevelAndTheFooterTheNextEp) {
    m_list->mode = 1;
    const std::vector<std::string> rows = rowTexts();
    // No separate core level is printed in this view, so a text's index equals its cell.
    ASSERT_GE(rows.size(), 7u);
    EXPECT_EQ(rows[0], "#71I#30XLv 1") << "core 0 at level 1";
    EXPECT_EQ(rows[1], "Open it") << "a core can always be opened";
    EXPECT_EQ(rows[2], "#71I#30XLv 2");
    EXPECT_EQ(rows[3], "Open it") << "slot 3 follows the opened slot 2";
    EXPECT_EQ(rows[4], "#72I#30XSealed") << "slot 4 follows the closed slot 3";
    EXPECT_EQ(rows[5], "#71I#30XTop") << "slot 5 at the top level";
    // The footer at slot 5: the next-level text greyed and dashes.
    m_list->cursor = 5;
    m_app->getCharacterStatus(5)->ep = 120;
    m_recorder.calls.clear();
    m_list->drawLevelFooter();
    const std::vector<UIDraw::Call> texts = calls(UIDraw::Call::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "Next");
    EXPECT_NEAR(texts[1].colour[0], 0x7F / 255.0f, 0.01f);
    std::uint32_t dashes = 0;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        // A dash is recognised by its place on the digit sheet: cell 13 of cells 40 wide starts at
        // 520 of 2048 pixels. The small tolerance absorbs the rounding of u0.
        dashes += std::abs(call.u0 * 2048.0f - 13.0f * 40.0f) < 0.01f ? 1 : 0;
    }
    EXPECT_EQ(dashes, 3u) << "\" ---\" for the next level";
}

TEST_F(QuartzListFillTest, ABoardLineNamingNoSlotLeavesItsRowEmptyWithoutALine) {
    using N = std::int64_t;
    // Slot 12 lies outside the board's cells 0 to 8. The list keeps the number in boardSlots but
    // gives the cell the type -1, and drawing must then pass over it.
    TblTool::NamedValues values = {{"chrId", N{5}}, {"lineNo", N{0}}, {"slot0", N{2}}, {"slot1", N{12}}};
    for (std::size_t k = 2; k < 7; ++k) {
        values.push_back({"slot" + std::to_string(k), N{-1}});
    }
    writeTable("t_orb", {TblTool::schemaRow("BaseList", {{"chrId", N{5}}, {"lineCount", N{1}}}),
                         TblTool::schemaRow("OrbLineList", values)});
    delete m_app->getTables().lumicoreLine;
    m_app->getTables().lumicoreLine = new LumicoreLineTable();
    m_list->setChr(5);
    EXPECT_EQ(m_list->boardSlots[3], 12);
    EXPECT_EQ(m_list->slotTypes[3], -1);
    // Messages from loading the table and setting the character are dropped, so the final check
    // covers the drawing alone.
    m_log.clear();
    for (const std::int16_t view : {0, 1}) {
        m_list->mode = view;
        const std::vector<std::string> rows = rowTexts();
        // The contents view gives core 0's name and level, core 1 and slot 2, four texts. The
        // level view has no extra core text, which leaves three.
        EXPECT_EQ(rows.size(), view == 0 ? 4u : 3u) << "cores, slot 2 and the core's level; slot 12 none";
    }
    EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace
