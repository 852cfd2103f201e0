// The party menu's rows built from the game's team lists: which teams get
// rows and how many slots, the pool and its head by mode, link pairs, the
// split pick, a damaged save's lists, and the open and close around it.
#include "game/battle/link/link_data_mgr.h"
#include "game/ui/ui_frame.h"
#include "tests/game/menu/party/party_menu_fixture.h"

namespace PartyTest {
namespace {

// Feeds team lists and slot counts through the fixture's team(), has the menu turn them into rows,
// and reads back the rows, their frames, the link pairs and the log. Most tests call build(),
// which makes the rows but leaves the menu's state alone; the last two go through open() and
// close() and so cover the state, the saved fade and the capture request too. A row's number is
// its place among the teams that got one, so m_rowTeam has to be read to know which team it edits.
// Within a test the app and menu are shared, so a second build or open runs on what the first left
// behind.
class PartyRows : public PartyMenuTest {
protected:
    // The widgets must exist before a build, since frameHeight() reads through rowFrame() without
    // a check. A failed assert here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(m_menu.createUi(), 0); }
    bool build() { return m_menu.team_menu(true, true, true); }
    std::int32_t frameHeight(std::int32_t row) const { return m_menu.rowFrame(row)->frameHeight; }
};

TEST_F(PartyRows, ATeamGetsARowForEachSlotItsWorkCounts) {
    team(0, {1, 2, 3}, 4);
    team(1, {4, 5}, 0);
    // Team 2 holds ids 10 to 19 and asks for nine slots. Eight is the limit, so its row shows 10
    // to 17, and it becomes row 1 because team 1 has none.
    team(2, range(10, 10), 9);
    team(3, {6}, -3);
    team(8, {7}, 4);
    ASSERT_TRUE(build());
    ASSERT_EQ(m_menu.m_rowCount, 2) << "team 1 (0 slots), team 3 (negative) and team 8 have no row";
    EXPECT_EQ(row(0), (Ids{1, 2, 3, kNone})) << "a short list leaves its last slot empty";
    EXPECT_EQ(m_menu.m_rowTeam[0], 0);
    EXPECT_EQ(row(1), range(10, 8)) << "nine slots are eight; the rest of the list stays unseen";
    EXPECT_EQ(m_menu.m_rowTeam[1], 2);
    EXPECT_EQ(m_menu.getProgress().state, 0) << "the build leaves the state to the open";
}

TEST_F(PartyRows, ADamagedSavesListsLeaveEmptySlots) {
    // A refused id leaves its slot empty instead of pulling the later ones forward: 3 stays in
    // slot 4. Of the two 1s the first is kept.
    team(0, {1, 200, 1, 0xFFFF, 3}, 5);
    ASSERT_TRUE(build());
    EXPECT_EQ(row(0), (Ids{1, kNone, kNone, kNone, 3})) << "ids past 63 and repeats";
}

TEST_F(PartyRows, NoTeamWithSlotsEndsTheMenu) {
    // The slot count decides, not the list: two members with zero slots still give no row.
    team(0, {1, 2}, 0);
    EXPECT_FALSE(build());
    EXPECT_EQ(m_menu.m_rowCount, 0);
    EXPECT_TRUE(m_sink.contains(2, "team_menu(): チームメンバーが一人もいないため終了します。"));
}

TEST_F(PartyRows, ThePoolRowsAndTheirFrames) {
    for (std::uint32_t t = 0; t < 8; ++t) {
        team(t, {static_cast<std::uint16_t>(t * 2), static_cast<std::uint16_t>(t * 2 + 1)}, 2);
    }
    m_app.setFlag(905);
    ASSERT_TRUE(build());
    ASSERT_EQ(m_menu.m_rowCount, 8);
    for (std::int32_t r = 0; r < 8; ++r) {
        EXPECT_EQ(m_menu.isPoolRow(r, false), r >= 3) << r;
    }
    EXPECT_EQ(m_menu.m_scrollGroupFirst, 3);
    EXPECT_EQ(m_menu.m_scrollGroupSize, 5);
    EXPECT_EQ(m_menu.m_visiblePoolRows, 2);
    // Two of the five pool rows are visible, so the head's frame spans both: 147 + 99 = 246.
    EXPECT_EQ(frameHeight(3), 246) << "(2 - 1) x 147 + 99";
    EXPECT_EQ(frameHeight(0), 99);
    EXPECT_EQ(m_menu.m_poolOverflow, 1) << "3 + 2 rows are more than four";

    // The second build runs on the same menu, so the scroll group must be worked out anew: only
    // team 7 is left as pool, one row high.
    m_app.resetFlag(905);
    ASSERT_TRUE(build());
    for (std::int32_t r = 0; r < 8; ++r) {
        EXPECT_EQ(m_menu.isPoolRow(r, false), r == 7) << r;
    }
    EXPECT_EQ(m_menu.m_scrollGroupFirst, 7);
    EXPECT_EQ(frameHeight(7), 99);
}

TEST_F(PartyRows, LinkPairsOnlyAmongTheFirstFourSlotsOfARow) {
    // The links have to stand before the build, which is what pairs the slots.
    LinkDataMgr& links = *m_app.getLinkDataMgr();
    ASSERT_EQ(links.link(1, 2, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(3, 5, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    ASSERT_EQ(links.link(6, 7, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    // Team 0 has no slots: team 1's row moves up to row 0 and keeps its
    // pairs; 3's partner stands in slot 4 and 6's in another row.
    team(0, {}, 0);
    team(1, {1, 2, 3, 6, 5}, 5);
    team(2, {7}, 1);
    ASSERT_TRUE(build());
    ASSERT_EQ(m_menu.m_rowCount, 2);
    const auto& partners = m_menu.m_linkPartner[0];
    ASSERT_EQ(partners.count(), 5u);
    // A partner is stored as a slot index within the same row, not as a character id; -1 means
    // none.
    EXPECT_EQ(partners[0], 1);
    EXPECT_EQ(partners[1], 0);
    EXPECT_EQ(partners[2], -1) << "a partner in slot 4";
    EXPECT_EQ(partners[3], -1) << "a partner in another row";
    EXPECT_EQ(partners[4], -1);
    EXPECT_EQ(m_menu.m_linkPartner[1][0], -1);
    EXPECT_EQ(m_menu.m_linkPartner[2].count(), 0u) << "the emptied row keeps no pairs";
}

TEST_F(PartyRows, TheSplitPickIsClampedWithItsLine) {
    m_app.setFlag(902);
    struct Case {
        std::uint16_t total;
        std::int32_t pick;
        std::int32_t clamped;
        std::vector<const char*> lines;
    };
    // The pick must leave each side at most 24. With 30 characters, a pick of 3 leaves 27 and is
    // raised to 30 - 24 = 6. A pick of 31 is cut to 30, then to 24, with a line for each step.
    const Case cases[] = {
        {30, 3, 6, {"もう一方のチーム人数が多すぎます。もう一方のチーム人数=27、最大許容値=24"}},
        {30, 31, 24,
         {"選択可能人数がキャラの総数を超えています。設定値=31、キャラ総数=30",
          "選択可能人数が多すぎます。設定値=30、最大許容値=24"}},
        {30, 10, 10, {}},
    };
    for (const Case& c : cases) {
        m_sink.clear();
        for (std::uint32_t t = 0; t < 8; ++t) {
            const std::uint16_t first = static_cast<std::uint16_t>(t * 8);
            // Signed, because the later teams start past the total: for 30, team 3 gets 6, and
            // team 4 has 30 - 32 = -2, which becomes 0.
            const std::int32_t left = static_cast<std::int32_t>(c.total) - static_cast<std::int32_t>(first);
            const std::uint16_t count = static_cast<std::uint16_t>(left < 0 ? 0 : (left > 8 ? 8 : left));
            team(t, range(first, count), count);
        }
        m_app.setWork(166, c.pick);
        ASSERT_TRUE(build());
        EXPECT_EQ(m_app.getWork(166), c.clamped) << c.pick;
        for (const char* line : c.lines) {
            EXPECT_TRUE(m_sink.contains(1, line)) << c.pick << ": " << line;
        }
        if (c.lines.empty()) {
            EXPECT_FALSE(m_sink.contains(1, "PartySelectMenu:")) << c.pick;
        }
    }
}

TEST_F(PartyRows, TheOpenAndItsFailureGiveEverythingBack) {
    team(0, {}, 0);
    // Set by hand so that the failing open has a bit to clear.
    m_app.setStateFlags(0x20000);
    EXPECT_FALSE(m_menu.open(1, 0));
    EXPECT_FALSE(m_menu.isOpen());
    EXPECT_EQ(m_menu.m_state, 0);
    EXPECT_EQ(m_menu.m_fadeSaved, 0) << "the fade copy is dropped";
    EXPECT_EQ(m_app.getSceneCaptureRequest() & 2, 0) << "the capture asked for is taken back";
    EXPECT_EQ(m_app.getStateFlags() & 0x20000u, 0u) << "the script's hold bit goes";

    // The same menu is opened again, so anything the failed open had left behind would show here.
    team(0, {1, 2}, 2);
    m_app.setFlag(915);
    EXPECT_TRUE(m_menu.open(0, 2));
    EXPECT_TRUE(m_menu.isOpen());
    EXPECT_EQ(m_menu.m_state, PartySelectMenuScreen::kEditing);
    EXPECT_FALSE(m_app.checkFlag(915)) << "the result flag is cleared at open";
    EXPECT_EQ(m_app.getSceneCaptureRequest() & 2, 0) << "no capture unless asked";
    EXPECT_EQ(m_menu.m_fadeSaved, 1);
    EXPECT_EQ(m_menu.m_openOptions, 2);
    EXPECT_FALSE(m_menu.open(0, 0)) << "open already";
}

TEST_F(PartyRows, TheClosingSlideByState) {
    team(0, {1, 2}, 2);
    ASSERT_TRUE(m_menu.open(1, 0));
    EXPECT_EQ(m_app.getSceneCaptureRequest() & 2, 2) << "one capture asked for";
    struct Case {
        std::int32_t state;
        std::int32_t after;
    };
    for (const Case c : {Case{1, 1}, Case{9, 9}, Case{8, 9}, Case{2, 9}, Case{4, 9}}) {
        m_menu.m_state = c.state;
        // The slide is put back to 5 before each case, so a target still at 5 proves that
        // startClose() left states 1 and 9 alone.
        m_menu.m_slideB.set(5.0f, 0.0f, 0);
        m_menu.startClose();
        EXPECT_EQ(m_menu.m_state, c.after) << c.state;
        EXPECT_EQ(m_menu.isClosing(), c.after == 9) << c.state;
        EXPECT_EQ(m_menu.m_slideB.target, c.state == 1 || c.state == 9 ? 5.0f : -48.0f) << c.state;
        EXPECT_TRUE(m_menu.isOpen()) << c.state;
    }
    // close() also works without a slide before it: from state 2 it goes straight to 0 and empties
    // the rows.
    m_menu.m_state = 2;
    EXPECT_FALSE(m_menu.isClosing());
    EXPECT_EQ(m_menu.close(), 0);
    EXPECT_FALSE(m_menu.isOpen());
    EXPECT_EQ(m_menu.m_state, 0);
    EXPECT_EQ(m_menu.m_rows[0].count(), 0u);
    EXPECT_EQ(m_menu.m_rosterTeam, -1);
}

}  // namespace
}  // namespace PartyTest
