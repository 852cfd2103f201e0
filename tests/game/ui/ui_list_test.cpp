// The list widget: rows fading at the page's edges, the price tint, the
// cursor held inside the list, moves ignored while a scroll runs, and the
// cursor position a selection marker points at.
#include "game/ui/ui_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/game/ui/ui_test_support.h"

namespace {

class UIListTest : public UITest::WidgetTest {
protected:
    std::unique_ptr<UIItem_List> make(int entries) {
        std::unique_ptr<UIItem_List> list(
            UIItem_List::create(nullptr, 400, 300, 0, 0, 24, 24, 24, 24, 100, 200, window1(), nullptr, 1.0f));
        for (int n = 0; n < entries; ++n) {
            list->menu.addItem("row", n, 0, 0);
        }
        list->menu.rowHeight = 40;
        return list;
    }
};

TEST_F(UIListTest, RowsFadeInAndOutAtThePageEdges) {
    const struct {
        float top;
        float opacity;
    } cases[] = {{-40.0f, 0.0f}, {-20.0f, 0.0f}, {-10.0f, 0.5f}, {0.0f, 1.0f}, {120.0f, 1.0f},
                 {160.0f, 1.0f}, {170.0f, 0.5f}, {180.0f, 0.0f}, {200.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UI_ListMenu::rowOpacity(c.top, 40.0f, 5), c.opacity) << c.top;
    }
}

TEST_F(UIListTest, APriceAboveTheMoneyIsTinted) {
    const struct {
        std::uint32_t price, money;
        float green;
    } cases[] = {{500, 400, 0.6f}, {400, 400, 1.0f}, {100, 400, 1.0f}};
    for (const auto& c : cases) {
        float colour[4];
        UI_ListMenu::priceColour(c.price, c.money, 0.5f, colour);
        EXPECT_EQ(colour[0], 1.0f);
        EXPECT_EQ(colour[1], c.green) << c.price;
        EXPECT_EQ(colour[2], c.green);
        EXPECT_EQ(colour[3], 0.5f);
    }
}

TEST_F(UIListTest, TheCursorStaysInsideTheList) {
    auto list = make(3);
    list->menu.visibleRows = 8;
    list->setCursor(5, 4);
    EXPECT_EQ(list->menu.cursorRow, 5);
    EXPECT_EQ(list->menu.scrollTop, 0) << "fewer entries than rows: the top stays at 0";
    auto longer = make(20);
    longer->menu.visibleRows = 8;
    longer->setCursor(12, 30);
    EXPECT_EQ(longer->menu.cursorRow, 7);
    EXPECT_EQ(longer->menu.scrollTop, 12);
    longer->setCursor(-3, -1);
    EXPECT_EQ(longer->menu.cursorRow, 0);
    EXPECT_EQ(longer->menu.scrollTop, 0);
}

TEST_F(UIListTest, AMoveWhileScrollingIsIgnored) {
    auto list = make(10);
    list->menu.visibleRows = 3;
    list->setCursor(2, 0);
    list->menu.cursorDown();
    EXPECT_TRUE(list->menu.scrolling) << "the top moved: the scroll starts";
    const std::int16_t top = list->menu.scrollTop;
    const std::int16_t row = list->menu.cursorRow;
    list->menu.cursorDown();
    EXPECT_EQ(list->menu.scrollTop, top);
    EXPECT_EQ(list->menu.cursorRow, row);
    EXPECT_EQ(list->menu.prevScrollTop, 0);
}

TEST_F(UIListTest, TheCursorPointsAtItsRowWhereTheListIsGoing) {
    auto list = make(5);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getSize().getX(), 448.0f) << "content and the third layout value twice";
    EXPECT_EQ(list->menu.textSize, 36.0f);
    list->menu.visibleRows = 5;
    list->setCursor(2, 0);
    list->moveTo(300.0f, 200.0f, 1.0f, 0);
    const auto cursor = list->getCursorPosition();
    EXPECT_EQ(cursor.getX(), 300.0f + 36.0f);
    EXPECT_EQ(cursor.getY(), 200.0f + 32.0f + 2 * 40.0f + 18.0f);
    ASSERT_TRUE(list->update(0.5f));
    EXPECT_EQ(list->menu.m_position[0], 200.0f) << "the window follows the widget";
}

}  // namespace
