// The link-experience window as a player sees it on the Vulkan device: a
// pair gone from link level 2 to 3, its panel dimmed under the two ability
// panels with the shared level badge, drawn from flat-block sheets so that
// each piece's colour tells where it was cut from; judged by a golden image
// and by the colours where the pieces must land.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/link/link_exp_window.h"
#include "game/draw/draw_object.h"
#include "game/tables/text_tables.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/battle/link/link_test_services.h"
#include "tests/game/battle/link_fixture.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"
#include "tools/demo/demo_assets.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

// The sheet installed at 6 and the colours expected from it come from this one function, so a
// matching pixel proves which block of the sheet was drawn there. The package's own sheet is
// painted with smallBlockColour instead, which keeps the two sheets apart.
constexpr auto uiBlock = BlockSheet::largeBlockColour;

// Scales the three low bytes one by one, rounding to the nearest value, and drops the top byte:
// 0xFF at 0.5 gives 127.5 + 0.5 = 128, or 0x80. The factor has to stay between 0 and 1, since a
// larger one could carry a channel into its neighbour.
std::uint32_t scaled(std::uint32_t colour, float f) {
    const auto part = [&](int shift) { return static_cast<std::uint32_t>(((colour >> shift) & 0xFF) * f + 0.5f); };
    return (part(16) << 16) | (part(8) << 8) | part(0);
}

// Paints a square sheet pixel by pixel from a block colour function. The top byte is forced to
// 0xFF because the colours are compared as plain RGB and the pieces must be drawn opaque.
DemoTool::Picture sheetPicture(std::uint32_t (*colour)(std::uint32_t, std::uint32_t)) {
    DemoTool::Picture picture(BlockSheet::kSize, BlockSheet::kSize);
    for (std::uint32_t y = 0; y < BlockSheet::kSize; ++y) {
        for (std::uint32_t x = 0; x < BlockSheet::kSize; ++x) {
            picture.set(x, y, 0xFF000000u | colour(x, y));
        }
    }
    return picture;
}

// Puts everything the window reads in place before a test makes one: text and layout tables, the
// sheet package, link services and ability rows. The tests then drive the window through run() and
// judge one drawn frame.
class LinkExpWindowVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so without this check
        // the setup would go on with a half-built fixture.
        ASSERT_FALSE(HasFatalFailure());
        const auto write = [&](const char* name, const std::vector<TblTool::Row>& rows) {
            TblTool::Table table;
            table.rows = rows;
            const std::filesystem::path path = m_root.path() / "data/text/dat" / (std::string(name) + ".tbl");
            ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        };
        write("t_btlsys", ResultTest::resultLayoutRows());
        write("t_text", {TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1035}},
                                                               {"text", std::string("%s and %s: link level %d!")}})});
        // The application holds the text table by raw pointer, so the old one is freed before the
        // pointer is replaced by a table made after the new rows were written.
        delete m_app->getTables().text;
        m_app->getTables().text = new TextTable();
        // The window's sheet comes with the system package.
        DemoTool::DemoPackage system;
        system.add("I_LINKMENU", "I_LINKMENU.tex.clu", "p_texture",
                   DemoTool::textureCluster(sheetPicture(&BlockSheet::smallBlockColour)), PkgTool::Method::Lz4);
        const std::filesystem::path path = m_root.path() / "data/asset/D3D11/I_SYSTEM.pkg";
        // The package's folder need not exist yet in the temporary root; folders that are already
        // there are no error.
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(PkgTool::writeFileBytes(path.string(), system.write()));
        install(6, upload(sheetPicture(uiBlock)));
        m_app->getLinkDataMgr()->setMaxLinkLevel(7);
        m_services = std::make_unique<ConfirmLinkServices>();
        m_abilities = std::make_unique<BattleTest::LinkAbilityTableSwap>(*m_app);
        // Characters 1 and 2 each get seven abilities, one for each link level, with ids that tell
        // both apart: character 2 at level 3 has 100 * 2 + 3 = 203. The levels run up to the
        // maximum set above.
        for (std::uint16_t id : {1, 2}) {
            for (std::int16_t level = 1; level <= 7; ++level) {
                LinkAbilityTable::Ability row;
                row.chrId = static_cast<std::int16_t>(id);
                row.linkLevel = level;
                row.abilityId = 100 * id + level;
                (void)row.name.assign(("Ab" + std::to_string(level)).c_str());
                row.used = true;
                ASSERT_EQ(m_abilities->table.m_abilities.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
            }
        }
    }
    // The swap puts the application's own ability table back and the services unregister
    // themselves, so both must go before the base TearDown takes the application down.
    void TearDown() override {
        m_abilities.reset();
        m_services.reset();
        PanelsVulkan::TearDown();
    }
    // Steps the window and then the application's draw lists, 1/60 s a frame. With confirm set,
    // the press comes in the last frame only, so run(window, 60, true) lets 59 frames pass before
    // it.
    void run(LinkExpWindow& window, int frames, bool confirm) {
        for (int n = 0; n < frames; ++n) {
            m_services->confirm = confirm && n + 1 == frames;
            window.update(1.0f / 60.0f);
            for (DrawList& list : m_app->windowLists) {
                updateDrawList(list, 1.0f / 60.0f);
            }
        }
        // The services drop a press only when it is read; clearing it here keeps an unread one
        // from reaching the next run.
        m_services->confirm = false;
    }

    std::unique_ptr<ConfirmLinkServices> m_services;
    std::unique_ptr<BattleTest::LinkAbilityTableSwap> m_abilities;
};

