/*
 * Drives the animation controller of a small model through its slots and checks the layer weights,
 * the layer times and the elbow pose that come out. The fixture builds a kit in one cluster,
 * creates a model from it in a second and borrows the model's controller. A play picks the clip,
 * range and blend; the next update advances times and weights and lets the network write the pose.
 * Two tests without the fixture cover the slot element buffer, which the engine also knows, and
 * the refusal of an empty set.
 */
#include "framework/animation/animation_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/network_instance.h"
#include "engine/core/cluster.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/time_controller.h"
#include "framework/animation/model_nodes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using Zizuz::Math::Matrix4;

// The model has two slots, 0 and 1. The teardown order matters: the model is released and deleted
// first, then its cluster must count zero objects, and only then are the contents of both clusters
// released. Counting later would hide objects the model left behind.
class AnimationSlots : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit));
        m_model = FDaeController::create(&m_source, &m_cluster, nullptr, 0, 2, 2, "kit");
        ASSERT_NE(m_model, nullptr);
        m_slots = m_model->getAnimationController();
        ASSERT_NE(m_slots, nullptr);
    }
    void TearDown() override {
        if (m_model != nullptr) {
            EXPECT_EQ(m_model->release(), 0);
            delete m_model;
        }
        EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
        m_cluster.releaseContents();
        m_source.releaseContents();
    }
    void playClip(const char* name, float blend, std::uint32_t slot = 0, bool once = false, float start = -1.0f,
                  float end = -1.0f, float initial = 0.0f, bool resume = false) {
        // The two fixed false values before resume are reverse and ping-pong, which the time mode
        // test passes to play itself. With start and end left at -1, "bent" runs over its own
        // extents, from 0.0 to 1.0.
        m_slots->play(m_slots->findClipIndex(name), blend, 0, start, end, initial, once, false, false, resume, slot);
    }
    // The elbow's pose rotation about z as the network wrote it.
    float elbowAngle() const {
        // Column 0 is the turned x axis, (cos a, sin a) for a turn of a about z, so atan2 of its y
        // and x gives a back with its sign.
        const Matrix4 pose = m_model->getModelInstance(0)->m_currentPose[1].toMatrix4();
        return std::atan2(pose.getCol(0).getY(), pose.getCol(0).getX());
    }

    Zizuz::PCluster m_source;
    Zizuz::PCluster m_cluster;
    ZizuzTools::ModelKit m_kit;
    FDaeController* m_model = nullptr;
    FAnimationController* m_slots = nullptr;
};

TEST_F(AnimationSlots, CrossFadeMovesTheSlotToItsNextLayerAndTheNetworkWritesTheBlend) {
    // A reference, so the checks below see the slot as the latest play or update left it.
    const FAnimationController::Slot& slot = m_slots->getSlot(0);
    playClip("straight", 0.0f);
    m_slots->update(0.1f);
    // The first play already moves off layer 0. Each play in this test switches to the other
    // layer, so the sequence is 1, 0, 1.
    EXPECT_EQ(slot.m_currentLayer, 1u);
    EXPECT_FLOAT_EQ(slot.m_weights[1], 1.0f);
    EXPECT_NEAR(elbowAngle(), 0.0f, 1e-4f);

    playClip("bent", 0.5f);
    // Taken after the play and before the update: the outgoing clip must hold this time through
    // the whole blend, with its speed at zero.
    const float frozen = slot.m_timeControllers[1]->m_localTime;
    m_slots->update(0.25f);
    EXPECT_EQ(slot.m_currentLayer, 0u);
    EXPECT_FLOAT_EQ(slot.m_timeControllers[1]->m_speed, 0.0f);
    EXPECT_FLOAT_EQ(slot.m_timeControllers[1]->m_localTime, frozen);
    // 0.25 s into a 0.5 s blend gives 0.25 / 0.5 = 0.5 for the new layer and leaves 0.5 for the
    // old one. "straight" has the elbow at 0, so the pose shows half the bent angle.
    EXPECT_NEAR(slot.m_weights[0], 0.5f, 1e-5f);
    EXPECT_NEAR(slot.m_weights[1], 0.5f, 1e-5f);
    EXPECT_NEAR(elbowAngle(), ZizuzTools::kModelKitBentRadians * 0.5f, 1e-3f);
    EXPECT_TRUE(m_slots->isBlendingIn(0));

    // A third play in the blend reuses the first clip's layer and starts
    // from the mixed weights.
    playClip("straight", 0.5f);
    EXPECT_EQ(slot.m_currentLayer, 1u);
    // Layer 0 fades from the 0.5 it had reached, not from 1.0, so the pose does not jump. Layer 1
    // gives up its own 0.5 and climbs from zero.
    EXPECT_FLOAT_EQ(slot.m_startWeights[0], slot.m_weights[0]);
    EXPECT_FLOAT_EQ(slot.m_weights[1], 0.0f);
    m_slots->update(0.5f);
    EXPECT_NEAR(slot.m_weights[1], 1.0f, 1e-6f);
    EXPECT_NEAR(elbowAngle(), 0.0f, 1e-4f);
}

