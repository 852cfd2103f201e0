// Key data types, clips (channels, ranges, removal) and sets (clip list).
#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/animation/animation_test_support.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;

// Checks the animation data classes on objects built by hand, with no world and no playback: the
// registry of key data types, the time range and channel lists of clips, and the clip list of a
// set. Each test gets its own cluster and a builder that makes objects in it, while the type
// registry is shared by the whole process. A test that adds a type must therefore leave the
// registry as it found it. Removal is tested closely, because the order of what is left depends on
// which element went.
class AnimationData : public ::testing::Test {
protected:
    void SetUp() override { ensureAnimationTestsStarted(); }

    // Declared before the builder, which is constructed from it.
    Zizuz::PCluster m_cluster;
    AnimationBuilder m_make{m_cluster};
};

TEST_F(AnimationData, KeyDataTypesKeepTheirIndexesAndListNewestFirst) {
    struct Case {
        std::uint32_t index;
        const char* name;
        std::uint32_t width;
    };
    // A sample of the nineteen indexes that takes in the first and the last, with value widths
    // from 1 to 4.
    const Case cases[] = {{0, "Rotation", 4},       {1, "Translation", 3},        {2, "Scale", 3},
                          {5, "ShaderParameterF2", 2}, {9, "LightFalloffAndPenumbra", 2}, {18, "UserAttributeVector", 1}};
    for (const Case& c : cases) {
        PAnimationKeyDataType* type = getKeyDataType(c.index);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_STREQ(type->m_name, c.name);
        EXPECT_EQ(type->m_width, c.width) << c.name;
        EXPECT_EQ(PAnimationKeyDataType::find(c.name), type) << "listed once the module is up";
    }
    // Indexes run from 0 to 18, so 19 is the first one past the end.
    EXPECT_EQ(getKeyDataType(19), nullptr);
    EXPECT_EQ(PAnimationKeyDataType::find("rotation"), nullptr) << "names match exactly";
    Zizuz::PArray<PAnimationKeyDataType*> all;
    ASSERT_EQ(enumerateKeyDataTypes(all), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(all.count(), 19u);
    // The newest comes first, so the list runs against the indexes: entry 0 is the type with index
    // 18 and entry 18 the type with index 0.
    EXPECT_STREQ(all[0]->m_name, "UserAttributeVector");
    EXPECT_STREQ(all[18]->m_name, "Rotation");
    EXPECT_EQ(registerKeyDataTypes(), Zizuz::ZE_RESULT_NAME_EXISTS) << "a second listing stops at the first";
    {
        // Construction alone gives the type the next free index, 19, even though listing it by
        // name fails. The inner block ends its life, so the count is back at nineteen for later
        // tests.
        PAnimationKeyDataType unnamed(nullptr, 1);
        EXPECT_EQ(PAnimationKeyDataType::registerValue(&unnamed), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
        EXPECT_EQ(getKeyDataType(19), &unnamed);
    }
    // A value that went leaves no entry to reach it through.
    EXPECT_EQ(getKeyDataType(19), nullptr);
    EXPECT_EQ(getKeyDataTypeCount(), 19u);
}

TEST_F(AnimationData, NewClipsAndChannelsStartEmpty) {
    PAnimationClip* clip = m_make.clip(nullptr, {});
    // The start lies above the end, so a new clip has an empty constant range rather than one of
    // zero length at time 0.
    EXPECT_EQ(clip->m_constantChannelStartTime, 1.0f);
    EXPECT_EQ(clip->m_constantChannelEndTime, -1.0f);
    EXPECT_EQ(clip->m_binding, nullptr);
    EXPECT_EQ(clip->getName().c_str(), nullptr);
    EXPECT_EQ(clip->getDuration(), 0.0f);
    auto* channel = createObjects<PAnimationChannel>(m_cluster);
    EXPECT_EQ(channel->getTargetName(), nullptr);
    EXPECT_EQ(&channel->getTargetObjectType(), Zizuz::PClassOf<Zizuz::PBase>::get());
    EXPECT_EQ(channel->m_keyType, nullptr);
    auto* slot = createObjects<PAnimationSlotListIndex>(m_cluster);
    EXPECT_EQ(slot->m_interp, kInterpNone);
}

TEST_F(AnimationData, TimeRangesSpanChannelsAndTheConstantRange) {
    // One channel covers 0 to 2 and the other 0.5 to 3; the clip's range is the union, 0 to 3.
    PAnimationChannel* a = m_make.channel("A", kKeyTranslation, m_make.times({0, 2}), {0, 0, 0, 1, 1, 1});
    PAnimationChannel* b = m_make.channel("B", kKeyTranslation, m_make.times({0.5f, 3}), {0, 0, 0, 1, 1, 1});
    PAnimationClip* clip = m_make.clip("clip", {a, b});
    float start = 0;
    float end = 0;
    ASSERT_EQ(clip->getTimeRange(start, end), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(start, 0.0f);
    EXPECT_EQ(end, 3.0f);
    // The constant range of -1 to 1 moves only the start, since 3 is still the latest end. The
    // duration is then 3 - (-1) = 4.
    clip->m_constantChannelStartTime = -1.0f;
    clip->m_constantChannelEndTime = 1.0f;
    ASSERT_EQ(clip->getTimeRange(start, end), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(start, -1.0f);
    EXPECT_EQ(end, 3.0f);
    EXPECT_EQ(clip->getDuration(), 4.0f);
    // One channel without times is enough to fail the whole query, although the other still has a
    // range.
    b->m_times = nullptr;
    EXPECT_EQ(clip->getTimeRange(start, end), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION) << "a channel without times";
    PAnimationClip* empty = m_make.clip("empty", {});
    EXPECT_EQ(empty->getTimeRange(start, end), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
}

TEST_F(AnimationData, RemovingAChannelMovesTheLastIntoItsPlace) {
    PAnimationChannelTimes* keys = m_make.times({0});
    PAnimationChannel* a = m_make.channel("A", kKeyScale, keys, {1, 1, 1});
    PAnimationChannel* b = m_make.channel("B", kKeyScale, keys, {1, 1, 1});
    PAnimationChannel* c = m_make.channel("C", kKeyScale, keys, {1, 1, 1});
    struct Case {
        std::uint32_t index;
        Zizuz::PResult result;
        std::vector<PAnimationChannel*> left;
    };
    // Removing index 0 from a, b, c puts c in its place and leaves c, b. Removing the last leaves
    // a, b with nothing to move. Index 3 equals the count, so it is refused and the list stays
    // whole.
    const Case cases[] = {{0, Zizuz::ZE_RESULT_NO_ERROR, {c, b}},
                          {2, Zizuz::ZE_RESULT_NO_ERROR, {a, b}},
                          {3, Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE, {a, b, c}}};
    for (const Case& test : cases) {
        PAnimationClip* clip = m_make.clip("clip", {a, b, c});
        clip->m_binding = reinterpret_cast<PAnimationClipBinding*>(&m_cluster);
        EXPECT_EQ(clip->removeAnimationChannel(test.index), test.result);
        ASSERT_EQ(clip->getAnimationChannelCount(), test.left.size());
        for (std::uint32_t i = 0; i < test.left.size(); ++i) {
            EXPECT_EQ(clip->getAnimationChannel(i), test.left[i]) << "case " << test.index << " position " << i;
        }
        EXPECT_EQ(clip->getAnimationChannel(static_cast<std::uint32_t>(test.left.size())), nullptr)
            << "past the count gives null";
        EXPECT_EQ(clip->m_binding == nullptr, test.result == Zizuz::ZE_RESULT_NO_ERROR);
        // Clears the address again in the refused case, so that nothing later takes it for a real
        // binding.
        clip->m_binding = nullptr;
    }
}

TEST_F(AnimationData, RemovingConstantChannelsKeepsTheirNames) {
    PAnimationClip* clip = m_make.clip("clip", {});
    m_make.constant(*clip, "first", kKeyScale, {1, 2, 3});
    m_make.constant(*clip, "second", kKeyScale, {4, 5, 6});
    // The second channel ends up at index 0 and must bring its name and its values along.
    ASSERT_EQ(clip->removeAnimationConstantChannel(0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(clip->getAnimationConstantChannelCount(), 1u);
    EXPECT_STREQ(clip->getAnimationConstantChannel(0)->getTargetName(), "second");
    EXPECT_EQ(clip->getAnimationConstantChannel(0)->m_value[2], 6.0f);
    EXPECT_EQ(clip->getAnimationConstantChannel(1), nullptr);
    ASSERT_EQ(clip->removeAnimationConstantChannel(0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(clip->getAnimationConstantChannelCount(), 0u);
    EXPECT_EQ(clip->m_constantChannels.m_els, nullptr) << "the storage goes with the last one";
    EXPECT_EQ(clip->removeAnimationConstantChannel(0), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
}

TEST_F(AnimationData, SetsAppendFindAndRemoveClips) {
    // The names differ only in case, and the third clip repeats the second's name, so a lookup
    // shows both that case counts and which duplicate wins.
    PAnimationClip* upper = m_make.clip("Walk", {});
    PAnimationClip* lower = m_make.clip("walk", {});
    PAnimationClip* twin = m_make.clip("walk", {});
    PAnimationSet* set = m_make.set({upper});
    EXPECT_EQ(set->getAnimationClip(0), upper) << "one clip is kept in place";
    EXPECT_EQ(set->getAnimationClip(1), nullptr);
    EXPECT_EQ(set->m_animationClips.m_u.m_single, upper);
    ASSERT_EQ(set->appendAnimation(lower), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(set->findAnimationClip("walk"), lower) << "case matters";
    ASSERT_EQ(set->appendAnimation(twin), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(set->findAnimationClip("walk"), lower) << "the first of equal names";
    // The call returns an error and still adds an entry, so the count includes a null that code
    // walking the list must expect.
    EXPECT_EQ(set->appendAnimation(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(set->getClipCount(), 4u) << "a null clip still grows the list";
    EXPECT_EQ(set->getAnimationClip(3), nullptr);
    EXPECT_EQ(set->findAnimationClip("nothing"), nullptr);
    EXPECT_EQ(set->findAnimationClip(nullptr), nullptr);
    EXPECT_EQ(set->containsAnimationClip(twin), twin);
    // The list is upper, lower, twin, null. Taking out the first moves the last, which is null,
    // into its place and leaves null, lower, twin.
    ASSERT_EQ(set->removeAnimationClip(upper), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(set->getClipCount(), 3u);
    EXPECT_EQ(set->getAnimationClip(0), nullptr) << "the last element took the first place";
    EXPECT_EQ(set->getAnimationClip(1), lower);
    EXPECT_EQ(set->removeAnimationClip(upper), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
}

}  // namespace
