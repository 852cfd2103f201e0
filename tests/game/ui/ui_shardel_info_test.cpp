// The Shardel box: its size by layout, the layout that builds no mesh, and
// the rows as each layout writes them.
#include <gtest/gtest.h>

#include <cstring>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_shardel_info.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using ShardelInfoTest = PanelTest::PanelTest;

TEST_F(ShardelInfoTest, TheBoxIsSizedByItsLayout) {
    const struct {
        std::int16_t layout;
        float width, height;
        bool drawn;
    } cases[] = {{0, 316, 448, true}, {1, 326, 460, true}, {2, 316, 420, true}, {3, 0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        std::unique_ptr<UIItem_ShardelInfo> box(UIItem_ShardelInfo::create(nullptr, window5(), c.layout));
        ASSERT_NE(box->frame, nullptr);
        ASSERT_TRUE(box->update(1.0f / 60.0f));
        EXPECT_FLOAT_EQ(box->frame->getSize().getX(), c.width);
        EXPECT_FLOAT_EQ(box->frame->getSize().getY(), c.height);
        m_recorder.calls.clear();
        box->render();
        EXPECT_EQ(!calls(UIDraw::Call::kSprite).empty(), c.drawn);
        EXPECT_EQ(!calls(UIDraw::Call::kTextureRect).empty(), c.drawn) << "the rows";
    }
}

TEST_F(ShardelInfoTest, RowsShowTheCountsWithRatesOrCosts) {
    m_app->getItemManager()->setShardel(2, 1234);
    std::unique_ptr<UIItem_ShardelInfo> box(UIItem_ShardelInfo::create(nullptr, window5(), 1));
    char row[32];
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234") << "no rates set yet";
    const std::uint16_t rates[8] = {10, 20, 125, 30, 40, 50, 60, 70};
    box->rates = rates;
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234(12C5)");
    box->formatRow(1, row, sizeof row);
    EXPECT_STREQ(row, "    0( 2)");
    box->layout = 2;
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234(    )");
    const std::int32_t costs[8] = {5, -1, 300, 0, 0, 0, 0, 0};
    box->costs = costs;
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234  300");
    box->formatRow(1, row, sizeof row);
    EXPECT_STREQ(row, "    0  ---");
}

}  // namespace