TEST_F(AnimationSlots, ResumeFindsTheReplacedClipThroughTheRingOfSixteen) {
    playClip("straight", 0.0f);
    m_slots->update(0.3f);
    // Replacing "straight" at 0.3 s is what records its time. The resumed play then continues at
    // 0.3 although its initial time is 0.0.
    playClip("bent", 0.0f);
    playClip("straight", 0.0f, 0, false, -1.0f, -1.0f, 0.0f, true);
    EXPECT_NEAR(m_slots->getCurrentLayer(0)->m_localTime, 0.3f, 1e-5f);

    // Plays on another slot push the entry out of the ring (its layers
    // first give up the set's first clip they started with).
    m_slots->update(0.2f);
    playClip("bent", 0.0f);
    // Eighteen plays are two to replace what the layers of slot 1 started with, and sixteen more
    // to fill the ring with "bent".
    for (int i = 0; i < 18; ++i) {
        playClip("bent", 0.0f, 1);
    }
    // With the entry gone, resume falls back to the initial time: 0.1, not the 0.5 that "straight"
    // had reached before it was replaced.
    playClip("straight", 0.0f, 0, false, -1.0f, -1.0f, 0.1f, true);
    EXPECT_NEAR(m_slots->getCurrentLayer(0)->m_localTime, 0.1f, 1e-5f);
}

TEST_F(AnimationSlots, TimeModes) {
    // Ping-pong over [2, 3]: up in the first second, down in the next.
    m_slots->play(0, 0.0f, 0, 2.0f, 3.0f, 0.0f, false, false, true, false, 0);
    // The one-second range counts twice, up and down, so the duration is 2 and the end time 2 + 2
    // = 4, beyond the highest time the clip is sampled at.
    EXPECT_FLOAT_EQ(m_slots->getDurationOfCurrentClip(0), 2.0f);
    EXPECT_FLOAT_EQ(m_slots->getEndTimeOfCurrentClip(0), 4.0f);
    m_slots->update(0.5f);
    EXPECT_NEAR(m_slots->getCurrentTime(0), 2.5f, 1e-5f);
    // 1.5 s in total is 0.5 s into the way down: 3 - 0.5 = 2.5, the same time as on the way up.
    // The next step tells the directions apart, with 3 - 0.75 = 2.25.
    m_slots->update(1.0f);
    EXPECT_NEAR(m_slots->getCurrentTime(0), 2.5f, 1e-5f);
    m_slots->update(0.25f);
    EXPECT_NEAR(m_slots->getCurrentTime(0), 2.25f, 1e-5f);

    // Reverse starts at the end.
    m_slots->play(0, 0.0f, 0, 0.0f, 1.0f, 0.0f, false, true, false, false, 1);
    EXPECT_FLOAT_EQ(m_slots->getCurrentTime(1), 1.0f);
    m_slots->update(0.25f);
    EXPECT_NEAR(m_slots->getCurrentTime(1), 0.75f, 1e-5f);

    // Quantised to whole frames, toward zero.
    FTimeController* time = m_slots->getCurrentLayer(1);
    time->m_reverse = false;
    // 0.05 s at 30 frames per second is frame 1.5, cut to frame 1, so the time read is 1/30 s.
    // Reverse is cleared first so that the local time is read forwards.
    time->m_localTime = 0.05f;
    m_slots->setSlotFrameRate(30, 1);
    EXPECT_NEAR(time->getTime(), 1.0f / 30.0f, 1e-6f);

    // A zero-length range never moves and is finished at once.
    m_slots->play(0, 0.0f, 0, 0.5f, 0.5f, 0.0f, false, false, false, false, 0);
    m_slots->update(0.3f);
    // Local time counts from the start of the range: it stays 0.0 although the range lies at 0.5.
    EXPECT_FLOAT_EQ(m_slots->getCurrentLayer(0)->m_localTime, 0.0f);
    EXPECT_TRUE(m_slots->isAnimationFinished(0));
}

TEST_F(AnimationSlots, PlayOnceStopsAtItsEndAndStopFadesAtOnce) {
    playClip("bent", 0.0f, 0, true);
    // The step overshoots the one-second clip by half a second. A play-once clip is held at 1.0,
    // where a looping one would wrap.
    m_slots->update(1.5f);
    const FTimeController* time = m_slots->getCurrentLayer(0);
    EXPECT_FLOAT_EQ(time->m_localTime, 1.0f);
    EXPECT_TRUE(time->m_reachedEnd);
    EXPECT_FALSE(m_slots->isBlendingIn(0));

    m_slots->stop(0.0f, 0);
    // Both the fade length and the step are zero, so a weight worked out as elapsed time over fade
    // length would be 0 / 0. The weights must still land on 0.0.
    m_slots->update(0.0f);
    for (float weight : m_slots->getSlot(0).m_weights) {
        EXPECT_FLOAT_EQ(weight, 0.0f);
    }
    EXPECT_EQ(m_slots->getCurrentClipName(0), nullptr);
}

