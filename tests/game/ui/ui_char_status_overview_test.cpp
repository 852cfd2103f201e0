// The two-page character sheet: a missing character's sheet, the flips and
// their restart, the bars' thinnest and fullest fills, the pages' own
// contents, the slide in and out, and the runs of the board's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/lumicore_tables.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_num.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Each test gets a fresh sheet without a parent, and drives it by changing the app's records or
// the sheet's fields and then calling step(). A changed record reaches the sheet at an update that
// finds needsRefresh set, so the tests set it by hand or go through setCharacter. The sheet is
// destroyed before the base fixture is torn down, the reverse of the order they were made in.
class OverviewTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the sheet would be built on a half-made app.
        ASSERT_FALSE(HasFatalFailure());
        m_panel.reset(UIItem_CharStatusOverview::create(nullptr));
        // Makes the sheet's own colour opaque at once, so the world alphas read later depend on
        // the root and the pages alone.
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    }
    void TearDown() override {
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    // The assertion returns from this helper only; a failed update marks the test as failed but
    // does not stop it.
    void step(float seconds = 1.0f / 60.0f) { ASSERT_TRUE(m_panel->update(seconds)); }
    std::unique_ptr<UIItem_CharStatusOverview> m_panel;
};

// Character 3 is loaded first, so the level of 1 afterwards shows that the status was reset and
// not merely left at its starting value.
TEST_F(OverviewTest, WithoutACharacterTheSheetShowsLevelOneAndRingsWithoutNumber) {
    m_panel->charId = 3;
    m_app->getCharacterStatus(3)->level = 12;
    m_panel->needsRefresh = 1;
    step();
    EXPECT_EQ(m_panel->status.level, 12);
    EXPECT_EQ(m_panel->rings[0]->value, 12);
    m_panel->charId = UIItem_CharStatusOverview::kNoCharacter;
    m_panel->needsRefresh = 1;
    step();
    EXPECT_EQ(m_panel->needsRefresh, 0);
    EXPECT_EQ(m_panel->status.level, 1);
    EXPECT_EQ(m_panel->rings[0]->value, -1);
    EXPECT_EQ(m_panel->rings[1]->value, -1);
}

// A character whose thresholds never grow (no experience rate) has a level
// that needs no more experience: both rings stay empty with the level as
// their number instead of dividing by nothing.
TEST_F(OverviewTest, ALevelThatNeedsNoMoreExperienceShowsEmptyRings) {
    // The app's tables hold a plain pointer, so the old table is deleted by hand before the new
    // one takes its place.
    auto* chars = new CharDataTable();
    CharDataTable::CharData row;
    row.id = 3;
    row.expRate = 0.0f;
    row.used = true;
    ASSERT_EQ(chars->m_chars.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    delete m_app->getTables().charData;
    m_app->getTables().charData = chars;
    m_app->getCharacterStatus(3)->level = 12;
    m_app->getCharacterStatus(3)->exp = 500;
    m_panel->charId = 3;
    m_panel->needsRefresh = 1;
    step();
    // Checks the premise: with a rate of 0 both thresholds are equal, so the span that the ring's
    // fill would be divided by is 0.
    ASSERT_EQ(m_panel->nextLevelExp, m_panel->levelExp);
    for (UIItem_CharCircleGuage* ring : m_panel->rings) {
        EXPECT_EQ(ring->value, 12);
        EXPECT_FLOAT_EQ(ring->ring->value.current, 0.0f);
        // The maximum must stay above zero even for an empty ring, because the fill is taken as
        // current over maximum.
        EXPECT_GT(ring->ring->maxValue, 0.0f);
        EXPECT_TRUE(std::isfinite(ring->ring->value.current / ring->ring->maxValue));
    }
}

// With two pages, flipping forward wraps from page 1 back to page 0. The second flip comes while
// the first is still running, so it must drop the old progress and not carry it over.
TEST_F(OverviewTest, TwoFlipsEndOnTheFirstPageAndTheSecondRestartsTheSlide) {
    m_panel->setHidden(false, true);
    m_panel->nextPage();
    EXPECT_EQ(m_panel->currentPage, 1);
    EXPECT_EQ(m_panel->previous, 0);
    step(0.1f);
    EXPECT_GT(m_panel->flipProgress.current, 0.0f);
    // Half-way the incoming page still stands to one side.
    EXPECT_GT(m_panel->pagePlaceX(1), 52.0f);
    m_panel->nextPage();
    EXPECT_EQ(m_panel->currentPage, 0);
    EXPECT_FLOAT_EQ(m_panel->flipProgress.current, 0.0f) << "restarted";
    // The restarted flip puts the incoming page its full 128 units to the side, at 180, while the
    // outgoing page is back at 52 whatever offset it had a moment before.
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(0), 52.0f + 128.0f);
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(1), 52.0f);
    // The flip is over within 0.3 seconds, after which only the current page has any alpha.
    step(0.3f);
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(0), 52.0f);
    EXPECT_FLOAT_EQ(m_panel->pages[0]->getWorldAlpha(true), 1.0f);
    EXPECT_FLOAT_EQ(m_panel->pages[1]->getWorldAlpha(true), 0.0f);
    m_panel->previousPage();
    EXPECT_EQ(m_panel->currentPage, 1);
    // From page 0 both directions lead to page 1, so only the sign of flipDirection tells a
    // backward flip from a forward one.
    EXPECT_FLOAT_EQ(m_panel->flipDirection, -1.0f);
}

