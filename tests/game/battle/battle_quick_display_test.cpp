// The quick display on a real field: its stages from the request to the
// queued hits, the requester rule, the speed and camera it sets and gives
// back, and the fighters it puts back where they stand.
#include "tests/game/battle/battle_setup_fixture.h"

#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "game/field/char_work.h"
#include "game/ui/ui_item.h"

namespace {

using BattleTest::PlainBattle;
using Zizuz::Math::Vector3;

constexpr float kQuickFrame = 1.0f / 30.0f;

// Runs the quick display on a started battle with its fade sheet present. The stage moves from 0
// to 1 on a request, to 2 on the start and to 3 on the end. The interface updates fade the sheet,
// and the fast run counts only once the sheet is opaque.
class QuickDisplay : public PlainBattle {
protected:
    void SetUp() override {
        PlainBattle::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NE(m_battle->fadeSprite, nullptr);
        m_battle->phase = 2;
    }
    // Thirty frames of 1/30 add up to one second of fading. Only the interface is updated, so the
    // battle's own update does not run meanwhile.
    void settleSheet() {
        for (int n = 0; n < 30; ++n) {
            m_battle->updateInterface(kQuickFrame);
        }
    }
    KX3CameraMngr& camera() { return *m_app.getCameraMngr(); }
};

TEST_F(QuickDisplay, TheStagesRunFromTheRequestThroughTheFastRunToTheQueuedHits) {
    BattleCharWork* actor = m_battle->partyChars[0];
    m_battle->startQuickDisplay();
    EXPECT_EQ(m_battle->quickStage, 0) << "no start without a request";
    m_battle->requestQuickDisplay(actor, 0.5f);
    EXPECT_EQ(m_battle->quickStage, 1);
    EXPECT_EQ(m_battle->quickRequester, actor);
    EXPECT_FLOAT_EQ(m_battle->quickDelay, 0.5f);
    // A second request before the start replaces the first.
    m_battle->requestQuickDisplay(actor, 0.25f);
    EXPECT_FLOAT_EQ(m_battle->quickDelay, 0.25f);
    m_battle->startQuickDisplay();
    EXPECT_EQ(m_battle->quickStage, 2);
    EXPECT_NE(m_app.getStateFlags() & BattleProc::kQuickDisplayBit, 0u);
    EXPECT_FALSE(m_app.getEffectMgr().isDrawEnabled());
    EXPECT_FALSE(m_battle->isQuickFastRun()) << "the sheet is not opaque yet";
    // Null is a requester like any other, so a request that got through would have replaced the
    // actor here.
    m_battle->requestQuickDisplay(nullptr, 1.0f);
    EXPECT_EQ(m_battle->quickRequester, actor) << "no request once it runs";
    settleSheet();
    EXPECT_TRUE(m_battle->isQuickFastRun());
    // The opaque fast run: the battle's time and the game speed x1600.
    ASSERT_EQ(m_battle->update(kQuickFrame), 1);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), BattleProc::kQuickSpeed);
    EXPECT_NE(camera().getFlags() & 16u, 0u);

    // The end has to name the requester that made the request. Null does not work as a wildcard,
    // so one caller cannot stop another's display.
    m_battle->endQuickDisplay(nullptr);
    EXPECT_EQ(m_battle->quickStage, 2) << "another requester ends nothing";
    m_battle->endQuickDisplay(actor);
    EXPECT_EQ(m_battle->quickStage, 3);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f);
    EXPECT_TRUE(m_app.getEffectMgr().isDrawEnabled());
    EXPECT_EQ(m_app.getStateFlags() & BattleProc::kQuickDisplayBit, 0u);
    EXPECT_EQ(camera().getFlags() & 16u, 0u);
    // The screen returns (3, 5), the analysis has nothing (5), the hits
    // apply (4) and it is over.
    EXPECT_FALSE(m_battle->hasQuickDisplayWork(nullptr, false)) << "only the requester's caller waits";
    std::vector<std::int32_t> stages = {m_battle->quickStage};
    // The stage is noted after each interface update, and the loop gives up after 60 frames. A 0
    // seen inside the loop would be listed twice with the one added after it, so the single 0
    // expected below means that hasQuickDisplayWork itself makes the last step from 4.
    for (int n = 0; n < 60 && m_battle->hasQuickDisplayWork(actor, false); ++n) {
        m_battle->updateInterface(kQuickFrame);
        if (stages.back() != m_battle->quickStage) {
            stages.push_back(m_battle->quickStage);
        }
    }
    stages.push_back(m_battle->quickStage);
    EXPECT_EQ(stages, (std::vector<std::int32_t>{3, 5, 4, 0}));
    // A delay of -1 marks that no request is held, the same value a cancelled request leaves.
    EXPECT_FLOAT_EQ(m_battle->quickDelay, -1.0f);
    EXPECT_FLOAT_EQ(m_battle->fadeSprite->getColorValue().current.getW(), 0.0f);
}

