// The Shardel box: its size by layout, the layout that builds no mesh, and
// the rows as each layout writes them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_services.h"
#include "game/ui/ui_shardel_info.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using ShardelInfoTest = PanelTest::PanelTest;

// Each layout gets a box of its own, updated once before its size is read. Layout 3 still has a
// frame object, but with no size, and neither frame nor rows are drawn.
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
        // The frame is recorded as sprites and the rows as texture rectangles, so the two can be
        // checked apart.
        EXPECT_EQ(!calls(UIDraw::Call::kSprite).empty(), c.drawn);
        EXPECT_EQ(!calls(UIDraw::Call::kTextureRect).empty(), c.drawn) << "the rows";
    }
}

TEST_F(ShardelInfoTest, RowsShowTheCountsWithRatesInWholesOrTenths) {
    ItemManager* items = m_app->getItemManager();
    items->setShardel(2, 1234);
    items->setShardel(3, 99999);
    std::unique_ptr<UIItem_ShardelInfo> box(UIItem_ShardelInfo::create(nullptr, window5(), 1));
    char row[32];
    // The count is padded to five characters, which gives 1234 its leading space.
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234") << "no rates set yet";
    // Entries 1-8 are kinds 0-7.
    float rates[9] = {0, 1, 2, 12, 3, 4, 5, 6, 7};
    // The box keeps the pointer and does not copy the rates, so the later change to rates[8]
    // reaches it without a new assignment. The array must stay alive while the box reads it.
    box->rates = rates;
    box->hasRates = 1;
    // The rates are shifted by one against the kinds: kind 2 reads rates[3], which is 12.
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234(12)");
    EXPECT_FALSE(box->ratesHaveTenths());
    // One rate of 1.5 turns every row to tenths, C the decimal point.
    rates[8] = 1.5f;
    EXPECT_TRUE(box->ratesHaveTenths());
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234(12C0)");
    // Kind 7 has a count of 0 and reads rates[8]; the whole part of 1.5 is padded to two
    // characters, giving " 1C5".
    box->formatRow(7, row, sizeof row);
    EXPECT_STREQ(row, "    0( 1C5)");
    // The flag alone turns the rates off, though the pointer is still set.
    box->hasRates = 0;
    box->formatRow(2, row, sizeof row);
    EXPECT_STREQ(row, " 1234");
}

TEST_F(ShardelInfoTest, TheViewsPlaceTheirRowsAndACountIsPrintedInFull) {
    m_app->getItemManager()->area().shardel[0] = 123456;
    // In view 0 the rows are 44 apart but the eighth follows a wider gap of 56, at 56 + 264 + 56 =
    // 376. The other views step by 48. View 2 has seven rows, so its 0 switches the eighth-row
    // check off. Tenths make the text longer and move view 1 from 48 to 30.
    const struct {
        std::int16_t view;
        bool tenths;
        float firstX;
        std::uint32_t rows;
        float secondRowY, eighthRowY;
    } cases[] = {
        {0, false, 50, 8, 100, 56 + 6 * 44 + 56},
        {1, false, 48, 8, 104, 56 + 7 * 48},
        {1, true, 30, 8, 104, 56 + 7 * 48},
        {2, false, 22, 7, 104, 0},
    };
    float rates[9] = {0, 1, 1, 1, 1, 1, 1, 1, 1.5f};
    for (const auto& c : cases) {
        std::unique_ptr<UIItem_ShardelInfo> box(UIItem_ShardelInfo::create(nullptr, window5(), c.view));
        // An offset box shows that the rows follow its position; the 100 returns in the expected
        // left edge.
        box->moveTo(100, 200, 0.0f, 0);
        // The last rate alone decides between wholes and tenths for the whole box.
        rates[8] = c.tenths ? 1.5f : 1.0f;
        box->rates = rates;
        box->hasRates = 1;
        ASSERT_TRUE(box->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        // Calling drawRows() directly keeps the frame out of the recorded calls.
        box->drawRows();
        // The star of each row (glyph 17 of the digit strip) at a + 50, its
        // 24-high cell centred on its advance.
        std::vector<UIDraw::Call> stars;
        // Glyph 17 starts at texel 17 * 40 = 680 of a sheet 2048 wide; the texture is compared
        // too, as another sheet could have a piece at the same u.
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == UIServices::systemTexture(UIServices::kImageWindow4) &&
                std::abs(call.u0 * 2048.0f - 17.0f * 40.0f) < 0.01f) {
                stars.push_back(call);
            }
        }
        ASSERT_EQ(stars.size(), c.rows) << "view " << c.view;
        // The 40 x 56 cell is scaled to a height of 24, and (40 - 26) * 24 / 56 / 2 = 3, so the
        // star starts 3 left of its pen: at 197 in view 0.
        const float s = 24.0f / 56.0f;
        EXPECT_FLOAT_EQ(stars[0].left, 100 + c.firstX + 50 - (40 * s - 26 * s) / 2) << "view " << c.view;
        EXPECT_FLOAT_EQ(stars[0].bottom - stars[0].top, 24.0f);
        // Only differences are compared: the first row's 56 is taken off, leaving steps of 44 or
        // 48.
        EXPECT_FLOAT_EQ(stars[1].top - stars[0].top, c.secondRowY - 56) << "view " << c.view;
        if (c.eighthRowY > 0) {
            EXPECT_FLOAT_EQ(stars[7].top - stars[0].top, c.eighthRowY - 56) << "view " << c.view;
        }
    }
    std::unique_ptr<UIItem_ShardelInfo> plain(UIItem_ShardelInfo::create(nullptr, window5(), 0));
    char row[32];
    plain->formatRow(0, row, sizeof row);
    EXPECT_STREQ(row, "123456") << "the width is a minimum";
}

