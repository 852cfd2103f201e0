// The target window's analysis screen in a frame of the field on the Vulkan
// device (Mesa's software driver): the field's view captured and drawn
// under the screen with the two dim images, the eight panels cut from the
// system window image, the enemy's figure rendered alone into its
// bust-shot target and shown as the model picture, and the "?" of every
// value the party has not analysed. The frame is written into the build
// folder; every fourth pixel of it is the golden image
// battle_analysis_screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/field/char_work.h"
#include "game/field/field_ui_script_chain.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/battle/block_sheet.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_target_info.h"

namespace {

using namespace FieldPixelTest;

// The sheet's blocks are 64 x 32 texels, each of one colour.
constexpr auto blockColour = BlockSheet::smallBlockColour;

constexpr std::uint32_t kSheetSlots[] = {1, 4, 6, BattleTargetInfo::kPlateImage};

// The window in the field's UI layer: its model picture in the pass before
// the 2D one, then the backdrop and the window.
class AnalysisLayer : public UIItem {
public:
    explicit AnalysisLayer(BattleTargetInfo& info) : m_info(info) {}
    void render3D() override { m_info.renderModelView(); }
    void render() override {
        m_info.drawBackdrop();
        m_info.render();
    }

private:
    BattleTargetInfo& m_info;
};

class BattleAnalysisPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        settleUiScriptStep();
        if (HasFatalFailure()) {
            return;
        }
        TblTool::Table layout;
        layout.rows = DemoTool::targetInfoLayoutRows();
        writeBytes("data/text/dat/t_btlsys.tbl", TblTool::writeTable(layout));
        TblTool::Table texts;
        for (std::int64_t id = 1017; id <= 1032; ++id) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", "ail" + std::to_string(id)}}));
        }
        texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1061}}, {"text", "Close"}}));
        writeBytes("data/text/dat/t_text.tbl", TblTool::writeTable(texts));
        delete m_app.getTables().text;
        m_app.getTables().text = new TextTable();
        m_ownText = true;
        m_table = std::make_unique<BattleTable>();
        const std::vector<std::uint8_t> rgba = BlockSheet::rgba(blockColour);
        m_ui = std::make_unique<UIScript>(32, "Battle");
        // The demo rows' atlas, dim squares and plate image are one sheet.
        Zizuz::PRendering::PTexture2D* sheet = makeTexture(1024, 1024, rgba);
        for (const std::uint32_t slot : kSheetSlots) {
            m_ui->images[slot] = sheet;
        }
        m_battle = std::make_unique<BattleProc>(nullptr);
        m_battle->fieldMap = m_field;
        m_battle->battleTable = m_table.get();
        m_battle->ui = m_ui.get();
        m_battle->phase = 3;
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_field != nullptr) {
            m_field->m_uiScriptChain0 = nullptr;
        }
        setUiScriptChainRender(nullptr);
        if (m_battle != nullptr) {
            m_battle->releaseChars();
            m_battle->ui = nullptr;
            m_battle->fieldMap = nullptr;
        }
        m_battle.reset();
        if (m_ui != nullptr) {
            for (const std::uint32_t slot : kSheetSlots) {
                m_ui->images[slot] = nullptr;
            }
        }
        m_ui.reset();
        m_table.reset();
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldLayerPixels::TearDown();
    }
    std::int32_t textRuns() const override { return 64; }

    std::unique_ptr<BattleTable> m_table;
    std::unique_ptr<UIScript> m_ui;
    std::unique_ptr<BattleProc> m_battle;
    bool m_ownText = false;
};

TEST_F(BattleAnalysisPixels, TheScreenShowsThePanelsOverTheCapturedFieldAndTheEnemysModelPicture) {
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_SLIME.pkg",
               ZizuzTools::writeModelKitFigurePackage("CHR_SLIME", &problems, "PortraitOpaque"));
    EXPECT_TRUE(problems.empty());
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    // The monster stands in the field camera's view: the capture holds it too.
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* monster = m_field->createChara("CHR_SLIME", "Slime", 100, zero, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                             1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(monster, nullptr);
    monster->setColor(kRed, 0.0f, 0);
    monster->update(0.0f, -1);
    BattleCharWork* enemy = BattleTest::joinBattle(*m_battle, *monster);
    ASSERT_NE(enemy, nullptr);
    enemy->stateFlags = BattleCharWork::kEnemySide;
    enemy->status.hp = enemy->status.maxHp = 900;
    enemy->status.level = 12;
    for (std::uint32_t n = 0; n < 7; ++n) {
        enemy->statusRow.bytesB[n] = static_cast<std::uint8_t>(60 + 20 * n);
    }
    for (std::uint32_t n = 0; n < 16; ++n) {
        enemy->statusRow.conditionRates[n] = static_cast<std::uint8_t>(100 - 5 * n);
    }

    BattleTargetInfo info(m_battle.get(), m_table.get(), m_ui.get());
    UIScript upper(1, "upper");
    auto* layer = new AnalysisLayer(info);
    ASSERT_TRUE(upper.setItem(0, layer, 0, -1));
    m_field->m_uiScriptChain0 = &upper;

    // The field's frame serves the screen's capture; a frame later the
    // screen is ready and its model picture renders.
    EXPECT_TRUE(info.toggleAnalysis(enemy));
    ASSERT_EQ(info.state, BattleTargetInfo::kBusy);
    (void)renderField("analysis_capture");
    for (int frame = 0; frame < 4; ++frame) {
        info.update(1.0f / 60.0f);
        (void)renderField("analysis_warm");
    }
    ASSERT_EQ(info.ready, 1);
    for (int n = 0; n < 20; ++n) {
        info.update(1.0f / 60.0f);
    }
    const ZizuzTest::DrawnImage frame = renderField("analysis_screen");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);

    // The model picture (x 80-580, y 180-680): the figure in the middle of
    // it, red.
    EXPECT_TRUE(near(pixel(frame, 330, 430), kRed, 8.0f)) << "the enemy's figure in its picture";
    // The panels' middles show the system window's middle cell.
    for (std::uint32_t n = 0; n < BattleTargetInfo::kPanels; ++n) {
        std::int32_t rect[4];
        DemoTool::targetInfoPanelRect(n, rect);
        const Vector3 inside = pixel(frame, static_cast<std::uint32_t>(rect[0] + rect[2] / 2),
                                     static_cast<std::uint32_t>(rect[1] + rect[3] - 30));
        EXPECT_FALSE(near(inside, kBlack, 1.0f)) << "panel " << n << " drawn";
    }
    std::vector<std::uint8_t> small;
    for (std::uint32_t y = 0; y < kHeight; y += 4) {
        for (std::uint32_t x = 0; x < kWidth; x += 4) {
            const std::size_t at = (std::size_t{y} * kWidth + x) * 3;
            small.insert(small.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                         frame.begin() + static_cast<std::ptrdiff_t>(at + 3));
        }
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "battle_analysis_screen",
                                   small, kWidth / 4, kHeight / 4, 8);

    info.closeAnalysis();
    EXPECT_EQ(m_app.getBustShotTargetsInUse(), 0u) << "the picture's target given back";
    m_field->m_uiScriptChain0 = nullptr;
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_battle->releaseChars();
    m_field->releaseCharacter(monster);
}

}  // namespace
