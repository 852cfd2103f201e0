// What the status HUD's tests share: the result-panel fixture's
// application and digit rows with the status meters', the S-break button's
// and the windows' layout rows of the demo, and a battle UI script whose
// image slots all show one sized sheet.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "game/ui/ui_script.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tools/demo/demo_status_hud.h"

namespace StatusHudTest {

class StatusHudTest : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultTest::ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_ui = std::make_unique<UIScript>(80, "Battle");
        for (std::uint32_t slot = 0; slot < 8; ++slot) {
            m_ui->images[slot] = m_sheet.get();
        }
    }
    void TearDown() override {
        m_ui.reset();
        m_sheet.reset();
        ResultTest::ResultPanelTest::TearDown();
    }
    // The result rows (for the digits) and the status HUD's, less removed.
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
        for (TblTool::Row& row : DemoTool::statusHudLayoutRows(removedRows())) {
            rows.push_back(std::move(row));
        }
        // The help bar's strip: caps 8 wide, a middle piece of 24.
        rows.push_back(ResultTest::layoutRow(10370, {0, 0, 300, 24, 248, 32, 8, 24, 1480, 1000, 1}));
        return rows;
    }
    virtual std::set<std::int32_t> removedRows() const { return {}; }

    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIScript> m_ui;
};

}  // namespace StatusHudTest
