// The route screen's map, layout, cursor and confirm decisions on tables
// written by tools/tbl, with the application's flags and works.
#include "game/title/screens/route/route_menu.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/ui_frame.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using N = std::int64_t;
using S = std::string;

// Two mask and order pairs, each a demand on another route's progress. A mask of 0, the default,
// asks for nothing, while {2, 5} fills the A pair and asks for route 1 (bit 1) past order 5.
struct Need {
    N maskA = 0;
    N orderA = 0;
    N maskB = 0;
    N orderB = 0;
};

// The mask holds one bit per route, so 1, 2 and 4 are routes 0, 1 and 2, and 3 puts one section on
// routes 0 and 1. The subtitle is derived from the title, and the picture is the same for all
// rows.
TblTool::Row section(N mask, N order, N reached, const S& title, Need need = {}, N reveal = 0) {
    return TblTool::schemaRow("SectionData", {{"routeMask", mask},
                                              {"order", order},
                                              {"reachedFlag", reached},
                                              {"needMaskA", need.maskA},
                                              {"needOrderA", need.orderA},
                                              {"needMaskB", need.maskB},
                                              {"needOrderB", need.orderB},
                                              {"revealFlag", reveal},
                                              {"picture", N{1}},
                                              {"title", title},
                                              {"subtitle", S("sub ") + title}});
}

TblTool::Row lane(N route, const S& image) {
    return TblTool::schemaRow("RouteChrData",
                              {{"route", route}, {"laneImage", image}, {"highlightImage", image + "H"}});
}

class RouteMenuTest : public PanelTest::PanelTest {
protected:
    // The %s entries are filled with route names or section titles, and the tests look for the
    // filled result: 517 with 501 gives "Only Route A now". Changing a text here means changing
    // the expectations below.
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{491, "Enter the endless dungeon?"}, {492, "Leave for %s?"},   {500, "Go to %s: %s?"},
                {501, "Route A"},  {502, "Route B"},  {503, "Route C"},       {504, "Route C2"},
                {505, "Held back"}, {506, "You are here"}, {511, "???"},     {513, "No switching"},
                {516, "Only %s"},  {517, "Only %s now"}, {518, "%s is closed"}, {1570, "Not now"},
                {1571, "Back?"}};
    }
    std::vector<std::int64_t> soundIds() const override {
        return {35002, 35003, 35004, 35005, 35006, 35708, 12105, 12003};
    }
    // The menu is released before the base teardown runs. Left to the fixture's destructor, it
    // would outlive that teardown.
    void TearDown() override {
        m_menu.reset();
        PanelTest::PanelTest::TearDown();
    }
    // Three lanes, the sections of the rows; reached flags as set.
    RouteMenu& open(const std::vector<TblTool::Row>& sections, std::int32_t route = 1) {
        // The lane rows come first, one for each of routes 0 to 2. A test that needs another
        // number of lanes has to write its own table.
        std::vector<TblTool::Row> rows = {lane(0, "I_ROUTE010"), lane(1, "I_ROUTE020"), lane(2, "I_ROUTE030")};
        rows.insert(rows.end(), sections.begin(), sections.end());
        writeTable("t_route", rows);
        // Work 92 holds the current route as a bit, not an index: 1 is route 0 and 4 is route 2.
        // It is set before the menu opens, as are the flags a test depends on.
        m_app->setWork(92, route);
        // A second call replaces the menu, so a reference returned by an earlier call no longer
        // points to a live object.
        m_menu = std::make_unique<RouteMenu>(nullptr);
        m_menu->open(false);
        return *m_menu;
    }
    std::unique_ptr<RouteMenu> m_menu;
};

