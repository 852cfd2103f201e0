// The animation tests' start-up and builders.
#include "tests/engine/animation/animation_test_support.h"

#include <gtest/gtest.h>

#include "engine/animation/network_instance.h"
#include "engine/animation/utility_animation.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/node.h"
#include "engine/serialization/utility_serialization.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

using namespace Zizuz::PAnimation;

// Starts the engine parts that the animation tests need, and builds the channels, clips and sets
// they work on. The start-up runs in a fixed order: worker pool, scene, serialization, ring
// memory, animation module and slot capacity. Its steps after the pool run once per process, and
// their result is checked on each call. The builder makes its objects in the caller's cluster and
// never frees them, so they are usable only while that cluster lives.
void ensureAnimationTestsStarted() {
    // The real pool, chosen before anything asks for the default one.
    ensureWorkerPoolStarted();
    // The initialiser of a local static runs once, on the first call. A failure is kept and not
    // retried, so each later caller fails at the assertion below.
    static const bool started = [] {
        ensureSceneTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        // The ring buffer is handed this memory and goes on using it after the lambda returns,
        // hence static. Its size is 2 MiB.
        alignas(16) static unsigned char ring[1 << 21];
        // A capacity of 0 means no storage has been set; a ring that already has some is left
        // alone.
        if (Zizuz::getPreprocessRingBuffer().getCapacity() == 0 &&
            Zizuz::getPreprocessRingBuffer().setStorage(ring, sizeof(ring)) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        // The && sets the slot capacity only after the module has initialised.
        return getUtilityAnimation().initialize() == Zizuz::ZE_RESULT_NO_ERROR &&
               setSlotElementCapacity(kTestSlotElementCapacity) == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

void nameTarget(PAnimationChannelTarget& target, const char* name, std::int32_t type,
                Zizuz::PClassDescriptor* objectType) {
    target.m_type = type;
    // A null name is accepted too and gives the unnamed target that some compile tests use.
    ASSERT_EQ(target.setTargetName(name), Zizuz::ZE_RESULT_NO_ERROR);
    target.m_instanceObjectType =
        objectType != nullptr ? objectType : Zizuz::PScene::PNode::getStaticClassDescriptor();
}

PAnimationChannelTimes* AnimationBuilder::times(std::initializer_list<float> keys) {
    auto* made = createObjects<PAnimationChannelTimes>(m_cluster);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(made->m_timeKeys.resize(static_cast<std::uint32_t>(keys.size())), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t i = 0;
    for (float key : keys) {
        made->m_timeKeys[i++] = key;
    }
    // After the loop i equals the number of keys written, so the count matches the array.
    made->m_keyCount = i;
    return made;
}

PAnimationChannel* AnimationBuilder::channel(const char* target, std::uint32_t keyType, PAnimationChannelTimes* keys,
                                              std::initializer_list<float> values, std::int32_t interp) {
    auto* made = createObjects<PAnimationChannel>(m_cluster);
    EXPECT_NE(made, nullptr);
    nameTarget(*made, target);
    made->m_keyType = getKeyDataType(keyType);
    made->m_interp = interp;
    made->m_times = keys;
    // The count comes from the times and not from the values, and the two are not compared. A test
    // can thus make a mismatched channel: two times with three scale floats claim 2 keys but hold
    // the values of one.
    made->m_keyCount = keys != nullptr ? keys->m_keyCount : 0;
    EXPECT_EQ(made->m_valueKeys.resize(static_cast<std::uint32_t>(values.size())), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t i = 0;
    for (float value : values) {
        made->m_valueKeys[i++] = value;
    }
    return made;
}

PAnimationClip* AnimationBuilder::clip(const char* name, std::initializer_list<PAnimationChannel*> channels) {
    auto* made = createObjects<PAnimationClip>(m_cluster);
    EXPECT_NE(made, nullptr);
    if (name != nullptr) {
        EXPECT_EQ(made->setName(name), Zizuz::ZE_RESULT_NO_ERROR);
    }
    for (PAnimationChannel* channel : channels) {
        EXPECT_EQ(made->m_channels.pushBack(channel), Zizuz::ZE_RESULT_NO_ERROR);
    }
    return made;
}

void AnimationBuilder::constant(PAnimationClip& clip, const char* target, std::uint32_t keyType,
                                std::initializer_list<float> value, std::int32_t interp) {
    PAnimationConstantChannel channel;
    nameTarget(channel, target);
    channel.m_keyType = getKeyDataType(keyType);
    channel.m_interp = interp;
    std::uint32_t i = 0;
    for (float component : value) {
        // The list must not be longer than m_value, as the index is not checked here.
        channel.m_value[i++] = component;
    }
    ASSERT_EQ(clip.m_constantChannels.pushBack(channel), Zizuz::ZE_RESULT_NO_ERROR);
}

PAnimationSet* AnimationBuilder::set(std::initializer_list<PAnimationClip*> clips) {
    auto* made = createObjects<PAnimationSet>(m_cluster);
    EXPECT_NE(made, nullptr);
    // Clips are appended in list order. That order matters where clips share a slot, since the
    // channel visited last decides its interpolation.
    for (PAnimationClip* clip : clips) {
        EXPECT_EQ(made->appendAnimation(clip), Zizuz::ZE_RESULT_NO_ERROR);
    }
    return made;
}

}  // namespace ZizuzTest
