// Compiling sets: targets, slots sorted by key type then target, bindings
// (against a hand-written byte fixture), recompiles and refusals.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/animation/animation_test_support.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;

// Compiles small sets and checks what compile writes: the set's targets and sorted slots, and for
// each clip a binding that maps its channels to those slots. The fixture owns the cluster in which
// the builder makes clips, channels and sets, so their pointers hold for one test. Most tests
// follow the same path: build clips, gather them in a set, compile, then read the set and the
// bindings. Others compile a second time or expect a refusal, and compare with what the previous
// compile left.
class AnimationSetCompile : public ::testing::Test {
protected:
    void SetUp() override { ensureAnimationTestsStarted(); }

    // Six channels in five buckets over targets A and B, and one constant channel.
    PAnimationClip* fiveBucketClip() {
        // All six channels share these two key times, which is why each data-block entry of the
        // fixture has a key count of 2.
        PAnimationChannelTimes* keys = m_make.times({0, 1});
        // The position in this vector is the source channel index stored in the binding, so
        // reordering it breaks the fixture bytes. The two rotations share a bucket, while the
        // translations need one each because A is linear and B steps.
        m_channels = {
            m_make.channel("A", kKeyTranslation, keys, {0, 0, 0, 1, 1, 1}, kInterpLinear),
            m_make.channel("A", kKeyRotation, keys, {0, 0, 0, 1, 0, 0, 0, 1}, kInterpRotation),
            m_make.channel("B", kKeyTranslation, keys, {0, 0, 0, 1, 1, 1}, kInterpStep),
            m_make.channel("A", kKeyScale, keys, {1, 1, 1, 2, 2, 2}, kInterpLinear),
            m_make.channel("B", kKeyShaderParameterF1, keys, {0, 1}, kInterpLinear),
            m_make.channel("B", kKeyRotation, keys, {0, 0, 0, 1, 0, 0, 0, 1}, kInterpRotation),
        };
        PAnimationClip* clip = m_make.clip("five", {});
        for (PAnimationChannel* channel : m_channels) {
            // EXPECT is used because a fatal assertion cannot stand in a function that returns a
            // value.
            EXPECT_EQ(clip->m_channels.pushBack(channel), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_make.constant(*clip, "A", kKeyUserAttributeFloat, {0.5f}, kInterpStep);
        return clip;
    }

    // Declared before the builder, which keeps a reference to it: members are constructed in this
    // order and destroyed in reverse.
    Zizuz::PCluster m_cluster;
    AnimationBuilder m_make{m_cluster};
    // Filled by fiveBucketClip and empty until then. The pointers do not own the channels.
    std::vector<PAnimationChannel*> m_channels;
};

// The block compile gives the clip above, written by hand: header, eight
// bucket counts (three of them padding), seven channel maps from byte 24,
// padding to 56, then per data-block entry its width-and-count word and its
// source channel (the key addresses are checked apart).
constexpr std::uint8_t kFiveBucketBinding[56] = {
    0x40, 0x00, 0x06, 0x00, 0x01, 0x00, 0x05, 0x00,  // size 64, C 6, K 1, B 5
    0x02, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,  // buckets 1, 4, 6, 8
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // bucket 24, then padding
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,  // A rotation, B rotation
    0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00,  // A translation, B translation (step)
    0x04, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00,  // A scale, B shader parameter
    0x06, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,  // constant: A user float (step)
};
// The bytes are little-endian. Row 0 begins with the word 0x04000002, which is 2 keys in the low
// bytes and 4 floats per key in the top byte, followed by source channel 1 as 16 bits.
constexpr std::uint8_t kFiveBucketBlocks[6][6] = {
    {0x02, 0x00, 0x00, 0x04, 0x01, 0x00}, {0x02, 0x00, 0x00, 0x04, 0x05, 0x00},
    {0x02, 0x00, 0x00, 0x03, 0x00, 0x00}, {0x02, 0x00, 0x00, 0x03, 0x02, 0x00},
    {0x02, 0x00, 0x00, 0x03, 0x03, 0x00}, {0x02, 0x00, 0x00, 0x01, 0x04, 0x00},
};

TEST_F(AnimationSetCompile, TheBindingBytesEqualTheFixture) {
    PAnimationClip* clip = fiveBucketClip();
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(clip->m_binding, nullptr);
    EXPECT_EQ(clip->getBucketCount(), 5u);
    const std::uint8_t* bytes = clip->m_binding->bytes();
    // The comparison takes in the padding, so compile has to write zeros there.
    EXPECT_EQ(std::memcmp(bytes, kFiveBucketBinding, sizeof(kFiveBucketBinding)), 0);
    // Entries follow slot order, not clip order: rotation A and B are channels 1 and 5, then come
    // translations 0 and 2, scale 3 and the shader parameter 4.
    const int source[6] = {1, 5, 0, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        // The maps end at 24 + 7 x 4 = 52, and the entries begin at the next multiple of 8. Each
        // takes 24 bytes: two 8-byte addresses, the 4-byte word at 16, the 2-byte channel index at
        // 20 and two trailing bytes that are not compared.
        const std::uint8_t* block = bytes + 56 + 24 * i;
        EXPECT_EQ(std::memcmp(block + 16, kFiveBucketBlocks[i], 6), 0) << "entry " << i;
        const float* times = nullptr;
        const float* values = nullptr;
        std::memcpy(&times, block, sizeof(times));
        std::memcpy(&values, block + 8, sizeof(values));
        // The addresses must be equal, not just the values: the binding points into the channels'
        // own arrays, so replacing those arrays after a compile would leave it pointing to the old
        // ones.
        EXPECT_EQ(times, m_channels[source[i]]->m_times->m_timeKeys.m_els);
        EXPECT_EQ(values, m_channels[source[i]]->m_valueKeys.m_els);
    }
}

TEST_F(AnimationSetCompile, SlotsSortByKeyTypeThenTargetWithTheirNodeCentricOrder) {
    PAnimationSet* set = m_make.set({fiveBucketClip()});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    // Seven channels name just two targets; repeated names fold into one.
    ASSERT_EQ(set->m_targets.count(), 2u);
    EXPECT_STREQ(set->m_targets[0].getTargetName(), "A");
    EXPECT_STREQ(set->m_targets[1].getTargetName(), "B");
    struct Slot {
        std::uint32_t key;
        std::uint32_t target;
        std::int32_t interp;
        std::uint32_t nodeCentric;
    };
    // The last column, read downwards, lists slot numbers grouped by target: 0, 2, 4, 6 are A's
    // slots and 1, 3, 5 are B's. So the value in entry i is the slot at place i of that order, not
    // the rank of slot i: entry 1 holds 2, although slot 1 itself stands at place 4.
    const Slot expected[] = {{kKeyRotation, 0, kInterpRotation, 0}, {kKeyRotation, 1, kInterpRotation, 2},
                             {kKeyTranslation, 0, kInterpLinear, 4}, {kKeyTranslation, 1, kInterpStep, 6},
                             {kKeyScale, 0, kInterpLinear, 1},       {kKeyShaderParameterF1, 1, kInterpLinear, 3},
                             {kKeyUserAttributeFloat, 0, kInterpStep, 5}};
    ASSERT_EQ(set->getSlotCount(), 7u);
    for (std::uint32_t i = 0; i < 7; ++i) {
        const PAnimationSlotListIndex& slot = set->m_slotArrayIndices[i];
        EXPECT_EQ(slot.m_animKeyType, getKeyDataType(expected[i].key)) << "slot " << i;
        EXPECT_EQ(slot.m_targetIndex, expected[i].target) << "slot " << i;
        EXPECT_EQ(slot.m_interp, expected[i].interp) << "slot " << i;
        EXPECT_EQ(slot.m_nodeCentricReIndex, expected[i].nodeCentric) << "slot " << i;
    }
}

TEST_F(AnimationSetCompile, CompilingTwiceGivesEqualContents) {
    PAnimationClip* clip = fiveBucketClip();
    PAnimationClip* other = m_make.clip("other", {m_make.channel("C", kKeyScale, m_make.times({0}), {1, 1, 1})});
    PAnimationSet* set = m_make.set({clip});
    EXPECT_EQ(set->appendAnimation(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    ASSERT_EQ(set->appendAnimation(other), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    // A copy is taken because the old bytes are needed after the second compile. The 200 bytes are
    // the whole block, 56 + 6 x 24, including the key addresses, which stay equal as the channels
    // do not move.
    std::vector<std::uint8_t> first(clip->m_binding->bytes(), clip->m_binding->bytes() + 200);
    std::vector<PAnimationSlotListIndex> slots(set->m_slotArrayIndices.begin(), set->m_slotArrayIndices.end());
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(clip->m_binding, nullptr);
    EXPECT_EQ(std::memcmp(first.data(), clip->m_binding->bytes(), first.size()), 0);
    ASSERT_EQ(set->getSlotCount(), slots.size());
    // Fields are compared one by one, so padding inside the struct cannot matter.
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        const PAnimationSlotListIndex& again = set->m_slotArrayIndices[i];
        EXPECT_EQ(slots[i].m_animKeyType, again.m_animKeyType) << i;
        EXPECT_EQ(slots[i].m_interp, again.m_interp) << i;
        EXPECT_EQ(slots[i].m_targetIndex, again.m_targetIndex) << i;
        EXPECT_EQ(slots[i].m_nodeCentricReIndex, again.m_nodeCentricReIndex) << i;
    }
    EXPECT_EQ(set->m_targets.count(), 3u);
    EXPECT_NE(other->m_binding, nullptr) << "a null element is skipped";
}

TEST_F(AnimationSetCompile, SharedTargetsAndConstantOnlyClips) {
    PAnimationChannelTimes* keys = m_make.times({0, 1});
    PAnimationClip* walk = m_make.clip("walk", {m_make.channel("Hips", kKeyTranslation, keys, {0, 0, 0, 1, 1, 1})});
    PAnimationClip* pose = m_make.clip("pose", {});
    m_make.constant(*pose, "Hips", kKeyTranslation, {5, 5, 5}, kInterpStep);
    m_make.constant(*pose, nullptr, kKeyScale, {1, 1, 1});
    PAnimationSet* set = m_make.set({walk, pose});
    // Both clips animate the translation of Hips, one with linear keys and one with a stepped
    // constant, and so share one slot; the unnamed scale takes the second.
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(set->m_targets.count(), 2u) << "the unnamed target is a target of its own";
    ASSERT_EQ(set->getSlotCount(), 2u);
    EXPECT_EQ(set->m_slotArrayIndices[0].m_interp, kInterpStep) << "the channel visited last decides";
    const PAnimationClipBinding* binding = pose->m_binding;
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->m_channelCount, 0u);
    EXPECT_EQ(binding->m_interpCountLength, 0u);
    EXPECT_EQ(binding->m_bindingSize, 16u) << "(8 + 4 x 2) rounded up to 16";
    // Map 0 is a keyed channel in walk but a constant in pose: keyed channels come first, and pose
    // has none.
    std::int16_t walkSlot = walk->m_binding->channelMaps()[0].m_destSlotArrayIndex;
    std::int16_t poseSlot = pose->m_binding->channelMaps()[0].m_destSlotArrayIndex;
    EXPECT_EQ(walkSlot, poseSlot) << "both clips name the one slot";
    EXPECT_EQ(pose->m_binding->channelMaps()[0].m_interp, kInterpStep);
    EXPECT_EQ(walk->m_binding->channelMaps()[0].m_interp, kInterpLinear) << "each map keeps its own interpolation";
}

TEST_F(AnimationSetCompile, ChannelsThatCannotBeSampledGetNoSlot) {
    PAnimationChannelTimes* two = m_make.times({0, 1});
    PAnimationChannel* sound = m_make.channel("ok", kKeyScale, two, {1, 1, 1, 2, 2, 2});
    PAnimationChannel* noTimes = m_make.channel("noTimes", kKeyScale, nullptr, {1, 1, 1});
    PAnimationChannel* tooManyKeys = m_make.channel("tooManyKeys", kKeyScale, two, {1, 1, 1, 2, 2, 2});
    // The channel claims 3 keys while its times hold 2.
    tooManyKeys->m_keyCount = 3;
    // Two keys of width 3 need 6 floats, and only 3 are given.
    PAnimationChannel* shortValues = m_make.channel("shortValues", kKeyScale, two, {1, 1, 1});
    PAnimationChannel* wide = m_make.channel("wide", kKeyScale, two, {1, 1, 1, 2, 2, 2});
    // This is 16,777,216, one more than the three low bytes of the width-and-count word can hold.
    wide->m_keyCount = 0x1000000;
    PAnimationClip* clip = m_make.clip("clip", {sound, noTimes, tooManyKeys, shortValues, wide});
    PAnimationSet* set = m_make.set({clip});
    // Channels that cannot be sampled do not fail the compile. They keep their entries in the
    // binding, marked by a negative slot index and a key count of 0.
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    const PAnimationClipBindingChannelMap* maps = clip->m_binding->channelMaps();
    const PAnimationClipBindingDataBlockCache* blocks = clip->m_binding->dataBlocks();
    for (std::uint32_t i = 0; i < 5; ++i) {
        // Entries are sorted, so the sound channel is found by its source index 0 and not by its
        // position.
        bool expectSlot = blocks[i].m_sourceChannelIndex == 0;
        EXPECT_EQ(maps[i].m_destSlotArrayIndex >= 0, expectSlot) << "channel " << blocks[i].m_sourceChannelIndex;
        if (!expectSlot) {
            EXPECT_EQ(blocks[i].keyCount(), 0u);
        }
    }
}

TEST_F(AnimationSetCompile, OversizedSetsAreRefusedAndKeepTheirLastCompile) {
    PAnimationClip* small = m_make.clip("small", {m_make.channel("A", kKeyScale, m_make.times({0}), {1, 1, 1})});
    PAnimationSet* set = m_make.set({small});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationClipBinding* binding = small->m_binding;
    // Four clips of 8,193 constant targets each: 32,772 slots.
    for (std::uint32_t c = 0; c < 4; ++c) {
        PAnimationClip* clip = m_make.clip("big", {});
        ASSERT_EQ(clip->m_constantChannels.resize(8193), Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint32_t i = 0; i < 8193; ++i) {
            clip->m_constantChannels[i].m_type = kTargetSceneNode;
            // The index is part of a target's identity, so c x 8193 + i makes every target
            // distinct. With equal indices the unnamed targets would fold together and the set
            // would stay small.
            clip->m_constantChannels[i].m_index = c * 8193 + i;
            clip->m_constantChannels[i].m_keyType = getKeyDataType(kKeyScale);
        }
        ASSERT_EQ(set->appendAnimation(clip), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Each clip's count fits in 16 bits, but the total passes 32,767, the largest slot index a
    // signed 16-bit map entry can name.
    EXPECT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(set->m_targets.count(), 1u) << "the set is as before";
    EXPECT_EQ(set->getSlotCount(), 1u);
    // The same address as before shows that the refusal comes before any old binding is replaced.
    EXPECT_EQ(small->m_binding, binding);

    PAnimationClip* wide = m_make.clip("wide", {});
    // One more than the 65,535 that a 16-bit count can hold; cut to 16 bits it would read as 0.
    ASSERT_EQ(wide->m_constantChannels.resize(65536), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationSet* other = m_make.set({wide});
    EXPECT_EQ(other->compile(m_cluster), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE) << "channel counts are 16-bit";
    EXPECT_EQ(wide->m_binding, nullptr);
}

TEST_F(AnimationSetCompile, ASetWithoutClipsCompilesEmpty) {
    PAnimationSet* set = m_make.set({});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(set->m_targets.count(), 0u);
    EXPECT_EQ(set->getSlotCount(), 0u);
}

TEST_F(AnimationSetCompile, TheLookupFindsCompiledTargetsOnly) {
    PAnimationClip* clip = fiveBucketClip();
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationSetTargetLookup lookup;
    // The lookup is built after compile because it works from the targets that compile fills in.
    lookup.build(*set);
    // Channel 2 is B's translation, and B is target 1.
    EXPECT_EQ(lookup.findTargetIndex(*m_channels[2]), 1u);
    PAnimationChannelTarget stranger;
    nameTarget(stranger, "A");
    // Name, kind and class match target A; only this index differs.
    stranger.m_index = 1;
    EXPECT_EQ(lookup.findTargetIndex(stranger), kNoTarget) << "the index is part of the identity";
}

}  // namespace
