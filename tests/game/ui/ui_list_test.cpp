// The list widget: rows fading at the page's edges, the price tint, the
// cursor held inside the list, moves ignored while a scroll runs, the
// cursor position a selection marker points at, and item rows whose id
// names no item drawn empty.
#include "game/ui/ui_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_draw.h"
#include "tests/game/ui/ui_test_support.h"
#include "tests/test_folder.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Shared fixture for the list tests. Most tests build their list through make and then change
// public menu fields directly, so each one sets visibleRows itself before relying on cursor limits
// or scrolling.
class UIListTest : public UITest::WidgetTest {
protected:
    // The caller owns the returned list. Each row's value is its index, so tests that need
    // particular item ids add their own rows. The list starts at (100, 200) with 400 by 300
    // content and 24-unit corners, numbers that later expectations build on.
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
    // Five rows of 40 fill a page from 0 to 200, so the last fully visible row starts at 160.
    // Opacity falls to zero over half a row height beyond either end: a top of 170 is 10 past the
    // limit, and 1 - 10/20 gives 0.5.
    const struct {
        float top;
        float opacity;
    } cases[] = {{-40.0f, 0.0f}, {-20.0f, 0.0f}, {-10.0f, 0.5f}, {0.0f, 1.0f}, {120.0f, 1.0f},
                 {160.0f, 1.0f}, {170.0f, 0.5f}, {180.0f, 0.0f}, {200.0f, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UI_ListMenu::rowOpacity(c.top, 40.0f, 5), c.opacity) << c.top;
    }
}

TEST_F(UIListTest, TheTabArrowsFadeOutAndBackIn) {
    std::unique_ptr<UIItem_List> list = make(3);
    list->menu.fadeTabArrows(true, 0.5f);  // without tabs: nothing to fade
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(list->menu.tabs.addTab(0, 0, 96, 48, 0, 0, 96, 48, window1(), 0, 0, n));
    }
    // The arrow pointers are fetched after the layout, and the loop below asserts that both exist
    // and start opaque.
    list->menu.tabs.layoutTabs(0, 0.0f, 0.0f);
    UIItem* arrows[2] = {list->menu.tabs.decorations[UI_TabMgr::kLeftArrow],
                         list->menu.tabs.decorations[UI_TabMgr::kRightArrow]};
    for (UIItem* arrow : arrows) {
        ASSERT_NE(arrow, nullptr);
        EXPECT_FLOAT_EQ(arrow->getColorValue().current.getW(), 1.0f);
    }
    // A zero duration takes effect at once, so the current colour can be checked without an
    // update.
    list->menu.fadeTabArrows(true, 0.0f);
    for (UIItem* arrow : arrows) {
        EXPECT_FLOAT_EQ(arrow->getColorValue().current.getW(), 0.0f);
    }
    // With a real duration the call just sets up the fade. No update runs here, so the target and
    // the duration are checked instead of the current opacity.
    list->menu.fadeTabArrows(false, 0.5f);
    for (UIItem* arrow : arrows) {
        EXPECT_FLOAT_EQ(arrow->getColorValue().target.getW(), 1.0f);
        EXPECT_FLOAT_EQ(arrow->getColorValue().duration, 0.5f);
        EXPECT_EQ(arrow->getColorValue().kind, 3);
    }
}