TEST_F(AnimationSlots, EndCallbackFiresOnceAndANewPlayClearsIt) {
    int calls = 0;
    playClip("bent", 0.0f, 0, true);
    // Set after the play, because a play clears the callback.
    m_slots->m_endCallback = [](FAnimationController*, void* argument) { ++*static_cast<int*>(argument); };
    m_slots->m_endCallbackArg = &calls;
    m_slots->update(0.6f);
    EXPECT_EQ(calls, 0);
    // The sum is now 1.2 s, past the clip's end at 1.0, so the callback fires here. It is cleared
    // as it fires, and the third update does not call it again.
    m_slots->update(0.6f);
    m_slots->update(0.6f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(m_slots->m_endCallback, nullptr);

    m_slots->m_endCallback = [](FAnimationController*, void* argument) { ++*static_cast<int*>(argument); };
    playClip("straight", 0.0f, 0, true);
    EXPECT_EQ(m_slots->m_endCallback, nullptr);
}

TEST_F(AnimationSlots, SlotsOutOfRangeAreReportedAndChangeNothing) {
    ZizuzTest::RecordingSink sink;
    playClip("bent", 0.0f, 2);
    m_slots->stop(0.1f, 5);
    EXPECT_FLOAT_EQ(m_slots->getCurrentTime(9), 0.0f);
    EXPECT_TRUE(sink.contains(2, "invalid anim slot index(playInternal): 2 >= 2\n"));
    EXPECT_TRUE(sink.contains(2, "invalid anim slot index(stop): 5 >= 2\n"));
    EXPECT_TRUE(sink.contains(2, "invalid anim slot index(getCurrentTime): 9 >= 2\n"));
    // The clip name at the slot count: reported, and no slot is read.
    EXPECT_EQ(m_slots->getCurrentClipName(2), nullptr);
    EXPECT_TRUE(sink.contains(2, "invalid anim slot index(getCurrentClipName): 2 >= 2\n"));
    // A play on the last valid index works after the refused ones, and slot 0 stays idle, so no
    // bad index was redirected to it.
    playClip("bent", 0.0f, 1);
    EXPECT_STREQ(m_slots->getCurrentClipName(1), "bent");
    EXPECT_FALSE(m_slots->getSlot(0).m_playing);
    EXPECT_EQ(m_slots->findClipIndex("missing"), FAnimationController::kNoClip);
    EXPECT_EQ(m_slots->findClipIndex(nullptr), FAnimationController::kNoClip);
    float start = 0.0f;
    float end = 0.0f;
    EXPECT_TRUE(m_slots->getClipTimeExtents("bent", start, end));
    EXPECT_FLOAT_EQ(end, 1.0f);
    EXPECT_FALSE(m_slots->getClipTimeExtents(7u, start, end));
}

TEST_F(AnimationSlots, TheWorldUpdateLeavesTheControllersNetworkToIt) {
    EXPECT_TRUE(m_slots->getNetworkInstance()->m_ownerEvaluated);
    EXPECT_TRUE(m_slots->getNetworkInstance()->hasPlan());
    // The element buffer must be at least as large as the instance's plan requires.
    EXPECT_GE(getSlotElementBufferCount(), m_slots->getNetworkInstance()->m_slotArrayElementsRequired);
}

TEST(AnimationSlotBuffer, ReleaseWithdrawsTheBufferFromTheEngine) {
    ZizuzTest::ensureDaeTestsStarted();
    ensureSlotElementBuffer(64);
    // At least 64, not exactly: the request is a minimum, and an earlier model may have needed
    // more.
    EXPECT_GE(Zizuz::PAnimation::getSlotElementCapacity(), 64u);
    EXPECT_EQ(releaseSlotElementBuffer(), 0);
    EXPECT_EQ(getSlotElementBufferCount(), 0u);
    EXPECT_EQ(Zizuz::PAnimation::getSlotElementCapacity(), 0u);
}

TEST(AnimationSlotInit, ASetWithoutClipsIsRefused) {
    ZizuzTest::ensureDaeTestsStarted();
    Zizuz::PCluster cluster;
    auto* set = static_cast<Zizuz::PAnimation::PAnimationSet*>(static_cast<Zizuz::PBase*>(
        cluster.create(1, Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(), 0)));
    ASSERT_NE(set, nullptr);
    FAnimationController controller;
    Zizuz::PArray<Zizuz::PRendering::PMeshInstance*> none;
    EXPECT_EQ(controller.init(&cluster, nullptr, none, set, 2, 1), 9);
    EXPECT_EQ(controller.getSlotCount(), 0u);
    // The one object left is the set itself, so the refused init kept nothing in the cluster.
    EXPECT_EQ(countClusterObjects(&cluster), 1u);
}

}  // namespace
