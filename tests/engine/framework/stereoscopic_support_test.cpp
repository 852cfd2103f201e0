/*
 * Checks screen set-up, the release of stereo resources and the storage of debug lines, each on
 * objects built locally in the test. What they share is state across repeated use: a second set-up
 * logs nothing new, a release leaves lists empty, and a cleared line store can be filled again.
 */
#include "engine/framework/stereoscopic_support.h"

#include <gtest/gtest.h>

#include "engine/framework/debug_utils.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

TEST(StereoscopicSupport, ScreenSizeIsSetUpOnce) {
    FrameworkTest::LogCapture log;
    Zizuz::PWorldRendering::PStereoscopicSupport support;
    EXPECT_TRUE(Zizuz::PWorldRendering::setUpScreenSize(support));
    EXPECT_TRUE(Zizuz::PWorldRendering::setUpScreenSize(support));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"2:The diagonal length of the TV is 0.000000 inches\n"});
    // The width is 0 even after success, so screenSizeKnown, not a nonzero width, tells that
    // set-up has run.
    EXPECT_EQ(support.screenWidth, 0.0f);
    EXPECT_EQ(support.screenSizeKnown, 1);
}

TEST(StereoscopicSupport, ReleasingTargetsNeverCreatedEmptiesTheLists) {
    Zizuz::PWorldRendering::PStereoEyeData eyes;
    Zizuz::PWorldRendering::PStereoEyeEntry first;
    Zizuz::PWorldRendering::PStereoEyeEntry second;
    // Both entries live on the stack, so the release may unlink them but must not free them.
    first.m_next = &second;
    eyes.m_heads[3][1] = &first;
    Zizuz::PWorldRendering::StereoRenderSupport support(&eyes);
    ASSERT_EQ(support.m_firstList.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(support.m_lastList.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PWorldRendering::releaseStereoResources(support);
    EXPECT_EQ(eyes.m_heads[3][1], nullptr);
    EXPECT_EQ(first.m_next, nullptr);
    EXPECT_EQ(support.m_firstList.count(), 0u);
    EXPECT_EQ(support.m_lastList.count(), 0u);
    EXPECT_EQ(support.m_one, 1u);
    EXPECT_EQ(support.m_parameters.stereoParameters[1], 6.4f);
}

TEST(DebugUtils, LinesGoInlineThenToTheHeapAndClearFreesThem) {
    Zizuz::PFramework::PDebugUtils utils;
    EXPECT_TRUE(utils.m_autoClear);
    const Zizuz::Math::Vector4 a(1, 2, 3, 7);
    const Zizuz::Math::Vector4 colour(0.5f, 0.25f, 0.125f, 1);
    for (int i = 0; i < 3; ++i) {
        utils.drawLine(a, a, colour, colour);
        EXPECT_EQ(utils.getLineCount(), static_cast<std::uint32_t>(i + 1));
    }
    // Three lines need the heap, while the single line drawn after the clear fits inline again.
    EXPECT_TRUE(utils.usesHeap());
    // The fourth component went in as 7 and is stored as 1.
    EXPECT_EQ(utils.getLine(2).m_start[3], 1.0f);
    EXPECT_EQ(utils.getLine(0).m_startColour[2], 0.125f);
    utils.clear();
    EXPECT_EQ(utils.getLineCount(), 0u);
    EXPECT_EQ(utils.m_lines, nullptr);
    utils.drawLine(a, a, colour, colour);
    EXPECT_FALSE(utils.usesHeap());
    EXPECT_EQ(utils.getLine(0).m_start[0], 1.0f);
}

}  // namespace
