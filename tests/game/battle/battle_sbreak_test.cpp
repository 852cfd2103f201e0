// The S-break selection's cross on the demo's layout rows: it opens while
// the controller holds the selection and closes after it, also when let go
// during the opening fade; the faces of the members around the centre with
// their CP and S-craft names, the empty faces greyed and covered, a sealed
// S-craft without a name, the button's fill and glow by CP.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/ui_btl_status_meter.h"
#include "game/battle/hud/ui_sbreak_button.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

constexpr std::uint16_t kCraft = 410;

class SBreakHud : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        m_hud = std::make_unique<BattleSBreak>(&m_battle, m_table.get(), &m_ui);
        m_battle.sBreak = m_hud.get();
    }
    void TearDown() override {
        m_battle.sBreak = nullptr;
        m_hud.reset();
        m_battle.activeParty.clear();
        AtBarFixture::TearDown();
    }
    // A member with the S-craft (its action row named) and CP of 200.
    BattleCharWork* member(std::uint16_t id, std::uint16_t cp) {
        BattleCharWork* c = fighter(id);
        c->status.cp = cp;
        c->status.maxCp = 200;
        c->sBreakCraftId = kCraft;
        auto* craft = new BattleActionRow;  // the AI work owns its rows
        craft->data.id = kCraft;
        craft->data.category = 21;
        (void)craft->data.name.assign("Blade Storm");
        EXPECT_EQ(c->aiWork->actionRows.pushBack(craft), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_TRUE(m_battle.activeParty.append(c));
        return c;
    }
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            (void)m_hud->update(1.0f / 60.0f);
        }
    }
    static float tint(const UIItem* face) { return face->getColorValue().current.getX(); }

    std::unique_ptr<BattleSBreak> m_hud;
};

TEST_F(SBreakHud, TheCrossOpensOnTheSelectionAndClosesAfterIt) {
    member(1, 200);
    member(2, 120);
    ASSERT_NE(m_hud->backdrop, nullptr);
    EXPECT_FLOAT_EQ(m_hud->backdrop->getPosition().getX(), 960.0f);
    frames(5);
    EXPECT_EQ(m_hud->state, BattleSBreak::kClosed) << "nothing before the selection";
    m_battle.sBreakWindowOpen = 1;
    frames(1);
    EXPECT_EQ(m_hud->state, BattleSBreak::kOpening);
    frames(1);
    EXPECT_EQ(m_hud->state, BattleSBreak::kFadingIn);
    EXPECT_FLOAT_EQ(m_hud->centreLine->getOffsetValue().start.getX(), 960.0f) << "the line sweeps in";
    // The faces: left, up, right, down around the centre.
    // The demo's face frame is 200 x 120.
    const float w = 200.0f;
    const float h = 120.0f;
    const float expected[4][2] = {{-w, 0.0f}, {0.0f, -std::trunc(1.1f * h)}, {w, 0.0f}, {0.0f, std::trunc(1.1f * h)}};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(m_hud->faces[i]->getPosition().getX(), expected[i][0]) << "face " << i;
        EXPECT_FLOAT_EQ(m_hud->faces[i]->getPosition().getY(), expected[i][1]) << "face " << i;
    }
    frames(8);
    EXPECT_EQ(m_hud->state, BattleSBreak::kOpen);
    EXPECT_FLOAT_EQ(m_hud->getColorValue().current.getW(), 1.0f);
    // Full CP: the fill and the glow; less: the glow alone.
    EXPECT_EQ(m_hud->faces[0]->button->mode, UISBreakButton::kFull);
    EXPECT_EQ(m_hud->faces[1]->button->mode, UISBreakButton::kUsable);
    EXPECT_EQ(m_hud->faces[1]->cpMeter->displayed(), 120);
    EXPECT_STREQ(m_hud->faces[0]->nameText->getText(), "Blade Storm");
    EXPECT_FLOAT_EQ(tint(m_hud->faces[0]), 1.0f);
    EXPECT_EQ(m_hud->faces[0]->button->covered, 0);
    // Fewer than four members: the others empty, grey, covered, waveless.
    for (std::uint32_t i = 2; i < 4; ++i) {
        EXPECT_EQ(m_hud->faces[i]->character, nullptr);
        EXPECT_FLOAT_EQ(tint(m_hud->faces[i]), 0.5f);
        EXPECT_EQ(m_hud->faces[i]->button->covered, 1);
        EXPECT_TRUE(isUIItemHidden(m_hud->waves[i]));
        EXPECT_TRUE(isUIItemHidden(m_hud->faces[i]->nameText));
        EXPECT_EQ(m_hud->faces[i]->cpMeter->displayed(), 0);
    }
    EXPECT_FALSE(isUIItemHidden(m_hud->waves[0]));
    m_battle.sBreakWindowOpen = 0;
    frames(1);
    EXPECT_EQ(m_hud->state, BattleSBreak::kClosing);
    frames(1);
    EXPECT_EQ(m_hud->state, BattleSBreak::kFadingOut);
    frames(9);
    EXPECT_EQ(m_hud->state, BattleSBreak::kClosed);
    EXPECT_TRUE(isUIItemHidden(m_hud.get())) << "it hides itself";
    EXPECT_FALSE(m_hud->update(1.0f / 60.0f));
}

