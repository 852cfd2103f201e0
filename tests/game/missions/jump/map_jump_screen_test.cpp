// The map-jump screen's flow on tables from files: opening and its refusals,
// the two lists and their confirm and cancel, the confirmation texts, the
// jump with its works and map change, the region switch and the overview's
// zoom, tilt and pan.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/frame_state_record.h"
#include "game/draw/draw_object.h"
#include "game/field/field_map.h"
#include "game/field/field_map_tables.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/modes/infinity/infinity.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"
#include "tests/game/missions/map_jump_fixture.h"

namespace {

using namespace MapJumpTest;

constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
// The time given to the windows and to the screen in each simulated frame.
constexpr float kFrame = 1.0f / 30.0f;

// Builds a screen over written tables and drives it as the game would, one frame at a time. Tests
// press pad actions through frame, start in a region through openRegion and reply to questions
// through answer.
class MapJumpScreenFlow : public MapJumpFixture {
protected:
    void SetUp() override {
        MapJumpFixture::SetUp();
        std::vector<TblTool::Row> texts;
        const std::pair<N, S> lines[] = {{486, "Go to %s?"},          {490, "Travel to %s?"},
                                         {491, "Use the gate?"},      {492, "Return to %s?"},
                                         {501, "Route A"},            {502, "Route B"},
                                         {503, "Route C"},            {504, "Route D"},
                                         {516, "Leave for %s now?"}, {1571, "Go back?"}};
        for (const auto& [id, text] : lines) {
            texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        writeRows("t_text", texts);
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().text = m_texts.get();
        // Region 1 flat (ids 2 and 3 of group 1); region 2 two-level: group 2
        // (ids 11, 12) and group 5, whose header 20 is itself a destination.
        writeRows("t_jump", {dest({.id = 1, .group = 1, .header = 1}),
                             dest({.id = 2, .group = 1, .order = 1, .map = "demo01"}),
                             dest({.id = 3, .group = 1, .order = 2, .map = "demo02", .x = 4.0}),
                             dest({.id = 10, .region = 2, .group = 2, .order = 1, .header = 1}),
                             dest({.id = 11, .region = 2, .group = 2, .episode = 5, .order = 1, .map = "demo02"}),
                             dest({.id = 12, .region = 2, .group = 2, .episode = 40, .order = 2, .map = "demo01"}),
                             dest({.id = 20, .region = 2, .group = 5, .episode = 99, .order = 2, .map = "demo03",
                                   .header = 1}),
                             regionRow(1, 0.5, -1.0, 0, 0, 1), regionRow(2, 9999.0, 9999.0, 1, 0, 2)});
        writeRows("t_naviicon", {});
        m_screen = std::make_unique<MapJumpScreen>(&m_app);
        m_screen->init();
        // Each destination gets its unlock flag and is added to the screen. Ids 1 and 10 are left
        // out, being plain headers; 20 is in the list because it is a header that can be travelled
        // to.
        for (std::uint16_t id : {2, 3, 11, 12, 20}) {
            m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
            m_screen->addId(id);
        }
    }
    // The screen keeps a pointer to the application, so it is destroyed before the base fixture
    // takes its own things down.
    void TearDown() override {
        m_app.getTables().text = nullptr;
        m_screen.reset();
        MapJumpFixture::TearDown();
    }
    // One frame with a pad action pressed (or none for 99): the windows'
    // update as the field's UI step runs it, then the screen's.
    void frame(std::uint32_t action = 99) {
        if (action != 99) {
            m_app.setActionHoldFrames(action, 1);
        }
        updateDrawList(m_app.windowLists[0], kFrame);
        m_screen->update(kFrame);
        if (action != 99) {
            m_app.setActionHoldFrames(action, 0);
        }
    }
    // The region is set by hand because the open call skips the hooks that would set it. The frame
    // after opening carries the list's cursor into cursorGroup and cursorDestination, which the
    // tests read.
    void openRegion(std::uint16_t region) {
        m_screen->setRegion(region);
        m_screen->open(false, true, 0);
        // A fatal assertion here leaves only this helper, and the test that called it goes on.
        ASSERT_EQ(m_screen->state, MapJumpScreen::kLists);
        frame();
    }
    // Picks an entry of the choice menu by its value, 1 to go and 0 to stay, and closes the menu
    // with no delay. The screen acts on the answer in the frame that follows.
    void answer(std::int32_t choice) {
        m_app.choiceMenu.setCursorByValue(choice);
        (void)m_app.choiceMenu.selectCursorEntry();
        m_app.choiceMenu.close(0.0f);
        frame();
    }

    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<MapJumpScreen> m_screen;
};

TEST_F(MapJumpScreenFlow, OpeningNeedsARegionAndAnOfferedDestination) {
    m_screen->open(false, true, 0);
    EXPECT_EQ(m_screen->state, 0) << "skipHooks runs no hook to set the region";
    // Region 3 has no rows in this fixture's table, so there is nothing to list.
    m_screen->setRegion(3);
    m_screen->open(false, true, 0);
    EXPECT_EQ(m_screen->state, 0) << "a region without groups";
    // Region 1 would open, as it does further down, so the refusal here comes from flag 10491
    // alone.
    m_app.setFlag(10491);
    m_screen->setRegion(1);
    m_screen->open(false, true, 0);
    EXPECT_EQ(m_screen->state, 0);
    m_app.resetFlag(10491);
    // The region set before the refused call is still in place, so it need not be set again.
    m_screen->open(false, true, 2);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(m_screen->displayMode, 2);
    EXPECT_FALSE(m_screen->isNormalDisplay());
    // Region 1 is flat: its first list holds the destinations 2 and 3 themselves and not a row for
    // the group.
    EXPECT_EQ(m_screen->firstList().getCount(), 2);
    EXPECT_EQ(m_screen->openRegion, 1);
}

TEST_F(MapJumpScreenFlow, AGroupRowOpensTheSecondListAndCancelGoesBackThenCloses) {
    openRegion(2);
    // Region 2 is two-level, so the first list has one row for each group, 2 and 5, and confirming
    // on group 2 opens its destinations.
    ASSERT_EQ(m_screen->firstList().getCount(), 2);
    EXPECT_EQ(m_screen->cursorGroup, 2);
    frame(kConfirm);
    EXPECT_EQ(m_screen->secondListOpen, 1);
    EXPECT_EQ(m_screen->secondList().getCount(), 2);
    // The second list is open after the press, but the destination under its cursor is picked up
    // in the next frame.
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 11);
    frame(kCancel);
    EXPECT_EQ(m_screen->secondListOpen, 0) << "back to the first list";
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    // Flag 10495 stops only the last step, closing the screen; it is set after the second list has
    // been left.
    m_app.setFlag(10495);
    frame(kCancel);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists) << "flag 10495 keeps the screen";
    m_app.resetFlag(10495);
    // Flag 1456 is set by hand to show that closing the screen clears it.
    m_app.setFlag(1456);
    frame(kCancel);
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_FALSE(m_app.checkFlag(1456));
}