// Unlike nextPage, setPage moves neither page: the two alphas change in opposite directions and
// add up to 1 all the way through.
TEST_F(OverviewTest, SetPageCrossFadesWithoutSlidingAndSetCharacterReloadsOnlyOnAChange) {
    m_panel->setHidden(false, true);
    m_panel->setPage(1);
    EXPECT_EQ(m_panel->previous, 0);
    EXPECT_EQ(m_panel->currentPage, 1);
    step(0.1f);
    // Half-way both pages stand at their place, each at its share of alpha.
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(0), 52.0f);
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(1), 52.0f);
    const float in = m_panel->pages[1]->getColorValue().current.getW();
    EXPECT_GT(in, 0.0f);
    EXPECT_LT(in, 1.0f);
    EXPECT_NEAR(m_panel->pages[0]->getColorValue().current.getW(), 1.0f - in, 1e-5f);
    EXPECT_FLOAT_EQ(m_panel->flipFlash.current, 1.0f) << "the tab flash takes a fifteenth of a second";
    m_app->getCharacterStatus(3)->level = 12;
    m_panel->setCharacter(3, false);
    step();
    EXPECT_EQ(m_panel->status.level, 12);
    // The record changes behind the sheet's back. Naming the same character again without force
    // must keep the 12 already loaded, and only the forced call below picks up the 20.
    m_app->getCharacterStatus(3)->level = 20;
    m_panel->setCharacter(3, false);
    step();
    EXPECT_EQ(m_panel->status.level, 12) << "the same character is not reloaded";
    m_panel->setCharacter(3, true);
    step();
    EXPECT_EQ(m_panel->status.level, 20);
    // The flip prompts fade at five per second towards their state.
    m_panel->setIndicatorsOn(0);
    step(0.1f);
    // From 1, a tenth of a second at five per second leaves 0.5. The next 0.2 seconds would take
    // off a whole 1, so the value also has to stop at 0.
    EXPECT_NEAR(m_panel->promptAlpha, 0.5f, 1e-5f);
    step(0.2f);
    EXPECT_FLOAT_EQ(m_panel->promptAlpha, 0.0f);
}

// The full width is 145, so 500 of 1000 gives 72.5. One of 1000 would be 0.145 and is raised to 2,
// and 3000 of 1000 is held at 145. A value or maximum of zero or below gives no bar at all, which
// also keeps a zero maximum from being divided by.
TEST_F(OverviewTest, BarsFillAtLeastASliverAndAtMostTheirWidth) {
    const struct {
        std::int32_t value, maximum;
        float width;
    } cases[] = {{1, 1000, 2.0f},  {500, 1000, 72.5f}, {3000, 1000, 145.0f}, {0, 1000, 0.0f},
                 {10, 0, 0.0f},    {-5, 1000, 0.0f},   {500, -1000, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UIItem_CharStatusOverview::barFill(c.value, c.maximum), c.width) << c.value << "/" << c.maximum;
    }
    // The CP bar's quads: a sliver of 0.001 is 2 units and 2 texels.
    m_panel->setHidden(false, true);
    step();
    m_recorder.calls.clear();
    // The source spans 709 - 564 = 145 texels, as wide as the bar's 145 units, so the raised
    // sliver must cut the texels to the same 2 or the picture would be squeezed.
    m_panel->drawBar(0.001f, false, nullptr, {0, 0, 152, 16}, {100, 50, 145, 16}, {564, 496, 709, 512}, nullptr);
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 2.0f);
    EXPECT_FLOAT_EQ((quads[0].u1 - quads[0].u0) * 2048.0f, 2.0f);
}

