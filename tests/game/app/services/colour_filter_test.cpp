/*
 * Checks ColourFilter on its own, without an application or a renderer. The first test calls the
 * static easing function directly; the second drives one filter object through a jump, a timed
 * change and a reset. That second test is one sequence: later expectations rest on the colour and
 * time that earlier calls left behind.
 */
#include "game/app/services/colour_filter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Curve 1 is t squared and curve 2 its mirror. Curve 5 holds 0 until t reaches 1. The numbers 6,
// 7, 12 and -1 give the same cosine ease as 0.
TEST(ColourFilter, CurvesAsATable) {
    const struct {
        std::int32_t curve;
        float t;
        float eased;
    } cases[] = {
        {1, 0.5f, 0.25f},  {2, 0.5f, 0.75f},  {4, 0.25f, 0.353553f}, {4, 0.75f, 0.646447f}, {5, 0.99f, 0.0f},
        {5, 1.0f, 1.0f},   {0, 0.25f, 0.146447f}, {3, 0.5f, 0.5f},   {6, 0.25f, 0.146447f}, {7, 0.75f, 0.853553f},
        {12, 0.25f, 0.146447f}, {-1, 0.25f, 0.146447f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ColourFilter::ease(c.curve, c.t), c.eased, 1e-5f) << c.curve << " at " << c.t;
    }
}

TEST(ColourFilter, EasesFromWhereItIsOrJumps) {
    ColourFilter filter;
    EXPECT_FLOAT_EQ(filter.current()[1], 0.3f) << "the cleared default";
    EXPECT_FLOAT_EQ(filter.current()[3], 1.0f);

    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    filter.set(ColourFilter::kImageCloudNoise, ColourFilter::kBlendAdditive, red, 0.0f, 1);
    EXPECT_FLOAT_EQ(filter.start()[0], 1.0f) << "duration 0: at once";
    EXPECT_FLOAT_EQ(filter.current()[3], 0.5f);
    EXPECT_EQ(filter.imageKind(), 1);
    EXPECT_EQ(filter.blendKind(), 1);

    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    filter.set(0, 0, clear, 2.0f, 1);
    EXPECT_FLOAT_EQ(filter.start()[3], 0.5f) << "from the present value";
    EXPECT_FLOAT_EQ(filter.update(1.0f), 0.5f - 0.5f * 0.25f) << "square curve at half time";
    // The step overshoots: 1 + 5 seconds against a duration of 2, so the elapsed time is held at
    // 2.
    EXPECT_FLOAT_EQ(filter.update(5.0f), 0.0f) << "stops at the end";
    EXPECT_FLOAT_EQ(filter.elapsed(), 2.0f);
    EXPECT_FALSE(filter.isOn());
    filter.update(1.0f);
    EXPECT_FLOAT_EQ(filter.current()[0], 0.0f) << "nothing moves once done";

    filter.reset();
    EXPECT_EQ(filter.imageKind(), 0);
    EXPECT_FLOAT_EQ(filter.current()[2], 0.5f);
    EXPECT_FLOAT_EQ(filter.duration(), 0.0f);
}

}  // namespace
