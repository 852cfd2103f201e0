// The quest screens' draw calls on the null device: the report's rows with
// their marks and points, and the board's detail panel.
#include "game/title/screens/quest/quest_screen_drawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/tables/quest_tables.h"
#include "tests/game/title/quest_table_rows.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

constexpr float kQuestFrame = 1.0f / 60.0f;

// The tests share one path: quests() writes a table and gives it to the manager, the test brings a
// screen or panel to its final place, record() draws it once, and findText() looks through the
// text calls of that one drawing.
class QuestDrawingTest : public PanelTest::PanelTest {
protected:
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{567, " mira"}, {568, "No reward"}, {569, "Closed"}, {570, "Later"}, {571, "Open"}, {572, "Taken"},
                {918, "Confirm"}};
    }
    void TearDown() override {
        m_table.reset();
        PanelTest::PanelTest::TearDown();
    }
    // The file has to be written before the QuestTable is constructed, since the constructor is
    // given no rows and reads what is there. The manager gets a plain pointer; m_table owns the
    // table.
    QuestMgr& quests(const std::vector<TblTool::Row>& rows) {
        EXPECT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        QuestMgr& manager = m_app->getQuestManager();
        manager.reset(m_table.get());
        return manager;
    }
    // Only the whole string matches, leading space included, and the first match wins. The pointer
    // leads into m_texts, so the next record() makes it invalid.
    const UIDraw::Call* findText(const std::string& text) {
        for (const UIDraw::Call& call : m_texts) {
            if (call.text == text) {
                return &call;
            }
        }
        return nullptr;
    }
    void record(const std::function<void()>& draw) {
        // Old calls are dropped first, so that the texts and textures looked at afterwards belong
        // to this drawing alone.
        m_recorder.calls.clear();
        draw();
        m_texts = calls(UIDraw::Call::kText);
    }

    std::unique_ptr<QuestTable> m_table;
    std::vector<UIDraw::Call> m_texts;
};

// A reported quest and a missed one: the missed row's name in red, its
// points 0 and its mark from the missed cell; the other's points with the
// bonus.
TEST_F(QuestDrawingTest, ReportRowsShowMarksNamesAndPoints) {
    QuestMgr& manager = quests({QuestTest::questRow({1, 0, 0, 5}), QuestTest::questRow({2, 0, 0, 7})});
    manager.setState(1, QuestMgr::kAccepted);
    manager.setState(2, QuestMgr::kAccepted);
    // The flag is or-ed into byte 2 of the quest's record, which keeps the other bits of that
    // byte.
    manager.getQuestSave(2)[2] |= QuestMgr::kMissed;
    manager.addBonusPoints(1, 3);
    QuestScreenDrawing drawing;
    // The drawing is a local, so the manager's view is set back to null once the calls are
    // recorded.
    manager.setView(&drawing);
    QuestReport& report = manager.getReport();
    report.open(0, 3, -1, 1);
    ASSERT_TRUE(report.isActive());
    // 120 updates of 1/60 s are two seconds, time for the rows to reach their places before
    // positions are compared.
    for (int i = 0; i < 120; ++i) {
        report.update(kQuestFrame);
    }
    record([&] { report.render(); });
    manager.setView(nullptr);
    const UIDraw::Call* bonus = findText(" 5+3");
    ASSERT_NE(bonus, nullptr);
    const UIDraw::Call* missed = findText(" 0");
    ASSERT_NE(missed, nullptr);
    // Rows slide in to x 80: the points at x + 790.
    EXPECT_FLOAT_EQ(bonus->x, 870.0f);
    // The first row's points are at y 304. The missed quest is the second row, 38.5 lower, at
    // 342.5.
    EXPECT_FLOAT_EQ(bonus->y, 160.0f + 144.0f);
    EXPECT_FLOAT_EQ(missed->y, 160.0f + 38.5f + 144.0f);
    // Both rows carry the same name, so they are told apart by draw order: index 1 is the missed
    // quest.
    std::vector<const UIDraw::Call*> names;
    for (const UIDraw::Call& call : m_texts) {
        if (call.text == "quest") {
            names.push_back(&call);
        }
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_FLOAT_EQ(names[1]->colour[0], static_cast<float>(0xAE) / 255.0f) << "the missed quest's name in red";
    // The marks: accepted cell (0, 400), missed cell (0, 368), both 32 high.
    int acceptedMarks = 0;
    int missedMarks = 0;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        // Texture coordinates are fractions of the sheet. Multiplied by its size they become
        // texels: a mark is a cell from u 0 to 32, and its top v tells accepted (400) from missed
        // (368).
        const float tw = UIDraw::textureWidth(call.texture);
        const float th = UIDraw::textureHeight(call.texture);
        if (call.u0 * tw == 0.0f && call.u1 * tw == 32.0f) {
            acceptedMarks += std::abs(call.v0 * th - 400.0f) < 0.01f ? 1 : 0;
            missedMarks += std::abs(call.v0 * th - 368.0f) < 0.01f ? 1 : 0;
        }
    }
    EXPECT_EQ(acceptedMarks, 1);
    EXPECT_EQ(missedMarks, 1);
    EXPECT_NE(findText("Confirm"), nullptr) << "the prompt";
    report.close();
}

TEST_F(QuestDrawingTest, TheDetailPanelShowsRewardStatusAndLines) {
    struct Case {
        int money;
        std::uint8_t state;
        const char* reward;
        const char* status;
    };
    const Case cases[] = {{300, QuestMgr::kAccepted, "300 mira", "Taken"}, {0, QuestMgr::kKnown, "No reward", "Open"}};
    for (const Case& c : cases) {
        // The money is the fifth value of the row. 300 is joined to text 567 and gives "300 mira",
        // while 0 shows text 568 instead of an amount.
        quests({QuestTest::questRow({1, 0, 0, 5, c.money})});
        Zizuz::PArray<TableString> list;
        UIItem_QuestCheckInfo panel;
        panel.quest = m_table->find(1, 1);
        // The panel keeps the addresses of the step and of the line list, so both must outlive the
        // render below.
        const QuestTable::QuestTextData step;
        panel.step = &step;
        panel.state = c.state;
        (void)list.pushBack(TableString());
        (void)list.pushBack(TableString());
        (void)list[0].assign("a");
        (void)list[1].assign("b");
        panel.lines = &list;
        panel.moveTo(100.0f, 50.0f, 0.0f, 0);
        (void)panel.update(0.0f);
        record([&] { panel.render(); });
        EXPECT_NE(findText(c.reward), nullptr) << c.reward;
        const UIDraw::Call* status = findText(c.status);
        ASSERT_NE(status, nullptr) << c.status;
        EXPECT_FLOAT_EQ(status->x, 756.0f);
        const UIDraw::Call* second = findText("b");
        ASSERT_NE(second, nullptr);
        // Positions are relative to the panel at (100, 50): the text is 311 to the right, and the
        // second line is one line height of 32 below the first, at y 218.
        EXPECT_FLOAT_EQ(second->x, 411.0f);
        EXPECT_FLOAT_EQ(second->y, 50.0f + 136.0f + 32.0f);
    }
}

}  // namespace
