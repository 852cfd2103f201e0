// The field HUD as the player sees it on the Vulkan device (Mesa's software
// driver): the real field frame draws the HUD root from the field's UI
// script after the HUD has faded in: the party panel's backing plate with
// the icon of work 37, the calendar's date block, the to-do list, the
// charge gauge and a notice at the lower left. "I_WINDOW2" is a sheet of
// flat rectangles where the HUD cuts its pieces, so each piece shows as
// its own colour. Against the golden picture field_hud.png; the frame in
// the build folder.
#include <cstdint>
#include <string>
#include <vector>

#include "game/camp/active_menu.h"
#include "game/menu/hud/field_hud_maker.h"
#include "game/menu/hud/hud_images.h"
#include "game/menu/hud/ui_item_active_menu.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 30.0f;

// An RGBA sheet of width x height in one dark colour with rectangles of
// their own colours.
struct Rect {
    std::uint32_t left, top, right, bottom;
    std::uint32_t rgba;
};
std::vector<std::uint8_t> sheet(std::uint32_t width, std::uint32_t height, const std::vector<Rect>& rects) {
    std::vector<std::uint8_t> bytes(std::size_t{width} * height * 4, 0);
    const auto paint = [&](const Rect& r) {
        for (std::uint32_t y = r.top; y < r.bottom && y < height; ++y) {
            for (std::uint32_t x = r.left; x < r.right && x < width; ++x) {
                std::uint8_t* p = bytes.data() + (std::size_t{y} * width + x) * 4;
                p[0] = static_cast<std::uint8_t>(r.rgba >> 24);
                p[1] = static_cast<std::uint8_t>(r.rgba >> 16);
                p[2] = static_cast<std::uint8_t>(r.rgba >> 8);
                p[3] = static_cast<std::uint8_t>(r.rgba);
            }
        }
    };
    paint({0, 0, width, height, 0x20202080u});
    for (const Rect& r : rects) {
        paint(r);
    }
    return bytes;
}

// The HUD's pieces of "I_WINDOW2": the party plate, the icon cells, the
// calendar's plates, strips, digits, weekdays and parts of the day.
std::vector<Rect> window2Pieces() {
    std::vector<Rect> rects = {
        {656, 288, 912, 968, 0x304868E0u},   // the panel's backing plate
        {1025, 0, 1185, 816, 0x806030E0u},   // the calendar's group plates
        {1025, 272, 1185, 544, 0x3080A0E0u}, // group 1's plate
        {672, 0, 782, 24, 0xE0E0E0FFu},      // the group strip
        {672, 24, 782, 120, 0xE08040FFu},    // the group names
        {0, 0, 112, 288, 0x40C060FFu},       // the weekdays
        {112, 0, 224, 64, 0xE0C040FFu},      // the parts of the day
    };
    for (std::uint32_t v = 0; v < 8; ++v) {  // the icons, one shade each
        rects.push_back({568, 288 + 88 * v + 8, 656, 288 + 88 * v + 80, 0xC04040FFu + (v << 16)});
    }
    for (std::uint32_t d = 0; d <= 10; ++d) {  // the digits, a bar per value
        rects.push_back({32 * d + 4, 288 + 4, 32 * d + 28, 288 + 8 + 3 * d, 0xFFFFFFFFu});
    }
    return rects;
}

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

        installImage(HudImages::kWindow2, 2048, 1024, sheet(2048, 1024, window2Pieces()));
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
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "field_hud", rows, kWidth,
                                   kHeight, 3);
}

}  // namespace
