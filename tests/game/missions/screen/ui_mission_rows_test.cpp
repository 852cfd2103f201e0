// The mission list's rows filled from the missions, the list's scrolling,
// fading and highlight frame by frame, and the detail panel filled for a
// mission with its reward lines flying in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/camp/chr_face.h"
#include "game/missions/screen/mission_screen_text.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/missions/screen/mission_screen_fixture.h"

namespace {

// Fills the list's rows and the detail panel from missions in the application's manager and reads
// the results back from the widgets: texts, sizes, alphas, positions and draw calls. Missions and
// items are set up first, then list() or panel() builds the widget under test, and the test steps
// it with update. Animations advance by the seconds passed to update, so a test can stop at an
// exact moment. An update of zero seconds refreshes the widgets without moving time on.
class MissionRows : public MissionScreenTest::Fixture {
protected:
    // The list and the panel go first, then the faces, and the base fixture last, since it takes
    // down what they were built on.
    void TearDown() override {
        m_list.reset();
        m_info.reset();
        ChrFaces::clear();
        Fixture::TearDown();
    }
    // Makes a shown list with its rows filled. Showing it matters to the tests that read world
    // alphas and draw calls. The list of an earlier call is destroyed, and references to it with
    // it.
    UIItem_MissionList& list(std::int16_t tab) {
        m_list = std::make_unique<UIItem_MissionList>();
        m_list->texture = m_sheet.get();
        m_list->tab = tab;
        m_list->show();
        m_list->rebuild();
        m_list->fillRows();
        return *m_list;
    }
    // Valid for the kinds that are texts, as the cast is not checked, and for rows that exist.
    const char* rowText(UIItem_MissionList::RowWidget kind, std::uint32_t row) {
        return static_cast<UIItem_Text*>(m_list->rowWidgets[kind][row])->getText();
    }
    float rowAlpha(UIItem_MissionList::RowWidget kind, std::uint32_t row) {
        return m_list->rowWidgets[kind][row]->getWorldAlpha(false);
    }
    // The base class's show is named in full because the panel has its own show with four
    // arguments, which hides it.
    UIItem_MissionInfo& panel() {
        m_info = std::make_unique<UIItem_MissionInfo>();
        m_info->UIItem::show();
        m_info->build(m_sheet.get(), nullptr);
        return *m_info;
    }
    std::unique_ptr<UIItem_MissionList> m_list;
    std::unique_ptr<UIItem_MissionInfo> m_info;
};

TEST_F(MissionRows, MasterRowsShowTitleProgressRewardsAndMarks) {
    installNamedItems();
    openMasters(3);
    // The three missions ask for 1, 2 and 3, so a counter of 1 clears the first and leaves the
    // last at 1/3.
    missions().setCondValue(3, 1);
    missions().update(true);
    ASSERT_EQ(missions().getMasterState(0), MissionMgr::kCleared);
    // Takes the mark from the middle mission alone, so the rows below differ in it.
    missions().clearMasterNew(1);
    UIItem_MissionList& l = list(1);
    ASSERT_EQ(l.count, 3);
    EXPECT_STREQ(rowText(UIItem_MissionList::kTitle, 0), "[Mission]");
    EXPECT_STREQ(rowText(UIItem_MissionList::kSecondLine, 0), "Do it");
    EXPECT_STREQ(rowText(UIItem_MissionList::kCountText, 0), "1/1");
    EXPECT_STREQ(rowText(UIItem_MissionList::kCountText, 2), "1/3");
    EXPECT_EQ(l.rowCurrent(2), 1);
    EXPECT_EQ(l.rowTotal(2), 3);
    // The gauge's size and the third value of its cursorRect shrink together, here to 148 / 3 or
    // about 49.3, so the bar is cut off and not squeezed.
    EXPECT_FLOAT_EQ(l.rowWidgets[UIItem_MissionList::kGauge][2]->getSize().getX(), 148.0f / 3.0f);
    EXPECT_FLOAT_EQ(l.rowWidgets[UIItem_MissionList::kGauge][2]->cursorRect[2], 148.0f / 3.0f) << "as drawn";
    const std::string rewards = rowText(UIItem_MissionList::kThirdLine, 0);
    // The line is put together from the item's name, text 1390 before the count and text 1389
    // between two rewards.
    EXPECT_NE(rewards.find("Herb x2, "), std::string::npos) << rewards;
    EXPECT_NE(rewards.find("Ore x1"), std::string::npos) << rewards;
    EXPECT_EQ(rewards.rfind("#", 0), 0u) << "each reward starts with its icon tag";
    struct Mark {
        std::uint32_t row;
        float stamp, badge, fresh;
    };
    // Row 0 is cleared and new, row 1 neither, row 2 new but still in progress, so each mark is
    // seen both on and off.
    for (const Mark& m : {Mark{0, 1, 1, 1}, Mark{1, 0, 0, 0}, Mark{2, 0, 0, 1}}) {
        EXPECT_EQ(rowAlpha(UIItem_MissionList::kStamp, m.row), m.stamp) << m.row;
        EXPECT_EQ(rowAlpha(UIItem_MissionList::kBadge, m.row), m.badge) << m.row;
        EXPECT_EQ(rowAlpha(UIItem_MissionList::kNewMark, m.row), m.fresh) << m.row;
    }
    // Filling a row also stores its rewards in packed form; two of item 100 must come out as
    // packReward makes them.
    Zizuz::PArray<std::uint32_t> packed;
    EXPECT_EQ(l.appendRowRewards(0, packed), 0);
    ASSERT_EQ(packed.count(), 2u);
    EXPECT_EQ(packed[0], UIItem_MissionList::packReward(100, 2));

    // In the history the stamp shows without the receivable badge or a new
    // mark, and the rewards are greyed.
    missions().setMasterState(0, MissionMgr::kRewarded);
    // From here the first list is not used again: building the history destroys it.
    missions().notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
    UIItem_MissionList& history = list(3);
    ASSERT_EQ(history.count, 1);
    EXPECT_EQ(rowAlpha(UIItem_MissionList::kStamp, 0), 1.0f);
    EXPECT_EQ(rowAlpha(UIItem_MissionList::kBadge, 0), 0.0f);
    EXPECT_EQ(rowAlpha(UIItem_MissionList::kNewMark, 0), 0.0f);
    (void)history.update(0.0f);
    const UIItem::Vector4 grey = history.rowWidgets[UIItem_MissionList::kThirdLine][0]->getWorldColor(false);
    // The grey is read after an update of zero seconds, as the colour is wanted as it is drawn.
    EXPECT_FLOAT_EQ(grey.getX(), 0.62f);
}

TEST_F(MissionRows, ALimitedMissionWithoutCharactersDrawsNoFace) {
    m_app->setWork(MissionMgr::kSlotLimitWork, 10);
    // The mission is created for character -1, nobody. The detail panel draws the group face for
    // such a mission, the row none.
    missions().tables().addLimitedMission(MissionTest::limited(50, 3, 0));
    ASSERT_EQ(missions().createLimitedMission(50, 0, -1, -1), 0);
    std::unique_ptr<Zizuz::PRendering::PTexture2D> face = UITest::sizedTexture(512, 512);
    ChrFaces::clear();
    // The group face is loaded on purpose: without it the row could draw no face whatever the list
    // decided.
    ASSERT_TRUE(ChrFaces::preload(UIItem_MissionInfo::kGroupFace, face.get()));
    UIItem_MissionList& l = list(0);
    ASSERT_EQ(l.count, 1);
    ASSERT_NE(l.rowFaces(0), nullptr);
    ASSERT_EQ(l.rowFaces(0)->count(), 1u);
    EXPECT_EQ((*l.rowFaces(0))[0], UIItem_MissionList::kNoFace);
    (void)l.update(0.0f);
    m_recorder.calls.clear();
    l.render();
    // Without this check the loop below would pass on an empty recording.
    ASSERT_FALSE(m_recorder.calls.empty()) << "the row itself is drawn";
    for (const UIDraw::Call& call : m_recorder.calls) {
        EXPECT_NE(call.texture, face.get());
    }
}

TEST_F(MissionRows, ScrollingFadesRowsAtTheEdgesAndHighlightsTheCurrentOne) {
    openMasters(6);
    UIItem_MissionList& l = list(1);
    struct Scroll {
        std::int16_t to;
        float duration;
    };
    // A scroll by two rows lasts 0.225 seconds and one by a single row 0.09375. Each is checked
    // 0.01 before its end and 0.01 after it.
    for (const Scroll s : {Scroll{2, 0.225f}, Scroll{1, 0.09375f}}) {
        l.top = 0;
        // top and prevTop are set alike and updated once, so each scroll starts from rows at rest
        // at the top.
        l.prevTop = 0;
        (void)l.update(0.0f);
        l.top = s.to;
        l.scrolling = 1;
        l.scrollTime = 0.0f;
        (void)l.update(s.duration - 0.01f);
        EXPECT_EQ(l.scrolling, 1) << s.to;
        (void)l.update(0.02f);
        EXPECT_EQ(l.scrolling, 0) << s.to;
        EXPECT_FLOAT_EQ(l.rows[s.to]->getPosition().getY(), 0.0f) << "settled on the new top";
    }
    // A scroll from top 0 to 1 a third of the way (the ease at 0.25) puts
    // row 0 at y -42.25: half the list's alpha; half way (-84.5) it is gone
    // and not drawn.
    struct Edge {
        float time, alpha;
        std::size_t plates;
    };
    // Rows are 169 apart and fade over half of that: at -42.25 the alpha is 1 - 42.25 / 84.5 =
    // 0.5, at -84.5 it is 0. In the first case rows 0 to 3 are drawn, in the second rows 1 to 3.
    for (const Edge e : {Edge{0.09375f / 3.0f, 0.5f, 4}, Edge{0.09375f / 2.0f, 0.0f, 3}}) {
        l.top = 1;
        l.prevTop = 0;
        l.scrolling = 1;
        l.scrollTime = 0.0f;
        (void)l.update(e.time);
        EXPECT_NEAR(l.rows[0]->getWorldAlpha(true), e.alpha, 1e-4f) << e.time;
        m_recorder.calls.clear();
        l.render();
        std::size_t plates = 0;
        for (const UIDraw::Call& call : m_recorder.calls) {
            for (UIItem* plate : l.rowWidgets[UIItem_MissionList::kPlate]) {
                // Plates are told by their sprite pointer. The null check keeps calls without a
                // sprite from matching a plate that has none.
                plates += call.sprite != nullptr && call.sprite == plate->getSprite() ? 1 : 0;
            }
        }
        EXPECT_EQ(plates, e.plates) << "rows 4 and 5 below the window (591.5 and more), row 0 at -84.5 gone";
    }
    // The row under the cursor is lit by the cursor's wave.
    l.scrolling = 0;
    l.top = 0;
    l.cursor = 1;
    l.highlight = 0.5f;
    (void)l.update(0.0f);
    // At a highlight of 0.5 the light is 0.5 * 0.2 + 0.3 = 0.4. With top 0 and cursor 1 it falls
    // on row 1 and leaves row 0 dark.
    EXPECT_FLOAT_EQ(l.rowWidgets[UIItem_MissionList::kPlate][1]->getAddColor().getW(), 0.5f * 0.2f + 0.3f);
    EXPECT_FLOAT_EQ(l.rowWidgets[UIItem_MissionList::kPlate][0]->getAddColor().getW(), 0.0f);
}

TEST_F(MissionRows, ClampingPullsTopThenCursorBack) {
    openMasters(3);
    UIItem_MissionList& l = list(1);
    // Entry 2 + 3 = 5 does not exist among three. Three entries fit on the page, so top goes back
    // to 0 first, and the cursor is then held to the last entry, 2.
    l.top = 2;
    l.cursor = 3;
    l.clampCursor();
    EXPECT_EQ(l.top, 0);
    EXPECT_EQ(l.cursor, 2);
    UIItem_MissionList& empty = list(0);
    empty.clampCursor();
    EXPECT_EQ(empty.top, 0);
    // The cursor is held to the count less 1, which is -1 for no entries, so code that uses the
    // cursor as an index has to expect that value.
    EXPECT_EQ(empty.cursor, -1) << "a list that lost its last row";
}

TEST_F(MissionRows, ThePanelCountsTheOneStepMissionsAsDoneOrNot) {
    // openMasters is not called in this test, so the counter has to be tied to its work value
    // here.
    missions().tables().setConditionWork(MissionMgr::counterCode(3), kCounterWork);
    missions().tables().addMasterMission(MissionTest::master(293, MissionTest::cond(MissionMgr::counterCode(3), 5)));
    UIItem_MissionInfo& info = panel();
    struct Case {
        std::int32_t counter;
        const char* text;
        float width;
    };
    // The mission asks for 5, yet the panel shows 0/1 at 4 and not 4/5: for this mission it counts
    // the whole as one step, and the gauge is either empty or full.
    for (const Case c : {Case{4, "0/1", 0.0f}, Case{5, "1/1", 148.0f}}) {
        missions().setCondValue(3, c.counter);
        missions().notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        missions().update(true);
        info.show(1, true, 293, false);
        EXPECT_STREQ(info.valueText2->getText(), c.text) << c.counter;
        EXPECT_FLOAT_EQ(info.gauge->getSize().getX(), c.width) << c.counter;
    }
    // The last argument turns on the receiving view, which changes the title's format and hides
    // the heading plate. The mission's title is empty here, so the format's own words are left.
    // The final call shows that the plate comes back.
    info.show(1, true, 293, true);
    EXPECT_STREQ(info.titleText->getText(), "Done: ") << "a master mission's title while receiving";
    EXPECT_TRUE(info.headingPlate->isHiddenInTree());
    info.show(0, true, 0, true);
    EXPECT_STREQ(info.titleText->getText(), "Got: ");
    info.show(1, true, 293, false);
    EXPECT_FALSE(info.headingPlate->isHiddenInTree());
}

// The gauge is 148 x c / t wide, empty for a total of 0 or less and held
// within the bar when the count runs past either end.
TEST_F(MissionRows, TheGaugeStaysWithinItsBar) {
    UIItem_MissionInfo& info = panel();
    struct Case {
        std::int32_t current, total;
        float width;
    };
    // Two of four gives 148 * 2 / 4 = 74. The totals of 0 and -1 stand for input that must not be
    // divided by.
    for (const Case c : {Case{2, 4, 74.0f}, Case{7, 5, 148.0f}, Case{-2, 5, 0.0f}, Case{3, 0, 0.0f}, Case{3, -1, 0.0f}}) {
        MissionScreenText::setProgress(info.gauge, info.valueText2, c.current, c.total);
        EXPECT_FLOAT_EQ(info.gauge->getSize().getX(), c.width) << c.current << "/" << c.total;
    }
}

TEST_F(MissionRows, RewardLinesFlyInOneAfterAnotherEachLandingWithItsSound) {
    installNamedItems();
    MissionMgr::MasterMission m = MissionTest::master(0);
    m.rewards[0] = {100, 2};
    m.rewards[1] = {101, 1};
    m.rewards[2] = {303, 5};
    missions().tables().addMasterMission(m);
    UIItem_MissionInfo& info = panel();
    info.show(1, true, 0, true);
    ASSERT_EQ(info.rewardCount, 3);
    EXPECT_NE(std::string(info.rewardTexts[1]->getText()).find("Ore x1"), std::string::npos);
    EXPECT_EQ(std::string(info.rewardTexts[2]->getText()).find("Point"), std::string::npos)
        << "the points show their icon and count only";
    (void)takeSounds();
    // Starts the lines flying; from here they move only with update.
    info.animateRewards(false);
    std::vector<float> landed;
    float t = 0.0f;
    // One second at most, in steps of 1/120, so the test ends even if a line never lands.
    for (int frame = 0; frame < 120 && landed.size() < 3; ++frame) {
        t += 1.0f / 120.0f;
        (void)info.update(1.0f / 120.0f);
        // Notes the time of each line newly landed. The loop goes on from the last one noted, so
        // several landing in one frame are taken together, and it stops at the first line still in
        // flight.
        for (std::uint32_t n = landed.size(); n < 3 && info.lineStates[n] == UIItem_MissionInfo::kLineLanded; ++n) {
            landed.push_back(t);
        }
    }
    ASSERT_EQ(landed.size(), 3u);
    // The lines land 0.175 seconds apart. The tolerance of 1/60 is two of the test's steps.
    const float at[3] = {0.175f, 0.35f, 0.525f};
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_NEAR(landed[n], at[n], 1.0f / 60.0f) << n;
        EXPECT_FLOAT_EQ(info.rewardTexts[n]->getPosition().getX(), 670.0f);
    }
    EXPECT_FALSE(info.anyLandingPending());
    EXPECT_EQ(takeSounds(), (std::vector<int>{35010, 35010, 35010}));
    // The flight is started again and then cut short at once, so the lines are still on their way
    // when the reset lands them.
    info.animateRewards(false);
    info.animateRewards(true);
    EXPECT_EQ(info.lineStates[0], UIItem_MissionInfo::kLineLanded);
    EXPECT_FALSE(info.anyLandingPending());
    EXPECT_EQ(takeSounds(), std::vector<int>{35010}) << "a reset lands them all with one sound";
}

}  // namespace