TEST_F(MapJumpScreenFlow, ThePadMovesTheListCursorOnceAPress) {
    openRegion(1);
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    // Action 14 moves down. The idle frame after it brings the new row into cursorDestination, and
    // it would also reveal a cursor that moved twice on one press.
    frame(14);
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 3) << "one row down, onto the last row";
    frame(14);
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 2) << "a press on the last row wraps to the first";
}

// Group 5 has no second list to show: its header is itself the destination, so confirming leads
// straight to the question.
TEST_F(MapJumpScreenFlow, AnEpisode99HeaderAsksAtOnce) {
    openRegion(2);
    // Row 1 is group 5, whose header has order 2 and so comes after group 2.
    m_screen->firstList().cursorRow = 1;
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 20);
    frame(kConfirm);
    EXPECT_EQ(m_screen->secondListOpen, 0);
    EXPECT_EQ(m_screen->confirmOpen, 1);
    BoundedText<128> text;
    m_screen->buildConfirmText(text);
    EXPECT_STREQ(text.c_str(), "Return to Route A?") << "route number 0 of work 92";
    // Answering 0 closes only the question; the list stays open with nothing chosen.
    answer(0);
    EXPECT_EQ(m_screen->confirmOpen, 0);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
}

TEST_F(MapJumpScreenFlow, ConfirmationTextsFollowEpisodeAndFlags) {
    struct Case {
        std::uint16_t id;
        std::uint16_t flag;
        const char* text;
    };
    // The table is replaced and init is run again so that the screen reads the new rows, one
    // destination for each wording.
    writeRows("t_jump", {dest({.id = 1, .group = 1, .header = 1}), dest({.id = 2, .group = 1, .episode = 98}),
                         dest({.id = 3, .group = 1, .episode = 99, .name = "Gate"}),
                         dest({.id = 4, .group = 1, .episode = 37, .name = "Port"}),
                         dest({.id = 5, .group = 1, .episode = 38, .name = "Cave"}), regionRow(1, 0, 0, 0)});
    m_screen->init();
    // Episodes 98, 99 and 37 have wordings of their own, and 38 gets the general one with colour
    // codes around the name. For 99 the flag decides: 829 to 831 pick the route name, 26745 a text
    // without a name.
    const Case cases[] = {{2, 0, "Use the gate?"},          {3, 829, "Leave for Route A now?"},
                          {3, 830, "Leave for Route B now?"}, {3, 831, "Leave for Route C now?"},
                          {3, 26745, "Go back?"},            {4, 0, "Travel to Port?"},
                          {5, 0, "Go to #3CCave#0C?"}};
    for (const Case& c : cases) {
        // All four flags are cleared before each case, because one left over from the case before
        // could choose the text instead.
        for (std::uint16_t f : {829, 830, 831, 26745}) {
            m_app.resetFlag(f);
        }
        if (c.flag != 0) {
            m_app.setFlag(c.flag);
        }
        // The text is built from the destination under the cursor alone, so it can be set directly
        // without opening the lists.
        m_screen->cursorDestination = c.id;
        BoundedText<128> text;
        m_screen->buildConfirmText(text);
        EXPECT_STREQ(text.c_str(), c.text) << "id " << c.id << " flag " << c.flag;
    }
}

