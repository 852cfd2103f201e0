// The HUD root's other parts on a running field: the calendar's pieces by
// the works and flags, the to-do list refreshed from the navigation table
// with its entry and leaving timing and its looks, the quick action menu's
// trial entry and labels, and the party panel laid out again when a
// member's away flag changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/frame_state_record.h"
#include "game/app/game_data_tables.h"
#include "game/camp/todo_navi.h"
#include "game/menu/hud/ui_item_act_menu_view.h"
#include "game/menu/hud/ui_item_active_calendar.h"
#include "game/menu/hud/ui_item_active_todo_view.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/quest_tables.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_text.h"
#include "tests/game/menu/hud/field_hud_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Calendar = UIItem_ActiveCalendar;

// The names and values of what the field's part of a frame record holds of
// the HUD.
class HudRecord : public FrameStateWriter {
public:
    // Keeps "name value" for four name prefixes, in the order they are written, and drops the rest
    // of the field's record. rfind(prefix, 0) looks only at position 0, so it is a plain "starts
    // with" test.
    void addU32(const char* name, std::uint32_t value) override {
        const std::string key(name);
        if (key.rfind("hud", 0) == 0 || key.rfind("notice", 0) == 0 || key.rfind("todo", 0) == 0 ||
            key.rfind("timer", 0) == 0) {
            values.push_back(key + " " + std::to_string(value));
        }
    }
    void addFloat(const char*, float) override {}
    void addDouble(const char*, double) override {}
    void addBytes(const char*, const void*, std::uint32_t) override {}
    std::vector<std::string> values;
};

// The digit cells of a layout (pieces cut from the digit row, y 288).
std::vector<int> digitCells(const Calendar::Layout& layout) {
    // Turns the digit pieces back into cell numbers: a left edge of 160 is cell 5, and 320 is cell
    // 10, the separator. Pieces come out in drawing order, so the result reads like the date.
    std::vector<int> cells;
    for (std::uint32_t n = 0; n < layout.count; ++n) {
        // The width takes part in the test so that the counter's digits, which are 21.12 wide, are
        // not taken for digits of the date.
        if (layout.pieces[n].texels[1] == 288.0f && layout.pieces[n].width == 32.0f) {
            cells.push_back(static_cast<int>(layout.pieces[n].texels[0] / 32.0f));
        }
    }
    return cells;
}