// Mask 3 on three lanes: two linked nodes 202 toward each other from lanes 0
// and 1 (x 972 and 968); mask 7: all three at 1170.
TEST_F(RouteMenuTest, SharedSectionsAreLinkedNodesBetweenTheirLanes) {
    m_app->setFlag(700);
    m_app->setFlag(701);
    m_app->setFlag(702);
    RouteMenu& menu = open({section(3, 1, 700, "shared"), section(7, 2, 701, "all"), section(4, 1, 702, "own")});
    ASSERT_EQ(menu.lanes.count(), 3u);
    ASSERT_EQ(menu.steps.count(), 2u);
    const RouteStep& first = menu.steps[0];
    ASSERT_EQ(first.nodes[0].linkCount, 1u);
    EXPECT_EQ(first.nodes[0].links[0], &first.nodes[1]);
    // The lanes stand at x 770, 1170 and 1570. Lane 0's node moves right to 770 + 202 = 972 and
    // lane 1's moves left to 1170 - 202 = 968, while the unshared node of lane 2 keeps its lane's
    // x.
    EXPECT_FLOAT_EQ(first.nodes[0].x, 972.0f);
    EXPECT_FLOAT_EQ(first.nodes[1].x, 968.0f);
    EXPECT_EQ(first.nodes[2].linkCount, 0u);
    EXPECT_FLOAT_EQ(first.nodes[2].x, 1570.0f);
    for (const RouteNode& node : menu.steps[1].nodes) {
        EXPECT_EQ(node.linkCount, 2u);
        EXPECT_FLOAT_EQ(node.x, 1170.0f);
        // Navigation's y is three times the screen's.
        EXPECT_FLOAT_EQ(node.y, 3.0f * (322.0f + 140.0f));
    }
}

TEST_F(RouteMenuTest, StepsFollowOrderAndALaterSectionTakesTheSlotOver) {
    // Orders 4 and 9 become steps 0 and 1, with no steps for the gap between them. The rows are
    // out of order on purpose: "ab4" comes last with mask 3, so it replaces both "b4" in lane 1
    // and "a4" in lane 0.
    RouteMenu& menu = open({section(1, 9, 0, "late"), section(2, 4, 0, "b4"), section(1, 4, 0, "a4"),
                            section(3, 4, 0, "ab4")});
    ASSERT_EQ(menu.steps.count(), 2u);
    EXPECT_STREQ(menu.steps[0].nodes[0].section->title.text(), "ab4");
    EXPECT_STREQ(menu.steps[0].nodes[1].section->title.text(), "ab4");
    EXPECT_EQ(menu.steps[0].nodes[2].section, nullptr);
    EXPECT_STREQ(menu.steps[1].nodes[0].section->title.text(), "late");
    EXPECT_EQ(menu.steps[1].nodes[0].stepIndex, 1);
}

TEST_F(RouteMenuTest, ARouteAtProgressZeroLaysOutNothingPastItsFirstOrder) {
    RouteMenu& menu = open({section(1, 0, 0, "start"), section(2, 3, 0, "b3")});
    EXPECT_EQ(menu.progress[1], 0);
    // The section of route 1 has order 3, beyond its progress of 0, so its node exists in step 1
    // but is not shown.
    EXPECT_EQ(menu.steps[1].nodes[1].visible, 0);
    EXPECT_EQ(menu.steps[0].nodes[0].visible, 1);
    // The current route's progress matches no section of it: step 0.
    EXPECT_EQ(menu.cursorStep, 0);
}

TEST_F(RouteMenuTest, TheCursorStartsOnTheCurrentSectionAndScrollsToKeepItInView) {
    std::vector<TblTool::Row> rows;
    for (N order = 0; order < 8; ++order) {
        rows.push_back(section(1, order, 800 + order, "s" + std::to_string(order)));
    }
    // Order 7 keeps its flag 807 clear, so progress stops at 6 and the extent is 7, counting steps
    // 0 to 6.
    for (N order = 0; order <= 6; ++order) {
        m_app->setFlag(static_cast<std::uint16_t>(800 + order));
    }
    RouteMenu& menu = open(rows, 1);
    EXPECT_EQ(menu.progress[0], 6);
    EXPECT_EQ(menu.cursorStep, 6);
    EXPECT_EQ(menu.scrollStep, 3);
    // No update has run yet, so the scroll has to start at its place instead of gliding there from
    // 0.
    EXPECT_FLOAT_EQ(menu.scroll.current, 3.0f);
    ASSERT_NE(menu.currentNode, nullptr);
    EXPECT_STREQ(menu.currentNode->section->title.text(), "s6");
    EXPECT_EQ(menu.stepExtent, 7);
}

