// The battle command menu as a player sees it on the Vulkan device: an arts
// list of two tabs with a refused row and the rank plates of two strong
// arts, the title line with its icon and the help frame, its pieces cut from
// a sheet of flat-colour blocks so that each colour tells where it came
// from; judged by a golden image and by the colours where pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/hud/battle_menu.h"
#include "game/draw/draw_object.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_script.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

// The sheet's blocks are 64 x 32 texels, each of one colour.
constexpr auto blockColour = BlockSheet::smallBlockColour;

std::uint32_t tinted(std::uint32_t colour, float r, float g, float b) {
    const auto part = [&](int shift, float f) {
        return static_cast<std::uint32_t>(static_cast<float>((colour >> shift) & 0xFF) * f + 0.5f);
    };
    return (part(16, r) << 16) | (part(8, g) << 8) | part(0, b);
}

class CommandMenuVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using ResultTest::layoutRow;
        TblTool::Table rows;
        rows.rows = {layoutRow(10403, {0, 0, 640, 48, 0, 640, 64, 128, 0, 300, 0}),
                     layoutRow(10404, {0, 0, 1080, 72, 256, 640, 32, 16, 0, 0, 0}),
                     layoutRow(10405, {0, 0, 120, 40, 384, 704, 504, 744, 0, 0, 0}),
                     layoutRow(10406, {0, 0, 0, 0, 0, 0, 0, 0, 0, -56, 0}),
                     layoutRow(10407, {0, 0, 120, 40, 0, 768, 120, 808, 0, 0, 0}),
                     layoutRow(10408, {0, 0, 120, 40, 128, 768, 248, 808, 0, 0, 0}),
                     layoutRow(10413, {0, 0, 700, 32, 0, 0, 0, 0, 60, -30, 0}),
                     layoutRow(10414, {0, 0, 0, 0, 0, 0, 0, 0, 246, 0, 0}),
                     layoutRow(11004, {0, 0, 48, 48, 640, 896, 688, 944, 0, 0, 0}),
                     layoutRow(11005, {0, 0, 48, 48, 704, 896, 752, 944, 0, 0, 0})};
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_btlsys.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(rows)));
        m_table = std::make_unique<BattleTable>();
        const std::vector<std::uint8_t> rgba = BlockSheet::rgba(blockColour);
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_ui->images[0] = makeTexture(1024, 1024, DrawTest::argbTexels(rgba));
        m_ui->images[BattleMenu::kPlateImage] = m_ui->images[0];
    }
    void TearDown() override {
        if (m_ui != nullptr) {
            m_ui->images[0] = nullptr;
            m_ui->images[BattleMenu::kPlateImage] = nullptr;
        }
        m_ui.reset();
        m_table.reset();
        PanelsVulkan::TearDown();
    }
    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
};

TEST_F(CommandMenuVulkan, AnArtsListOfTwoTabsWithRanksARefusedRowAndTheHelpFrame) {
    BattleMenu menu(0, nullptr, m_table.get(), m_ui.get());
    (void)menu.create(&m_app->windowLists[0]);
    (void)menu.addBattleMenuItem("Flame Lance", "EP  20", 0, 0, 0, 0, 3);
    (void)menu.addBattleMenuItem("Aqua Spike", "EP  12", 1, 0, 0, 0, 2);
    (void)menu.addBattleMenuItem("Stone Wall", "EP  30", 2, 0, 0, 0x3, 1);
    (void)menu.addBattleMenuItem("Shield", "EP  10", 3, 1, 0, 0, 1);
    menu.addTabSprite(10407);
    menu.addTabSprite(10408);
    menu.openMenu(-1, 440, 600, -1, 5, ListMenu::kCancellable, 1, "Arts", false, false);
    menu.setHelpText("Fire damage to one enemy.");
    // The opening fade over, the tab's pulse on its way.
    for (int n = 0; n < 16; ++n) {
        menu.update(1.0f / 60.0f);
    }
    ASSERT_EQ(menu.m_flags & Window::kOpening, 0u);
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        menu.render();
        m_app->getFontMgr().endFrame();
    });
    ASSERT_FALSE(image.empty());
    // The rank plates of rows 0 (rank 3) and 1 (rank 2), 100 left of the
    // right-aligned cost texts, cut from (832, 88) and tinted by rank.
    const float left = menu.m_position[0];
    const float top = menu.m_position[1] + menu.marginTop;
    std::int32_t costWidth = 0;
    (void)m_app->getTextSize("EP  20", 36.0f, 1, &costWidth, nullptr);
    const float plateX = left + menu.m_width - menu.marginRight - static_cast<float>(costWidth) - 100.0f;
    expectColour(image, plateX + 10.0f, top + 4.0f, tinted(blockColour(842, 92), 1.0f, 0.698f, 0.4f),
                 "the rank 3 plate", 14);
    expectColour(image, plateX + 10.0f, top + 43.0f + 4.0f, tinted(blockColour(842, 92), 0.902f, 0.902f, 0.675f),
                 "the rank 2 plate", 14);
    // The help frame's middle, cut from its block at (256, 640).
    ASSERT_NE(menu.helpFrame, nullptr);
    expectColour(image, 288.0f + 540.0f, 804.6f + 36.0f, blockColour(296, 680), "the help frame", 14);
    expectMatchesGolden("battle_command_menu", image);
}

}  // namespace