// Adds the navigation and text tables to the running field and gives the tests short ways to the
// to-do list and the quick menu.
class FieldHudParts : public FieldHudTests::FieldHudTest {
protected:
    // The base writes the map first; both tables are then put on disk here, before SetUp() builds
    // the table objects.
    void writeFiles() override {
        FieldHudTest::writeFiles();
        TblTool::Table navi;
        // Four active rows for party group 1; row 12 a priority objective,
        // listed first; row 14 carries the other mark.
        const struct {
            int id;
            int flags;
            const char* text;
        } rows[] = {{11, 0, "Talk to the captain"}, {12, 2, "Reach the harbour"}, {13, 0, "Rest"},
                    {14, 4, "Buy bait"}, {15, 0, ""}};
        for (const auto& r : rows) {
            // A groupMask of 1 ties every row to party group 1. Setting work 92 to another group
            // therefore empties the to-do list.
            navi.rows.push_back(TblTool::schemaRow("NaviTextData", {{"id", std::int64_t{r.id}},
                                                                    {"flags", std::int64_t{r.flags}},
                                                                    {"text", std::string(r.text)},
                                                                    {"groupMask", std::int64_t{1}}}));
        }
        const auto bytes = TblTool::writeTable(navi);
        writeText("data/text/dat/t_navi.tbl", std::string(bytes.begin(), bytes.end()));
        TblTool::Table texts;
        for (const auto& [id, text] : {std::pair<int, const char*>{1175, "Camp"}, {1176, "Notes"}, {1177, "Trials"},
                                       {1168, "Bike"}, {1169, "Horse"}}) {
            texts.rows.push_back(
                TblTool::schemaRow("TextTableData", {{"id", std::int64_t{id}}, {"text", std::string(text)}}));
        }
        const auto textBytes = TblTool::writeTable(texts);
        writeText("data/text/dat/t_text.tbl", std::string(textBytes.begin(), textBytes.end()));
    }
    void SetUp() override {
        FieldHudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GameDataTables& tables = m_app.getTables();
        // A table that is already there is used as it is. Only one made here is marked as owned,
        // so that TearDown never deletes somebody else's.
        if (tables.naviText == nullptr) {
            tables.naviText = new NaviTextTable();
            m_ownNavi = true;
        }
        if (tables.text == nullptr) {
            tables.text = new TextTable();
            m_ownText = true;
        }
        // Proves that the written files were read: a missing row would otherwise show up later as
        // an empty to-do list or a blank label.
        ASSERT_NE(tables.naviText->find(12), nullptr);
        ASSERT_STREQ(tables.text->find(1177), "Trials");
        m_app.setWork(92, 1);
    }
    // Runs before the base teardown because m_app must still be whole. If SetUp stopped early,
    // both marks are still false and nothing is touched.
    void TearDown() override {
        if (m_ownNavi) {
            delete m_app.getTables().naviText;
            m_app.getTables().naviText = nullptr;
        }
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldHudTest::TearDown();
    }
    UIItem_ActiveTodoView& todo() { return *m_root->activeTodo; }
    UIItem_ActiveTodo& entries() { return m_field->getActiveTodo(); }
    // Holds the quick menu fully open for one frame, then lets the field's
    // and the HUD's frame lay it out.
    void holdQuickMenu() {
        (void)m_field->handleActMenuInput(0.2f);
        // The zero step settles the menu without letting time pass, so it is still fully open when
        // the root lays its labels out.
        m_field->getActionMenu().update(0.0f);
        (void)m_root->update(0.0f);
    }
    // One second without the input lets the menu slide shut. Steps of 0.1 s also take it through
    // the half-open states.
    void releaseQuickMenu() {
        for (int n = 0; n < 10; ++n) {
            m_field->getActionMenu().update(0.1f);
        }
    }

    bool m_ownNavi = false;
    bool m_ownText = false;
};

TEST_F(FieldHudParts, TheCalendarClampsTheDateAndLeavesOutALeadingZero) {
    // The months are held to 1 to 12 and the days to 1 to 31: 0/5 reads 1.5, 12/45 reads 12.31,
    // 7/-3 reads 7.1 and 13/10 reads 12.10. A number below 10 has a single digit, so the layout
    // gets shorter.
    struct Case {
        std::int32_t month;
        std::int32_t day;
        std::vector<int> cells;  // 10 is the separator
    } cases[] = {{0, 5, {1, 10, 5}}, {12, 45, {1, 2, 10, 3, 1}}, {7, -3, {7, 10, 1}}, {13, 10, {1, 2, 10, 1, 0}}};
    m_app.setWork(3, 1);
    m_app.setWork(92, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
        m_app.setWork(4, c.month);
        m_app.setWork(5, c.day);
        Calendar::Layout layout;
        Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
        EXPECT_EQ(digitCells(layout), c.cells);
    }
    // "1.5": two digits and the separator, 22 pixels apart, the separator
    // closer by 4 on each side, the row centred on x + 76.
    m_app.setWork(4, 1);
    m_app.setWork(5, 5);
    Calendar::Layout layout;
    Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
    std::vector<float> xs;
    for (std::uint32_t n = 0; n < layout.count; ++n) {
        if (layout.pieces[n].texels[1] == 288.0f && layout.pieces[n].width == 32.0f) {
            xs.push_back(layout.pieces[n].x);
            EXPECT_FLOAT_EQ(layout.pieces[n].y, 93.0f) << "the dated digit line";
        }
    }
    ASSERT_EQ(xs.size(), 3u);
    // 22 less the 4 by which the separator moves closer gives 18, on both sides of it.
    EXPECT_FLOAT_EQ(xs[1] - xs[0], 18.0f);
    EXPECT_FLOAT_EQ(xs[2] - xs[1], 18.0f);
    // The middle of the row is halfway between the first left edge and the last right edge, which
    // is the last x plus the cell width of 32. The 156 is x + 76 with Calendar::kX at 80.
    EXPECT_FLOAT_EQ((xs[0] + xs[2] + 32.0f) * 0.5f, 156.0f);
}