TEST_F(OverviewTest, TheSecondPageNeverDrawsTheParameterNumbers) {
    m_panel->charId = 3;
    m_app->getCharacterStatus(3)->str = 345;
    m_panel->needsRefresh = 1;
    m_panel->setHidden(false, true);
    step();
    ASSERT_NE(m_panel->pageNumbers[0], nullptr);
    // Counts the recorded calls that drew the sprite of a page number. The null test keeps calls
    // without a sprite from matching a number that has none.
    const auto drawnNumbers = [this] {
        std::uint32_t n = 0;
        for (const UIDraw::Call& call : m_recorder.calls) {
            for (UIItem_Num* number : m_panel->pageNumbers) {
                n += call.sprite != nullptr && number->getSprite() == call.sprite ? 1u : 0u;
            }
        }
        return n;
    };
    // The recorder keeps adding calls, so it is emptied before each render that is counted.
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_EQ(drawnNumbers(), 12u);
    m_panel->nextPage();
    // Half a second outlasts the flip, so the outgoing first page has faded fully before the
    // numbers are counted again.
    step(0.5f);
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_EQ(drawnNumbers(), 0u);
}

// A sheet starts hidden with its root at alpha 0. Showing it moves the root from 128 units to the
// side towards 0.
TEST_F(OverviewTest, ShowingSlidesInAndAnUnchangedCallOnlySnapsWhenImmediate) {
    step();
    EXPECT_EQ(m_panel->hidden, 1);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldAlpha(true), 0.0f);
    m_panel->setHidden(false, false);
    step(0.1f);
    const float halfway = m_panel->root->getWorldPosition(true, true).getX();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 128.0f);
    // Already shown: no new slide; immediate: at the end at once.
    m_panel->setHidden(false, false);
    // A step of zero seconds applies the state without advancing any motion, so a changed position
    // can only come from the setHidden call itself.
    step(0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldPosition(true, true).getX(), halfway);
    m_panel->setHidden(false, true);
    step(0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldPosition(true, true).getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldAlpha(true), 1.0f);
}