TEST_F(ShardelInfoTest, TheCostsViewColoursWhatThePartyCanPayAndEndsAtTheTopLevel) {
    ItemManager* items = m_app->getItemManager();
    // Against costs of 40 and 20, the 50 held of kind 0 is enough and the 10 of kind 1 is not.
    items->setShardel(0, 50);
    items->setShardel(1, 10);
    writeTable("t_qu_cost", {TblTool::schemaRow("QuartzCost", {{"itemId", std::int64_t{700}},
                                                                {"value0", std::int64_t{40}},
                                                                {"value1", std::int64_t{20}},
                                                                {"value2", std::int64_t{0}}})});
    m_app->getTables().quartzCost = new QuartzCostTable();
    std::unique_ptr<UIItem_ShardelInfo> box(UIItem_ShardelInfo::create(nullptr, window5(), 2));
    box->costItem = 700;
    std::uint16_t costs[UIItem_ShardelInfo::kCostKinds] = {};
    ASSERT_TRUE(box->getCosts(costs));
    EXPECT_EQ(costs[0], 40);
    EXPECT_EQ(costs[1], 20);
    ASSERT_TRUE(box->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    box->drawRows();
    // The cost column's glyphs at a + 181 on: row 0 can be paid (green),
    // row 1 cannot (red), row 2 costs nothing (the panel's colour).
    const float column = 22.0f + 181.0f;
    std::vector<UIDraw::Call> rowsOfCosts[3];
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        // Row 0's glyphs start at 56 + 12 = 68 and rows are 48 apart; the added half rounds to the
        // nearest row, so a top of 116 gives 1.5 and row 1.
        const int row = static_cast<int>((call.top - 56.0f - 12.0f) / 48.0f + 0.5f);
        const float glyph = call.u0 * 2048.0f / 40.0f;
        // Cells 0 to 9 are the digits, which leaves out the star at 17 and the dash at 13. The 4
        // units of slack allow for a cell that starts left of its pen.
        if (call.left > column - 4.0f && glyph < 10.0f && row >= 0 && row < 3) {
            rowsOfCosts[row].push_back(call);
        }
    }
    ASSERT_FALSE(rowsOfCosts[0].empty());
    EXPECT_NEAR(rowsOfCosts[0][0].colour[1], 0.996f, 1e-3f);
    EXPECT_NEAR(rowsOfCosts[1][0].colour[0], 0.976f, 1e-3f);
    EXPECT_NEAR(rowsOfCosts[1][0].colour[1], 0.514f, 1e-3f);
    EXPECT_FLOAT_EQ(rowsOfCosts[2][0].colour[1], 1.0f);

    // A board slot at level 4 has no next level: " ---" everywhere.
    box->costItem = UIItem_ShardelInfo::kNoItem;
    box->costChr = 3;
    box->costSlot = 4;
    items->setQuartzSlotLevel(3, 4, 4);
    EXPECT_FALSE(box->getCosts(costs));
    m_recorder.calls.clear();
    box->drawRows();
    std::uint32_t dashes = 0;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        // The dash is cell 13 of the strip, at texel 520; three of them are expected for each cost
        // kind.
        dashes += call.left > column && std::abs(call.u0 * 2048.0f - 13.0f * 40.0f) < 0.01f ? 1 : 0;
    }
    EXPECT_EQ(dashes, 3u * UIItem_ShardelInfo::kCostKinds);
}

}  // namespace