TEST_F(FieldHudParts, TheCalendarsPlateStripsAndCounterFollowTheWorks) {
    m_app.setWork(3, 1);
    m_app.setWork(92, 2);
    m_app.setWork(9, 3);
    m_app.setWork(6, 2);
    Calendar::Layout layout;
    Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
    // The count is asserted first because the pieces are then read by index, two from the front
    // and two from the back.
    ASSERT_GE(layout.count, 4u);
    const Calendar::Piece& plate = layout.pieces[0];
    EXPECT_FLOAT_EQ(plate.y, -45.0f) << "a chapter without a counter";
    EXPECT_FLOAT_EQ(plate.texels[1], 0.0f) << "group 2's plate";
    EXPECT_FLOAT_EQ(layout.pieces[2].texels[1], 24.0f) << "group 2's name";
    // Without a counter the weekday and the part of the day are the last two pieces. The texel row
    // is 3 x 32 = 96 for a work 9 of 3.
    const Calendar::Piece& weekday = layout.pieces[layout.count - 2];
    EXPECT_FLOAT_EQ(weekday.texels[1], 96.0f) << "work 9 picks the weekday row";
    EXPECT_FLOAT_EQ(weekday.y, 93.0f + 42.0f);
    const Calendar::Piece& dayPart = layout.pieces[layout.count - 1];
    EXPECT_FLOAT_EQ(dayPart.texels[0], 112.0f);
    EXPECT_FLOAT_EQ(dayPart.texels[1], 32.0f) << "work 6 of 2 or more";
    // The lines stack downwards: the digits at 93, the weekday 42 below at 135, the part of the
    // day 32 below that at 167.
    EXPECT_FLOAT_EQ(dayPart.y, 93.0f + 42.0f + 32.0f);

    // A counter of 150 shows 99 in two narrow digits; the plate drops.
    m_app.setWork(11, 1);
    m_app.setWork(10, 150);
    // The same Layout is filled a second time. The indexes counted from the end hold only because
    // a call starts the count over instead of appending.
    Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
    EXPECT_FLOAT_EQ(layout.pieces[0].y, -2.0f);
    // With a counter the order at the end changes: the last three pieces are its sign, the tens
    // and the ones, no longer the weekday and the part of the day.
    const Calendar::Piece& ones = layout.pieces[layout.count - 1];
    const Calendar::Piece& tens = layout.pieces[layout.count - 2];
    const Calendar::Piece& sign = layout.pieces[layout.count - 3];
    EXPECT_FLOAT_EQ(sign.x, Calendar::kX + 77.0f) << "4 further left with two digits";
    // The narrow digits sit 24 texels apart, so a 9 starts at 216; both digits show it because 150
    // is cut to 99.
    EXPECT_FLOAT_EQ(tens.texels[0], 24.0f * 9.0f);
    EXPECT_FLOAT_EQ(ones.texels[0], 24.0f * 9.0f);
    EXPECT_FLOAT_EQ(tens.width, 21.12f);
    EXPECT_FLOAT_EQ(ones.x - sign.x, 35.12f);

    // Compact: no digits and no weekday, the plate 48 higher.
    m_app.setFlag(Calendar::kCompactFlag);
    Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
    EXPECT_TRUE(digitCells(layout).empty());
    // The counter is still on, so the plate starts from -2 and ends at -50.
    EXPECT_FLOAT_EQ(layout.pieces[0].y, -2.0f - 48.0f);
    // The loop may include the plate at index 0: in this layout its texels do not start at column
    // 0 either.
    for (std::uint32_t n = 0; n < layout.count; ++n) {
        EXPECT_NE(layout.pieces[n].texels[0], 0.0f) << "no weekday piece (texel column 0) at " << n;
    }
    // Undated (flag 826): the plain plate, no group strips, digits at y + 64.
    m_app.resetFlag(Calendar::kCompactFlag);
    // The compact flag and the counter are both taken back first, so what follows depends on flag
    // 826 alone.
    m_app.setWork(11, 0);
    m_app.setFlag(826);
    Calendar::layout(m_app, Calendar::kX, 0.0f, layout);
    EXPECT_FLOAT_EQ(layout.pieces[0].texels[0], 0.0f);
    EXPECT_FLOAT_EQ(layout.pieces[0].texels[1], 480.0f);
    // Index 1 would hold a group strip on a dated plate; finding a digit there shows that the
    // strips are left out and not just moved.
    EXPECT_FLOAT_EQ(layout.pieces[1].y, 64.0f) << "the first digit follows the plate";
}

