// The map-jump screen's flow on tables from files: opening and its refusals,
// the two lists and their confirm and cancel, the confirmation texts, the
// jump with its works and map change, the region switch and the overview's
// zoom, tilt and pan.
#include <memory>

#include "game/missions/jump/map_jump_screen.h"
#include "game/tables/text_tables.h"
#include "tests/game/missions/map_jump_fixture.h"

namespace {

using namespace MapJumpTest;

constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr float kFrame = 1.0f / 30.0f;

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
        for (std::uint16_t id : {2, 3, 11, 12, 20}) {
            m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
            m_screen->addId(id);
        }
    }
    void TearDown() override {
        m_app.getTables().text = nullptr;
        m_screen.reset();
        MapJumpFixture::TearDown();
    }
    // One frame with a pad action pressed (or none for 99).
    void frame(std::uint32_t action = 99) {
        if (action != 99) {
            m_app.setActionHoldFrames(action, 1);
        }
        m_screen->update(kFrame);
        if (action != 99) {
            m_app.setActionHoldFrames(action, 0);
        }
    }
    void openRegion(std::uint16_t region) {
        m_screen->setRegion(region);
        m_screen->open(false, true, 0);
        ASSERT_EQ(m_screen->state, MapJumpScreen::kLists);
        frame();
    }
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
    m_screen->setRegion(3);
    m_screen->open(false, true, 0);
    EXPECT_EQ(m_screen->state, 0) << "a region without groups";
    m_app.setFlag(10491);
    m_screen->setRegion(1);
    m_screen->open(false, true, 0);
    EXPECT_EQ(m_screen->state, 0);
    m_app.resetFlag(10491);
    m_screen->open(false, true, 2);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(m_screen->displayMode, 2);
    EXPECT_FALSE(m_screen->isNormalDisplay());
    EXPECT_EQ(m_screen->firstList().getCount(), 2);
    EXPECT_EQ(m_screen->openRegion, 1);
}

TEST_F(MapJumpScreenFlow, AGroupRowOpensTheSecondListAndCancelGoesBackThenCloses) {
    openRegion(2);
    ASSERT_EQ(m_screen->firstList().getCount(), 2);
    EXPECT_EQ(m_screen->cursorGroup, 2);
    frame(kConfirm);
    EXPECT_EQ(m_screen->secondListOpen, 1);
    EXPECT_EQ(m_screen->secondList().getCount(), 2);
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 11);
    frame(kCancel);
    EXPECT_EQ(m_screen->secondListOpen, 0) << "back to the first list";
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    m_app.setFlag(10495);
    frame(kCancel);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists) << "flag 10495 keeps the screen";
    m_app.resetFlag(10495);
    m_app.setFlag(1456);
    frame(kCancel);
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_FALSE(m_app.checkFlag(1456));
}

TEST_F(MapJumpScreenFlow, AnEpisode99HeaderAsksAtOnce) {
    openRegion(2);
    m_screen->firstList().cursorRow = 1;
    frame();
    EXPECT_EQ(m_screen->cursorDestination, 20);
    frame(kConfirm);
    EXPECT_EQ(m_screen->secondListOpen, 0);
    EXPECT_EQ(m_screen->confirmOpen, 1);
    BoundedText<128> text;
    m_screen->buildConfirmText(text);
    EXPECT_STREQ(text.c_str(), "Return to Route A?") << "route number 0 of work 92";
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
    writeRows("t_jump", {dest({.id = 1, .group = 1, .header = 1}), dest({.id = 2, .group = 1, .episode = 98}),
                         dest({.id = 3, .group = 1, .episode = 99, .name = "Gate"}),
                         dest({.id = 4, .group = 1, .episode = 37, .name = "Port"}),
                         dest({.id = 5, .group = 1, .episode = 38, .name = "Cave"}), regionRow(1, 0, 0, 0)});
    m_screen->init();
    const Case cases[] = {{2, 0, "Use the gate?"},          {3, 829, "Leave for Route A now?"},
                          {3, 830, "Leave for Route B now?"}, {3, 831, "Leave for Route C now?"},
                          {3, 26745, "Go back?"},            {4, 0, "Travel to Port?"},
                          {5, 0, "Go to #3CCave#0C?"}};
    for (const Case& c : cases) {
        for (std::uint16_t f : {829, 830, 831, 26745}) {
            m_app.resetFlag(f);
        }
        if (c.flag != 0) {
            m_app.setFlag(c.flag);
        }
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
    const std::int32_t works[] = {3, 1, 1, 3, 1, 1};
    for (std::uint32_t n = 0; n < 6; ++n) {
        EXPECT_EQ(m_app.getWork(62 + n), works[n]) << "work " << 62 + n;
    }
    EXPECT_FALSE(m_app.isMapChangeRequested()) << "the jump waits for fade channel 2";
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_EQ(m_screen->state, 0);
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "demo02");
}

TEST_F(MapJumpScreenFlow, Flag10494CallsTheScriptInsteadOfMoving) {
    m_app.setFlag(10494);
    openRegion(1);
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
    frame(3);
    ASSERT_EQ(m_screen->state, MapJumpScreen::kOverview);
    ASSERT_EQ(m_screen->overviewOpen, 1);
    MapJumpOverview& o = m_screen->overview();
    EXPECT_FLOAT_EQ(o.target[0], 0.5f) << "the region's view position";
    EXPECT_FLOAT_EQ(o.target[2], -1.0f);
    frame();
    m_app.setActionHoldFrames(4, 10);
    float last = o.distance;
    float step = 0.0f;
    for (int n = 0; n < 40; ++n) {
        frame();
        step = o.distance - last;
        last = o.distance;
    }
    EXPECT_FLOAT_EQ(o.distance, 9.0f) << "stops at 9";
    EXPECT_NEAR(o.zoomSpeed, 0.1f, 1e-6f) << "0.1 + 0.1 per frame at full speed";
    (void)step;
    m_app.setActionHoldFrames(4, 0);
    m_app.setActionHoldFrames(13, 10);
    frame();
    EXPECT_NEAR(o.target[0], 0.5f + 0.12f + 0.0005f, 1e-5f) << "step 0.12 at distance 9 plus acceleration";
    for (int n = 0; n < 200; ++n) {
        frame();
    }
    EXPECT_FLOAT_EQ(o.target[0], o.centreX + 7.8318585f - 0.2f);
    m_app.setActionHoldFrames(13, 0);
    frame(3);
    EXPECT_EQ(o.state, MapJumpOverview::kClosing);
    m_app.fadeOut(2, 0, 0.0f, 1.0f);
    frame();
    EXPECT_TRUE(o.isFinished());
    frame();
    EXPECT_EQ(m_screen->overviewOpen, 0);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
}

TEST_F(MapJumpScreenFlow, CaptionModeHasNoOverview) {
    m_screen->setRegion(1);
    m_screen->open(false, true, 1);
    frame();
    frame(3);
    EXPECT_EQ(m_screen->state, MapJumpScreen::kLists);
    EXPECT_EQ(m_screen->overviewOpen, 0);
}

TEST(MapJumpMarkerKinds, Kind9TakesMarker3925) {
    EXPECT_EQ(mapJumpMarkerKind(9), 3925);
    EXPECT_EQ(mapJumpMarkerKind(8), 23);
    EXPECT_EQ(mapJumpMarkerKind(11), 10);
    EXPECT_EQ(mapJumpMarkerKind(16), 37);
    EXPECT_EQ(mapJumpMarkerKind(20), 0);
}

}  // namespace
