// Speed factors through the tick, the capture backdrop's state, the skip
// hint's alpha and the field-start resets.
#include <gtest/gtest.h>

#include "tests/game/app/services/field_app_fixture.h"

namespace {

using KX3AppPresentation = GameAppTest::FieldApp;

// Checks values that ease over time or are reset when a field starts, mostly by setting them and
// reading their state back. The speed factors and the skip hint advance only through updateTick,
// so those checks tick by a known fraction of the duration; the backdrop is read straight after
// each call. State carries over within a test, so each later check starts from what the earlier
// ones left.
TEST_F(KX3AppPresentation, ASlowDownEasesBackThroughTheTick) {
    m_app->setSpeedScale(0.2f, 1, 1.5f, 0);
    EXPECT_FLOAT_EQ(m_app->getSpeedScale().current, 0.2f);
    EXPECT_TRUE(m_app->isSpeedScaleRunning());
    ASSERT_EQ(m_app->updateTick(0.75f), 0);
    // 0.75 of 1.5 seconds is half way: 0.2 + 0.8 * 0.5 = 0.6. The ease counts the tick's full
    // time, not time slowed by its own factor.
    EXPECT_NEAR(m_app->getSpeedScale().current, 0.6f, 1e-5f) << "halfway, linear";
    EXPECT_NEAR(m_app->getPhysicsTimeStep(), 0.6f * 0.75f, 1e-5f) << "the tick's steps use it";
    EXPECT_TRUE(m_app->isSpeedScaleRunning());
    ASSERT_EQ(m_app->updateTick(0.75f), 0);
    EXPECT_FLOAT_EQ(m_app->getSpeedScale().current, 1.0f);
    EXPECT_FALSE(m_app->isSpeedScaleRunning()) << "cleared when the change ends";

    m_app->setSpeedScale(0.2f, 1, 0.0f, 2);
    for (int n = 0; n < 4; ++n) {
        ASSERT_EQ(m_app->updateTick(1.0f), 0);
    }
    EXPECT_FLOAT_EQ(m_app->getSpeedScale().current, 0.2f) << "no ease time: stays until set again";

    m_app->setSecondSpeedScale(0.5f, 1, 1.0f, 1);
    EXPECT_EQ(m_app->getSecondSpeedScale().kind, 1);
    EXPECT_FLOAT_EQ(m_app->getSecondSpeedScale().target, 1.0f);
    ASSERT_EQ(m_app->updateTick(0.5f), 0);
    // Half the time on the square curve is a quarter of the way: 0.5 + 0.5 * 0.25 = 0.625. The
    // first factor is still 0.2 here and does not slow this ease.
    EXPECT_NEAR(m_app->getSecondSpeedScale().current, 0.5f + 0.5f * 0.25f, 1e-5f) << "the square curve";
}

TEST_F(KX3AppPresentation, TheCaptureBackdropShowsFadesAndHides) {
    EXPECT_FALSE(m_app->isCaptureBackdropShown(false));
    m_app->showCaptureBackdrop(0.0f);
    EXPECT_FLOAT_EQ(m_app->getCaptureBackdrop().current, 1.0f) << "full alpha at once";
    EXPECT_TRUE(m_app->isCaptureBackdropShown(false));
    EXPECT_FALSE(m_app->isCaptureBackdropChanging(false));
    EXPECT_EQ(m_app->getSceneCaptureRequest() & KX3App::kCaptureWithDepthOfField, KX3App::kCaptureWithDepthOfField);

    // No tick follows, so the alpha is still 1 while the target is already 0. That is the state in
    // which the two arguments give different answers.
    m_app->hideCaptureBackdrop(1.0f);
    EXPECT_TRUE(m_app->isCaptureBackdropShown(false)) << "still fading out";
    EXPECT_TRUE(m_app->isCaptureBackdropChanging(false));
    EXPECT_FALSE(m_app->isCaptureBackdropShown(true)) << "a hidden target counts as gone";
    EXPECT_FALSE(m_app->isCaptureBackdropChanging(true));
    EXPECT_FLOAT_EQ(m_app->getCaptureBackdrop().start, 1.0f);

    m_app->hideCaptureBackdrop(0.0f);
    EXPECT_FLOAT_EQ(m_app->getCaptureBackdrop().current, 0.0f);
    EXPECT_FALSE(m_app->isCaptureBackdropShown(false));

    m_app->showCaptureBackdrop(2.0f);
    EXPECT_FLOAT_EQ(m_app->getCaptureBackdrop().start, 0.0f) << "from the present alpha";
    EXPECT_EQ(m_app->getCaptureBackdrop().kind, 0);
    EXPECT_TRUE(m_app->isCaptureBackdropChanging(true));

    m_app->setSkipHint(true, 0.0f);
    EXPECT_FLOAT_EQ(m_app->getSkipHintAlpha().current, 1.0f);
    // The fade starts from the present alpha of 1, so 0.25 of its 0.5 seconds leaves 0.5.
    m_app->setSkipHint(false, 0.5f);
    EXPECT_FLOAT_EQ(m_app->getSkipHintAlpha().start, 1.0f);
    EXPECT_FLOAT_EQ(m_app->getSkipHintAlpha().target, 0.0f);
    ASSERT_EQ(m_app->updateTick(0.25f), 0);
    EXPECT_NEAR(m_app->getSkipHintAlpha().current, 0.5f, 1e-5f);
}

TEST_F(KX3AppPresentation, TheFieldStartResets) {
    KX3App::DepthOfFieldParameters& dof = m_app->getDepthOfField();
    // The fields checked below start away from their reset values, so a reset that skipped one
    // would fail. The reference sees the reset directly.
    dof = {1, 1, 3, {2.0f, 1.0f, 3.0f}, 7, 9.0f, 4, 0.5f};
    m_app->resetDepthOfField();
    EXPECT_EQ(dof.overrideSwitch, 0);
    EXPECT_EQ(dof.suppress, 0);
    EXPECT_EQ(dof.mode, 0);
    EXPECT_EQ(dof.focusCharacter, 0);
    EXPECT_FLOAT_EQ(dof.focusPoint[2], 0.0f);
    EXPECT_FLOAT_EQ(dof.focusDistance, 50.0f);
    EXPECT_EQ(dof.blurSteps, 1);
    EXPECT_FLOAT_EQ(dof.focusRange, 1.0f);

    m_app->getGlow() = {3.0f, 2.0f};
    m_app->resetGlow();
    EXPECT_FLOAT_EQ(m_app->getGlow().strength, 1.5f);
    EXPECT_FLOAT_EQ(m_app->getGlow().scale, 1.0f);

    m_app->getCharacterLerp(0).set(5.0f, 2.0f, 1);
    // With no duration the value is in force at once, so the reset has to clear current as well as
    // target.
    m_app->getCharacterLerp(1).set(3.0f, 0.0f, 0);
    // Taken before the resets: false must leave the count alone, and true must add exactly one.
    const std::uint32_t applies = m_field->getStoredCameraApplies();
    m_app->resetCharacterLerps(false);
    EXPECT_FLOAT_EQ(m_app->getCharacterLerp(0).target, 0.0f);
    EXPECT_FLOAT_EQ(m_app->getCharacterLerp(0).duration, 0.0f);
    EXPECT_FLOAT_EQ(m_app->getCharacterLerp(1).current, 0.0f);
    EXPECT_EQ(m_field->getStoredCameraApplies(), applies);
    m_app->resetCharacterLerps(true);
    EXPECT_EQ(m_field->getStoredCameraApplies(), applies + 1);

    m_app->setPopupFaceSlot(1, 12);
    m_app->resetPopupFaceSlots();
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(m_app->getPopupFaceSlot(n), -1);
    }
}

}  // namespace