// The table's texts are formats with typed arguments (a width, a number
// where the data asks for one), and a text the table lacks is empty and
// reported once however often the rows are filled.
class MissionRowFormats : public MissionRows {
protected:
    // Replaces the fixture's texts as a whole. 1386 and 1388 are left out so that filling a row
    // asks for texts that do not exist.
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{1383, "<%-9s>"}, {1387, "%03d of %d"}, {1389, ", "}, {1390, " x"}};
    }
};

TEST_F(MissionRowFormats, TitlesAndCountsFollowTheirFormatsAndAMissingTextIsReportedOnce) {
    installNamedItems();
    openMasters(2);
    // The sink must listen before the first list is built, as that is when the missing texts are
    // reported.
    ZizuzTest::RecordingSink sink;
    UIItem_MissionList& l = list(1);
    ASSERT_EQ(l.count, 2);
    // The width of 9 pads the seven letters of "Mission" with two blanks on the right.
    EXPECT_STREQ(rowText(UIItem_MissionList::kTitle, 0), "<Mission  >");
    EXPECT_STREQ(rowText(UIItem_MissionList::kCountText, 1), "000 of 2");
    // With the fill inside list() the two rows are filled four times, so each missing text is
    // asked for repeatedly and must still give a single line.
    for (int n = 0; n < 3; ++n) {
        l.fillRows();
    }
    const std::vector<std::string> lines = sink.lines();
    const auto count = [&](const char* text) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(count("the text 1386 is missing"), 1) << "the label of every row";
    EXPECT_EQ(count("the text 1388 is missing"), 1) << "the note of every row";
    // Counts the reports of any text, so an unexpected third one would show here.
    EXPECT_EQ(count("is missing"), 2) << "nothing else is missing, and nothing is reported twice";
}
