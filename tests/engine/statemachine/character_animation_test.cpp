// The character animation component: gait weights over the measured speed,
// the speed estimate, idle clips, one-shots that end with a queued script
// call on a real scheduler, and a first gait clip without length.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "engine/core/log.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/scene/entity.h"
#include "engine/serialization/world_matrix.h"
#include "engine/statemachine/character_controller.h"
#include "tests/engine/core/scripting/script_assets.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using namespace Zizuz::PCharacter;

// A clip whose time range is its constant range.
std::unique_ptr<Zizuz::PAnimation::PAnimationClip> makeClip(const char* name, float start, float end) {
    // The clip's length is the end minus the start of the constant channels, so 0.0 and 3.0 make a
    // clip of three seconds.
    auto clip = std::make_unique<Zizuz::PAnimation::PAnimationClip>();
    clip->m_constantChannelStartTime = start;
    clip->m_constantChannelEndTime = end;
    (void)clip->setName(name);
    return clip;
}

// Holds four clips, the set that finds them by name, and the component under test. The component
// is declared last and so is destroyed first, while the clips and the set it points to still
// exist.
class CharacterAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        m_walk = makeClip("walk", 0.0f, 1.0f);
        m_run = makeClip("run", 0.0f, 2.0f);
        m_idle = makeClip("idle", 0.0f, 2.0f);
        m_wave = makeClip("wave", 0.0f, 3.0f);
        // The set gets raw pointers, and the clips stay owned by the fixture.
        for (auto* clip : {m_walk.get(), m_run.get(), m_idle.get(), m_wave.get()}) {
            ASSERT_EQ(m_set.appendAnimation(clip), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // Two gaits, limits 1.0 and 5.0 (listed in the order given), blend 1.0.
    void configure(bool walkFirst = true, bool withIdle = false) {
        PCharacterAnimationConfig config;
        config.m_animationSet = &m_set;
        PCharacterAnimationTransportConfig transport;
        PCharacterMotionGait walk;
        walk.m_animClip = m_walk.get();
        walk.m_animSpeedLimit = 1.0f;
        PCharacterMotionGait run;
        run.m_animClip = m_run.get();
        run.m_animSpeedLimit = 5.0f;
        // While running, the speed clock gets half of the measured speed; walking, which leaves
        // these fields alone, counts with a factor of 1.
        run.m_speedAdjust = true;
        run.m_speedMultiplier = 0.5f;
        ASSERT_EQ(transport.m_gaits.pushBack(walkFirst ? walk : run), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(transport.m_gaits.pushBack(walkFirst ? run : walk), Zizuz::ZE_RESULT_NO_ERROR);
        if (withIdle) {
            ASSERT_EQ(transport.m_idleAnimClips.pushBack(m_idle.get()), Zizuz::ZE_RESULT_NO_ERROR);
        }
        ASSERT_EQ(config.m_transports.pushBack(transport), Zizuz::ZE_RESULT_NO_ERROR);
        m_component.m_config = config;
        // Binding sets up the gait sources from the configuration, so the configuration has to be
        // assigned first. No script or scheduler is needed for that.
        EXPECT_EQ(m_component.bindScript(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Sources are numbered in the order in which the gaits were listed, not by their speed limits.
    float weight(std::uint32_t source) const { return m_component.m_motionBlender.m_sourceWeights[source]; }

    Zizuz::PAnimation::PAnimationSet m_set;
    std::unique_ptr<Zizuz::PAnimation::PAnimationClip> m_walk, m_run, m_idle, m_wave;
    PCharacterAnimationComponent m_component;
};

TEST_F(CharacterAnimation, GaitWeightsFollowTheSpeedBands) {
    struct Case {
        float speed;
        float walk;
        float run;
    };
    // The blend of 1.0 is centred on the walk limit of 1.0, so it runs from 0.5 to 1.5. At 0.7 the
    // run weight is (0.7 - 0.5) / 1.0 = 0.2 and the walk gets the remaining 0.8. Above the last
    // limit the run keeps its full weight, and a negative speed is weighed by its magnitude.
    const Case cases[] = {{0.7f, 0.8f, 0.2f}, {1.0f, 0.5f, 0.5f}, {1.5f, 0.0f, 1.0f}, {40.0f, 0.0f, 1.0f},
                          {-0.7f, 0.8f, 0.2f}};
    for (bool walkFirst : {true, false}) {
        configure(walkFirst);
        ASSERT_EQ(m_component.m_config.m_transports[0].m_gaitCount, 2u);
        // The gaits take sources 0 and 1, and the slot for idle clips and one-shots follows them.
        ASSERT_EQ(m_component.m_clipSourceIndex, 2u);
        const std::uint32_t walkSource = walkFirst ? 0 : 1;
        // The case of -0.7 has to stay last, because the check of the speed clock after the loop
        // looks at what that update left behind.
        for (const Case& c : cases) {
            m_component.m_smoothedSpeed = c.speed;
            m_component.m_config.m_animIdleSpeedThreshold = 0.0f;  // no idle clips here
            EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
            EXPECT_NEAR(weight(walkSource), c.walk, 1e-5f) << c.speed << " walk first " << walkFirst;
            EXPECT_NEAR(weight(1 - walkSource), c.run, 1e-5f) << c.speed;
        }
        // Backwards the speed clock runs backwards: 0.8 x 1 + 0.2 x 0.5 = 0.9 of -0.7.
        EXPECT_NEAR(m_component.m_speedClock.m_scale, 0.9f * -0.7f, 1e-5f);
    }
}

TEST_F(CharacterAnimation, TheSpeedIsMeasuredAlongTheForwardAxis) {
    configure();
    Zizuz::PEntity entity;
    Zizuz::PWorldMatrix world;
    world.setMatrix(Matrix4::identity());
    entity.m_worldMatrix = &world;
    // The component finds the world matrix through the entity that owns it.
    ASSERT_EQ(entity.addComponent(m_component), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.updateSpeed(0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getCurrentSpeed(), 0.0f) << "the first call only records";
    world.setMatrix(Matrix4::translation(Vector3(0, 0, 1)));
    // The distance is divided by the time passed to the previous call, here 0.5, and not by the
    // 0.25 given now. The quotient of 2 is then averaged with the old speed of 0.
    EXPECT_EQ(m_component.updateSpeed(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(m_component.getCurrentSpeed(), 1.0f) << "(1 / 0.5 + 0) x 0.5";
    world.setMatrix(Matrix4::translation(Vector3(0, 0, 0)));
    // Now the previous step was 0.25, so going back by one unit gives -1 / 0.25 = -4. Averaged
    // with the old speed of 1, that is -1.5.
    EXPECT_EQ(m_component.updateSpeed(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(m_component.getCurrentSpeed(), (-4.0f + 1.0f) * 0.5f) << "backwards is negative";
}

TEST_F(CharacterAnimation, AnIdleClipStartsAfterTheTimeoutAndMotionCutsItOff) {
    configure(true, true);
    m_component.m_smoothedSpeed = 0.0f;
    // Four steps of 0.25 add up to exactly 1.0, and the clip needs more than the timeout. The
    // fifth step below brings the total to 1.25 and starts it.
    for (int n = 0; n < 4; ++n) {
        m_component.update(0.25f);
    }
    // This state means that no one-shot is under way; it holds even though no idle clip has
    // started yet.
    EXPECT_TRUE(m_component.getPlayingIdleAnim()) << "one second is not past the timeout";
    m_component.update(0.25f);
    EXPECT_TRUE(m_component.getPlayingOneShotInteruptableAnim());
    EXPECT_EQ(m_component.m_clipWeight, 0.0f) << "the starting update still fades out";
    EXPECT_EQ(m_component.m_clipSource.m_animation.m_animationClip, m_idle.get());
    m_component.update(0.5f);
    EXPECT_NEAR(m_component.m_clipWeight, 0.5f, 1e-5f) << "blending in over a second";
    m_component.m_smoothedSpeed = 2.0f;
    m_component.update(0.1f);
    // The state changes in the same update that sees the motion, but the clip is not dropped at
    // once: its weight falls from 0.5 by 0.1 / 1.0 to 0.4.
    EXPECT_TRUE(m_component.getPlayingIdleAnim()) << "cut off by motion";
    EXPECT_NEAR(m_component.m_clipWeight, 0.4f, 1e-5f) << "fading out";
}

TEST_F(CharacterAnimation, AOneShotEndsAfterItsPlayingTimeAndQueuesTheScriptFunction) {
    std::unique_ptr<Zizuz::PScripting::PScript> script =
        ZizuzTest::makeScript("finished = nil\nfunction onWave(data) finished = data end", "wave.lua");
    ZizuzTest::collectFunctionNames(*script);
    Zizuz::PScripting::PScheduler scheduler;
    ASSERT_EQ(scheduler.createAsyncStorage(1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
    // This binds without a script; the call after it binds again with the scheduler and the
    // script, which the end callback needs.
    configure();
    (void)m_component.bindScript(&scheduler, script.get(), nullptr);
    m_component.m_smoothedSpeed = 3.0f;  // fast: a one-shot still plays out
    m_component.playOneShotAnim("wave", 2.0f, 0.0f, 0.0f, "onWave");
    EXPECT_TRUE(m_component.getPlayingOneShotAnim());
    // The clip is 3 seconds long and plays at twice the speed, so 3.0 / 2.0 = 1.5 seconds remain.
    EXPECT_FLOAT_EQ(m_component.m_clipTimeRemaining, 1.5f);
    // Six steps of 0.25 use up exactly 1.5 seconds, with no rounding in binary. The one-shot still
    // counts as playing at that point, and the seventh update ends it.
    for (int n = 0; n < 6; ++n) {
        m_component.update(0.25f);
    }
    EXPECT_TRUE(m_component.getPlayingOneShotAnim()) << "1.5 s have not run out yet";
    EXPECT_EQ(m_component.m_clipWeight, 1.0f) << "blend-in 0 jumps";
    EXPECT_EQ(scheduler.m_callQueue, nullptr);
    m_component.update(0.25f);
    EXPECT_TRUE(m_component.getPlayingIdleAnim());
    ASSERT_NE(scheduler.m_callQueue, nullptr);
    // The queued call is owned by the callback data, which carries the component and the clip name
    // to the script function.
    auto* data = static_cast<POneShotAnimationCallbackData*>(static_cast<Zizuz::PBase*>(scheduler.m_callQueue->m_owner));
    EXPECT_EQ(data->m_characterAnimationComponent, &m_component);
    EXPECT_STREQ(data->m_animationName.c_str(), "wave");
    // The update merely queues the call; the script function runs here.
    scheduler.runQueue(scheduler.m_callQueue);
    m_component.update(0.1f);
    EXPECT_EQ(m_component.m_clipWeight, 0.0f) << "blend-out 0 drops after the ending update";
    // The scheduler and the script are locals of this test, while the component belongs to the
    // fixture and outlives them, so it must let go of them first.
    m_component.unbindScript();
}

// Collects the text of the messages at level 1 and drops the others. All levels are reported as
// enabled, so the selection happens in output.
class WarningCounter : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t level, const char* text) override {
        if (level == 1) {
            m_lines.push_back(text);
        }
    }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    std::vector<std::string> m_lines;
};

TEST_F(CharacterAnimation, MissingClipsAndAGaitWithoutLengthAreWarnedAbout) {
    WarningCounter warnings;
    // The callback points to a local, so the previous one has to be put back before the test ends.
    // The ASSERT checks inside configure leave just that function, so the line that restores it is
    // still reached.
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&warnings);
    // This has to happen before configure, because the scales of the gait sources are worked out
    // from the clip lengths while binding.
    m_walk->m_constantChannelEndTime = 0.0f;  // the first gait clip: 0 to 0
    configure();
    EXPECT_EQ(m_component.m_gaitSources[0].m_scaleOffset.m_scale, 0.0f) << "no 0 / 0";
    // The run clip has a length of its own, but its scale depends on that of the first gait and so
    // becomes zero too.
    EXPECT_EQ(m_component.m_gaitSources[1].m_scaleOffset.m_scale, 0.0f);
    m_component.playOneShotAnimWithoutCallBack("nothing", 1.0f, 0.2f, 0.2f);
    m_component.playOneShotAnimWithoutCallBack(nullptr, 1.0f, 0.2f, 0.2f);
    Zizuz::setTTYCallback(previous);
    // One warning comes from binding and one from each failed lookup, in that order. A null name
    // is printed as a fixed text instead of being passed on.
    ASSERT_EQ(warnings.m_lines.size(), 3u);
    EXPECT_NE(warnings.m_lines[0].find("no length"), std::string::npos);
    EXPECT_EQ(warnings.m_lines[1], "One shot animation clip 'nothing' not found in animation set.\n");
    EXPECT_EQ(warnings.m_lines[2], "One shot animation clip 'NULL Pointer' not found in animation set.\n");
    // The state switches to one-shot even when no clip was found, with a null clip behind it.
    EXPECT_TRUE(m_component.getPlayingOneShotAnim());
    EXPECT_EQ(m_component.m_clipAnimation, nullptr);
}

}  // namespace
