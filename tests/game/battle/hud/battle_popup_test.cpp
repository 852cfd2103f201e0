// The damage and status popups on their pool: numbers stacking on rows
// with jitter, placement kept on the screen, the stat words, a word that
// stays where it started, the pool's reuse and its refusal, words waiting
// their turn, finish leaving kept groups, and a glyph's hop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/battle_char_work.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/ui_btl_popup_text.h"
#include "game/field/char_work.h"
#include "game/ui/ui_services.h"
#include "tests/game/battle/link/link_test_services.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// The font's cell is 40 x 40 (glyph size 40); every character advances
// 30 + 2 x 2.
std::vector<TblTool::Row> popupRows() {
    std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
    rows.push_back(ResultTest::layoutRow(10610, {0, 0, 40, 40, 0, 0, 40, 40, 0, 0, 0}));
    // 38 character rows. A character's advance of 34, scaled by 0.7, gives the widths the tests
    // expect: three digits are 3 x 34 x 0.7 = 71.4 wide.
    for (std::int64_t id = 10611; id <= 10648; ++id) {
        rows.push_back(ResultTest::layoutRow(id, {0, 0, 30, 40, 0, 0, 30, 40, 2, 0, 0}));
    }
    return rows;
}

// The glyphs' text of a group as the font's cells show it ("?" for an
// invisible one).
std::uint32_t activeGlyphs(const BattlePopupGroup& g) {
    // Counts glyphs that have left the idle state, which they do as soon as the popup is added. A
    // space inside a word counts as well, so "HP UP" gives 5.
    return static_cast<std::uint32_t>(std::count_if(std::begin(g.glyphs), std::end(g.glyphs), [](const UIBtlPopupText* t) {
        return t->state != UIBtlPopupText::kIdle;
    }));
}

// Fixture with a popup pool and two fighters at the world's origin, under a camera whose
// projection is simple enough to work out screen positions by hand. Tests add popups, step time
// with frames() and look into the pool's slots directly.
class BattlePopupTest : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // world (x, y) -> screen (960 + 960 x, 540 - 540 y), always in front.
        UIServices::CameraView view;
        UIServices::setCameraView(&view);
        m_popup = std::make_unique<BattlePopup>(m_table.get(), nullptr);
        for (std::uint16_t id : {1, 2}) {
            m_models.push_back(std::make_unique<CharWork>(id));
            m_fighters.push_back(std::make_unique<BattleCharWork>(nullptr));
            // The fighter merely points at its model; m_models owns it.
            m_fighters.back()->chara = m_models.back().get();
            m_models.back()->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    // Torn down in order of dependence: the pool's groups point at fighters, and the fighters
    // point at models.
    void TearDown() override {
        m_popup.reset();
        m_fighters.clear();
        m_models.clear();
        UIServices::setCameraView(nullptr);
        ResultPanelTest::TearDown();
    }
    std::vector<TblTool::Row> layoutRows() const override { return popupRows(); }
    BattleCharWork* fighter(std::uint32_t n) { return m_fighters[n].get(); }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            (void)m_popup->update(1.0f / 60.0f);
        }
    }
    // Returns the groups in slot order, which need not be the order in which they were added or
    // the order of their rows.
    std::vector<BattlePopupGroup*> groups(std::int32_t state) const {
        std::vector<BattlePopupGroup*> out;
        for (BattlePopupGroup* g : m_popup->slots) {
            if (g->state == state) {
                out.push_back(g);
            }
        }
        return out;
    }
    // Includes queued and finishing groups, so an empty result means that the whole pool is free
    // again.
    std::vector<BattlePopupGroup*> used() const {
        std::vector<BattlePopupGroup*> out;
        for (BattlePopupGroup* g : m_popup->slots) {
            if (g->state != BattlePopupGroup::kFree) {
                out.push_back(g);
            }
        }
        return out;
    }

    std::unique_ptr<BattlePopup> m_popup;
    std::vector<std::unique_ptr<CharWork>> m_models;
    std::vector<std::unique_ptr<BattleCharWork>> m_fighters;
};

