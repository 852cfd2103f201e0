// Network instances on the real pool: building, required inputs, events,
// chunked evaluation, the results in the targets, and the batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <cstring>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/network_plan.h"
#include "engine/animation/time_controller.h"
#include "engine/animation/utility_animation.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/node.h"
#include "tests/engine/animation/animation_test_support.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;
using Zizuz::PScene::PNode;

// Keeps what each event call was given. The three lists grow together, so index i in each belongs
// to the same event.
class RecordingProcessor : public PAnimationNetworkInstanceEventProcessor {
public:
    void processEvent(const PAnimationEvent& event, float previous, float current) override {
        m_times.push_back(event.m_time);
        m_previous.push_back(previous);
        m_current.push_back(current);
    }
    std::vector<float> m_times, m_previous, m_current;
};

// Builds small networks from the bottom up: a clip, a compiled set, samplers on a clock, blenders,
// and a target blender on top. Everything comes from one cluster per test, so the tests hold plain
// pointers.
class AnimationNetwork : public ::testing::Test {
protected:
    void SetUp() override { ensureAnimationTestsStarted(); }

    // A fixed time: a clock that does not move.
    PTimeScaleOffsetController* fixedTime(float t) {
        // With a scale of zero the running clock adds nothing and the offset alone is the time.
        // Tests move on by writing m_offset between two evaluations, without building the network
        // again.
        auto* clock = createObjects<PTimeScaleOffsetController>(m_cluster);
        clock->m_scale = 0.0f;
        clock->m_offset = t;
        return clock;
    }
    PNode* node(const char* name, PNode* parent = nullptr) {
        auto* made = createObjects<PNode>(m_cluster);
        made->setName(name);
        if (parent != nullptr) {
            parent->addChild(*made);
        }
        return made;
    }
    // count nodes "N0".. under a root, a clip moving each from (0, i, 0) to (10, i, 2i) over one second.
    PAnimationClip* movingClip(std::uint32_t count, PNode*& root) {
        // The root is handed back through the parameter because callers need it for the scene
        // bind. Every call makes a new root whose children are again named from "N0".
        root = node("Root");
        // One key time array serves all the channels, so they are sampled at the same place.
        PAnimationChannelTimes* times = m_make.times({0.0f, 1.0f});
        PAnimationClip* clip = m_make.clip("move", {});
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name = "N" + std::to_string(i);
            node(m_names.emplace_back(name).c_str(), root);
            float f = static_cast<float>(i);
            // Two keys of three floats. At time t node i is at (10t, i, 2i * t), so at 0.5 node 2
            // is at (5, 2, 2). The y tells the nodes apart even if x agrees.
            EXPECT_EQ(clip->m_channels.pushBack(m_make.channel(m_names.back().c_str(), kKeyTranslation, times,
                                                                {0, f, 0, 10, f, 2 * f})),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
        return clip;
    }
    // A compiled set of one moving clip of that many channels.
    PAnimationSet* movingSet(std::uint32_t count, PNode*& root, PAnimationClip*& clip) {
        // The order matters: the clip has to be complete before the set that holds it is compiled.
        clip = movingClip(count, root);
        PAnimationSet* set = m_make.set({clip});
        EXPECT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        return set;
    }
    // Several samplers may play the same clip and share one clock, as the event test does. Each is
    // still a source of its own in the network.
    PAnimationController* sampler(PAnimationSet* set, PAnimationClip* clip, PTimeController* time) {
        auto* made = createObjects<PAnimationController>(m_cluster);
        made->m_animationSet = set;
        EXPECT_EQ(made->setAnimationClip(clip), Zizuz::ZE_RESULT_NO_ERROR);
        made->setTimeController(time);
        return made;
    }
    // Makes the target blender that build takes. It stands above the network's sources and is not
    // counted among them: with a single sampler below it, the instance lists one source.
    PAnimationTargetBlenderController* rootOf(PAnimationSet* set, PAnimationDataSource* top) {
        auto* made = createObjects<PAnimationTargetBlenderController>(m_cluster);
        made->m_animationSet = set;
        made->m_animDataSource = top;
        return made;
    }
    // sources and weights must have the same length, as the loop runs over sources and reads
    // weights by the same index. A null source is accepted here; the circular network test fills
    // it in later.
    PAnimationWeightedBlenderController* blender(PAnimationSet* set, std::vector<PAnimationDataSource*> sources,
                                                 std::vector<float> weights) {
        auto* made = createObjects<PAnimationWeightedBlenderController>(m_cluster);
        made->m_animationSet = set;
        // Gives the source and weight arrays their size, so it has to come before the loop writes
        // into them.
        EXPECT_EQ(made->setChildCount(static_cast<std::uint32_t>(sources.size())), Zizuz::ZE_RESULT_NO_ERROR);
        for (std::uint32_t i = 0; i < sources.size(); ++i) {
            made->m_sources[i] = sources[i];
            made->m_sourceWeights[i] = weights[i];
        }
        return made;
    }
    // Starts one evaluation and blocks until its results are in the targets. The assertion ends
    // only this function when it fails, and the calling test goes on.
    static void evaluate(PAnimationNetworkInstance& instance) {
        ASSERT_EQ(instance.startJob(), Zizuz::ZE_RESULT_NO_ERROR);
        instance.waitForJob();
    }
    // Elements 12 to 14 of the 16 hold the translation. Element 15 is not part of it.
    static const float* translationOf(const PNode* n) { return n->m_localMatrix.m_elements + 12; }

    // Declared before m_make, which is constructed from it; members are initialized in the order
    // of their declaration.
    Zizuz::PCluster m_cluster;
    AnimationBuilder m_make{m_cluster};
    // A deque, as channels are given c_str() pointers into these strings. Growing a deque at its
    // end leaves the existing strings where they are, whereas a vector could move them.
    std::deque<std::string> m_names;
};

TEST_F(AnimationNetwork, OneSamplerWritesItsNodesThroughOneSlotArray) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(3, root);
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationTargetBlenderController* top = rootOf(set, sampler(set, clip, fixedTime(0.5f)));
    // The bind looks up each target by name below this root; the job later writes to the addresses
    // found here.
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    PAnimationNetworkInstance instance;
    ASSERT_EQ(instance.build(top, binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // A lone sampler writes straight into slot array 0, whose values go to the targets, so there
    // is no second array to blend from.
    EXPECT_EQ(instance.m_slotArrays.count(), 1u);
    EXPECT_EQ(instance.m_animationDataSources.count(), 1u);
    evaluate(instance);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const float* t = translationOf(root->findChildNodeWithName(m_names[i].c_str()));
        // At 0.5, halfway between the keys, x is 5 and z is 2i * 0.5 = i.
        EXPECT_FLOAT_EQ(t[0], 5.0f) << i;
        EXPECT_FLOAT_EQ(t[1], static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(t[2], static_cast<float>(i)) << i;
    }
}

// The network is mix over live, idleBranch and other, with idle and events below idleBranch.
// idleBranch has weight zero in mix, and that must switch off everything under it except the
// firing of events.
TEST_F(AnimationNetwork, ZeroWeightInputsAreSkippedButTheirEventsFire) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(1, root);
    auto* info = createObjects<PAnimationEventInfo>(m_cluster);
    ASSERT_EQ(Zizuz::PString::assign(info->m_name.m_buffer, "Footstep_L"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(clip->m_events.m_events.resize(1), Zizuz::ZE_RESULT_NO_ERROR);
    clip->m_events.m_events[0] = PAnimationEvent();
    clip->m_events.m_events[0].m_time = 0.5f;
    clip->m_events.m_events[0].m_info = info;
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PTimeScaleOffsetController* time = fixedTime(0.25f);
    PAnimationController* live = sampler(set, clip, time);
    PAnimationController* idle = sampler(set, clip, time);
    auto* events = createObjects<PAnimationEventController>(m_cluster);
    events->m_animationSet = set;
    events->m_timeController = time;
    events->m_animationEventList = &clip->m_events;
    PAnimationController* other = sampler(set, clip, time);
    // idle has the full weight 1 inside its branch, so it can be skipped only because the zero
    // above it is carried down. events has weight zero at both levels.
    PAnimationWeightedBlenderController* idleBranch = blender(set, {idle, events}, {1.0f, 0.0f});
    PAnimationWeightedBlenderController* mix = blender(set, {live, idleBranch, other}, {1.0f, 0.0f, 1.0f});
    PAnimationNetworkInstance instance;
    RecordingProcessor processor;
    instance.setEventProcessor(&processor);
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    ASSERT_EQ(instance.build(rootOf(set, mix), binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // The first evaluation also sets the start of the next event interval: 0.25 comes back as the
    // previous time further down.
    evaluate(instance);
    // The steps run from the last entry; find the ones of the idle branch.
    PAnimationNetworkInstance::Plan* plan = instance.m_plan;
    ASSERT_NE(plan, nullptr);
    for (std::uint32_t k = 0; k < plan->m_stepCount; ++k) {
        // Steps and entries run in opposite directions: step 0 belongs to the last entry and the
        // last step to entry 0. A step without a preprocess function is one that is skipped.
        PAnimationDataSource* node = instance.m_animationDataSources[plan->m_stepCount - 1 - k].m_dataSource;
        bool skipped = node == idle || node == idleBranch || node == events;
        EXPECT_EQ(plan->steps()[k].m_preprocess == nullptr, skipped) << "step " << k;
    }
    EXPECT_TRUE(processor.m_times.empty()) << "0 to 0.25 passes no event";
    // The interval now runs from 0.25 to 0.75 and passes the event at 0.5. The same network is
    // evaluated again, so the earlier time is remembered in it.
    time->m_offset = 0.75f;
    evaluate(instance);
    ASSERT_EQ(processor.m_times.size(), 1u) << "the event source under a zero weight still fires";
    EXPECT_EQ(processor.m_times[0], 0.5f);
    EXPECT_EQ(processor.m_previous[0], 0.25f);
    EXPECT_EQ(processor.m_current[0], 0.75f);
    // Both live samplers give 7.5. Their weights add up to 2 and are divided out; without that the
    // sum would be 15.
    EXPECT_FLOAT_EQ(translationOf(root->m_firstChild)[0], 7.5f) << "weights 1 and 1 of equal samplers";
}

// Entries are worked through from the last to the first. A source used twice therefore has to
// stand behind both its users, or one of them would read it before it is written.
TEST_F(AnimationNetwork, ASharedNodeIsListedOnceAfterItsConsumers) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(1, root);
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationController* shared = sampler(set, clip, fixedTime(0.5f));
    PAnimationWeightedBlenderController* left = blender(set, {shared}, {1.0f});
    PAnimationWeightedBlenderController* right = blender(set, {shared}, {1.0f});
    PAnimationWeightedBlenderController* top = blender(set, {left, right}, {1.0f, 1.0f});
    PAnimationNetworkInstance instance;
    // Null binds with a count of zero are enough here, as only the list of sources is looked at
    // and nothing is evaluated.
    ASSERT_EQ(instance.build(rootOf(set, top), nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(instance.m_animationDataSources.count(), 4u);
    // Starts at -1, so a node missing from the list fails the checks below rather than passing for
    // entry 0.
    std::int32_t at[4] = {-1, -1, -1, -1};
    PAnimationDataSource* nodes[4] = {top, left, right, shared};
    for (std::uint32_t e = 0; e < 4; ++e) {
        for (std::uint32_t n = 0; n < 4; ++n) {
            if (instance.m_animationDataSources[e].m_dataSource == nodes[n]) {
                at[n] = static_cast<std::int32_t>(e);
            }
        }
    }
    EXPECT_EQ(at[0], 0) << "the root first";
    EXPECT_GT(at[3], at[1]);
    EXPECT_GT(at[3], at[2]);
    // The top of the network writes slot array 0, the array the targets are filled from.
    EXPECT_EQ(instance.m_animationDataSources[0].m_destSlotArray, 0u);
}

// The same network is evaluated twice: once with ample scratch, once with scratch so small that
// the slots must be worked off a few at a time. Splitting the work must not change any value.
TEST_F(AnimationNetwork, ChunkedEvaluationEqualsUnchunked) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(40, root);
    PAnimationClip* still = m_make.clip("still", {});
    // Every third node has a constant as well, 14 of the 40. Some slots thus blend two inputs and
    // the others have one, and both kinds fall into the same chunks.
    for (std::uint32_t i = 0; i < 40; i += 3) {
        m_make.constant(*still, m_names[i].c_str(), kKeyTranslation, {1, 2, 3});
    }
    PAnimationSet* set = m_make.set({clip, still});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PTimeScaleOffsetController* time = fixedTime(0.3f);
    PAnimationWeightedBlenderController* mix =
        blender(set, {sampler(set, clip, time), sampler(set, still, time)}, {1.0f, 3.0f});
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    PAnimationNetworkInstance instance;
    ASSERT_EQ(instance.build(rootOf(set, mix), binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // One array for the result and one for each of the two inputs.
    ASSERT_EQ(instance.m_slotArrays.count(), 3u);
    // Reads the translations and then zeroes them. Without the zeroing the second run could write
    // nothing and still compare equal to the first.
    auto pose = [&] {
        std::vector<float> all;
        for (PNode* n = root->m_firstChild; n != nullptr; n = n->m_next) {
            all.insert(all.end(), translationOf(n), translationOf(n) + 3);
            std::memset(n->m_localMatrix.m_elements + 12, 0, 3 * sizeof(float));
        }
        return all;
    };
    std::vector<unsigned char> scratch(1 << 16);
    // prepareJob and runJob are called directly, so the test chooses the scratch size and stays on
    // its own thread. Each run needs its own prepareJob.
    ASSERT_EQ(instance.prepareJob(), Zizuz::ZE_RESULT_NO_ERROR);
    instance.runJob(scratch.data(), static_cast<std::uint32_t>(scratch.size()));
    std::vector<float> whole = pose();
    // The input table, slot array 0 and three elements of each other array.
    std::uint32_t small = 8 * 2 + 40 * 40 + 2 * 40 * 3;
    ASSERT_EQ(instance.prepareJob(), Zizuz::ZE_RESULT_NO_ERROR);
    // The memory is the same, only the stated size differs: 16 + 1600 + 240 = 1856 bytes. At most
    // three of the 40 elements then fit at a time, so it takes at least 14 rounds.
    instance.runJob(scratch.data(), small);
    EXPECT_EQ(pose(), whole);
    // At 0.3 the key gives x = 3 with weight 1 and the constant gives 1 with weight 3, so x is 6 /
    // 4 = 1.5.
    EXPECT_FLOAT_EQ(whole[0], (3.0f + 1.0f * 3.0f) / 4.0f) << "N0 blends its key with the constant";
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty()) << "every job gives its block back";
}

// Networks that cannot be evaluated must be turned down by build, with an error code and a
// message, and must leave the instance in a state where starting it does no harm.
TEST_F(AnimationNetwork, BuildRefusesWideAndCircularNetworks) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(1, root);
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PTimeScaleOffsetController* time = fixedTime(0.0f);
    std::vector<PAnimationDataSource*> many;
    for (int i = 0; i < 33; ++i) {
        many.push_back(sampler(set, clip, time));
    }
    RecordingSink sink;
    PAnimationNetworkInstance instance;
    // A single blender with 33 inputs is too wide. All of them are valid samplers, so the count
    // alone is the reason for the refusal.
    EXPECT_EQ(instance.build(rootOf(set, blender(set, many, std::vector<float>(33, 1.0f))), nullptr, 0),
              Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_FALSE(instance.hasPlan());
    EXPECT_EQ(instance.startJob(), Zizuz::ZE_RESULT_NO_ERROR) << "a failed build is skipped";
    EXPECT_FALSE(instance.isRunning());
    // The blender cannot name itself before it exists, so it is made with a null source and then
    // pointed at itself.
    PAnimationWeightedBlenderController* loop = blender(set, {nullptr}, {1.0f});
    loop->m_sources[0] = loop;
    // The same instance is used again after the failed build. Without a check for circles,
    // following the sources of this network would never end.
    EXPECT_EQ(instance.build(rootOf(set, loop), nullptr, 0), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_FALSE(sink.lines().empty());
}

TEST_F(AnimationNetwork, StartRefusesWhatCannotBeEvaluated) {
    // 7,000 slots need more than the pool's 256 KiB of scratch.
    PAnimationClip* wide = m_make.clip("wide", {});
    ASSERT_EQ(wide->m_constantChannels.resize(7000), Zizuz::ZE_RESULT_NO_ERROR);
    // The channels have no name, and only their index tells them apart. Giving each its own index
    // yields 7000 separate slots instead of one shared slot.
    for (std::uint32_t i = 0; i < 7000; ++i) {
        wide->m_constantChannels[i].m_type = kTargetSceneNode;
        wide->m_constantChannels[i].m_index = i;
        wide->m_constantChannels[i].m_keyType = getKeyDataType(kKeyScale);
    }
    PAnimationSet* set = m_make.set({wide});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationTargetBlenderController* top = rootOf(set, sampler(set, wide, fixedTime(0)));
    PAnimationNetworkInstance instance;
    // Building succeeds: the need for scratch is checked when a job is started and not before.
    ASSERT_EQ(instance.build(top, nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    RecordingSink sink;
    // At 40 bytes an element, the size the chunk test reckons with, one slot array takes 280,000
    // bytes, and 256 KiB is 262,144.
    EXPECT_EQ(instance.startJob(), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_NE(sink.lines()[0].find("scratch"), std::string::npos);
    // A refused start must not keep a block of the ring buffer, since no job will come to give it
    // back.
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
    // A target blender without a set counts as stopped. This is looked at before the scratch size,
    // as the same oversized network now gives no error.
    top->m_animationSet = nullptr;
    EXPECT_EQ(instance.startJob(), Zizuz::ZE_RESULT_NO_ERROR) << "a stopped network is not evaluated";
    EXPECT_FALSE(instance.isRunning());
}

// Calls applyToTargets on hand-made slots, without build, plan or job. The 64-byte record is
// treated as a matrix made from its parts, the 12-byte one as raw bytes.
TEST_F(AnimationNetwork, TransformsAndValuesReachTheirRecords) {
    PAnimationSet set;
    PAnimationChannelTarget matrixTarget, memberTarget;
    nameTarget(matrixTarget, "M");
    nameTarget(memberTarget, "V", kTargetDataMember);
    ASSERT_EQ(set.m_targets.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    set.m_targets[0] = matrixTarget;
    set.m_targets[1] = memberTarget;
    ASSERT_EQ(set.m_slotArrayIndices.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
    const std::uint32_t keys[4] = {kKeyRotation, kKeyRotation, kKeyScale, kKeyTranslation};
    const std::uint32_t targets[4] = {0, 1, 0, 1};
    // Slots are sorted by key type, while applying needs all slots of one target together: the
    // rotation and scale of "M" at 0 and 1, then those of "V" at 2 and 3. This order only swaps 1
    // and 2, so it reads the same in both directions.
    const std::uint32_t nodeCentric[4] = {0, 2, 1, 3};
    for (std::uint32_t i = 0; i < 4; ++i) {
        set.m_slotArrayIndices[i] = PAnimationSlotListIndex();
        set.m_slotArrayIndices[i].m_animKeyType = getKeyDataType(keys[i]);
        set.m_slotArrayIndices[i].m_targetIndex = targets[i];
        set.m_slotArrayIndices[i].m_nodeCentricReIndex = nodeCentric[i];
    }
    float matrix[16];
    for (int i = 0; i < 16; ++i) {
        // Each element starts with a value of its own, so an element that should have been left
        // alone can be recognized afterwards.
        matrix[i] = 100.0f + static_cast<float>(i);
    }
    // One float more than the record covers. The fourth is there to show a write past the end.
    float member[4] = {-1, -1, -1, -1};
    PAnimationNetworkInstance instance;
    // Takes the place of build: the set is where the slots are matched to the records at the same
    // target index.
    instance.m_boundSet = &set;
    ASSERT_EQ(instance.m_instanceTargetNodes.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    instance.m_instanceTargetNodes[0] = PAnimationNetworkInstanceTarget();
    instance.m_instanceTargetNodes[0].m_kind = kRecordWriteBytes;
    instance.m_instanceTargetNodes[0].m_address = matrix;
    instance.m_instanceTargetNodes[0].m_byteLength = 64;
    instance.m_instanceTargetNodes[1] = PAnimationNetworkInstanceTarget();
    instance.m_instanceTargetNodes[1].m_kind = kRecordWriteBytes;
    instance.m_instanceTargetNodes[1].m_address = member;
    // Three floats. The length decides which values fit: a translation has 12 bytes, a rotation
    // 16.
    instance.m_instanceTargetNodes[1].m_byteLength = 12;
    PAnimationSlotElement output[4];
    for (PAnimationSlotElement& element : output) {
        element.clear();
    }
    // A zero rotation and a scale on the matrix; a rotation and a translation on the 12-byte member.
    output[0].m_semantic = getKeyDataType(kKeyRotation);
    // The rotation in slot 0 keeps its four zeros, which describe no rotation at all. It has to
    // count as the identity, or the scale would come out as zeros too.
    output[2].m_semantic = getKeyDataType(kKeyScale);
    output[2].m_value[0] = 2.0f;
    output[2].m_value[1] = 3.0f;
    output[2].m_value[2] = 4.0f;
    output[1].m_semantic = getKeyDataType(kKeyRotation);
    // If this rotation were written to the member, its 1 would land in the fourth float, which
    // must still hold -1.
    output[1].m_value[3] = 1.0f;
    output[3].m_semantic = getKeyDataType(kKeyTranslation);
    output[3].m_value[0] = 7.0f;
    output[3].m_value[1] = 8.0f;
    output[3].m_value[2] = 9.0f;
    PAnimationTargetBlenderController root;
    root.applyToTargets(instance, output);
    // Only the 3 by 3 part is written: 2, 3 and 4 on the diagonal and zeros around it. The fourth
    // element of each row stays, and so do 112 to 115, as there is no translation slot for "M".
    const float expected[16] = {2, 0, 0, 103, 0, 3, 0, 107, 0, 0, 4, 111, 112, 113, 114, 115};
    for (int i = 0; i < 16; ++i) {
        EXPECT_FLOAT_EQ(matrix[i], expected[i]) << "element " << i << ": identity scaled, translation kept";
    }
    EXPECT_EQ(member[0], 7.0f) << "a small record takes values of its own length, no matrix";
    EXPECT_EQ(member[2], 9.0f);
    EXPECT_EQ(member[3], -1.0f) << "nothing past its 12 bytes";
}

TEST_F(AnimationNetwork, ASmallNetworkRunsOnTheCallingThreadAndLargeOnesOnTheWorkers) {
    // One channel costs less than handing it over; past the threshold a
    // channel a step, the networks go to the pool, the first held back until
    // a second one comes.
    PNode* smallRoot = nullptr;
    PAnimationClip* smallClip = nullptr;
    PAnimationSet* smallSet = movingSet(1, smallRoot, smallClip);
    PNode* largeRoots[2] = {};
    PAnimationNetworkInstance large[2];
    for (int i = 0; i < 2; ++i) {
        PAnimationClip* clip = nullptr;
        // One sampler with one channel more than the threshold, so these networks are the smallest
        // that no longer run within add.
        PAnimationSet* set = movingSet(kAnimationWorkRunHere + 1, largeRoots[i], clip);
        // Lives for one turn of the loop only, while the instance is evaluated later. That works
        // because build writes the addresses into the instance's own records and has no need of
        // the bind afterwards.
        PAnimationChannelTargetBindScene bind(largeRoots[i]);
        PAnimationChannelTargetBind* binds[] = {&bind};
        ASSERT_EQ(large[i].build(rootOf(set, sampler(set, clip, fixedTime(0.5f))), binds, 1),
                  Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(large[i].runsHere());
    }
    PAnimationChannelTargetBindScene smallBind(smallRoot);
    PAnimationChannelTargetBind* smallBinds[] = {&smallBind};
    PAnimationNetworkInstance small;
    ASSERT_EQ(small.build(rootOf(smallSet, sampler(smallSet, smallClip, fixedTime(0.5f))), smallBinds, 1),
              Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(small.runsHere());
    // Declared after the networks it points to, so it is destroyed before them. A batch still
    // evaluates a held network when it goes away.
    PAnimationNetworkBatch batch(16);
    ASSERT_EQ(batch.add(&small), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(small.isRunning());
    EXPECT_EQ(batch.pendingCount(), 0u);
    EXPECT_FLOAT_EQ(translationOf(smallRoot->m_firstChild)[0], 5.0f) << "evaluated within add";
    // The held network is not started, yet it counts as pending, so a caller can see that there is
    // work left.
    ASSERT_EQ(batch.add(&large[0]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(batch.heldInstance(), &large[0]);
    EXPECT_FALSE(large[0].isRunning());
    EXPECT_EQ(batch.pendingCount(), 1u);
    ASSERT_EQ(batch.add(&large[1]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(batch.heldInstance(), nullptr);
    // Relies on isRunning telling that a job was started and not yet waited for. If it told
    // whether a worker is busy, a quick worker could make this fail.
    EXPECT_TRUE(large[0].isRunning()) << "handed over when the second came";
    EXPECT_TRUE(large[1].isRunning());
    EXPECT_EQ(batch.pendingCount(), 2u);
    // The node matrices may be read only after this call, which waits for both jobs.
    batch.finish();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(large[i].isRunning());
        const float* first = translationOf(largeRoots[i]->findChildNodeWithName("N0"));
        // The last name added belongs to the second large clip. Both large clips have the same
        // number of nodes, so it names the last node of either root.
        const float* last = translationOf(largeRoots[i]->findChildNodeWithName(m_names.back().c_str()));
        EXPECT_FLOAT_EQ(first[0], 5.0f) << i;
        EXPECT_FLOAT_EQ(last[0], 5.0f) << i;
        // The nodes are counted from 0, so the last of the threshold plus one nodes has the
        // threshold itself as its y.
        EXPECT_FLOAT_EQ(last[1], static_cast<float>(kAnimationWorkRunHere)) << i;
    }
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
}

TEST_F(AnimationNetwork, ALargeNetworkAloneInItsBatchRunsOnTheCallingThread) {
    // A batch of one, as a character's controller evaluates its network: the
    // pool could only add its hand-off. Its results are those of a job of
    // the pool, to the bit, and its events fire when it is added.
    PNode* root = nullptr;
    PAnimationClip* clip = nullptr;
    PAnimationSet* set = movingSet(kAnimationWorkRunHere + 1, root, clip);
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    PAnimationNetworkInstance instance;
    // 0.37 lies between the keys, so the values have to be interpolated and a difference in
    // rounding between the two paths would show.
    ASSERT_EQ(instance.build(rootOf(set, sampler(set, clip, fixedTime(0.37f))), binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // Two separate questions: runsHere asks whether add evaluates the network at once, fitsHere
    // whether this thread can evaluate it at all. This network is too large for the first and
    // passes the second.
    ASSERT_FALSE(instance.runsHere());
    ASSERT_TRUE(instance.fitsHere());
    std::vector<PNode*> nodes;
    for (PNode* child = root->m_firstChild; child != nullptr; child = child->m_next) {
        nodes.push_back(child);
    }
    ASSERT_EQ(nodes.size(), std::size_t{kAnimationWorkRunHere + 1});
    // startJob hands the work to the pool, which gives the results to compare with.
    evaluate(instance);
    std::vector<float> onWorker;
    for (PNode* node : nodes) {
        onWorker.insert(onWorker.end(), node->m_localMatrix.m_elements, node->m_localMatrix.m_elements + 16);
        // Overwrites elements 12 to 14, as std::fill stops before its end. Without this the second
        // evaluation could do nothing and still match.
        std::fill(node->m_localMatrix.m_elements + 12, node->m_localMatrix.m_elements + 15, -1.0f);
    }
    {
        PAnimationNetworkBatch batch(16);
        ASSERT_EQ(batch.add(&instance), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(batch.heldInstance(), &instance);
        // The -1 is still in place, so add only held the network and did not evaluate it.
        EXPECT_FLOAT_EQ(translationOf(nodes.front())[0], -1.0f) << "not evaluated before the batch is flushed";
        batch.finish();
        EXPECT_EQ(batch.heldInstance(), nullptr);
        EXPECT_EQ(batch.pendingCount(), 0u);
        EXPECT_EQ(batch.inFlightCount(), 0u);
    }
    EXPECT_FALSE(instance.isRunning());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        // memcmp compares the bits, with no tolerance as in a float comparison. Node n has its 16
        // floats at n * 16 in the copy.
        EXPECT_EQ(std::memcmp(nodes[n]->m_localMatrix.m_elements, &onWorker[n * 16], 16 * sizeof(float)), 0)
            << "node " << n;
    }
    // A batch dropped without finish evaluates its held network too.
    std::fill(nodes.front()->m_localMatrix.m_elements + 12, nodes.front()->m_localMatrix.m_elements + 15, -1.0f);
    {
        // Nothing else is called on this batch: its destructor at the closing brace has to
        // evaluate the held network.
        PAnimationNetworkBatch batch(16);
        ASSERT_EQ(batch.add(&instance), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_FLOAT_EQ(translationOf(nodes.front())[0], 3.7f);
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
}

TEST_F(AnimationNetwork, TheLargestNetworkRunOnTheCallingThreadWritesWhatAWorkerWrites) {
    // The largest network the batch keeps on this thread, between keys:
    // evaluated within add, then again as a job on the pool over scrambled
    // translations, every node's matrix comes out the same to the bit.
    PNode* root = nullptr;
    PAnimationClip* clip = nullptr;
    // Exactly the threshold, one channel fewer than the networks above that go to the pool. The
    // limit itself still counts as small.
    PAnimationSet* set = movingSet(kAnimationWorkRunHere, root, clip);
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    PAnimationNetworkInstance instance;
    ASSERT_EQ(instance.build(rootOf(set, sampler(set, clip, fixedTime(0.37f))), binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(instance.runsHere());
    PAnimationNetworkBatch batch(16);
    ASSERT_EQ(batch.add(&instance), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(instance.isRunning());
    EXPECT_EQ(batch.pendingCount(), 0u);
    std::vector<PNode*> nodes;
    std::vector<float> here;
    for (PNode* child = root->m_firstChild; child != nullptr; child = child->m_next) {
        nodes.push_back(child);
        // Copies the results of the calling thread before the nodes are scrambled; these are the
        // values the pool's job has to reproduce.
        here.insert(here.end(), child->m_localMatrix.m_elements, child->m_localMatrix.m_elements + 16);
    }
    ASSERT_EQ(nodes.size(), std::size_t{kAnimationWorkRunHere});
    EXPECT_FLOAT_EQ(translationOf(nodes.front())[0], 3.7f) << "evaluated within add";
    for (PNode* node : nodes) {
        std::fill(node->m_localMatrix.m_elements + 12, node->m_localMatrix.m_elements + 15, -1.0f);
    }
    // startJob uses the pool whatever the size. The choice by runsHere is made by the batch, so
    // the same small network can be forced onto a worker here.
    ASSERT_EQ(instance.startJob(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(instance.isRunning()) << "the second evaluation is a job of the pool";
    instance.waitForJob();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        EXPECT_EQ(std::memcmp(nodes[n]->m_localMatrix.m_elements, &here[n * 16], 16 * sizeof(float)), 0) << "node " << n;
    }
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
}

// Pins down when the batch starts work by itself: eight networks may gather, and the next add
// sends them off before it takes its own.
TEST_F(AnimationNetwork, TheNinthPendingInstanceStartsTheFirstEight) {
    PNode* root = nullptr;
    // Large enough to go to the workers.
    PAnimationClip* clip = movingClip(kAnimationWorkRunHere + 1, root);
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    // Held by pointer, so the instances stay where they are when the vector grows; the batch is
    // given their plain addresses.
    std::vector<std::unique_ptr<PAnimationNetworkInstance>> instances;
    for (int i = 0; i < 9; ++i) {
        instances.push_back(std::make_unique<PAnimationNetworkInstance>());
        // Without binds the jobs write to no node. The set, the clip and the nodes can thus be
        // shared, as only the counts matter here.
        ASSERT_EQ(instances.back()->build(rootOf(set, sampler(set, clip, fixedTime(0.5f))), nullptr, 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    PAnimationNetworkBatch batch(16);
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(batch.add(instances[i].get()), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(batch.pendingCount(), 8u);
    // Up to here everything is still on this thread, although each of these networks is large
    // enough for the workers.
    EXPECT_EQ(batch.inFlightCount(), 0u);
    ASSERT_EQ(batch.add(instances[8].get()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(batch.inFlightCount(), 8u);
    // The ninth is not part of the group it set off. It waits for the next flush, here the one in
    // finish.
    EXPECT_EQ(batch.pendingCount(), 1u);
    // Stopped while in flight: its job is still waited for.
    instances[0]->m_targetBlender->m_animationSet = nullptr;
    // One network has been stopped in the meantime. finish must go by the jobs it started and not
    // by the networks' present state, or that job would be left running and keep its ring buffer
    // block.
    batch.finish();
    for (const auto& instance : instances) {
        EXPECT_FALSE(instance->isRunning());
    }
    EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
}

TEST_F(AnimationNetwork, EveryJobOfTheBatchHasRunWhenItFinishes) {
    // Forty networks with a skeleton each, through several flushes and two
    // updates: each node holds its own network's value, none is left running.
    // Every other network is small enough to run on this thread between the
    // workers' jobs.
    PNode* firstRoot = nullptr;
    PAnimationClip* clip = nullptr;
    // Only the set and the clip are wanted from this helper. The nodes it makes are not bound;
    // each network below gets a skeleton of its own.
    PAnimationSet* set = movingSet(1, firstRoot, clip);
    PNode* largeRoot = nullptr;
    PAnimationClip* largeClip = nullptr;
    PAnimationSet* largeSet = movingSet(kAnimationWorkRunHere + 1, largeRoot, largeClip);
    constexpr int kInstances = 40;
    std::vector<std::unique_ptr<PAnimationNetworkInstance>> instances;
    std::vector<PTimeScaleOffsetController*> clocks;
    std::vector<PNode*> moved;
    for (int i = 0; i < kInstances; ++i) {
        PNode* root = node("Root");
        // The skeleton has a single node "N0". In the large networks the other channels find no
        // node and stay unbound, yet the network still counts as large: its work is reckoned from
        // the channels and not from what is bound.
        moved.push_back(node("N0", root));
        clocks.push_back(fixedTime(static_cast<float>(i) / kInstances));
        PAnimationChannelTargetBindScene bind(root);
        PAnimationChannelTargetBind* binds[] = {&bind};
        instances.push_back(std::make_unique<PAnimationNetworkInstance>());
        PAnimationSet* used = i % 2 == 0 ? set : largeSet;
        PAnimationClip* played = i % 2 == 0 ? clip : largeClip;
        ASSERT_EQ(instances.back()->build(rootOf(used, sampler(used, played, clocks.back())), binds, 1),
                  Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(instances.back()->runsHere(), i % 2 == 0);
    }
    for (const float shift : {0.0f, 0.5f}) {
        for (int i = 0; i < kInstances; ++i) {
            // Neighbours differ by 0.0125 in time and so by 0.125 in x, far more than the
            // tolerance below, so a value written to the wrong skeleton shows. The largest time is
            // 39 / 40 * 0.5 + 0.5 = 0.9875, still inside the clip.
            clocks[i]->m_offset = static_cast<float>(i) / kInstances * 0.5f + shift;
        }
        // A new batch for each update, while the networks are kept from the first one and not
        // built again.
        PAnimationNetworkBatch batch(16);
        for (const auto& instance : instances) {
            ASSERT_EQ(batch.add(instance.get()), Zizuz::ZE_RESULT_NO_ERROR);
        }
        batch.finish();
        for (int i = 0; i < kInstances; ++i) {
            EXPECT_FALSE(instances[i]->isRunning()) << i;
            // x runs from 0 to 10 over one second. Network 20 is at 0.25 and then 0.75, so its
            // node has to show 2.5 and then 7.5.
            EXPECT_NEAR(translationOf(moved[i])[0], 10.0f * clocks[i]->m_offset, 1e-4f) << "network " << i;
        }
        EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty());
    }
}

// clear drops the lists and records that a job reads and writes through, so it must let a started
// job finish first.
TEST_F(AnimationNetwork, ClearWaitsForItsJob) {
    PNode* root = nullptr;
    PAnimationClip* clip = movingClip(2, root);
    PAnimationSet* set = m_make.set({clip});
    ASSERT_EQ(set->compile(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    PAnimationChannelTargetBindScene bind(root);
    PAnimationChannelTargetBind* binds[] = {&bind};
    PAnimationNetworkInstance instance;
    ASSERT_EQ(instance.build(rootOf(set, sampler(set, clip, fixedTime(1.0f))), binds, 1), Zizuz::ZE_RESULT_NO_ERROR);
    // Deliberately not waited for, so that clear meets an instance with a job outstanding.
    ASSERT_EQ(instance.startJob(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(instance.isRunning());
    ASSERT_EQ(instance.clear(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(instance.isRunning());
    EXPECT_EQ(instance.m_animationDataSources.count(), 0u);
    // At time 1 the node is at the last key, x = 10. The value shows that clear let the job run to
    // its end and did not drop it.
    EXPECT_FLOAT_EQ(translationOf(root->m_firstChild)[0], 10.0f) << "the job ran before the clear";
}

TEST_F(AnimationNetwork, TheModuleStartsOnce) {
    // SetUp has started the module by now, so this is a further call even if the test runs alone.
    // It is turned down with an error code and must not set anything up twice.
    EXPECT_EQ(getUtilityAnimation().initialize(), Zizuz::ZE_RESULT_NAME_EXISTS);
}

}  // namespace