TEST_F(MapJumpScreenFlow, AJumpWritesTheWorksAndRequestsOneMapChange) {
    openRegion(1);
    m_screen->firstList().cursorRow = 1;
    frame();
    ASSERT_EQ(m_screen->cursorDestination, 3);
    frame(kConfirm);
    ASSERT_EQ(m_screen->confirmOpen, 1);
    answer(1);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kJumping);
    EXPECT_EQ(m_screen->chosenDestination, 3);
    EXPECT_EQ(m_screen->group, 1);
    // Works 62 to 64 and 65 to 67 take the same three values, led by the chosen id 3. They are
    // written when the question is answered, before the fade has ended.
    const std::int32_t works[] = {3, 1, 1, 3, 1, 1};
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(m_app.getWork(62 + n), works[n]) << "work " << 62 + n;
    }
    EXPECT_FALSE(m_app.isMapChangeRequested()) << "the jump waits for fade channel 2";
    // A fade of zero length is complete at once, which lets the next frame carry out the jump.
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "demo02");
}

// The flow is the same as for a normal jump up to the end of the fade. Only then does the flag
// matter: no map change is requested, and the flag is cleared so that it serves one jump.
TEST_F(MapJumpScreenFlow, Flag10494CallsTheScriptInsteadOfMoving) {
    m_app.setFlag(10494);
    openRegion(1);
    // The cursor is not moved, so the first row is confirmed, destination 2; that is the number
    // work 65 holds at the end.
    frame(kConfirm);
    answer(1);
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_FALSE(m_app.isMapChangeRequested());
    EXPECT_FALSE(m_app.checkFlag(10494));
    EXPECT_EQ(m_app.getWork(65), 2) << "the works are still written";
}

