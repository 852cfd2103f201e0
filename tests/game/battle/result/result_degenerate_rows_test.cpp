// The result panels built from damaged layout rows and texts: rows of no
// width, texels past their sheet, a sheet of no size and texts whose
// conversions do not fit their call sites draw finite quads and stay within
// their buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/battle/hud/ui_btl_action_title.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_text.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using N = std::int64_t;

// Runs the result panels, the turn counter and the action title on layouts whose numbers make no
// sense, with sheets as small as 0 x 0. Each case writes its layout table, loads it, builds the
// panels anew, steps them for 20 frames and renders them once into the recorder. The recorded
// coordinates are then checked for infinities and NaN, which a division by a zero width or sheet
// size would give. The damaged texts come from the fixture and are the same in every case.
struct DamagedRows {
    const char* name;
    std::vector<TblTool::Row> rows;
    std::uint32_t sheetWidth, sheetHeight;
};

// Gives every listed layout id the same values, so that one damaged shape reaches each panel part
// that reads one of these rows.
std::vector<TblTool::Row> everyRowLike(std::initializer_list<std::int64_t> values) {
    std::vector<TblTool::Row> rows;
    for (const std::int64_t id : {10005, 10006, 10007, 10071, 10331, 10503, 10505, 10506, 10507, 10508, 10509, 10511,
                                  10513, 10535, 10536, 10538, 10540, 10544, 10551, 10553, 10554, 10555, 10556, 10557,
                                  10558, 10559, 10560, 10563, 10564}) {
        rows.push_back(ResultTest::layoutRow(id, values));
    }
    return rows;
}

class DamagedResultRows : public ResultTest::ResultPanelTest {
protected:
    // These replace the usual texts with too many conversions, wrong ones, one with a huge width,
    // and an empty string.
    std::vector<std::pair<int, std::string>> texts() const override {
        // 1037 wants a number: a text and a stray conversion take nothing.
        return {{36, "%s%s%n"}, {1037, "%s gained %d%n%x EXP %999999d"}, {1038, "%s"}, {1040, "%d"}, {1041, ""}};
    }
    // ASSERT stops at the first bad value but only leaves this function, so the test goes on with
    // its remaining checks and cases. The text names the case and the kind of call.
    static void expectFinite(const UIDraw::Recorder& recorder, const char* what) {
        for (const UIDraw::Call& call : recorder.calls) {
            // Position, rectangle and texture coordinates are all checked, since a sheet of no
            // size would harm the texture coordinates first.
            for (const float value : {call.x, call.y, call.left, call.top, call.right, call.bottom, call.u0, call.v0,
                                      call.u1, call.v1}) {
                ASSERT_TRUE(std::isfinite(value)) << what << ": a call of kind " << int(call.kind);
            }
        }
    }
};

TEST_F(DamagedResultRows, PanelsDrawFiniteQuadsFromDamagedRows) {
    const DamagedRows cases[] = {
        {"rows of no size", everyRowLike({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 64, 64},
        {"texels past the sheet", everyRowLike({0, 0, 300, 80, 4000, 5000, 9000, 9999, 30000, -30000, 0}), 64, 64},
        {"a sheet of no size", everyRowLike({0, 0, 300, 80, 0, 0, 300, 80, 16, 8, 0}), 0, 0},
        {"reversed rectangles", everyRowLike({300, 80, 0, 0, 300, 80, 0, 0, -16, -8, 0}), 64, 64},
    };
    for (const DamagedRows& c : cases) {
        SCOPED_TRACE(c.name);
        // The file must be written before the BattleTable below is built, or the case would run
        // with the rows of the one before.
        writeTable("t_btlsys", c.rows);
        // The panels are built from this table's pointer and are local to the loop body, so those
        // of the previous case are gone before their table is replaced here.
        m_table = std::make_unique<BattleTable>();
        const auto sheet = UITest::sizedTexture(c.sheetWidth, c.sheetHeight);
        UIScript ui(1, "Battle");
        ui.images[0] = sheet.get();
        BattleResultExp experience(m_table.get(), &ui);
        BattleResultShardel shardel(m_table.get(), &ui);
        BattleResultItem items(m_table.get(), &ui);
        BattleResultTacticalBonus bonus;
        bonus.buildPanels(m_table.get(), &ui);
        BattleTurnCounter counter(m_table.get(), &ui);
        UIBtlActionTitle title(m_table.get(), &ui);
        BattleCharWork member(nullptr);
        UIBtlResult_Exp& row = *experience.rows[0];
        // The row needs a member, a gain and to be unhidden, so that the counting state has
        // something to work on and the damaged gain text is really formatted.
        row.character = &member;
        row.characterId = 3;
        row.level = 1;
        row.gained = 500;
        row.rowHidden = 0;
        ASSERT_TRUE(items.addItem(100, 2));
        experience.state = BattleResultExp::kCounting;
        shardel.state = BattleResultShardel::kOpen;
        items.state = BattleResultItem::kOpen;
        // Kind 3 is awarded so that the opened list has a candidate line to show.
        bonus.countEvent(3, true);
        bonus.state = BattleResultTacticalBonus::kOpen;
        bonus.showApConditionCleared();
        counter.setLimit(5);
        counter.show();
        title.setTitle("A title");
        // Calls recorded up to here are dropped, so the check covers only this case's drawing.
        m_recorder.calls.clear();
        for (int frame = 0; frame < 20; ++frame) {
            for (UIItem* panel : std::initializer_list<UIItem*>{&experience, &shardel, &items, &bonus, &counter, &title}) {
                (void)panel->update(1.0f / 60.0f);
            }
        }
        for (UIItem* panel : std::initializer_list<UIItem*>{&experience, &shardel, &items, &bonus, &counter, &title}) {
            panel->render();
        }
        expectFinite(m_recorder, c.name);
        // The damaged texts stay within their buffers and give what they can.
        EXPECT_LT(std::string(row.gainedText->getText()).size(), 64u);
        // Only the first conversion takes the number; the others give nothing
        // or stay as written, never reaching a C conversion.
        EXPECT_STREQ(row.gainedText->getText(), "500 gained %n%x EXP %999999d");
        // The script holds a plain pointer to a texture owned by the local sheet, so it is cleared
        // before the script is destroyed.
        ui.images[0] = nullptr;
    }
}

}  // namespace