TEST_F(FieldHudParts, ShowingTheListTakesThreeObjectivesAndMarksThemShown) {
    // 0x3F sets the six lowest part bits; among them is 0x08, the to-do list.
    m_field->showFieldHud(0.0f, 0x3F);
    ASSERT_EQ(entries().count, 3u);
    // Row 12 jumps ahead because of its flag value 2. The others keep the table's order, so 11 and
    // 13 fill the two places left and 14 finds none.
    EXPECT_EQ(entries().at(0), 12) << "the priority objective first";
    EXPECT_EQ(entries().at(1), 11);
    EXPECT_EQ(entries().at(2), 13);
    for (const std::uint16_t id : {11, 12, 13}) {
        EXPECT_EQ(m_app.getNaviFlag(id), UIItem_ActiveTodo::kShownNaviBit) << id;
    }
    EXPECT_EQ(m_app.getNaviFlag(14), 0u) << "the fourth is not listed";
    EXPECT_STREQ(m_field->getTodoNaviText(0), "Reach the harbour");
    // Index 3 is one past the end and must give null, which a caller can tell from a row with
    // text.
    EXPECT_EQ(m_field->getTodoNaviText(3), nullptr);

    // The looks: the priority row's icon, and grey after it.
    UIItem_ActiveTodoView::EntryLook looks[3];
    UIItem_ActiveTodoView::describe(m_app, entries(), looks);
    EXPECT_FLOAT_EQ(looks[0].iconLeft, 336.0f);
    // While a priority objective leads the list, it alone keeps its colour; the rows behind it
    // turn grey.
    EXPECT_FALSE(looks[0].grey);
    EXPECT_FLOAT_EQ(looks[1].iconLeft, 384.0f);
    EXPECT_TRUE(looks[1].grey);
    EXPECT_TRUE(looks[2].grey);

    // Removing: an id not listed changes nothing; a listed one moves the
    // later ones up.
    const NaviTextTable* table = m_app.getTables().naviText;
    // Two different misses: 14 is a row of the table that did not make the list, 99 is in neither.
    entries().removeEntry(table, 14);
    entries().removeEntry(table, 99);
    EXPECT_EQ(entries().count, 3u);
    // 13 moves from index 2 to 1, so the list has no hole and its first count entries stay valid.
    entries().removeEntry(table, 11);
    ASSERT_EQ(entries().count, 2u);
    EXPECT_EQ(entries().at(1), 13);
    // Nothing active: the list is empty.
    m_app.setWork(92, 4);
    // Group 4 matches no row, so the refresh has to clear what was listed before and not leave the
    // old ids standing.
    m_app.refreshTodo(entries());
    EXPECT_EQ(entries().count, 0u);
    EXPECT_EQ(m_field->getTodoNaviText(0), nullptr);
}

