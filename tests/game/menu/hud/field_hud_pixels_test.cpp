// The field HUD as the player sees it on the Vulkan device (Mesa's software
// driver): the real field frame draws the HUD root from the field's UI
// script after the HUD has faded in: the party panel's backing plate with
// the icon of work 37, the calendar's date block, the to-do list, the
// charge gauge and a notice at the lower left, with the place banner at the
// top. The demo's sheets ("I_WINDOW1", "I_WINDOW2") hold flat rectangles
// where the HUD cuts its pieces, so each piece shows as its own colour.
// Against the golden picture field_hud_widgets.png; the frame in the build
// folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/camp/active_menu.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/hud/hud_images.h"
#include "game/menu/hud/ui_item_active_menu.h"
#include "game/menu/hud/ui_item_place_window.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/ops/ops_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 30.0f;

class FieldHudPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        installFieldUiScriptStep();
        installFieldHud();
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        TblTool::Table texts;
        texts.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1115}}, {"text", std::string("Quest updated")}}));
        const auto bytes = TblTool::writeTable(texts);
        writeBytes("data/text/dat/t_text.tbl", std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
        TblTool::Table navi;
        navi.rows.push_back(TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{5}},
                                                                {"flags", std::int64_t{2}},
                                                                {"text", std::string("Open the box")},
                                                                {"groupMask", std::int64_t{1}}}));
        const auto naviBytes = TblTool::writeTable(navi);
        writeBytes("data/text/dat/t_navi.tbl", std::vector<std::uint8_t>(naviBytes.begin(), naviBytes.end()));
        GameDataTables& tables = m_app.getTables();
        delete tables.text;
        tables.text = new TextTable();
        delete tables.naviText;
        tables.naviText = new NaviTextTable();
        ASSERT_STREQ(tables.text->find(1115), "Quest updated");

        const DemoTool::Picture window2 = DemoTool::windowImagePicture("I_WINDOW2");
        installImage(HudImages::kWindow2, window2.width, window2.height, window2.rgba);
        m_field->createFieldUiScript();
        m_field->createActiveMenu();
        m_root = static_cast<UIItem_ActiveMenu*>(m_field->getHudRoot());
        ASSERT_NE(m_root, nullptr);
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->releaseActiveMenu();
        setFieldHudMaker(nullptr, nullptr);
        GameDataTables& tables = m_app.getTables();
        delete tables.text;
        tables.text = nullptr;
        delete tables.naviText;
        tables.naviText = nullptr;
        FieldLayerPixels::TearDown();
    }
    std::int32_t textRuns() const override { return 8; }

    UIItem_ActiveMenu* m_root = nullptr;
};

TEST_F(FieldHudPixels, ThePanelCalendarListGaugeAndNoticeOverTheField) {
    ASSERT_TRUE(m_app.addPartyMember(1));
    m_app.setWork(37, 3);
    m_app.setWork(3, 1);
    m_app.setWork(4, 6);
    m_app.setWork(5, 14);
    m_app.setWork(9, 2);
    m_app.setWork(6, 1);
    m_app.setWork(92, 1);
    m_field->showFieldHud(0.3f, 0x3F);
    ASSERT_TRUE(m_field->getNoticeLog().addNotice(4));
    for (int n = 0; n < 45; ++n) {
        m_field->updateUiScripts(kDt);
    }
    ASSERT_FLOAT_EQ(m_root->getWorldAlpha(true), 1.0f);
    ASSERT_STREQ(m_field->getTodoNaviText(0), "Open the box");

    const ZizuzTest::DrawnImage frame = renderField("hud");
    ASSERT_EQ(frame.size(), std::size_t{kWidth} * kHeight * 3);
    // The backing plate's colour at its middle, the calendar's plate at
    // the upper left.
    const Vector3 plate = pixel(frame, 1678, 700);
    EXPECT_NEAR(plate.getX(), 0x30, 24.0f);
    EXPECT_NEAR(plate.getZ(), 0x68, 24.0f);
    const Vector3 calendar = pixel(frame, 100, 30);
    EXPECT_NEAR(calendar.getX(), 0x30, 24.0f);
    EXPECT_NEAR(calendar.getY(), 0x80, 24.0f);
    std::vector<std::uint8_t> rows(frame.data(), frame.data() + frame.size());
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "field_hud_widgets", rows, kWidth,
                                   kHeight, 3);
}

// The next-place text stands in the scene at the link it names: the link's
// box at the origin, 10 units before the camera and turned 0.6 about the
// vertical axis, its text black under white laid along the box's turned
// axes above its front face (its right end farther away, so smaller), drawn
// by the field's frame through the scene's camera over a grey wall. Against
// next_place_text.png (the middle of the frame).
TEST_F(FieldHudPixels, TheNextPlaceTextStandsInTheSceneAtItsLink) {
    OpsTool::Element map;
    std::string error;
    ASSERT_TRUE(OpsTool::parseSource("Ops version=1\n  Entrys\n    EntryBox name=\"EX_harbour\" next=\"m0200\" "
                                     "entry=\"EN_a\" flag=0x1 pos=0.0,-1.0,0.0,0.0,0.6,0.0,2.0,2.0,2.0\n",
                                     map, &error))
        << error;
    const std::string ops = OpsTool::writeDocument(map);
    writeBytes("data/ops/m0100.ops", std::vector<std::uint8_t>(ops.begin(), ops.end()));
    m_app.setCurrentMapName("m0100");
    ASSERT_EQ(m_field->LoadMap(), 1);
    ASSERT_NE(addBox("wall", Vector3(0.0f, 0.0f, -20.0f), 15.0f, Vector4(0.5f, 0.5f, 0.5f, 1.0f)), nullptr);
    ASSERT_NE(m_field->getMapLink(0), nullptr);
    auto* windows = static_cast<FieldPlaceWindowPair*>(m_field->getPlaceWindows());
    ASSERT_NE(windows, nullptr);
    windows->showNext("Harbour", 0);
    m_field->updateUiScripts(kDt);

    const ZizuzTest::DrawnImage frame = renderField("next_place");
    ASSERT_EQ(frame.size(), std::size_t{kWidth} * kHeight * 3);
    // The letters' white and their black shadow in the middle of the frame,
    // nothing of them in its corners.
    std::uint32_t white = 0;
    for (std::uint32_t y = 400; y < 680; ++y) {
        for (std::uint32_t x = 760; x < 1160; ++x) {
            const Vector3 p = pixel(frame, x, y);
            white += p.getX() > 200.0f && p.getY() > 200.0f && p.getZ() > 200.0f ? 1 : 0;
        }
    }
    EXPECT_GT(white, 100u) << "the text's letters";
    std::vector<std::uint8_t> middle;
    for (std::uint32_t y = 400; y < 680; ++y) {
        middle.insert(middle.end(), frame.begin() + (std::size_t{y} * kWidth + 760) * 3,
                      frame.begin() + (std::size_t{y} * kWidth + 1160) * 3);
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "next_place_text", middle,
                                   400, 280, 3);
}

}  // namespace