TEST_F(UIListTest, TheFrameIsCutFromTheLayoutsCornersAndMiddle) {
    const struct {
        // In order: the texture origin, the corner width and height, then the middle width and
        // height. In the second case u runs 16, 16+24=40, 40+40=80, 80+24=104, while x uses the
        // content width for its middle column: 24, 24+100=124, 124+24=148.
        std::int16_t layout[6];
        bool withTexture;
        float content[2];
        float xs[4], us[4], vs[4];
        // Zero means the expected width comes from the window texture itself; any other value is
        // the size expected for both axes.
        float imageSize;
    } cases[] = {
        // Corners 36 around a 72-texel middle from (0, 0): the window grows
        // by a corner on each side.
        {{0, 0, 36, 36, 72, 72}, true, {400, 300}, {0, 36, 436, 472}, {0, 36, 108, 144}, {0, 36, 108, 144}, 0},
        // Without a texture the texels are over 512.
        {{16, 8, 24, 12, 40, 20}, false, {100, 50}, {0, 24, 124, 148}, {16, 40, 80, 104}, {8, 20, 40, 52}, 512},
        // A window narrower than its corners: the middle column closes.
        {{0, 0, 36, 36, 72, 72}, true, {-100, 0}, {0, 36, 36, 72}, {0, 36, 108, 144}, {0, 36, 108, 144}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout[0]);
        std::unique_ptr<UIItem_List> list(UIItem_List::create(
            nullptr, c.content[0], c.content[1], c.layout[0], c.layout[1], c.layout[2], c.layout[3], c.layout[4],
            c.layout[5], 0, 0, c.withTexture ? window1() : nullptr, nullptr, 1.0f));
        float x[4], y[4], u[4], v[4], tw = 0.0f, th = 0.0f;
        list->menu.frameGrid(x, y, u, v, &tw, &th);
        for (int n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(x[n], c.xs[n]) << n;
            EXPECT_FLOAT_EQ(u[n], c.us[n]) << n;
            EXPECT_FLOAT_EQ(v[n], c.vs[n]) << n;
        }
        EXPECT_FLOAT_EQ(y[1], static_cast<float>(c.layout[3]));
        // The content height is held at zero or more, so the frame never gets shorter than its two
        // corners: 300 + 72 = 372 in the first case, 72 in the last.
        EXPECT_FLOAT_EQ(y[3], std::max(c.content[1] + 2.0f * c.layout[3], 2.0f * c.layout[3]));
        if (c.imageSize != 0) {
            EXPECT_FLOAT_EQ(tw, c.imageSize);
            EXPECT_FLOAT_EQ(th, c.imageSize);
        } else {
            EXPECT_FLOAT_EQ(tw, UIDraw::textureWidth(window1()));
        }
    }
}