// Walks the window through counting, message and abilities with a press between each, then draws
// it once. The state is asserted after each press, so a wrong picture can't be the result of
// stopping in an earlier state.
TEST_F(LinkExpWindowVulkan, ALevelUpWithBothAbilityPanels) {
    LinkExpWindow window(true);
    ASSERT_NE(window.m_image, nullptr) << "the sheet from the system package";
    (void)window.create(&m_app->windowLists[0]);
    // 250 and 100 make 350, past the 300 that level 3 needs and short of the 600 for level 4, so
    // the pair rises by exactly one level.
    ASSERT_EQ(window.addEntry(1, 2, 2, 250, 100), 0);
    window.state = LinkExpList::kStart;
    run(window, 1, false);
    // A second and a half without a press: the level has already gone up, yet the window stays in
    // counting until confirm is pressed.
    run(window, 90, false);
    ASSERT_EQ(window.state, LinkExpWindow::kCounting);
    ASSERT_EQ(window.entries[0].level, 3);
    run(window, 1, true);
    ASSERT_EQ(window.state, LinkExpWindow::kMessage);
    run(window, 60, true);
    ASSERT_EQ(window.state, LinkExpWindow::kAbilities);
    run(window, 60, false);
    // The portraits are flat pictures of their own.
    DemoTool::Picture left(512, 256);
    left.fill(0xFF3060C0u);
    DemoTool::Picture right(512, 256);
    right.fill(0xFFC06030u);
    window.abilityWindowA->image = upload(left);
    window.abilityWindowB->image = upload(right);
    // The render call sits between the font manager's beginFrame and endFrame, so the window's
    // text belongs to the same frame as its sprites.
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        window.render();
        m_app->getFontMgr().endFrame();
    });
    ASSERT_FALSE(image.empty());
    // The colour checks below use fixed screen positions worked out from this x of 560, so a
    // shifted window is reported here first.
    ASSERT_NEAR(window.root->getWorldPosition(true, true).getX(), 560.0f, 0.01f) << "centred";
    // The badge's strip over the left panel, and the level digit 3 over the
    // badge's bar.
    expectColour(image, 930.0f, 600.0f, uiBlock(434, 888), "the badge's strip");
    expectColour(image, 1020.0f, 400.0f, uiBlock(762, 632), "the level digit of level 3");
    // Row 1 (below the level reached) white, row 7 (above it) grey.
    expectColour(image, 700.0f, 552.0f, uiBlock(912, 616), "a reached row's bar");
    // Row 1 is read at y 552 and row 7 at 744, six steps of 32 further down. Both bars are cut
    // from the same block, so only the factor 0.5 tells a grey row from a white one.
    expectColour(image, 700.0f, 744.0f, scaled(uiBlock(912, 616), 0.5f), "a row past the level, grey");
    // The pair's panel under the panels is dimmed with the window.
    expectColour(image, 560.0f + 340.0f + 300.0f, 120.0f + 94.0f + 20.0f,
                 scaled(BlockSheet::smallBlockColour(288 + 300, 672 + 20), 0.4f), "the dimmed experience bar");
    // The points above say which piece is wrong; the golden image catches changes anywhere else in
    // the frame.
    expectMatchesGolden("link_exp_window_abilities", image);
}

}  // namespace
