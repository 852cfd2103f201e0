// The quartz list: where the cursor stands in the two boxes, its moves over
// the nine cells with and without the cores, the warning for a missing
// sheet, and a list that is not drawn at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ui/ui_frame.h"
#include "game/ui/ui_quartz_list.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using QuartzListTest = PanelTest::PanelTest;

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
    m_recorder.calls.clear();
    list->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "not even the frames";
}

}  // namespace