TEST_F(BattlePopupTest, NumbersOnOneFighterStackOnRowsWithJitter) {
    // The glyph height of 40 at the popup's scale of 0.7, that is 28. Row spacing, centring and
    // jitter are all measured in it.
    const float v = 40.0f * 0.7f;
    for (const std::int32_t damage : {120, 45, 3}) {
        m_popup->add(fighter(0), 1, -damage, 0, false);
        // The three numbers go in 10 frames apart, half a second in total. The first lasts 1.1 s,
        // so all of them are still showing and each had to take a row of its own.
        frames(10);
    }
    std::vector<BattlePopupGroup*> shown = groups(BattlePopupGroup::kShowing);
    ASSERT_EQ(shown.size(), 3u);
    std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->row < b->row; });
    const std::int32_t lengths[3] = {3, 2, 1};
    for (std::int32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(shown[r]->row, r);
        EXPECT_FLOAT_EQ(shown[r]->origin[1], -v - static_cast<float>(r) * v);
        // A quarter of digits x 28, to the left: -21 for 120, -14 for 45 and -7 for 3. Jitter
        // moves the later rows by up to 14 either way, so row 1 lies in [-28, 0).
        const float plain = -(static_cast<float>(lengths[r]) * v) / 4.0f;
        if (r == 0) {
            EXPECT_FLOAT_EQ(shown[r]->origin[0], plain) << "the first has no jitter";
        } else {
            EXPECT_GE(shown[r]->origin[0], plain - 0.5f * v);
            EXPECT_LT(shown[r]->origin[0], plain + 0.5f * v);
        }
        EXPECT_EQ(activeGlyphs(*shown[r]), static_cast<std::uint32_t>(lengths[r])) << "|value| for kind 1";
        EXPECT_FLOAT_EQ(shown[r]->width, static_cast<float>(lengths[r]) * 34.0f * 0.7f);
    }
    EXPECT_TRUE(m_popup->isBusy());
    // Each number lasts (n - 1) x 0.05 + 1 s and then frees its group.
    frames(120);
    EXPECT_TRUE(used().empty());
    EXPECT_FALSE(m_popup->isBusy());
}

