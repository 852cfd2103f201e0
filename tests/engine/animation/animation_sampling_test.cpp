// The sampler's key search against a brute-force search, its interpolation
// modes, and the blend rules of the weighted and additive blenders.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "tests/engine/animation/animation_test_support.h"

namespace {

using namespace Zizuz::PAnimation;

// Holds when the key is one the sampler may pick for t: the last key not
// after t (or the one before it when t is a key's time), key 0 before all.
bool acceptable(const std::vector<float>& times, std::uint32_t key, float t) {
    // This test comes first because the lines below index the vector. It also rejects every key of
    // an empty vector, so times[0] exists afterwards.
    if (key >= times.size()) {
        return false;
    }
    if (t < times[0]) {
        return key == 0;
    }
    // Both comparisons include equality, so a time that falls on a key accepts two answers. With
    // times 1, 2, 3 and t = 2, key 1 passes as 2 <= 2 <= 3 and key 0 passes as 1 <= 2 <= 2. The
    // last key has no upper bound.
    return times[key] <= t && (key + 1 == times.size() || t <= times[key + 1]);
}

TEST(AnimationSampling, KeySearchAgreesWithBruteForce) {
    // A fixed seed repeats the same sequence on each run, so a failing probe can be reproduced.
    std::mt19937 random(17);
    for (std::uint32_t width = 1; width <= 4; ++width) {
        // The counts include ones below the width and ones it does not divide, such as 1 and 7
        // keys at width 4, where a search in groups of that width meets a partial group.
        for (std::uint32_t keys : {1u, 2u, 7u, 9u, 33u, 100u, 500u}) {
            std::vector<float> times(keys);
            float t = 0.0f;
            for (float& time : times) {
                // Each step is at least 0.01, which keeps the times strictly ascending and free of
                // duplicates.
                t += 0.01f + std::uniform_real_distribution<float>(0.0f, 0.2f)(random);
                time = t;
            }
            // Here t is the time of the last key, so the range reaches one unit past it, and its
            // lower end of -1 lies before the first key, whose time is at least 0.01.
            std::uniform_real_distribution<float> anywhere(-1.0f, t + 1.0f);
            // The upper bound is inclusive, so cached keys run up to three past the key count:
            // with 7 keys the cache may be 0 to 10. The search has to cope with a cached key that
            // no longer exists.
            std::uniform_int_distribution<std::uint32_t> anyKey(0, keys + 3);
            for (int probe = 0; probe < 400; ++probe) {
                std::uint32_t cache = anyKey(random);
                // Every fifth probe, 80 of the 400, lands exactly on a key, which random times
                // would almost never do. The modulo brings an index beyond the end back into
                // range.
                float at = probe % 5 == 0 ? times[anyKey(random) % keys] : anywhere(random);
                std::uint32_t found = searchKey(times.data(), keys, cache, at, width);
                ASSERT_TRUE(acceptable(times, found, at))
                    << "width " << width << " keys " << keys << " cache " << cache << " t " << at << " found "
                    << found;
            }
            // The cache points to the middle and the answer is at the start, so the search has to
            // go backwards; the next check starts at key 0 and has to reach the end.
            EXPECT_EQ(searchKey(times.data(), keys, keys / 2, times[0] - 1.0f, width), 0u) << "before every key";
            EXPECT_EQ(searchKey(times.data(), keys, 0, t + 1.0f, width), keys - 1) << "after every key";
        }
    }
}

TEST(AnimationSampling, InterpolationModes) {
    const float a[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float b[4] = {1.0f, 2.0f, 3.0f, 5.0f};
    float out[4] = {};
    // Component 1 is 0 + 0.25 x 2 = 0.5 and component 3 is 1 + 0.25 x 4 = 2. The result is not
    // normalised in this mode.
    interpolateKeys(a, b, 0.25f, kInterpLinear, 4, out);
    EXPECT_FLOAT_EQ(out[1], 0.5f);
    EXPECT_FLOAT_EQ(out[3], 2.0f);
    interpolateKeys(a, b, 0.9f, kInterpStep, 4, out);
    EXPECT_FLOAT_EQ(out[0], 0.0f) << "a step holds the earlier key";

    // q and -q: the shorter way gives q itself, never a zero quaternion.
    const float q[4] = {0.0f, 0.0f, std::sin(0.3f), std::cos(0.3f)};
    const float minusQ[4] = {-q[0], -q[1], -q[2], -q[3]};
    // The dot product of the two keys is -1. A plain average would give four zeros, which have no
    // length to normalise by, so one key must be negated before mixing.
    interpolateKeys(q, minusQ, 0.5f, kInterpRotation, 4, out);
    float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    EXPECT_NEAR(length, 1.0f, 1e-5f);
    // q and -q are the same rotation, so either sign is accepted.
    EXPECT_NEAR(std::fabs(out[2]), q[2], 1e-5f);
    // Far apart keys take the spherical path: halfway between 0 and 120 degrees is 60.
    const float zero[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // A quaternion stores half the angle: 1.0471976 is 60 degrees for a turn of 120 about z, and
    // the expected 0.5235988 is 30 degrees for a turn of 60.
    const float turned[4] = {0.0f, 0.0f, std::sin(1.0471976f), std::cos(1.0471976f)};
    interpolateKeys(zero, turned, 0.5f, kInterpRotation, 4, out);
    EXPECT_NEAR(out[2], std::sin(0.5235988f), 1e-5f);
    EXPECT_NEAR(out[3], std::cos(0.5235988f), 1e-5f);
}

TEST(AnimationSampling, WeightedBlendRules) {
    const float one[4] = {1.0f, 0, 0, 0};
    const float three[4] = {3.0f, 0, 0, 0};
    const float* values[] = {one, three};
    float out[4] = {};
    const float weights[] = {1.0f, 3.0f};
    // The weights are divided by their sum: (1 x 1 + 3 x 3) / 4 = 2.5.
    ASSERT_TRUE(blendWeighted(values, weights, 2, kInterpLinear, out));
    EXPECT_FLOAT_EQ(out[0], 2.5f);
    const float zeros[] = {0.0f, 0.0f};
    EXPECT_FALSE(blendWeighted(values, zeros, 2, kInterpLinear, out)) << "no weight, no value";
    const float q[4] = {0.0f, 0.6f, 0.0f, 0.8f};
    const float minusQ[4] = {-0.0f, -0.6f, -0.0f, -0.8f};
    const float* rotations[] = {q, minusQ};
    const float equal[] = {1.0f, 1.0f};
    // Without the flip, 0.6 and -0.6 would cancel out. With it the mean is (0.6 + 0.6) / 2 = 0.6.
    ASSERT_TRUE(blendWeighted(rotations, equal, 2, kInterpRotation, out));
    EXPECT_FLOAT_EQ(out[1], 0.6f) << "the second is flipped into the first's hemisphere";
    EXPECT_FLOAT_EQ(out[3], 0.8f);
    const float a[4] = {1, 0, 0, 0}, b[4] = {2, 0, 0, 0}, c[4] = {3, 0, 0, 0};
    const float* steps[] = {a, b, c};
    const float stepWeights[] = {0.5f, 0.7f, 0.7f};
    // A step blend picks one source and does not mix. The weight 0.7 occurs at indices 1 and 2,
    // and the earlier one wins, which gives b's 2.
    ASSERT_TRUE(blendWeighted(steps, stepWeights, 3, kInterpStep, out));
    EXPECT_FLOAT_EQ(out[0], 2.0f) << "the first of the largest weights";
    EXPECT_FALSE(blendWeighted(steps, stepWeights, 3, 7, out)) << "an unknown mode produces nothing";
}

TEST(AnimationSampling, AdditiveBlendRules) {
    const float base[4] = {1, 0, 0, 0};
    const float layer[4] = {2, 0, 0, 0};
    const float* layers[] = {layer};
    const float half[] = {0.5f};
    float out[4] = {};
    // Layers are added on top and the weights are not normalised: 1 x 1 + 2 x 0.5 = 2, where a
    // division by the weight sum of 1.5 would give about 1.33.
    ASSERT_TRUE(blendAdditive(base, 1.0f, layers, half, 1, kInterpLinear, out));
    EXPECT_FLOAT_EQ(out[0], 2.0f);
    ASSERT_TRUE(blendAdditive(nullptr, 1.0f, layers, half, 1, kInterpLinear, out));
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "an absent base counts as zero";
    const float turn[4] = {0.0f, 0.0f, std::sin(0.4f), std::cos(0.4f)};
    const float identity[4] = {0, 0, 0, 1};
    const float* turns[] = {turn};
    const float none[] = {0.0f};
    ASSERT_TRUE(blendAdditive(identity, 1.0f, turns, none, 1, kInterpRotation, out));
    EXPECT_FLOAT_EQ(out[3], 1.0f) << "a layer of weight 0 adds the identity";
    const float full[] = {1.0f};
    const float baseTurn[4] = {std::sin(0.2f), 0.0f, 0.0f, std::cos(0.2f)};
    // The two turns are about different axes, so the order of the product shows. The y component
    // tells the orders apart: with the base on the left it would have the opposite sign.
    ASSERT_TRUE(blendAdditive(baseTurn, 1.0f, turns, full, 1, kInterpRotation, out));
    // turn x baseTurn with the layer on the left.
    EXPECT_NEAR(out[0], turn[3] * baseTurn[0], 1e-6f);
    EXPECT_NEAR(out[1], turn[2] * baseTurn[0], 1e-6f);
    EXPECT_NEAR(out[2], turn[2] * baseTurn[3], 1e-6f);
}

TEST(AnimationSampling, BlenderSettersKeepSourcesAndWeightsTogether) {
    ZizuzTest::ensureAnimationTestsStarted();
    PAnimationSet set;
    PAnimationSet other;
    PAnimationWeightedBlenderController blender;
    PAnimationController controller;
    // The blender has no set and no children yet, and the answer is insufficient data, not an
    // index out of range.
    EXPECT_EQ(blender.setSource(0, &controller), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    blender.m_animationSet = &set;
    controller.m_animationSet = &other;
    ASSERT_EQ(blender.setChildCount(2), Zizuz::ZE_RESULT_NO_ERROR);
    // The slot exists now, but the controller belongs to another set. A source has to share the
    // blender's set.
    EXPECT_EQ(blender.setSource(0, &controller), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    controller.m_animationSet = &set;
    // With the sets matching, only the index is left to refuse: two children allow 0 and 1.
    EXPECT_EQ(blender.setSource(2, &controller), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    ASSERT_EQ(blender.setSource(1, &controller), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(blender.setWeight(1, 0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(blender.setWeight(2, 0.5f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    // Growing keeps the entries already there and adds null sources with weight 0. Both arrays
    // have to change length together, since one index addresses a source and its weight.
    ASSERT_EQ(blender.setChildCount(4), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(blender.m_sources.count(), 4u);
    ASSERT_EQ(blender.m_sourceWeights.count(), 4u);
    EXPECT_EQ(blender.m_sources[1], &controller);
    EXPECT_EQ(blender.m_sourceWeights[1], 0.5f);
    EXPECT_EQ(blender.m_sources[3], nullptr);
    EXPECT_EQ(blender.m_sourceWeights[3], 0.0f);
    PAnimationTargetBlenderController root;
    EXPECT_EQ(root.getChild(1), nullptr);
    // The root has not been given a set, so it refuses a source just as the weighted blender did
    // at the start.
    EXPECT_EQ(root.setSource(&blender), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
}

}  // namespace