TEST_F(OverviewTest, LineRunsStartAtTheThirdSlotAndJoinSlotsOfOneLine) {
    const std::uint8_t lines[9] = {0, 0, 1, 1, 1, 2, 3, 3, 4};
    // Filled with 9, which is neither mark, so a slot the function leaves unwritten shows up as a
    // failure.
    std::uint8_t starts[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    std::uint8_t joins[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    markLineRuns(starts, joins, lines);
    const std::uint8_t wantStarts[9] = {0, 0, 1, 0, 0, 1, 1, 0, 1};
    const std::uint8_t wantJoins[9] = {0, 0, 1, 1, 0, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(starts[k], wantStarts[k]) << k;
        EXPECT_EQ(joins[k], wantJoins[k]) << k;
    }
}

TEST_F(OverviewTest, WithoutACharacterEveryNumberShowsItsDashAndTheRingsNoNumber) {
    m_panel->needsRefresh = 1;
    step();
    // The dashes are padded to each kind's own width, and the maxima keep their slash, so the
    // columns stay in place without a character.
    const char* gauges[7] = {"     -", "     -", "    -", "/    -", "    -", "/    -", "  -"};
    for (int page = 0; page < 2; ++page) {
        for (int kind = 0; kind < 7; ++kind) {
            EXPECT_STREQ(m_panel->headerNumbers[page][kind]->shownText, gauges[kind]) << kind;
        }
        EXPECT_EQ(m_panel->rings[page]->value, -1);
        // The rings are full here, not empty, although they carry no number.
        EXPECT_FLOAT_EQ(m_panel->rings[page]->ring->value.current, 100.0f);
    }
    for (int kind = 0; kind < 12; ++kind) {
        // These three kinds are percentages: their dash is padded to two characters and loses the
        // percent sign.
        const bool rate = kind == 7 || kind == 9 || kind == 11;
        EXPECT_STREQ(m_panel->pageNumbers[kind]->shownText, rate ? " -" : "  -") << kind;
    }
    // The colours without a character: HP and its maximum gold, EP cyan, CP
    // green.
    const UIItem::Vector4 hp = m_panel->headerNumbers[0][2]->getColorValue().current;
    EXPECT_FLOAT_EQ(hp.getY(), 0.9f);
    EXPECT_FLOAT_EQ(m_panel->headerNumbers[0][6]->getColorValue().current.getY(), 1.0f);
    EXPECT_FLOAT_EQ(m_panel->headerNumbers[0][6]->getColorValue().current.getX(), 0.0f);
}

// Maximum HP 1000 puts the low limit at 200 and maximum EP 200 puts it at 40, so HP 200 is just
// low and EP 41 just not.
TEST_F(OverviewTest, TheNumbersFollowTheirKindsAndTheCapShowsDashesAndFullRings) {
    KX3App::CharacterStatus* status = m_app->getCharacterStatus(3);
    status->level = 20;
    status->hp = 200;
    status->maxHp = 1000;
    status->ep = 41;
    status->maxEp = 200;
    status->cp = 0;
    status->str = 11;
    status->spd = 17;
    status->mov = 4;
    status->dex = 15;
    status->agl = -3;
    status->extra[0] = 12;
    status->sizeA = 9;
    status->extra2 = 7;
    m_panel->charId = 3;
    m_panel->needsRefresh = 1;
    step();
    EXPECT_STREQ(m_panel->headerNumbers[1][2]->shownText, "  200");
    EXPECT_STREQ(m_panel->headerNumbers[1][3]->shownText, "/ 1000");
    EXPECT_STREQ(m_panel->headerNumbers[1][6]->shownText, "  0");
    // HP at exactly 20 % is low; EP just above it is not; CP 0 is red.
    EXPECT_FLOAT_EQ(m_panel->headerNumbers[0][2]->getColorValue().current.getY(), 0.2f);
    EXPECT_FLOAT_EQ(m_panel->headerNumbers[0][4]->getColorValue().current.getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_panel->headerNumbers[0][6]->getColorValue().current.getX(), 1.0f);
    // The kinds do not follow the order the fields are set in above. Kinds 1, 2, 3 and 9 come from
    // fields left at 0, and a negative value such as -3 keeps its sign inside the padding.
    const char* stats[12] = {" 11", "  0", "  0", "  0", " 17", "  4", " 15", "12%", " -3", " 0%", "  9", " 7%"};
    for (int kind = 0; kind < 12; ++kind) {
        EXPECT_STREQ(m_panel->pageNumbers[kind]->shownText, stats[kind]) << kind;
    }
    // The cap now equals the character's level. No refresh is asked for, so the dashes and the
    // full rings must come from an ordinary update.
    m_app->setMaxLevel(20);
    step();
    EXPECT_STREQ(m_panel->headerNumbers[0][1]->shownText, "   ---");
    for (UIItem_CharCircleGuage* ring : m_panel->rings) {
        EXPECT_EQ(ring->value, 20) << "the cap as the number";
        EXPECT_FLOAT_EQ(ring->ring->value.current, 100.0f);
        EXPECT_FLOAT_EQ(ring->ring->maxValue, 100.0f);
    }
}

// The hidden flag must not stop the update: the refresh request is still consumed, the HP number
// gets its text and the clock moves on by the one step.
TEST_F(OverviewTest, AHiddenOverviewKeepsUpdatingItsChildren) {
    m_panel->addFlags(UIItem::kHidden);
    m_panel->charId = 3;
    m_app->getCharacterStatus(3)->hp = 77;
    m_panel->needsRefresh = 1;
    EXPECT_TRUE(m_panel->update(1.0f / 60.0f));
    EXPECT_EQ(m_panel->needsRefresh, 0);
    EXPECT_STREQ(m_panel->headerNumbers[0][2]->shownText, "   77");
    EXPECT_FLOAT_EQ(m_panel->clock, 1.0f / 60.0f);
}

// Character 5's board: line 0 holds slots 2, 3 and 4, line 1 slots 5 and 6;
// slot 2 is element 3's.
class OverviewBoardTest : public OverviewTest {
protected:
    // The sheet already exists when the tables and slots are filled in, so the refresh at the end
    // is what brings the board into it.
    void SetUp() override {
        OverviewTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        using N = std::int64_t;
        const auto line = [](N number, std::vector<N> slots) {
            TblTool::NamedValues values = {{"chrId", N{5}}, {"lineNo", number}};
            for (std::size_t k = 0; k < 7; ++k) {
                values.push_back({"slot" + std::to_string(k), k < slots.size() ? slots[k] : N{-1}});
            }
            return TblTool::schemaRow("OrbLineList", values);
        };
        // The rows are written before the table object is made, since that object is given no rows
        // directly.
        writeTable("t_orb", {TblTool::schemaRow("BaseList", {{"chrId", N{5}}, {"lineCount", N{2}}, {"slotElement0", N{3}}}),
                             line(0, {2, 3, 4}), line(1, {5, 6})});
        m_app->getTables().lumicoreLine = new LumicoreLineTable();
        installItems({4000, 4001});
        ItemArea& area = m_app->getItemManager()->area();
        // A level of 0 means a closed slot and anything above it an opened one. Slot 1 is not set
        // here and is expected closed as well.
        area.quartzSlotLevel[5][2] = 2;
        area.quartzSlotLevel[5][3] = 1;
        area.quartzSlotLevel[5][4] = 0;
        area.quartzSlotLevel[5][0] = 1;
        area.quartz[5][2] = 4001;
        m_panel->charId = 5;
        m_panel->needsRefresh = 1;
        step();
    }
};

TEST_F(OverviewBoardTest, TheBoardListsItsSlotsLineByLineWithTheirLevels) {
    const std::uint16_t slots[7] = {0, 1, 2, 3, 4, 5, 6};
    const std::int16_t lines[7] = {-1, -1, 0, 0, 0, 1, 1};
    for (int n = 0; n < 7; ++n) {
        EXPECT_EQ(m_panel->boardSlots[n], slots[n]) << n;
        EXPECT_EQ(m_panel->slotLines[n], lines[n]) << n;
    }
    EXPECT_EQ(m_panel->slotTypes[2], 3);
    EXPECT_EQ(m_panel->slotLevels[2], 2);
    EXPECT_EQ(m_panel->boardSlots[7], 0xFFFF) << "two lines of five slots";
    // The line flags: slot 2 starts line 0, 3 and 4 continue it, 5 starts
    // line 1.
    EXPECT_EQ(m_panel->runStarts[2], 1);
    EXPECT_EQ(m_panel->runJoins[2], 1);
    EXPECT_EQ(m_panel->runStarts[5], 1);
}

// Text 189 of the panel tests' table is "Empty".
TEST_F(OverviewBoardTest, ClosedSlotsShowText189AndAnEmptyOpenedSlotItsIconOnly) {
    // Board lines 9-15 show entries 2-8: slot 2 holds quartz 4001, slot 3
    // is open and empty (element 0: icon 71), slot 4 closed, 7 and 8 none.
    EXPECT_NE(std::string(m_panel->texts[9]->getText()).find("#999c#"), std::string::npos);
    EXPECT_NE(std::string(m_panel->texts[9]->getText()).find("#66x"), std::string::npos);
    // Slot 3 has level 1 but no quartz, so its line is an icon and padding with no name after it.
    EXPECT_STREQ(m_panel->texts[10]->getText(), "#71I  ");
    EXPECT_STREQ(m_panel->texts[11]->getText(), "Empty");
    EXPECT_STREQ(m_panel->texts[14]->getText(), "");
    // The first core is open and empty, the second closed.
    EXPECT_STREQ(m_panel->texts[5]->getText(), "#55I");
    EXPECT_STREQ(m_panel->texts[7]->getText(), "") << "no level without a quartz";
    // The second core's level was never raised above 0, so it reads like the closed slot 4.
    EXPECT_STREQ(m_panel->texts[6]->getText(), "Empty");
    // Without a character every line is empty.
    m_panel->charId = UIItem_CharStatusOverview::kNoCharacter;
    m_panel->needsRefresh = 1;
    step();
    // These lines had text a moment ago, so the refresh has to clear them and not just skip them.
    for (UIItem_Text* text : m_panel->texts) {
        EXPECT_STREQ(text->getText(), "");
    }
}

}  // namespace