TEST_F(BattlePopupTest, APopupNearTheEdgeIsKeptOnTheScreen) {
    struct Case {
        float x, y;
        float screenX, screenY;
    };
    // A 3-digit number: origin x -21, width 71.4; origin y -28.
    const Case cases[] = {
        {1.2f, 0.0f, 1920.0f - (-21.0f + 71.4f), 540.0f},
        {-1.2f, 0.0f, 21.0f, 540.0f},
        {0.0f, 0.99f, 960.0f, 108.0f + 28.0f},
        {0.0f, -0.99f, 960.0f, 1032.0f + 28.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Clears the number of the case before. Otherwise the new one would take a higher row with
        // jitter, and its origin would not be the -21 and -28 that the expected places are built
        // on.
        m_popup->resetAll();
        m_models[0]->setPosition(Vector3(c.x, c.y, 0.0f));
        m_popup->add(fighter(0), 1, 250, 0, false);
        frames(1);
        const BattlePopupGroup* g = groups(BattlePopupGroup::kShowing).at(0);
        EXPECT_NEAR(g->origin[0], -21.0f, 1e-3f);
        const float* at = g->glyphs[0]->getScreenOffset();
        // The offset is the anchor, without the group's origin. For x = 1.2 the anchor would be at
        // 2112; it is pulled back to 1869.6, so that the text starts at 1848.6 and ends exactly at
        // 1920.
        EXPECT_NEAR(at[0], c.screenX, 0.01f);
        // Vertically the text's origin is held between 108 and 1032. For y = 0.99 the anchor would
        // be at 5.4 and is moved to 136, 28 below the upper limit.
        EXPECT_NEAR(at[1], std::min(c.screenY, 1032.0f + 28.0f), 0.01f);
        EXPECT_EQ(g->hidden, 0);
    }
}

TEST_F(BattlePopupTest, StatWordsBehindTheCameraAndAWordThatStaysPut) {
    struct Case {
        std::int32_t kind;
        std::int32_t value;
        bool statFlag;
        std::uint32_t glyphs;
    };
    // "HP UP", "STR UP", "DEF DOWN", nothing for an unknown bit.
    const Case cases[] = {{12, 2, true, 5}, {12, 0x8000, false, 6}, {13, 0x10000, false, 8}, {12, 0x8000, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        m_popup->resetAll();
        m_popup->add(fighter(0), c.kind, c.value, 0, c.statFlag);
        const std::vector<BattlePopupGroup*> all = used();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]->layout, BattlePopupGroup::kWord);
        EXPECT_EQ(activeGlyphs(*all[0]), c.glyphs);
    }
    // "VANISH" keeps the place it started at.
    m_popup->resetAll();
    m_popup->add(fighter(0), 14, 0, 0, false);
    // Moved after the popup was added but before the first update, so a group that followed its
    // fighter would end up at 0.5.
    m_models[0]->setPosition(Vector3(0.5f, 0.0f, 0.0f));
    frames(1);
    const BattlePopupGroup* vanish = used().at(0);
    EXPECT_EQ(vanish->follow, 0);
    EXPECT_FLOAT_EQ(vanish->position[0], 0.0f);
    // Behind the camera a group is hidden and draws nothing.
    UIServices::CameraView behind;
    // These two entries make the projected w equal to the world z in place of a constant 1. A
    // fighter at z = -3 then has w = -3, which is behind the camera.
    behind.viewProjection[11] = 1.0f;
    behind.viewProjection[15] = 0.0f;
    UIServices::setCameraView(&behind);
    m_models[0]->setPosition(Vector3(0.0f, 0.0f, -3.0f));
    m_popup->add(fighter(0), 3, 40, 0, false);
    frames(1);
    const std::vector<BattlePopupGroup*> shown = groups(BattlePopupGroup::kShowing);
    ASSERT_FALSE(shown.empty());
    for (const BattlePopupGroup* g : shown) {
        // The "VANISH" group is still showing as well, so the check picks out the new number by
        // its kind.
        if (g->kind == 3) {
            EXPECT_EQ(g->hidden, 1);
        }
    }
}

TEST_F(BattlePopupTest, ThePoolReusesFinishingGroupsAndRefusesWhenAllAreQueued) {
    // 56 words on two fighters: all queued while one word of each shows.
    for (std::uint32_t n = 0; n < BattlePopup::kGroups; ++n) {
        m_popup->add(fighter(n % 2), 8, 0, 0, false);
    }
    // Words of this kind wait for an update before they start, and none has run yet. Numbers of
    // kind 3, used further down, show as soon as they are added.
    EXPECT_EQ(groups(BattlePopupGroup::kQueued).size(), BattlePopup::kGroups);
    LinkLogLines log;
    // With every slot queued there is nothing the pool may take over, so the new word is logged
    // and dropped rather than replacing a waiting one.
    m_popup->add(fighter(0), 9, 0, 0, false);
    EXPECT_TRUE(log.holds("Error: Not Enough BattlePopup number\n"));
    EXPECT_EQ(std::count_if(std::begin(m_popup->slots), std::end(m_popup->slots),
                            [](const BattlePopupGroup* g) { return g->kind == 9; }),
              0)
        << "dropped";
    // Two words of a fighter start together, the rest wait.
    frames(1);
    EXPECT_EQ(groups(BattlePopupGroup::kShowing).size(), 4u);
    frames(1);
    EXPECT_EQ(groups(BattlePopupGroup::kShowing).size(), 4u) << "no word starts while one of its fighter shows";
    // A finishing group is taken before a showing one.
    m_popup->resetAll();
    m_popup->add(fighter(0), 3, 10, 0, false);
    m_popup->add(fighter(1), 3, 20, 0, false);
    BattlePopupGroup* first = groups(BattlePopupGroup::kShowing).at(0);
    // Marks the free slots as queued by hand, so that the next add can choose only between the
    // finishing group and the showing one.
    for (BattlePopupGroup* g : m_popup->slots) {
        if (g->state == BattlePopupGroup::kFree) {
            g->state = BattlePopupGroup::kQueued;
        }
    }
    first->finish();
    m_popup->add(fighter(0), 6, 5, 0, false);
    EXPECT_EQ(first->kind, 6) << "the finishing group restarted";
    EXPECT_EQ(first->state, BattlePopupGroup::kShowing);
}

