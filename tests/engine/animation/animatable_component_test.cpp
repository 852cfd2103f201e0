// Animatable components: slots and their blender inputs, the play methods,
// events reaching the owner, scripts, and whole world updates.
#include "engine/animation/animatable_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/world_update.h"
#include "engine/core/world.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "tests/engine/animation/animation_test_support.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

// Plays small hand-made clips through an animatable component and checks the node they move and
// the events they fire. The fixture builds a Root node with a child Hips, two one-second clips
// that shift Hips along x or y, a compiled set of both, and an entity that carries the component.
// A test gives the component the set, starts a clip, steps the world by fixed times and reads the
// Hips matrix. Events travel through handlers on a connector component into capture, which stores
// them in the fixture's vector.
struct CapturedEvent {
    std::string m_name;
    float m_time, m_before, m_after;
};

// Reaction of the test's event action: user is the fixture's event vector, set in connectEvents.
// The cast to animation event data holds because the handlers here listen only for names that
// animation events fire. The name is copied into a string, so the record outlives the event.
void capture(void* user, const Zizuz::PEvent::PEventData& event) {
    const auto& data = static_cast<const PAnimationEventData&>(event);
    static_cast<std::vector<CapturedEvent>*>(user)->push_back(
        {data.getEventName(), data.getEventTime(), data.getTimeBefore(), data.getTimeAfter()});
}