TEST_F(FieldHudParts, EntriesEnterOneAfterAnotherAndLeaveTogether) {
    m_field->showFieldHud(0.0f, 0x3F);
    ASSERT_EQ(entries().count, 3u);
    const std::int32_t waiting[] = {UIItem_ActiveTodoView::kWaiting, UIItem_ActiveTodoView::kWaiting,
                                    UIItem_ActiveTodoView::kWaiting};
    // Before the first update even entry 0 waits, although its delay is 0: states change in
    // update(), not in the call that shows the list.
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(todo().state[i], waiting[i]) << i;
    }
    // Step by 0.05 s: entry i enters after 0.2 x i.
    float entered[3] = {-1.0f, -1.0f, -1.0f};
    // The clock is summed along with the updates; -1 means "not entered yet", so only the first
    // frame seen in kShown is noted for each entry.
    float t = 0.0f;
    for (int n = 0; n < 20; ++n) {
        (void)m_root->update(0.05f);
        t += 0.05f;
        for (std::uint32_t i = 0; i < 3; ++i) {
            if (entered[i] < 0.0f && todo().state[i] == UIItem_ActiveTodoView::kShown) {
                entered[i] = t;
            }
        }
    }
    // Each enters on the frame that takes its wait to 0 (within the
    // rounding of the summed steps).
    EXPECT_NEAR(entered[0], 0.05f, 1e-4f) << "the first at the first frame";
    // The bounds let the second entry in at 0.20 or 0.25 s: sums of 0.05 are not exact, and a wait
    // left a hair above 0 costs one more frame. The third has the same play at 0.40 or 0.45 s.
    EXPECT_GT(entered[1], 0.15f + 1e-3f);
    EXPECT_LT(entered[1], 0.25f + 1e-3f);
    EXPECT_GT(entered[2], 0.35f + 1e-3f) << "the third waits 0.4 s";
    EXPECT_LT(entered[2], 0.45f + 1e-3f);
    // The loop ran for 1 s in all; an entry at 0.45 s at the latest plus its fade of 0.4 s is done
    // by 0.85 s.
    EXPECT_FLOAT_EQ(todo().entryAlpha[2].current, 1.0f) << "0.4 s of fade after its entry";
    // Rows are 42 apart, so the third plate rests at 368 + 84 = 452.
    EXPECT_FLOAT_EQ(todo().plates[2]->getPosition().getY(), 368.0f + 2.0f * 42.0f);
    EXPECT_FLOAT_EQ(todo().plates[2]->getPosition().getX(), 1464.0f);

    // Only the to-do bit is given, so the rest of the HUD stays. The states turn to kLeaving in
    // the call itself, before any update.
    m_field->hideFieldHud(0.3f, 0x08);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(todo().state[i], UIItem_ActiveTodoView::kLeaving) << i;
    }
    (void)m_root->update(0.05f);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(todo().state[i], UIItem_ActiveTodoView::kIdle) << "all at once: " << i;
    }
    // Together with the update above this makes seven steps or 0.35 s, just past the fade of 0.3
    // s.
    for (int n = 0; n < 6; ++n) {
        (void)m_root->update(0.05f);
    }
    EXPECT_FLOAT_EQ(todo().entryAlpha[0].current, 0.0f);
    EXPECT_TRUE(todo().isHiddenInTree()) << "the group hides itself after its fade";

    // Shown again: fully faded entries start from 0 again.
    m_field->showFieldHud(0.0f, 0x08);
    EXPECT_EQ(todo().state[2], UIItem_ActiveTodoView::kWaiting);
    // The full wait is set anew, 0.2 x 2 = 0.4 s for the third entry, and does not go on from
    // where the first showing ended.
    EXPECT_FLOAT_EQ(todo().timer[2], 0.4f);
    // A duration of 0 means the alpha was set outright; no remainder of the old fade may run into
    // the new entry.
    EXPECT_FLOAT_EQ(todo().entryAlpha[2].duration, 0.0f);
}

