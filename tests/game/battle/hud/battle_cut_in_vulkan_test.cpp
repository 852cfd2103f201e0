// A two-panel rush cut-in as a player sees it on the Vulkan device: two
// flat-colour pictures read from packages through the texture manager,
// unfolded on their slanted panels; judged by a golden image and by the
// colours inside and outside the panels.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/draw/texture_mgr.h"
#include "game/tables/battle_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_script.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

class CutInVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using ResultTest::layoutRow;
        TblTool::Table rows;
        // Two slanted panels 600 wide, each leaning its own way.
        rows.rows.push_back(layoutRow(10012, {100, 0, 0, 1080, 700, 0, 600, 1080, 0, 0, 0}));
        rows.rows.push_back(layoutRow(10013, {0, 0, 100, 1080, 600, 0, 700, 1080, 0, 0, 0}));
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_btlsys.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(rows)));
        m_table = std::make_unique<BattleTable>();
        // Members 1 and 2 on models of their own: two picture names.
        TblTool::Table names;
        for (std::int64_t id = 1; id <= 2; ++id) {
            names.rows.push_back(TblTool::schemaRow(
                "NameTableData", {{"id", id}, {"name", "Member " + std::to_string(id)},
                                  {"model", "C_CHR00" + std::to_string(id)}}));
        }
        const std::filesystem::path namePath = m_root.path() / "data/text/dat/t_name.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(namePath.string(), TblTool::writeTable(names)));
        delete m_app->getTables().name;
        m_app->getTables().name = new NameTable();
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_cutIn = std::make_unique<UIBtlCutIn>(nullptr, m_table.get(), m_ui.get());
    }
    void TearDown() override {
        m_cutIn.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
            m_app->getTextureMgr().setAssetLoader(nullptr);
        }
        m_ui.reset();
        m_table.reset();
        PanelsVulkan::TearDown();
    }
    // A 1024 x 1024 picture of one colour under the cut-in's name of the
    // character.
    void writePicture(std::uint32_t n, std::uint32_t argb) {
        DemoTool::Picture picture(1024, 1024);
        picture.fill(argb);
        writeTexturePackage(std::string("I_BTLCB") + m_cutIn->name(n), picture);
    }
    void step() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_app->getTextureMgr().updateAsync(1.0f / 60.0f);
        EXPECT_TRUE(m_cutIn->update(1.0f / 60.0f));
    }

    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
    std::unique_ptr<UIBtlCutIn> m_cutIn;
};

TEST_F(CutInVulkan, ATwoPanelRushUnfolded) {
    ASSERT_TRUE(m_cutIn->addCharById(1) && m_cutIn->addCharById(2));
    ASSERT_EQ(m_cutIn->nameCount(), 2u);
    writePicture(0, 0xFFD03020u);
    writePicture(1, 0xFF2040C0u);
    m_cutIn->state = UIBtlCutIn::kRushRequest;
    for (int n = 0; n < 2000 && m_cutIn->state != UIBtlCutIn::kRushReady; ++n) {
        step();
    }
    ASSERT_EQ(m_cutIn->state, UIBtlCutIn::kRushReady) << "both pictures read";
    m_cutIn->state = UIBtlCutIn::kRushShow;
    // Unfolded (0.25 s) and past the 0.5 s flash.
    for (int n = 0; n < 40; ++n) {
        step();
    }
    ASSERT_EQ(m_cutIn->state, 12) << "holding";
    const Image image = frame({m_cutIn.get()}, 0);
    ASSERT_FALSE(image.empty());
    // Panel 0 stands at x 360 (0.6 of its width), hanging from the top;
    // panel 1 at 1920 - 360.
    expectColour(image, 360.0f, 540.0f, 0xD03020u, "the first picture");
    expectColour(image, 1560.0f, 540.0f, 0x2040C0u, "the second picture");
    expectMatchesGolden("battle_cut_in_rush_two", image);
}

}  // namespace