TEST_F(RouteMenuTest, LeftAndRightTakeTheSameStepFirstUpAndDownStayInTheLane) {
    for (N f = 900; f < 906; ++f) {
        m_app->setFlag(static_cast<std::uint16_t>(f));
    }
    RouteMenu& menu = open({section(1, 0, 900, "a0"), section(2, 0, 901, "b0"), section(4, 0, 902, "c0"),
                            section(1, 1, 903, "a1"), section(2, 1, 904, "b1"), section(4, 1, 905, "c1")});
    menu.cursorLane = 0;
    menu.cursorStep = 0;
    // The two cursor fields are written directly here, so currentNode has to be brought in line
    // with them before a search that starts from it.
    menu.updateCurrentNode();
    ASSERT_EQ(menu.currentNode, &menu.steps[0].nodes[0]);
    EXPECT_EQ(menu.findNodeInDirection(1.0f, 0.0f), &menu.steps[0].nodes[1]);
    // At an edge the search returns null; it does not wrap round to the far lane or step.
    EXPECT_EQ(menu.findNodeInDirection(-1.0f, 0.0f), nullptr);
    EXPECT_EQ(menu.findNodeInDirection(0.0f, 1.0f), &menu.steps[1].nodes[0]);
    EXPECT_EQ(menu.findNodeInDirection(0.0f, -1.0f), nullptr);
    menu.cursorLane = 2;
    menu.cursorStep = 1;
    menu.updateCurrentNode();
    EXPECT_EQ(menu.findNodeInDirection(-1.0f, 0.0f), &menu.steps[1].nodes[1]);
    EXPECT_EQ(menu.findNodeInDirection(0.0f, -1.0f), &menu.steps[0].nodes[2]);
}

// Route 0's section of step 0 needs route 1 past order 5: the route is held
// back at step 1, so its extent ends there though step 2 was reached.
TEST_F(RouteMenuTest, AHeldBackSectionEndsTheLaneAndKeepsRouteAndInfinityWorks) {
    for (N f = 910; f < 913; ++f) {
        m_app->setFlag(static_cast<std::uint16_t>(f));
    }
    m_app->setFlag(29256);
    // Route 1 has no section at all, so its progress cannot pass order 5 and the need stays unmet.
    // The route argument 4 is bit 2, which is why currentRoute is 2 at the end.
    RouteMenu& menu = open({section(1, 0, 910, "a0", {2, 5}), section(1, 1, 911, "a1"), section(1, 2, 912, "a2")}, 4);
    EXPECT_FALSE(menu.isHeldBack(0, 0)) << "a section's own needs hold back only what follows";
    EXPECT_TRUE(menu.isHeldBack(0, 1));
    EXPECT_EQ(menu.stepExtent, 2);
    EXPECT_EQ(menu.nodeStatus(0, 1), 1u);
    EXPECT_EQ(m_app->getWork(92), 4);
    EXPECT_TRUE(m_app->checkFlag(29256));
    EXPECT_EQ(menu.currentRoute, 2);
}

