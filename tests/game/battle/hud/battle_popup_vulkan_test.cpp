// A damage number as a player sees it on the Vulkan device: three digits
// over a fighter in the middle of their hops, each a glyph cut from a font
// sheet of flat-colour blocks (so that each colour tells which cell it came
// from) in the kind's two-tone colour; judged by a golden image and by the
// colours where the glyphs must land.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/ui_btl_popup_text.h"
#include "game/field/char_work.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_services.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/panel_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using PanelVulkan::PanelsVulkan;

class PopupVulkan : public PanelsVulkan {
protected:
    void SetUp() override {
        PanelsVulkan::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using ResultTest::layoutRow;
        // Glyph cells of 64 x 32 texels drawn 64 x 32; every character
        // advances 56 + 2 x 4.
        TblTool::Table rows;
        rows.rows.push_back(layoutRow(10610, {0, 0, 64, 32, 0, 0, 64, 32, 0, 0, 0}));
        for (std::int64_t id = 10611; id <= 10648; ++id) {
            rows.rows.push_back(layoutRow(id, {0, 0, 56, 32, 0, 0, 56, 32, 4, 0, 0}));
        }
        const std::filesystem::path path = m_root.path() / "data/text/dat/t_btlsys.tbl";
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(rows)));
        m_table = std::make_unique<BattleTable>();
        m_ui = std::make_unique<UIScript>(1, "Battle");
        m_ui->images[0] = makeTexture(1024, 1024, DrawTest::argbTexels(BlockSheet::rgba(BlockSheet::smallBlockColour)));
        UIServices::CameraView view;
        UIServices::setCameraView(&view);
    }
    void TearDown() override {
        UIServices::setCameraView(nullptr);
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

TEST_F(PopupVulkan, ADamageNumberMidHop) {
    BattlePopup popup(m_table.get(), m_ui.get());
    CharWork model(1);
    model.setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    BattleCharWork fighter(nullptr);
    fighter.chara = &model;
    // Kind 3, HP gained: (1, 1, 0.5), its top corners 0.8 lighter.
    popup.add(&fighter, 3, 250, 0, false);
    // A quarter second: the first digit has landed, the second and third
    // (started 0.05 s and 0.1 s later) are still up in their hops.
    const Image image = frame({&popup}, 15);
    ASSERT_FALSE(image.empty());
    const BattlePopupGroup* group = *std::find_if(std::begin(popup.slots), std::end(popup.slots),
                                                  [](const BattlePopupGroup* g) { return g->kind == 3; });
    const Zizuz::Math::Vector2 first = group->glyphs[0]->getWorldPosition(true, true);
    EXPECT_NEAR(first.getY(), 540.0f + group->origin[1], 0.5f) << "landed";
    EXPECT_LT(group->glyphs[1]->getWorldPosition(true, true).getY(), first.getY() - 10.0f);
    EXPECT_LT(group->glyphs[2]->getWorldPosition(true, true).getY(),
              group->glyphs[1]->getWorldPosition(true, true).getY())
        << "the last digit, started last, is highest";
    // Low in the first glyph (the cell of 2: row 2, column 4 of the grid)
    // the vertex colour is the kind's lower tone and 0.15 of the 0.8 more
    // of the upper: 1.12 of the cell's red and green, 0.62 of its blue.
    const std::uint32_t texel = BlockSheet::smallBlockColour(4 * 64 + 32, 2 * 32 + 16);
    const auto channel = [&](int shift, float f) {
        return std::min(255u, static_cast<std::uint32_t>(static_cast<float>((texel >> shift) & 0xFF) * f + 0.5f));
    };
    const std::uint32_t expected = (channel(16, 1.12f) << 16) | (channel(8, 1.12f) << 8) | channel(0, 0.62f);
    expectColour(image, first.getX() + 32.0f * 0.7f, first.getY() + 32.0f * 0.7f * 0.85f, expected,
                 "the first digit's cell", 16);
    expectMatchesGolden("battle_popup_damage_hop", image);
}

}  // namespace