TEST_F(MapJumpScreenFlow, ARegionSwitchReopensOnTheNextTab) {
    openRegion(1);
    ASSERT_EQ(m_screen->regionTabs.tabCount, 2);
    // Action 5 goes to the next tab and 4 to the one before. The screen closes and opens again
    // within the same frame, so the lists of region 2 are ready right after it.
    frame(5);
    EXPECT_EQ(m_screen->region, 2);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists) << "the reopen built the lists";
    EXPECT_EQ(m_screen->firstList().getCount(), 2);
    frame(4);
    EXPECT_EQ(m_screen->region, 1) << "back, wrapping";
    m_app.setFlag(10493);
    frame(5);
    EXPECT_EQ(m_screen->region, 1) << "flag 10493 stops the switch";
}

TEST_F(MapJumpScreenFlow, TheOverviewZoomsTiltsAndPansWithinItsLimits) {
    openRegion(1);
    // Action 3 switches from the lists to the overview, and the same action leaves it again
    // further down.
    frame(3);
    ASSERT_EQ(m_screen->state, MapJumpScreen::kOverview);
    ASSERT_EQ(m_screen->overviewOpen, 1);
    MapJumpOverview& o = m_screen->overview();
    EXPECT_FLOAT_EQ(o.target[0], 0.5f) << "the region's view position";
    EXPECT_FLOAT_EQ(o.target[2], -1.0f);
    frame();
    // A hold count of 10 is a button kept down and not a fresh press. It is set outside frame,
    // which would reset it after one update.
    m_app.setActionHoldFrames(4, 10);
    float last = o.distance;
    float step = 0.0f;
    for (int n = 0; n < 40; ++n) {
        frame();
        step = o.distance - last;
        last = o.distance;
    }
    EXPECT_FLOAT_EQ(o.distance, 9.0f) << "stops at 9";
    // The limit holds the distance and leaves the speed alone: it is still 0.1 although the
    // distance no longer grows.
    EXPECT_NEAR(o.zoomSpeed, 0.1f, 1e-6f) << "0.1 + 0.1 per frame at full speed";
    (void)step;
    m_app.setActionHoldFrames(4, 0);
    m_app.setActionHoldFrames(13, 10);
    frame();
    // The first frame of panning gives 0.5 + 0.12 + 0.0005 = 0.6205, so the acceleration already
    // counts in that frame.
    EXPECT_NEAR(o.target[0], 0.5f + 0.12f + 0.0005f, 1e-5f) << "step 0.12 at distance 9 plus acceleration";
    // At 0.12 a frame or more, 200 frames would cover at least 24 units, far beyond the edge, so
    // the check below sees the limit itself.
    for (int n = 0; n < 200; ++n) {
        frame();
    }
    // The edge is measured from the overview's centre and not from the place where it opened.
    EXPECT_FLOAT_EQ(o.target[0], o.centreX + 7.8318585f - 0.2f);
    m_app.setActionHoldFrames(13, 0);
    // Closing takes three steps: the press starts it, the end of the fade finishes the overview,
    // and one frame later the screen notices and shows the lists again.
    frame(3);
    EXPECT_EQ(o.state, MapJumpOverview::kClosing);
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_TRUE(o.isFinished());
    frame();
    EXPECT_EQ(m_screen->overviewOpen, 0);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
}