TEST_F(FieldHudParts, TheTrialEntryNeedsMissionsAndOpensOnlyByTheRule) {
    holdQuickMenu();
    const UIItem_ActiveActMenu& menu = m_field->getActionMenu().getActMenu();
    ASSERT_TRUE(menu.isOpen());
    // The menu is opened once before any mission exists; the mission added below is what makes the
    // entry present from then on.
    EXPECT_FALSE(menu.isPresent(1)) << "no mission offered: no trial entry";
    releaseQuickMenu();
    ASSERT_FALSE(menu.isOpen());

    MissionTableSet::MasterMission mission;
    mission.id = 0;
    m_app.getMissionTracker().tables().addMasterMission(mission);
    // The rows spell out the rule: the entry opens with flag 943 set, a team other than 12, and
    // either a shared route or the endless floors. The last row meets both of the latter and is
    // still refused because of the team.
    struct Case {
        const char* what;
        std::int32_t team;
        bool sharedRoute;  // groups 1 and 2 on one route: group 1 widens to both
        bool infinity;
        bool flag943;
        bool enabled;
    } cases[] = {
        {"one group on its own", 0, false, false, true, false},
        {"two groups sharing a route", 0, true, false, true, true},
        {"on the endless floors", 0, false, true, true, true},
        {"without flag 943", 0, true, false, false, false},
        {"with team 12", 12, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.setWork(39, c.team);
        m_app.setWork(92, 1);
        m_app.setWork(94, 0);
        // Works 94, 95 and 96 hold the routes of the first three groups. Group 1 is on route 0;
        // giving group 2 the same 0 joins them, a 1 keeps them apart.
        m_app.setWork(95, c.sharedRoute ? 0 : 1);
        m_app.setWork(96, 2);
        // Each flag is set or cleared in every round, so no case inherits one from the case
        // before.
        c.infinity ? m_app.setFlag(29256) : m_app.resetFlag(29256);
        c.flag943 ? m_app.setFlag(943) : m_app.resetFlag(943);
        holdQuickMenu();
        // Presence holds for all five cases; only whether the entry can be chosen changes.
        EXPECT_TRUE(menu.isPresent(1));
        EXPECT_EQ(menu.isEnabled(1), c.enabled);
        const UIItem_Text* label = m_root->actMenu->label(1);
        EXPECT_STREQ(label->getText(), "Trials");
        const float shade = c.enabled ? 1.0f : 0.5f;
        EXPECT_FLOAT_EQ(label->getWorldColor(false).getX(), shade) << "a disabled entry reads grey";
        // The menu is shut between cases, so each one is judged on a fresh opening with its own
        // works and flags.
        releaseQuickMenu();
    }
}

TEST_F(FieldHudParts, TheLabelsSitOnTheirPlatesAndTheLeftOnesGrowLeftwards) {
    holdQuickMenu();
    const UIItem_ActiveActMenu& menu = m_field->getActionMenu().getActMenu();
    // The positions below hold for a menu that is fully out, so this is asserted before they are
    // compared.
    ASSERT_FLOAT_EQ(menu.getSlide(), 1.0f);
    const float x = menu.getPanelX();
    const float y = menu.getPanelY();
    EXPECT_FLOAT_EQ(y, 882.0f);
    // The offsets count from the panel's corner. Entry 0 stands on the right with align 0; entry 2
    // on the left has align 1, by which its text ends at the given point and longer labels grow
    // away from the diamond.
    const struct {
        std::uint32_t entry;
        float x;
        float y;
        std::int32_t align;
        const char* text;
    } spots[] = {{0, 374.0f, 65.0f, 0, "Camp"}, {2, 225.0f, 65.0f, 1, "Notes"}};
    for (const auto& s : spots) {
        const UIItem_Text* label = m_root->actMenu->label(s.entry);
        EXPECT_FLOAT_EQ(label->getPosition().getX(), x + s.x) << s.entry;
        EXPECT_FLOAT_EQ(label->getPosition().getY(), y + s.y) << s.entry;
        EXPECT_EQ(label->align, s.align) << s.entry;
        EXPECT_STREQ(label->getText(), s.text);
    }
    // Half way back the labels slide towards the diamond.
    m_field->getActionMenu().update(0.1f);
    (void)m_root->update(0.0f);
    const float slide = menu.getSlide();
    // At a slide of 1 both formulas below would give the open positions again and prove nothing,
    // so the slide must really have begun.
    ASSERT_LT(slide, 1.0f);
    // Both sides close in by up to 64: at a slide of 0.5 entry 0 would stand at 1034 - 32 = 1002
    // and entry 2 at 885 + 32 = 917.
    EXPECT_FLOAT_EQ(m_root->actMenu->label(0)->getPosition().getX(), 660.0f + 374.0f - (1.0f - slide) * 64.0f);
    EXPECT_FLOAT_EQ(m_root->actMenu->label(2)->getPosition().getX(), 660.0f + 225.0f + (1.0f - slide) * 64.0f);
}

TEST_F(FieldHudParts, AnAwayFlagChangeLaysThePartyPanelOutAgain) {
    party({1, 2});
    // Entering the map and setting the party may have laid the panel out already, so the test
    // counts from here and not from 0.
    const std::uint32_t before = m_root->layoutCount;
    m_app.set_menu_chr_flag(2, 0x1, 0);
    EXPECT_EQ(m_root->layoutCount, before) << "other bits leave the panel";
    m_app.set_menu_chr_flag(2, KX3App::kAwayBit, 0);
    // Exactly one layout for each change, and it happens within the flag call: no update runs in
    // between.
    EXPECT_EQ(m_root->layoutCount, before + 1);
    m_app.reset_menu_chr_flag(2, KX3App::kAwayBit, 0);
    EXPECT_EQ(m_root->layoutCount, before + 2);
}

// A frame's record holds the HUD only while it shows: its alpha and party
// windows, the notice ring while a notice waits or shows, the to-do ids
// while any is listed, the timer's work while it runs.
TEST_F(FieldHudParts, TheFrameRecordKeepsTheHudWhileItShows) {
    // A root the field has not shown yet (the map's entry showed this one).
    m_field->hideFieldHud(0.0f, 0x3F);
    // Entering the map has already shown the HUD, so its alpha, the to-do ids and the notices are
    // emptied one by one; any of them left over would write a value into the record.
    m_root->fadeTo(0.0f, 0.0f, 0);
    m_field->getActiveTodo().clear();
    m_field->getNoticeLog().clearNotices(false);
    HudRecord quiet;
    m_field->writeFrameState(quiet);
    // The streamed front() is evaluated only when the check fails, that is when there is a first
    // value; on the empty vector of a passing run it is not called.
    EXPECT_TRUE(quiet.values.empty()) << quiet.values.front();

    party({7});
    m_field->showFieldHud(0.0f, 0x3F);
    ASSERT_TRUE(m_field->getNoticeLog().addNotice(4));
    ASSERT_TRUE(m_field->startTimer(200, 1000, "TimerEnd"));
    HudRecord shown;
    m_field->writeFrameState(shown);
    // The whole vector is compared, so the order of writing counts as well as the values. The
    // alpha is written in thousandths. 4294967295 is a 32-bit -1, a line with no notice on it: no
    // frame runs after addNotice(), so the notice is still waiting and all four lines are free.
    EXPECT_EQ(shown.values, (std::vector<std::string>{"hudAlpha 1000", "hudPanelSlot 7", "noticeIndices 1",
                                                      "noticeLine 4294967295", "noticeLine 4294967295",
                                                      "noticeLine 4294967295", "noticeLine 4294967295",
                                                      "todoId 12", "todoId 11", "todoId 13", "timerWork 200",
                                                      "timerValue 1000"}));
    m_field->stopTimer();
}

}  // namespace