TEST_F(SBreakHud, ASealedOrRequestedSCraftStaysGreyAndAPayableOneLightsUp) {
    BattleCharWork* sealed = member(1, 200);
    BattleCharWork* requested = member(2, 200);
    BattleCharWork* ready = member(3, 80);
    sealed->sealCraft(kCraft);
    requested->workFlags |= BattleCharWork::kSBreakRequested;
    m_battle.sBreakWindowOpen = 1;
    frames(3);
    EXPECT_STREQ(m_hud->faces[0]->nameText->getText(), "") << "a sealed S-craft has no name";
    EXPECT_EQ(m_hud->faces[0]->button->mode, UISBreakButton::kNotUsable);
    EXPECT_EQ(m_hud->faces[0]->button->covered, 1);
    EXPECT_FLOAT_EQ(tint(m_hud->faces[0]), 0.5f);
    EXPECT_TRUE(isUIItemHidden(m_hud->waves[0]));
    // Asked for already: no light, grey, but not covered.
    EXPECT_EQ(m_hud->faces[1]->button->mode, UISBreakButton::kNotUsable);
    EXPECT_FLOAT_EQ(tint(m_hud->faces[1]), 0.5f);
    EXPECT_EQ(m_hud->faces[1]->button->covered, 0);
    EXPECT_EQ(m_hud->faces[2]->button->mode, UISBreakButton::kUsable);
    EXPECT_FLOAT_EQ(tint(m_hud->faces[2]), 1.0f);
    // The faces follow the members while the cross is open.
    ready->status.cp = 200;
    frames(1);
    EXPECT_EQ(m_hud->faces[2]->button->mode, UISBreakButton::kFull);
    EXPECT_EQ(m_hud->faces[2]->cpMeter->displayed(), 200);
    ready->status.hp = 0;
    frames(1);
    EXPECT_NEAR(m_hud->faces[2]->picture->getColorValue().current.getX(), 0.6f, 1e-5f) << "a fallen member's face";
    m_hud->resetGauges();
    EXPECT_EQ(m_hud->faces[2]->cpMeter->displayed(), 0);
}

TEST_F(SBreakHud, LettingGoDuringTheOpeningFadeStillCloses) {
    member(1, 200);
    m_battle.sBreakWindowOpen = 1;
    frames(3);
    ASSERT_EQ(m_hud->state, BattleSBreak::kFadingIn);
    m_battle.sBreakWindowOpen = 0;
    std::vector<std::uint32_t> states;
    for (int n = 0; n < 40 && !isUIItemHidden(m_hud.get()); ++n) {
        (void)m_hud->update(1.0f / 60.0f);
        if (states.empty() || states.back() != m_hud->state) {
            states.push_back(m_hud->state);
        }
    }
    const std::vector<std::uint32_t> expected = {BattleSBreak::kFadingIn, BattleSBreak::kOpen, BattleSBreak::kClosing,
                                                 BattleSBreak::kFadingOut, BattleSBreak::kClosed};
    EXPECT_EQ(states, expected);
}

}  // namespace