// The frame record takes the overview's own step, fades, pitch, distance
// and target while it is open, and nothing of it otherwise.
TEST_F(MapJumpScreenFlow, TheOverviewWritesItsOwnStateToTheFrameRecordWhileOpen) {
    // Keeps each written value with its name in the order of writing. All number types become
    // floats, so one list can be compared; bytes leave an entry of 0, so an unexpected one would
    // still make the lists differ.
    struct Values : FrameStateWriter {
        std::vector<std::pair<std::string, float>> values;
        void addU32(const char* name, std::uint32_t value) override {
            values.emplace_back(name, static_cast<float>(value));
        }
        void addFloat(const char* name, float value) override { values.emplace_back(name, value); }
        void addDouble(const char* name, double value) override { values.emplace_back(name, static_cast<float>(value)); }
        void addBytes(const char* name, const void*, std::uint32_t) override { values.emplace_back(name, 0.0f); }
    };
    Values closed;
    m_screen->writeOverviewState(closed);
    EXPECT_TRUE(closed.values.empty()) << "nothing while the lists show";
    openRegion(1);
    frame(3);
    ASSERT_EQ(m_screen->overviewOpen, 1);
    frame();
    // Action 4 is kept down while 5 is pressed for one frame, so that the state has moved before
    // it is recorded.
    m_app.setActionHoldFrames(4, 10);
    frame(5);
    const MapJumpOverview& o = m_screen->overview();
    Values open;
    m_screen->writeOverviewState(open);
    // The comparison covers names and order as well as values; the three parts of the target
    // follow one another under the same name.
    const std::vector<std::pair<std::string, float>> expected = {
        {"overviewState", static_cast<float>(o.state)}, {"overviewOpacity", o.opacity.current},
        {"overviewZoom", o.zoom.current},              {"overviewPitch", o.pitch},
        {"overviewDistance", o.distance},               {"overviewTarget", o.target[0]},
        {"overviewTarget", o.target[1]},                {"overviewTarget", o.target[2]}};
    EXPECT_EQ(open.values, expected);
    // Makes sure that the recorded distance is a changed one, since a record of the opening values
    // would otherwise pass as well.
    EXPECT_GT(o.distance, 4.875f) << "the zoom moved it away from where it opened";
    m_app.setActionHoldFrames(4, 0);
}

TEST_F(MapJumpScreenFlow, CaptionModeHasNoOverview) {
    m_screen->setRegion(1);
    // The last argument is the display mode, and 1 is caption mode. The press that opens the
    // overview in the other tests does nothing here.
    m_screen->open(false, true, 1);
    frame();
    frame(3);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(m_screen->overviewOpen, 0);
}

TEST_F(MapJumpScreenFlow, TheOpenScreenHoldsTheFieldAndAJumpLeavesTheArrivalMark) {
    FieldMap field{0, &m_app};
    m_app.m_currentScene = &field;
    // The press that opens the screen is still down on its first frame.
    m_app.setActionHoldFrames(kConfirm, 1);
    openRegion(1);
    // Opening turns the count of 1 into 2, so the press is no longer fresh. Otherwise the button
    // that opened the screen would also confirm the first row in the same frame.
    EXPECT_EQ(m_app.getActionHoldFrames(kConfirm), 2u) << "the opening press is marked handled";
    EXPECT_EQ(m_screen->confirmOpen, 0) << "so it does not confirm the first row";
    EXPECT_EQ(field.getRenderState().hideScene, 1) << "the field view is not drawn under the screen";
    m_app.setActionHoldFrames(kConfirm, 0);
    // From here hideScene is followed through the states: on with the lists, off for the overview,
    // on again after it and off after the jump.
    frame(3);
    ASSERT_EQ(m_screen->state, MapJumpScreen::kOverview);
    EXPECT_EQ(field.getRenderState().hideScene, 0) << "the overview lies in the field scene";
    frame();
    frame(3);
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    frame();
    ASSERT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(field.getRenderState().hideScene, 1) << "covered again with the lists";
    // Row 1 is destination 3, whose table row gives x 4; that is why the jump marks the position
    // to be kept.
    m_screen->firstList().cursorRow = 1;
    frame();
    frame(kConfirm);
    answer(1);
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    ASSERT_EQ(m_screen->state, 0);
    EXPECT_EQ(field.getRenderState().hideScene, 0);
    EXPECT_EQ(field.m_jumpPending, 1) << "the next map's set-up asks for the auto-save";
    EXPECT_EQ(m_app.m_keepPosition, 1) << "the row's place (x 4) wins over the entry point";
    // Both marks are cleared by hand, so that a value seen after the second opening can only come
    // from it.
    m_app.m_keepPosition = 0;

    field.m_jumpPending = 0;
    m_screen->open(false, true, 1);
    ASSERT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(field.getRenderState().hideScene, 0) << "caption mode runs over the field";
    // Leaving by cancel is compared with the jump above: the screen closes the same way, but no
    // arrival mark is left.
    frame(kCancel);
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_EQ(field.m_jumpPending, 0) << "leaving without a jump";
    m_app.m_currentScene = nullptr;
}