TEST_F(RouteMenuTest, ScrollBarTrackEndsBesideTheLastLane) {
    // The table is written here because open() would add a third lane and move the track's end.
    writeTable("t_route", {lane(0, "I_ROUTE010"), lane(1, "I_ROUTE020"), section(3, 0, 0, "x")});
    m_menu = std::make_unique<RouteMenu>(nullptr);
    m_menu->open(false);
    ASSERT_EQ(m_menu->lanes.count(), 2u);
    for (int i = 0; i < 30; ++i) {
        m_menu->update(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(m_menu->scrollTrack->getPosition().getX(), 1554.0f);
}

TEST_F(RouteMenuTest, ConfirmDecisionsWithTheirSoundsAndTexts) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> flags;
        std::int32_t route;  // work 92
        std::uint16_t lane;  // cursor lane
        std::uint16_t step;
        int sound;
        const char* message;  // the message window's text, or null
        bool question;
    };
    // Section c0 needs route 1 past order 9, but route 1 has only reached order 1, so c1 after it
    // is held back. Step 0 of lane 0 lies before that route's progress of 1 and only buzzes. The
    // flag 934 case points at the current section, so its text also shows that the flag wins over
    // "You are here". A null message means no plain message window; the last two cases raise the
    // question instead.
    const Case cases[] = {
        {"flag 934", {934}, 1, 0, 1, 35002, "No switching", false},
        {"before progress", {}, 1, 0, 0, 35004, nullptr, false},
        {"only route 0", {829}, 1, 1, 1, 12105, "Only Route A now", false},
        {"only route 1", {830}, 1, 0, 1, 12105, "Only Route B now", false},
        {"route 1 closed", {837}, 1, 1, 1, 12105, "Route B is closed", false},
        {"held back", {}, 1, 2, 1, 12105, "Held back", false},
        {"here", {}, 1, 0, 1, 35002, "You are here", false},
        {"here, asked", {933}, 1, 0, 1, 35002, nullptr, true},
        {"other route", {}, 1, 1, 1, 35002, nullptr, true},
    };
    for (const Case& c : cases) {
        // The application lives through the whole loop, so flags set by one case would otherwise
        // decide the next.
        for (std::uint16_t f : {934, 829, 830, 837, 933}) {
            m_app->resetFlag(f);
        }
        for (std::uint16_t f : {920, 921, 922, 923, 924}) {
            m_app->setFlag(f);
        }
        for (std::uint16_t f : c.flags) {
            m_app->setFlag(f);
        }
        RouteMenu& menu = open({section(1, 0, 920, "a0"), section(1, 1, 921, "a1"), section(2, 1, 922, "b1"),
                                section(4, 0, 923, "c0", {2, 9}), section(4, 1, 924, "c1")},
                               c.route);
        (void)takeSounds();
        menu.cursorLane = c.lane;
        menu.cursorStep = c.step;
        menu.updateCurrentNode();
        // The intro's frames are not run here, so the alpha they would reach is set by hand.
        menu.panelAlpha = 1.0f;
        press(2);
        // A step of zero seconds handles the press without moving any timer or fade.
        menu.update(0.0f);
        release(2);
        const std::vector<int> sounds = takeSounds();
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.sound), sounds.end()) << c.name;
        EXPECT_EQ(m_app->isSystemMessageOpen(false), c.message != nullptr) << c.name;
        if (c.message != nullptr) {
            EXPECT_NE(std::string(m_app->messageWindow.getShownText()).find(c.message), std::string::npos) << c.name;
        }
        EXPECT_EQ(menu.switchConfirm != 0, c.question) << c.name;
        // A dialog left open would be seen by the next case's check for a message.
        m_app->closeSystemDialog(true);
    }
}

TEST_F(RouteMenuTest, CancelBuzzesWhileFlag932HoldsAndClosesOtherwise) {
    m_app->setFlag(932);
    RouteMenu& menu = open({section(1, 0, 0, "a0")});
    (void)takeSounds();
    press(1);
    menu.update(0.0f);
    release(1);
    EXPECT_EQ(takeSounds(), std::vector<int>{35004});
    EXPECT_TRUE(menu.isActive());
    // The same open menu now accepts the cancel, so the flag is read at the press and not kept
    // from the opening.
    m_app->resetFlag(932);
    press(1);
    menu.update(0.0f);
    release(1);
    EXPECT_FALSE(menu.isActive());
    EXPECT_EQ(menu.getState(), 0u);
}

// The question answered through the application's own choice menu: the decide
// press the menu reads, then the screen's frames.
void answerChoice(KX3App& app, RouteMenu& menu, const std::function<void(bool)>& pressDecide) {
    ASSERT_TRUE(app.isChoiceOpen());
    // The menu takes input once it has opened.
    for (int frame = 0; frame < 60; ++frame) {
        app.choiceMenu.update(1.0f / 60.0f);
    }
    pressDecide(true);
    app.choiceMenu.update(1.0f / 60.0f);
    // The button is let go before the screen's frame, so that the screen gets the answer and not a
    // second confirm press.
    pressDecide(false);
    menu.update(0.0f);
}