TEST_F(UIListTest, APriceAboveTheMoneyIsTinted) {
    const struct {
        // The tint lowers green and blue together and leaves red full. It needs a price strictly
        // above the money, so 400 against 400 stays white. The opacity passed in comes out
        // unchanged as the fourth component.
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
    // The arguments are the row within the page, then the top entry. With 20 entries and 8 visible
    // rows, the row is limited to 0 through 7 and the top to 0 through 20 - 8 = 12, so (12, 30)
    // becomes (7, 12).
    longer->setCursor(12, 30);
    EXPECT_EQ(longer->menu.cursorRow, 7);
    EXPECT_EQ(longer->menu.scrollTop, 12);
    longer->setCursor(-3, -1);
    EXPECT_EQ(longer->menu.cursorRow, 0);
    EXPECT_EQ(longer->menu.scrollTop, 0);
}

TEST_F(UIListTest, TheItemUnderTheCursorIsMarkedSeenOnlyWhileActive) {
    std::unique_ptr<UIItem_List> list(
        UIItem_List::create(nullptr, 400, 300, 0, 0, 24, 24, 24, 24, 100, 200, window1(), nullptr, 1.0f));
    for (const std::int64_t value : {std::int64_t{12}, std::int64_t{9999}, std::int64_t{44}}) {
        list->menu.addItem("row", value, 0, 0);
    }
    list->menu.visibleRows = 8;
    list->setCursor(0, 0);
    list->markCursorItemSeen();
    EXPECT_FALSE(m_app->checkMarkedItem(12)) << "not active yet";
    // The flag is set directly on the menu, so the same call on the same row now has an effect and
    // the difference comes from the flag alone.
    list->menu.m_flags |= Window::kActive;
    list->markCursorItemSeen();
    EXPECT_TRUE(m_app->checkMarkedItem(12));
    list->setCursor(1, 0);
    list->markCursorItemSeen();
    EXPECT_FALSE(m_app->checkMarkedItem(9999)) << "no item past 9998";
    list->setCursor(2, 0);
    // No explicit marking call is made for the third row: selectTab has to do it for the row the
    // cursor is on.
    list->menu.selectTab(0);
    EXPECT_TRUE(m_app->checkMarkedItem(44)) << "a tab change marks the item left";
}

TEST_F(UIListTest, AMoveWhileScrollingIsIgnored) {
    auto list = make(10);
    list->menu.visibleRows = 3;
    // Row 2 is the last of three visible rows, so the next step down has to move the top instead
    // of the cursor.
    list->setCursor(2, 0);
    list->menu.cursorDown();
    EXPECT_TRUE(list->menu.scrolling) << "the top moved: the scroll starts";
    const std::int16_t top = list->menu.scrollTop;
    const std::int16_t row = list->menu.cursorRow;
    // No update has run since the first move, so the scroll is still in progress. A second step
    // must leave the top, the row and the remembered starting top of 0 as they were.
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
    // The move takes one second. The cursor position is read before any update and must already
    // use the destination (300, 200), plus two rows of 40 for cursor row 2.
    list->moveTo(300.0f, 200.0f, 1.0f, 0);
    const auto cursor = list->getCursorPosition();
    EXPECT_EQ(cursor.getX(), 300.0f + 36.0f);
    EXPECT_EQ(cursor.getY(), 200.0f + 32.0f + 2 * 40.0f + 18.0f);
    // Half of the one-second move from x 100 to x 300 puts the window at 200.
    ASSERT_TRUE(list->update(0.5f));
    EXPECT_EQ(list->menu.m_position[0], 200.0f) << "the window follows the widget";
}

// Keeps the icons the rows ask for.
class IconApp : public KX3App {
public:
    std::int32_t drawIcon(std::int32_t icon, float, float, float, float, float*, float, const float*) override {
        icons.push_back(icon);
        return 0;
    }
    std::vector<std::int32_t> icons;
};

// Item rows of a priced list over an item table in a scratch game root.
// Ids past the last item must not reach the table: cut to 16 bits,
// 65536 + 5 would find item 5.
class UIListItemRows : public UIListTest {
protected:
    // The cast in app() depends on this override making the fixture's application an IconApp.
    std::unique_ptr<KX3App> makeApp() override { return std::make_unique<IconApp>(); }
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("ui_list");
        UIListTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the failure
        // has to be checked here before m_app is used.
        if (HasFatalFailure()) {
            return;
        }
        TblTool::Table table;
        for (const std::int64_t id : {5, 4999}) {
            // The icon depends on the id, giving 45 for item 5 and 41 for item 4999, so a row that
            // finds the wrong item shows the wrong icon.
            table.rows.push_back(TblTool::schemaRow("item", {{"id", id},
                                                             {"ownerId", std::int64_t{0xFFFF}},
                                                             {"icon", std::int64_t{40} + id % 7},
                                                             {"price", std::int64_t{12300}},
                                                             {"stackMax", std::int64_t{99}}}));
        }
        const std::filesystem::path path = m_scratch->path() / "data/text/dat/t_item.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        m_items = std::make_unique<ItemTable>();
        // The application's tables get a raw pointer while m_items keeps ownership, which is why
        // TearDown clears the pointer before destroying the table.
        m_app->getTables().item = m_items.get();
        // Proves that the table was really loaded; otherwise the empty-row cases could pass merely
        // because no item exists.
        ASSERT_NE(m_items->find(5), nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no application.
        if (m_app != nullptr) {
            m_app->getTables().item = nullptr;
        }
        m_items.reset();
        UIListTest::TearDown();
        m_scratch.reset();
    }
    IconApp& app() { return static_cast<IconApp&>(*m_app); }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::unique_ptr<ItemTable> m_items;
};

TEST_F(UIListItemRows, AnIdAboveTheLastItemDrawsAnEmptyRow) {
    const struct {
        // The value stays 64 bits wide so that it can hold ids which would alias a real item if
        // narrowed: 65541 and -65531 both become 5 in 16 bits.
        std::int64_t value;
        bool drawn;
    } cases[] = {{5, true},         {4999, true},           {9999, false},
                 {10000, false},    {65536 + 5, false},     {-1, false},
                 {-65536 + 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto list = make(0);
        list->menu.addItem("row", c.value, 0, 0);
        list->menu.visibleRows = 4;
        list->menu.dataKind = 1;
        list->menu.displayMode = 5;
        // Both recorders are emptied right before drawing, so the counts below cover this one
        // drawText call.
        app().icons.clear();
        m_recorder.calls.clear();
        list->menu.drawText();
        if (c.drawn) {
            ASSERT_EQ(app().icons.size(), 1u);
            EXPECT_EQ(app().icons[0], 40 + c.value % 7) << "the item's own icon";
            // 12300 a hundred: "    123", three digit cells with their shadows.
            EXPECT_EQ(m_recorder.ofKind(UIDraw::Call::kTextureRect).size(), 6u) << "the price";
        } else {
            EXPECT_TRUE(app().icons.empty()) << "no icon";
            EXPECT_TRUE(m_recorder.ofKind(UIDraw::Call::kTextureRect).empty()) << "no price";
        }
    }
}

}  // namespace