TEST_F(MapJumpScreenFlow, AnIconBadgeFollowsTheFieldsMarkersOfItsKind) {
    FieldMap field{0, &m_app};
    m_app.m_currentScene = &field;
    // Work 3 holds the chapter, and a marker counts only if its stage is the same: 2 here, which
    // rules out the marker of kind 6.
    m_app.setWork(3, 2);
    // The last two arguments are flags: the marker shows once the first is set and disappears once
    // the second is, and 0 stands for no condition.
    const auto marker = [](N chara, N stage, N value, N need, N hide) {
        return TblTool::schemaRow("MarkerTableData", {{"markerId", N{1}},
                                                      {"stage", stage},
                                                      {"value1", value},
                                                      {"mapName", S("demo01")},
                                                      {"value2", need},
                                                      {"value3", hide},
                                                      {"placement", N{1}},
                                                      {"charaId", chara}});
    };
    // One marker is plain, and each of the others differs in one point: a flag it needs, a flag
    // that hides it, another stage, another value.
    writeRows("t_marker", {marker(3925, 2, 146, 0, 0), marker(23, 2, 146, 1700, 0), marker(5, 2, 146, 0, 1701),
                           marker(6, 1, 146, 0, 0), marker(7, 2, 145, 0, 0)});
    MarkerTable markers;
    field.useMarkerTable(&markers);
    EXPECT_TRUE(m_screen->hasMarkerBadge(mapJumpMarkerKind(9))) << "kind 9 asks for marker kind 3925";
    // The icon's kind has to be translated first. No marker of kind 9 is in the table; the one
    // that belongs to icon 9 has kind 3925.
    EXPECT_FALSE(m_screen->hasMarkerBadge(9));
    EXPECT_FALSE(m_screen->hasMarkerBadge(mapJumpMarkerKind(8))) << "its need flag is clear";
    m_app.setFlag(1700);
    EXPECT_TRUE(m_screen->hasMarkerBadge(mapJumpMarkerKind(8)));
    EXPECT_TRUE(m_screen->hasMarkerBadge(5));
    m_app.setFlag(1701);
    EXPECT_FALSE(m_screen->hasMarkerBadge(5)) << "hidden";
    EXPECT_FALSE(m_screen->hasMarkerBadge(6)) << "another chapter";
    EXPECT_FALSE(m_screen->hasMarkerBadge(7)) << "another value";
    // The field has only a pointer to the local table, so it is taken away before the test ends.
    field.useMarkerTable(nullptr);
    m_app.m_currentScene = nullptr;
}