TEST_F(RouteMenuTest, AYesToTheRouteQuestionSwitchesRoutesTwoSecondsLater) {
    for (std::uint16_t f : {920, 921, 922}) {
        m_app->setFlag(f);
    }
    RouteMenu& menu = open({section(1, 0, 920, "a0"), section(1, 1, 921, "a1"), section(2, 1, 922, "b1")}, 1);
    m_app->setWork(97, 0);
    menu.cursorLane = 1;
    menu.cursorStep = 1;
    menu.updateCurrentNode();
    menu.panelAlpha = 1.0f;
    press(2);
    menu.update(0.0f);
    release(2);
    ASSERT_EQ(menu.switchConfirm, 1);
    EXPECT_NE(std::string(m_app->messageWindow.getShownText()).find("Go to Route B: b1?"), std::string::npos);
    (void)takeSounds();
    answerChoice(*m_app, menu, [this](bool down) { down ? press(2) : release(2); });
    EXPECT_EQ(menu.getState(), static_cast<std::uint32_t>(Switching));
    EXPECT_EQ(menu.switchConfirm, 0);
    const std::vector<int> sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 35708), sounds.end());
    // 119 frames make about 1.98 s, just short of the wait. The longer step of 1/30 s after them
    // reaches about 2.02 s, clear of rounding in the summed frame times.
    for (int frame = 0; frame < 119; ++frame) {
        menu.update(1.0f / 60.0f);
    }
    EXPECT_EQ(menu.getState(), static_cast<std::uint32_t>(Switching)) << "the hand-over waits 2 s";
    EXPECT_EQ(m_app->getWork(92), 1);
    menu.update(1.0f / 30.0f);
    EXPECT_EQ(menu.getState(), 0u);
    EXPECT_EQ(m_app->getWork(92), 2);
    EXPECT_EQ(m_app->getWork(97), 9);
    EXPECT_FALSE(m_app->checkFlag(933));
}

TEST_F(RouteMenuTest, AYesToTheInfinityQuestionClosesTwoSecondsLaterKeepingTheRoute) {
    m_app->setFlag(920);
    m_app->setFlag(29272);
    RouteMenu& menu = open({section(1, 0, 920, "a0")}, 1);
    m_app->setWork(97, 0);
    ASSERT_EQ(menu.infinityAllowed, 1);
    menu.panelAlpha = 1.0f;
    press(3);
    menu.update(0.0f);
    release(3);
    ASSERT_EQ(menu.infinityConfirm, 1);
    EXPECT_NE(std::string(m_app->messageWindow.getShownText()).find("Enter the endless dungeon?"), std::string::npos);
    answerChoice(*m_app, menu, [this](bool down) { down ? press(2) : release(2); });
    EXPECT_EQ(menu.getState(), static_cast<std::uint32_t>(EnteringInfinity));
    // 121 frames make about 2.02 s. Unlike a route switch, this way out leaves works 92 and 97 as
    // they were.
    for (int frame = 0; frame < 121; ++frame) {
        menu.update(1.0f / 60.0f);
    }
    EXPECT_EQ(menu.getState(), 0u);
    EXPECT_EQ(m_app->getWork(92), 1);
    EXPECT_EQ(m_app->getWork(97), 0);
}

// A no (the second entry) closes the question and keeps browsing.
TEST_F(RouteMenuTest, ANoKeepsTheScreenBrowsing) {
    m_app->setFlag(920);
    m_app->setFlag(29272);
    RouteMenu& menu = open({section(1, 0, 920, "a0")}, 1);
    menu.panelAlpha = 1.0f;
    press(3);
    menu.update(0.0f);
    release(3);
    ASSERT_TRUE(m_app->isChoiceOpen());
    for (int frame = 0; frame < 60; ++frame) {
        m_app->choiceMenu.update(1.0f / 60.0f);
    }
    // Pad 14 moves the choice to its second entry. The menu has to be open by then, hence the 60
    // frames before it.
    press(14);
    m_app->choiceMenu.update(1.0f / 60.0f);
    release(14);
    answerChoice(*m_app, menu, [this](bool down) { down ? press(2) : release(2); });
    EXPECT_EQ(menu.getState(), static_cast<std::uint32_t>(Browsing));
    EXPECT_EQ(menu.infinityConfirm, 0);
    EXPECT_FLOAT_EQ(menu.dim.target, 0.0f);
}

TEST_F(RouteMenuTest, OpeningIsRefusedWithFlag931) {
    m_app->setFlag(931);
    RouteMenu& menu = open({section(1, 0, 0, "a0")});
    EXPECT_FALSE(menu.isActive());
    // No lanes means the refusal comes before the map is built, though the helper still returns a
    // valid, inactive menu.
    EXPECT_EQ(menu.lanes.count(), 0u);
}

}  // namespace
