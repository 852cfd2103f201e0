#include "engine/animation/animatable_component.h"

#include <gtest/gtest.h>

#include "engine/core/object_model.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PAnimation::PAnimatableComponent;
using Zizuz::PAnimation::PAnimationClip;
using Zizuz::PAnimation::PAnimationSet;

class AnimatableComponent : public ScriptTest {
protected:
    void SetUp() override {
        static const bool registered = [] {
            Zizuz::PClassDescriptor* classes[] = {
                Zizuz::PAnimation::PAnimationClip::getStaticClassDescriptor(),
                Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(),
                Zizuz::PAnimation::PAnimationSlot::getStaticClassDescriptor(),
                Zizuz::PAnimation::PAnimationWeightedBlenderController::getStaticClassDescriptor(),
                Zizuz::PAnimation::PAnimationNetworkInstance::getStaticClassDescriptor(),
                PAnimatableComponent::getStaticClassDescriptor(),
            };
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)registered;
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
        ASSERT_EQ(m_set.appendAnimation(&m_walk), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_set.appendAnimation(&m_run), Zizuz::ZE_RESULT_NO_ERROR);
    }

    PAnimationClip m_walk;
    PAnimationClip m_run;
    PAnimationClip m_stranger;
    PAnimationSet m_set;
    PAnimatableComponent m_component;
};

TEST_F(AnimatableComponent, SlotsResizeKeepingTheirOrderAndTheBlenderFollows) {
    ASSERT_EQ(m_component.setMaximumClipCount(2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setAnimationSet(&m_set), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setSpeedForSlot(1, 2.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setWeightForSlot(1, 0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.playLoopingInSlot(1, &m_run), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setMaximumClipCount(4), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getMaximumClipCount(), 4u);
    EXPECT_EQ(m_component.getAnimationClipForSlot(1), &m_run);
    EXPECT_EQ(m_component.getSpeedForSlot(1), 2.0f);
    EXPECT_EQ(m_component.getAnimationClipForSlot(3), nullptr) << "new slots are empty";
    EXPECT_EQ(m_component.getSpeedForSlot(3), 1.0f);
    ASSERT_EQ(m_component.m_animationWeightedBlenderController.m_weights.count(), 4u);
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_weights[1], 0.5f);
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_weights[3], 0.0f);
    ASSERT_EQ(m_component.setMaximumClipCount(0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getAnimationClipForSlot(0), nullptr);
}

TEST_F(AnimatableComponent, PlayingAndWeightingCheckTheSlotTheClipAndTheSet) {
    ASSERT_EQ(m_component.setMaximumClipCount(2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.playLoopingInSlot(0, &m_walk), Zizuz::ZE_RESULT_INSUFFICIENT_DATA) << "no set yet";
    EXPECT_EQ(m_component.updateNetworkInstance(), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    PAnimationSet empty;
    EXPECT_EQ(m_component.setAnimationSet(&empty), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(m_component.getAnimationSet(), nullptr);
    ASSERT_EQ(m_component.setAnimationSet(&m_set), Zizuz::ZE_RESULT_NO_ERROR);
    struct Case {
        std::uint32_t slot;
        PAnimationClip* clip;
        Zizuz::PResult result;
    };
    const Case cases[] = {
        {2, &m_walk, Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE},
        {0, nullptr, Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT},
        {0, &m_stranger, Zizuz::ZE_RESULT_OBJECT_NOT_FOUND},
        {0, &m_walk, Zizuz::ZE_RESULT_NO_ERROR},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(m_component.playLoopingInSlot(test.slot, test.clip), test.result) << test.slot;
    }
    EXPECT_TRUE(m_component.m_animationClips[0].m_isLooping);
    EXPECT_EQ(m_component.setSpeedForSlot(2, 1.0f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(m_component.setWeightForSlot(2, 1.0f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    ASSERT_EQ(m_component.setWeightForSlot(0, 0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_weights[0], 0.25f);

    PAnimationSet other;
    ASSERT_EQ(other.appendAnimation(&m_stranger), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setAnimationSet(&other), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getAnimationClipForSlot(0), nullptr) << "a clip of the old set does not stay";
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_weights[0], 0.0f) << "an empty slot weighs 0";
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_animationSet, &other);
    ASSERT_EQ(m_component.setAnimationSet(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_animationWeightedBlenderController.m_animationSet, nullptr);
}

TEST_F(AnimatableComponent, TheNetworkBindsAgainstTheEntitysInstances) {
    Zizuz::PEntity entity;
    Zizuz::PInstancesComponent instances;
    Zizuz::PWorldMatrix first, second;
    ASSERT_EQ(instances.addInstance(Zizuz::PTypedObject(&first, Zizuz::PWorldMatrix::getStaticClassDescriptor())),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(instances.addInstance(Zizuz::PTypedObject(&second, Zizuz::PWorldMatrix::getStaticClassDescriptor())),
              Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setMaximumClipCount(3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.setAnimationSet(&m_set), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_animationNetworkInstance.m_linkedSlotCount, 3u);
    EXPECT_EQ(m_component.m_animationNetworkInstance.m_boundObjectCount, 0u) << "no entity yet";
    ASSERT_EQ(entity.addComponent(instances), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entity.addComponent(m_component), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component.updateNetworkInstance(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_animationNetworkInstance.m_boundObjectCount, 2u);
    entity.removeComponent(m_component);
    entity.removeComponent(instances);
}

TEST_F(AnimatableComponent, ScriptsSetSlotsAndPlayClips) {
    setObject("animatable", &m_component);
    setObject("set", &m_set);
    setObject("run", &m_run);
    EXPECT_EQ(number("animatable:setMaximumClipCount(2)"), 0.0);
    EXPECT_EQ(number("animatable:setAnimationSet(set)"), 0.0);
    EXPECT_EQ(number("animatable:playLoopingInSlot(1, run)"), 0.0);
    EXPECT_EQ(number("animatable:setWeightForSlot(1, 0.5)"), 0.0);
    EXPECT_EQ(number("animatable:getWeightForSlot(1)"), 0.5);
    EXPECT_EQ(number("animatable:getMaximumClipCount()"), 2.0);
    EXPECT_TRUE(boolean("animatable:getAnimationClipForSlot(1) == run"));
    EXPECT_TRUE(boolean("animatable:getAnimationSet() == set"));
    EXPECT_EQ(number("animatable:setSpeedForSlot(5, 1)"), 3.0);
}

}  // namespace