// Region 3: group 30 (episode 88, layer 1 of the endless dungeon), group 31
// (episode 95, every layer) and group 32 (its one destination barred).
class MapJumpLayerPanel : public MapJumpScreenFlow {
protected:
    void SetUp() override {
        MapJumpScreenFlow::SetUp();
        writeRows("t_jump", {dest({.id = 30, .region = 3, .group = 30, .episode = 88, .order = 1, .header = 1}),
                             dest({.id = 31, .region = 3, .group = 30, .order = 1}),
                             dest({.id = 40, .region = 3, .group = 31, .episode = 95, .order = 2, .header = 1}),
                             dest({.id = 41, .region = 3, .group = 31, .order = 1}),
                             dest({.id = 50, .region = 3, .group = 32, .episode = 89, .order = 3, .header = 1}),
                             dest({.id = 51, .region = 3, .group = 32, .order = 1}), regionRow(3, 0, 0, 1)});
        // Kind 2: one prize on layer 0, three on layer 1; kind 8: one and
        // two; kind 4 none.
        writeSource("t_infinity", "InfinityDefine i32 110 f32 1\nInfinityDefine i32 111 f32 3\n"
                                  "InfinityDefine i32 118 f32 1\nInfinityDefine i32 119 f32 2\n"
                                  "InfinityDefine i32 126 f32 0\nInfinityDefine i32 127 f32 0\n"
                                  "InfinityDefine i32 178 f32 2\nInfinityDefine i32 211 f32 1\n");
        // Comes after the definitions are written, because the prize totals the panel shows are
        // taken from them.
        m_app.getInfinity()->init(&m_app, nullptr);
        // The base set-up has already initialised the screen with other rows, so it is initialised
        // again to read region 3.
        m_screen->init();
        for (std::uint16_t id : {31, 41, 51}) {
            m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
            m_screen->addId(id);
        }
        // Barring the only destination of group 32 makes its row one that cannot be chosen.
        m_screen->setBan(51);
        UIDraw::setRecorder(&m_recorder);
    }
    void TearDown() override {
        // The recorder is a member of this fixture but is registered with the drawing code
        // globally, so it is removed before it is destroyed.
        UIDraw::setRecorder(nullptr);
        MapJumpScreenFlow::TearDown();
    }
    // The panel's texts drawn for the first list's row.
    std::vector<UIDraw::Call> panelTexts(std::int16_t row) {
        m_screen->firstList().cursorRow = row;
        m_recorder.calls.clear();
        m_screen->firstList().drawText();
        std::vector<UIDraw::Call> texts;
        for (const UIDraw::Call& c : m_recorder.ofKind(UIDraw::Call::kText)) {
            // The list's own rows are drawn further left, so the x position tells the panel's
            // texts from them.
            if (c.x >= 1400.0f) {
                texts.push_back(c);
            }
        }
        return texts;
    }
    // The text drawn right-aligned at x on the line at y.
    static bool hasRightAligned(const std::vector<UIDraw::Call>& texts, const char* text, float x, float y) {
        // A text is recorded by its left edge, so its width is added to get the right one. A
        // difference of up to 8 in height is allowed, well under the 40 between two lines, so a
        // number cannot be taken for one on the next line.
        for (const UIDraw::Call& c : texts) {
            if (c.text == text && std::fabs(c.y - y) < 8.0f &&
                std::fabs(c.x + UIDraw::textWidth(text, c.left) - x) < 0.5f) {
                return true;
            }
        }
        return false;
    }
    UIDraw::Recorder m_recorder;
};