TEST_F(QuickDisplay, EndingTheFastRunBeforeTheSheetIsOpaqueStillGivesTheSpeedAndCameraBack) {
    m_battle->requestQuickDisplay(nullptr, 0.0f);
    m_battle->startQuickDisplay();
    // The sheet never becomes opaque here and update is not called, so the speed and the camera
    // flag are set by hand. The end must give them back whatever the sheet's state is.
    m_app.setFilterLerp(BattleProc::kQuickSpeed, false, 0.0f, 0);
    camera().setFlags(16);
    m_app.nameVisual.state = NameVisual::kShowing;  // a title card the presentation showed
    m_battle->endQuickDisplay(nullptr);
    EXPECT_EQ(m_battle->quickStage, 3);
    EXPECT_FLOAT_EQ(m_app.getGameSpeed(), 1.0f);
    EXPECT_EQ(camera().getFlags() & 16u, 0u);
    EXPECT_EQ(m_app.nameVisual.state, NameVisual::kIdle) << "released with the fast run";
}

TEST_F(QuickDisplay, AnEndBeforeTheStartCancelsTheRequestAndAParkedFighterStaysParked) {
    BattleCharWork* actor = m_battle->partyChars[0];
    m_battle->requestQuickDisplay(actor, 0.5f);
    // Before the start there is nothing to wind down, so the matching end goes from stage 1
    // straight to 0 and skips stage 3.
    m_battle->endQuickDisplay(nullptr);
    EXPECT_EQ(m_battle->quickStage, 1) << "another requester";
    m_battle->endQuickDisplay(actor);
    EXPECT_EQ(m_battle->quickStage, 0);
    EXPECT_EQ(m_battle->quickRequester, nullptr);
    EXPECT_FLOAT_EQ(m_battle->quickDelay, -1.0f);

    BattleCharWork* parked = m_battle->partyChars[1];
    // An X of 10000 lies beyond the 9999 from which a figure counts as parked. Ending the display
    // puts fighters back where they stand, and this one must not be brought onto the field by
    // that.
    parked->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
    m_battle->requestQuickDisplay(nullptr, 0.0f);
    m_battle->startQuickDisplay();
    m_battle->endQuickDisplay(nullptr);
    EXPECT_FLOAT_EQ(parked->chara->getPosition().getX(), 10000.0f);
}

// Follows the clip time of two fighters through an update before the sheet is opaque and one after
// it. Only one of them is in an alternate form, so the other shows what the fast run does to the
// rest.
TEST_F(QuickDisplay, TheOpaqueFastRunStepsTheFightersModelsButNotAnAlternateForm) {
    BattleCharWork* fast = m_battle->partyChars[0];
    BattleCharWork* other = m_battle->partyChars[1];
    other->stateFlags |= BattleCharWork::kAlternateForm;
    const auto clipTime = [](const BattleCharWork* c) {
        const FAnimationController* animation = c->chara->getModel()->getAnimationController();
        return animation->getCurrentTime(0);
    };
    // Both play their clip on a loop.
    for (BattleCharWork* c : {fast, other}) {
        ASSERT_NE(c->chara->getModel(), nullptr);
        const FAnimationController* animation = c->chara->getModel()->getAnimationController();
        ASSERT_NE(animation, nullptr);
        ASSERT_GT(animation->getEndTimeOfCurrentClip(0), 0.0f) << "a clip plays";
        const char* clip = "bent";
        ASSERT_NE(clip, nullptr);
        // The clip has to loop: a clip that ended would stand still under the fast time and look
        // as if it had not been stepped.
        ASSERT_TRUE(c->chara->playAnimation(clip, 0.0f, 1, 1, -1, -1, -1, 0, 0, 0, 1.0f, 0, 0, 0)) << clip;
    }
    m_battle->requestQuickDisplay(nullptr, 0.0f);
    m_battle->startQuickDisplay();
    float fastBefore = clipTime(fast);
    const float otherBefore = clipTime(other);
    ASSERT_EQ(m_battle->update(kQuickFrame), 1);
    EXPECT_FLOAT_EQ(clipTime(fast), fastBefore) << "before the sheet is opaque the field steps the models";
    settleSheet();
    ASSERT_TRUE(m_battle->isQuickFastRun());
    // Read again so that only the coming update counts for this fighter. The other's time is kept
    // from before both updates, since neither may move it.
    fastBefore = clipTime(fast);
    ASSERT_EQ(m_battle->update(kQuickFrame), 1);
    // At 1600 times the speed a frame of 1/30 is about 53 seconds, so the looping clip can wrap
    // round to an earlier time. Only a difference can be checked, not an increase.
    EXPECT_NE(clipTime(fast), fastBefore) << "the battle's fast time";
    EXPECT_FLOAT_EQ(clipTime(other), otherBefore) << "an alternate form keeps the field's time";
}

}  // namespace