TEST_F(BattlePopupTest, FinishWithoutAllKeepsKeptGroups) {
    m_popup->add(fighter(0), 3, 10, 1, false);
    m_popup->add(fighter(1), 3, 20, 0, false);
    // The fourth argument of add() sets keep. finish(0) passes over such a group, while finish(1)
    // ends it too. A finished group leaves kShowing at once but holds its slot until it has faded.
    m_popup->finish(0);
    ASSERT_EQ(groups(BattlePopupGroup::kShowing).size(), 1u);
    EXPECT_EQ(groups(BattlePopupGroup::kShowing)[0]->keep, 1);
    m_popup->finish(1);
    EXPECT_TRUE(groups(BattlePopupGroup::kShowing).empty());
    frames(20);
    EXPECT_TRUE(used().empty()) << "faded out in 0.25 s";
}

TEST_F(BattlePopupTest, AGlyphHopsUpByItsHeightAndBack) {
    m_models[0]->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    // A single digit, so its hop begins without the 0.05 s delay that each further digit adds.
    m_popup->add(fighter(0), 3, 7, 0, false);
    UIBtlPopupText* glyph = groups(BattlePopupGroup::kShowing).at(0)->glyphs[0];
    const float base = glyph->baseY;
    const float height = 40.0f * 0.7f;
    float lowest = base;
    // 16 frames are 0.27 s, long enough for the glyph to go up, land and reach kHold. Screen y
    // grows downwards, so the smallest y is the top of the hop; sampling once a frame can miss the
    // exact peak, hence the tolerance of 1.
    for (int n = 0; n < 16; ++n) {
        frames(1);
        lowest = std::min(lowest, glyph->getPosition().getY());
    }
    EXPECT_NEAR(lowest, base - height, 1.0f) << "the top of the hop, a glyph height up";
    EXPECT_EQ(glyph->state, UIBtlPopupText::kHold);
    EXPECT_NEAR(glyph->getPosition().getY(), base, 1e-3f);
    EXPECT_FLOAT_EQ(glyph->getWorldAlpha(false), 1.0f);
}

// Replacing and removing fighters.
TEST_F(BattlePopupTest, GroupsFollowAReplacementAndGoWithARemovedFighter) {
    m_models[1]->setPosition(Vector3(0.3f, 0.0f, 0.0f));
    m_popup->add(fighter(0), 3, 10, 0, false);
    // The new fighter comes first and the one it replaces second. The group then takes its place
    // from the new fighter's model, at x = 0.3.
    m_popup->replaceChar(fighter(1), fighter(0));
    frames(1);
    BattlePopupGroup* g = used().at(0);
    EXPECT_EQ(g->character, fighter(1));
    EXPECT_FLOAT_EQ(g->position[0], 0.3f);
    // Frees the fighter's groups at once, with no fade and no update in between, so no group is
    // left pointing at a fighter that is gone.
    m_popup->removeChar(fighter(1));
    EXPECT_TRUE(used().empty());
}

}  // namespace