TEST_F(MapJumpLayerPanel, AReachedLayerShowsItsTotalsAndTheTakenPrizes) {
    openRegion(3);
    ASSERT_EQ(m_screen->firstList().getCount(), 3);
    EXPECT_TRUE(panelTexts(0).empty()) << "layer 1 not reached yet";
    // Flag 9620 marks layer 1 as reached and 9617 does so for layer 0. The prize flags below count
    // only for layers that have been reached.
    m_app.setFlag(9620);
    // Flags 29202 and 29216 are a chest and a crystal of layer 1. Flag 29200 is the chest of layer
    // 0, set here so that the layers can be told apart.
    m_app.setFlag(29202);
    m_app.setFlag(29216);
    m_app.setFlag(29200);
    const std::vector<UIDraw::Call> texts = panelTexts(0);
    // Chests 1 / 3 and crystals 1 / 2 on two lines; monsters (0 in all) none.
    EXPECT_TRUE(hasRightAligned(texts, "3", 1724.0f, 870.0f));
    EXPECT_TRUE(hasRightAligned(texts, "1", 1672.0f, 870.0f)) << "the layer-0 prize does not count";
    EXPECT_TRUE(hasRightAligned(texts, "/", 1692.0f, 870.0f));
    EXPECT_TRUE(hasRightAligned(texts, "2", 1724.0f, 910.0f));
    EXPECT_TRUE(hasRightAligned(texts, "1", 1672.0f, 910.0f));
    EXPECT_EQ(texts.size(), 10u) << "two lines of label, unit, total, slash and found";

    // Group 31 covers all layers but adds up only those reached: 3 chests now, and 1 + 3 = 4 once
    // layer 0 is reached. The found count then goes from 1 to 2 as flag 29200 comes in.
    EXPECT_TRUE(hasRightAligned(panelTexts(1), "3", 1724.0f, 870.0f)) << "episode 95: only layer 1 reached";
    m_app.setFlag(9617);
    const std::vector<UIDraw::Call> all = panelTexts(1);
    EXPECT_TRUE(hasRightAligned(all, "4", 1724.0f, 870.0f)) << "episode 95: layers 0 and 1 (1 + 3)";
    EXPECT_TRUE(hasRightAligned(all, "2", 1672.0f, 870.0f));
    EXPECT_TRUE(hasRightAligned(all, "3", 1724.0f, 910.0f));
    EXPECT_TRUE(hasRightAligned(all, "1", 1672.0f, 910.0f));

    EXPECT_TRUE(panelTexts(2).empty()) << "a row that cannot be chosen has no panel";
}

TEST_F(MapJumpLayerPanel, GoldPicksShowWhileTheirFlagIsOn) {
    openRegion(3);
    // Flag 769 turns the gold line on. It does not depend on a reached layer, which is why it
    // stands alone here.
    m_app.setFlag(769);
    // The first total is 2, so only two pick flags are counted; 29205 is one of them and 29207 is
    // beyond them.
    m_app.setFlag(29205);
    m_app.setFlag(29207);
    std::vector<UIDraw::Call> texts = panelTexts(0);
    EXPECT_EQ(texts.size(), 5u) << "only the gold line: no layer reached";
    EXPECT_TRUE(hasRightAligned(texts, "2", 1724.0f, 734.0f)) << "define 178";
    EXPECT_TRUE(hasRightAligned(texts, "1", 1672.0f, 734.0f)) << "29207 lies past the two";
    // This pick joins the total only when its flag is set, so both numbers go up by one: from 1 of
    // 2 to 2 of 3.
    m_app.setFlag(29435);
    texts = panelTexts(0);
    EXPECT_TRUE(hasRightAligned(texts, "3", 1724.0f, 734.0f)) << "plus define 211";
    EXPECT_TRUE(hasRightAligned(texts, "2", 1672.0f, 734.0f));
}

// Maps an icon's kind to the kind of the field marker it stands for; 20 has no marker and gives 0.
TEST(MapJumpMarkerKinds, Kind9TakesMarker3925) {
    EXPECT_EQ(mapJumpMarkerKind(9), 3925);
    EXPECT_EQ(mapJumpMarkerKind(8), 23);
    EXPECT_EQ(mapJumpMarkerKind(11), 10);
    EXPECT_EQ(mapJumpMarkerKind(16), 37);
    EXPECT_EQ(mapJumpMarkerKind(20), 0);
}

}  // namespace

