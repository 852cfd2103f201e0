// The link point as a player sees it on the Vulkan device: three of five
// brave points lit round the base, the two pieces past the maximum's five
// and the last three covered, the digit of three in the middle; cut from a
// sheet of flat-colour blocks so that each colour tells where a piece came
// from; judged by a golden image and by the colours where pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "game/app/kx3_app.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/ui_btl_circle_splits_gauge.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

constexpr auto pointSheet = BlockSheet::smallBlockColour;

class LinkPointVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using ResultTest::layoutRow;
        // Digit cells 24 x 32 from (0, 400); the base 120 x 120 at (1700,
        // 900); the gauge's cells 40 x 40 from (0, 300).
        TblTool::Table rows;
        rows.rows = {layoutRow(10303, {0, 0, 0, 0, 0, 0, 0, 0, 60, 60, 0}),
                     layoutRow(10304, {0, 0, 120, 120, 0, 0, 120, 120, 1700, 900, 0}),
                     layoutRow(10306, {0, 0, 40, 40, 0, 300, 40, 340, 60, 60, 0}),
                     layoutRow(10334, {0, 0, 24, 32, 0, 400, 24, 432, 0, 0, 0})};
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_btlsys.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(rows)));
        m_table = std::make_unique<BattleTable>();
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_ui->images[0] = makeTexture(BlockSheet::kSize, BlockSheet::kSize, DrawTest::argbTexels(BlockSheet::rgba(pointSheet)));
        m_app->setFlag(BattleLinkPoint::kShownFlag);
        m_app->setWork(120, 5);
    }
    void TearDown() override {
        if (m_ui != nullptr) {
            m_ui->images[0] = nullptr;
        }
        m_ui.reset();
        m_table.reset();
        PanelsVulkan::TearDown();
    }
    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
};

TEST_F(LinkPointVulkan, ThreeOfFiveBravePoints) {
    BattleLinkPoint point(m_table.get(), m_ui.get());
    ASSERT_NE(point.gauge, nullptr);
    point.startBattle();
    point.refreshMaxBravePoints();
    point.setBravePoints(BattleLinkPoint::kPartyGauge, 3);
    // A second: the points lit, the digit settled.
    const Image image = frame({&point}, 60);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(point.shownBp, 3);
    EXPECT_EQ(point.gauge->litCount, 3u);
    // The base's corner, clear of the gauge's pieces.
    const Zizuz::Math::Vector2 base = point.base->getWorldPosition(true, true);
    expectColour(image, base.getX() + 6.0f, base.getY() + 6.0f, pointSheet(6, 6), "the base's corner");
    expectMatchesGolden("battle_link_point_3_of_5", image);
}

}  // namespace