class AnimatableComponent : public ScriptTest {
protected:
    void SetUp() override {
        // The animation tests' start-up comes before the script fixture's own set-up and before
        // any object is created in the cluster.
        ensureAnimationTestsStarted();
        ScriptTest::SetUp();
        ASSERT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        m_world.addCluster(&m_cluster);
        m_root = createObjects<PNode>(m_cluster);
        m_root->setName("Root");
        m_hips = createObjects<PNode>(m_cluster);
        m_hips->setName("Hips");
        m_root->addChild(*m_hips);
        PAnimationChannelTimes* times = m_make.times({0.0f, 1.0f});
        // Two keys, at 0 and 1 second, each an x, y, z triple: x runs from 0 to 4, so Hips stands
        // at four times the clip time. The run clip does the same on y with 8.
        m_walk = m_make.clip("walk", {m_make.channel("Hips", kKeyTranslation, times, {0, 0, 0, 4, 0, 0})});
        m_run = m_make.clip("run", {m_make.channel("Hips", kKeyTranslation, times, {0, 0, 0, 0, 8, 0})});
        // Has no channels and stays out of m_set, so the tests can offer a valid clip that the set
        // does not hold.
        m_stranger = m_make.clip("stranger", {});
        auto* info = createObjects<PAnimationEventInfo>(m_cluster);
        ASSERT_EQ(Zizuz::PString::assign(info->m_name.m_buffer, "Footstep_L"), Zizuz::ZE_RESULT_NO_ERROR);
        // One event at 0.25 named through its info, and one at 0.75 without info, which fires
        // under the default name.
        ASSERT_EQ(m_walk->m_events.m_events.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        m_walk->m_events.m_events[0] = PAnimationEvent();
        m_walk->m_events.m_events[0].m_time = 0.25f;
        m_walk->m_events.m_events[0].m_info = info;
        m_walk->m_events.m_events[1] = PAnimationEvent();
        m_walk->m_events.m_events[1].m_time = 0.75f;
        m_set = m_make.set({m_walk, m_run});
        ASSERT_EQ(m_set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        m_entity = createObjects<Zizuz::PEntity>(m_cluster);
        m_instances = createObjects<Zizuz::PInstancesComponent>(m_cluster);
        ASSERT_EQ(m_instances->addInstance(Zizuz::PTypedObject(m_root, PNode::getStaticClassDescriptor())),
                  Zizuz::ZE_RESULT_NO_ERROR);
        m_component = createObjects<PAnimatableComponent>(m_cluster);
        ASSERT_EQ(m_entity->addComponent(*m_instances), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_entity->addComponent(*m_component), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // The connector component is made on the first call, so tests that want no events run without
    // one. Later calls only add a handler for another name, and they all record into m_events.
    void connectEvents(const char* name) {
        if (m_connector == nullptr) {
            m_connector = createObjects<Zizuz::PEvent::PEventConnectorComponent>(m_cluster);
            ASSERT_EQ(m_entity->addComponent(*m_connector), Zizuz::ZE_RESULT_NO_ERROR);
        }
        auto* handler = createObjects<Zizuz::PEvent::PEventHandler>(m_cluster);
        Zizuz::PString::assign(handler->m_eventName.m_buffer, name);
        auto* action = createObjects<PTestEventAction>(m_cluster);
        action->m_reaction = &capture;
        action->m_user = &m_events;
        handler->m_actions.pushBack(action);
        m_connector->m_handlers.pushBack(handler);
    }

    // ASSERT_EQ needs a function returning void, and a failure leaves only this helper; the
    // calling test goes on with the failure recorded.
    void step(float seconds) { ASSERT_EQ(updateAnimationWorld(m_world, seconds), Zizuz::ZE_RESULT_NO_ERROR); }
    // Elements 12 and 13 are the x and y translation of the local matrix, where the clips'
    // translation keys end up.
    float hipsX() const { return m_hips->m_localMatrix.m_elements[12]; }
    float hipsY() const { return m_hips->m_localMatrix.m_elements[13]; }

    GlobalClockScope m_clock;
    Zizuz::PWorld m_world;
    Zizuz::PCluster m_cluster;
    // Built from m_cluster, so it has to be declared after it: members are initialised in
    // declaration order.
    AnimationBuilder m_make{m_cluster};
    PNode* m_root = nullptr;
    PNode* m_hips = nullptr;
    PAnimationClip* m_walk = nullptr;
    PAnimationClip* m_run = nullptr;
    PAnimationClip* m_stranger = nullptr;
    PAnimationSet* m_set = nullptr;
    Zizuz::PEntity* m_entity = nullptr;
    Zizuz::PInstancesComponent* m_instances = nullptr;
    PAnimatableComponent* m_component = nullptr;
    Zizuz::PEvent::PEventConnectorComponent* m_connector = nullptr;
    std::vector<CapturedEvent> m_events;
};

// A component with n slots has 2n blender inputs: the n animation controllers first, then the n
// event controllers. Growing from 2 to 3 slots thus moves the event inputs from index 2 to index
// 3, and the clip and speed of slot 1 must survive the move.
TEST_F(AnimatableComponent, SlotsResizeWithTheirBlenderInputs) {
    ASSERT_EQ(m_component->setMaximumClipCount(2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setSpeedForSlot(1, 2.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->playLoopingInSlot(1, m_run), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setWeightForSlot(1, 0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    const PAnimationWeightedBlenderController& blender = m_component->m_animationWeightedBlenderController;
    EXPECT_EQ(blender.m_sourceWeights[1], 0.5f) << "slot 1's weight only";
    EXPECT_EQ(blender.m_sourceWeights[0], 0.0f) << "an idle slot weighs 0";
    // Slot 5 does not exist; the question is answered with 0.
    EXPECT_EQ(m_component->getWeightForSlot(5), 0.0f);
    ASSERT_EQ(m_component->setMaximumClipCount(3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(blender.m_sources.count(), 6u);
    ASSERT_EQ(blender.m_sourceWeights.count(), 6u);
    EXPECT_EQ(m_component->getAnimationClipForSlot(1), m_run);
    EXPECT_EQ(m_component->getSpeedForSlot(1), 2.0f);
    for (std::uint32_t j = 0; j < 3; ++j) {
        // Compares addresses, since the inputs have to point at the slots as they are after the
        // resize, not at their earlier places.
        EXPECT_EQ(blender.m_sources[j], &m_component->m_animationClips[j].m_animationController) << j;
        EXPECT_EQ(blender.m_sources[3 + j], &m_component->m_animationClips[j].m_eventController) << j;
        EXPECT_EQ(blender.m_sourceWeights[3 + j], 0.0f) << "event sources weigh 0";
    }
    EXPECT_EQ(blender.m_sourceWeights[2], 1.0f) << "a new slot weighs 1";
    // A count above the limit is refused as a whole: the three slots and six inputs stay.
    EXPECT_EQ(m_component->setMaximumClipCount(17), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(m_component->getMaximumClipCount(), 3u) << "nothing changed";
    EXPECT_EQ(blender.m_sources.count(), 6u);
}

// Checks the refusals in the order a caller can meet them: no set, an empty set, then a bad slot
// or clip. The component has two slots from the middle on, so slot 2 is the first one out of
// range.
TEST_F(AnimatableComponent, PlayMethodsCheckSlotClipAndSet) {
    EXPECT_EQ(m_component->playOnce(m_walk), Zizuz::ZE_RESULT_INSUFFICIENT_DATA) << "no set yet";
    EXPECT_EQ(m_component->bindToEntity(), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    PAnimationSet* empty = m_make.set({});
    EXPECT_EQ(m_component->setAnimationSet(empty), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    ASSERT_EQ(m_component->setMaximumClipCount(2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    struct Case {
        std::uint32_t slot;
        PAnimationClip* clip;
        Zizuz::PResult result;
    };
    // Each of the first three rows breaks one rule; the valid row comes last and shows that the
    // refusals left slot 0 usable.
    const Case cases[] = {{2, m_walk, Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE},
                          {0, nullptr, Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT},
                          {0, m_stranger, Zizuz::ZE_RESULT_OBJECT_NOT_FOUND},
                          {0, m_walk, Zizuz::ZE_RESULT_NO_ERROR}};
    for (const Case& c : cases) {
        EXPECT_EQ(m_component->playLoopingInSlot(c.slot, c.clip), c.result) << c.slot;
        EXPECT_EQ(m_component->playOnceInSlot(c.slot, c.clip), c.result) << c.slot;
    }
    EXPECT_EQ(m_component->playOnceByName("sprint"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_component->playLoopingByNameInSlot(1, "run"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getAnimationClipForSlot(1), m_run);
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getAnimationClipForSlot(1), m_run) << "the same set keeps the clips";
    // This set lacks the run clip that slot 1 holds, so keeping the clip would leave the slot with
    // one from outside its set.
    PAnimationSet* other = m_make.set({m_stranger});
    ASSERT_EQ(m_component->setAnimationSet(other), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getAnimationClipForSlot(1), nullptr) << "another set leaves every slot idle";
}

TEST_F(AnimatableComponent, ALoopingClipDrivesItsNodeAndFiresItsEvents) {
    connectEvents("Footstep_L");
    connectEvents(kDefaultAnimationEventName);
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->playLooping(m_walk), Zizuz::ZE_RESULT_NO_ERROR) << "makes its one slot";
    EXPECT_EQ(m_component->getMaximumClipCount(), 1u);
    step(0.5f);
    EXPECT_FLOAT_EQ(hipsX(), 2.0f);
    // The first step covers 0 to 0.5 and so passes only the event at 0.25; the one at 0.75 waits
    // for the next step.
    ASSERT_EQ(m_events.size(), 1u);
    EXPECT_EQ(m_events[0].m_name, "Footstep_L");
    EXPECT_EQ(m_events[0].m_time, 0.25f);
    EXPECT_FLOAT_EQ(m_events[0].m_before, 0.0f);
    EXPECT_FLOAT_EQ(m_events[0].m_after, 0.5f);
    step(0.375f);
    EXPECT_FLOAT_EQ(hipsX(), 3.5f);
    ASSERT_EQ(m_events.size(), 2u);
    EXPECT_EQ(m_events[1].m_name, kDefaultAnimationEventName) << "an event without info";
    // 0.875 + 0.25 = 1.125, which is 0.125 into the second round, so x is 4 * 0.125 = 0.5.
    step(0.25f);
    EXPECT_FLOAT_EQ(hipsX(), 0.5f) << "the loop wrapped to 0.125";
    EXPECT_FLOAT_EQ(m_component->getAnimationTime(), 0.125f);
    m_component->stop();
    // The clip time moves on from 0.125 to 0.375, where x would be 1.5, yet the node stays at 0.5.
    step(0.25f);
    EXPECT_FLOAT_EQ(hipsX(), 0.5f) << "a stopped network keeps its pose";
    EXPECT_FLOAT_EQ(m_component->getAnimationTime(), 0.375f) << "the clocks keep running";
    ASSERT_EQ(m_component->playLoopingInSlot(0, m_run), Zizuz::ZE_RESULT_NO_ERROR);
    // Playing again also ends the stop. The run clip starts from 0 and not from the old 0.375, so
    // half a second gives y = 8 * 0.5 = 4.
    step(0.5f);
    EXPECT_FLOAT_EQ(hipsY(), 4.0f);
}

TEST_F(AnimatableComponent, AOneShotAtDoubleSpeedEndsAfterHalfASecond) {
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setMaximumClipCount(1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->setSpeedForSlot(0, 2.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->playOnce(m_walk), Zizuz::ZE_RESULT_NO_ERROR);
    // At speed 2 a quarter second is half the clip, so x is 2. The next 0.3 seconds bring the clip
    // time to 1.1, past the end at 1.
    step(0.25f);
    EXPECT_FALSE(m_component->hasOneShotAnimationFinished());
    EXPECT_FLOAT_EQ(hipsX(), 2.0f);
    step(0.3f);
    EXPECT_TRUE(m_component->hasOneShotAnimationFinished());
    EXPECT_FLOAT_EQ(hipsX(), 4.0f) << "past its end the clip holds its last key";
    // With a negative speed a one-shot starts at the clip's end: 0.5 seconds lead from 1 back to
    // 0.5, and 0.6 more pass the start, which finishes it.
    ASSERT_EQ(m_component->setSpeedForSlot(0, -1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->playOnce(m_walk), Zizuz::ZE_RESULT_NO_ERROR);
    step(0.5f);
    EXPECT_FALSE(m_component->hasOneShotAnimationFinished()) << "backwards from its end";
    EXPECT_FLOAT_EQ(hipsX(), 2.0f);
    step(0.6f);
    EXPECT_TRUE(m_component->hasOneShotAnimationFinished());
}

// A clip time worked out as speed times elapsed time would jump from 0.25 to 0.75 when the speed
// becomes 3. The time has to stay at 0.25 and only then grow three times as fast: 0.125 seconds
// add 0.375, giving 0.625, still inside the first round.
TEST_F(AnimatableComponent, SpeedChangesMidLoopKeepTheClipTime) {
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->playLooping(m_walk), Zizuz::ZE_RESULT_NO_ERROR);
    step(0.25f);
    float before = m_component->getAnimationTimeForSlot(0);
    ASSERT_EQ(m_component->setSpeedForSlot(0, 3.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(m_component->getAnimationTimeForSlot(0), before);
    step(0.125f);
    EXPECT_FLOAT_EQ(m_component->getAnimationTimeForSlot(0), before + 0.375f);
}

// The set's clips hold two events between them, both in walk, and only the one with info has a
// name to offer.
TEST_F(AnimatableComponent, EventTypesComeFromTheSetsClips) {
    ASSERT_EQ(m_component->setAnimationSet(m_set), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PEvent::PEventHandlerList list;
    m_component->addEventTypes(&list, &m_cluster);
    ASSERT_EQ(list.m_handlers.count(), 1u) << "an event without info adds nothing";
    EXPECT_STREQ(list.m_handlers[0]->m_eventName.c_str(), "Footstep_L");
}

// Result codes reach the script as plain numbers, with 0 for success. Playing by name makes the
// single slot, so setting the speed of slot 5 answers with an error code, 3.
TEST_F(AnimatableComponent, ScriptsPlayAndAsk) {
    setObject("animatable", m_component);
    setObject("set", m_set);
    setObject("walk", m_walk);
    EXPECT_EQ(number("animatable:setAnimationSet(set)"), 0.0);
    EXPECT_EQ(number("animatable:playLoopingByName('walk')"), 0.0);
    EXPECT_EQ(number("walk:getDuration()"), 1.0);
    EXPECT_EQ(number("animatable:getMaximumClipCount()"), 1.0);
    EXPECT_TRUE(boolean("animatable:getAnimationClipForSlot(0) == walk"));
    EXPECT_EQ(number("animatable:setSpeedForSlot(5, 1)"), 3.0);
    double now = number("Zizuz.PTimeController.GetGlobalTime()");
    EXPECT_FLOAT_EQ(static_cast<float>(now), PTimeController::getGlobalTime());
    // Calling with a dot passes self explicitly, which lets the script hand in nil where the colon
    // form would fail before the call.
    EXPECT_EQ(run("animatable.playLoopingByName(nil, 'walk')"), "") << "a nil self calls nothing";
    EXPECT_EQ(typeOf("set.getAnimationClip(nil, 0)"), "no value") << "nothing is pushed for a nil self";
    // Index 1 is the run clip, the second one the set was made with.
    EXPECT_TRUE(boolean("set:getAnimationClip(1) ~= nil"));
}

}  // namespace
