#include "framework/app/render_utilities.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/texture_format.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/app/idle_game.h"

namespace {

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

struct FloatListCase {
    const char* text;
    std::uint32_t count;
    std::uint32_t stored;
    float values[4];
};

TEST(RenderUtilities, FloatListsStopAtTheCountOrTheTextsEnd) {
    const FloatListCase cases[] = {
        {"1.5;2;3", 2, 2, {1.5f, 2.0f}},
        {"7", 3, 1, {7.0f, 0.0f, 0.0f}},
        {" 4 , -5\t\"6e1\"", 4, 3, {4.0f, -5.0f, 60.0f, 0.0f}},
        {";;,", 2, 0, {0.0f, 0.0f}},
        {nullptr, 3, 0, {0.0f, 0.0f, 0.0f}},
        // A token is cut after 30 characters: the rest reads as the next one.
        {"0.000000000000000000000000000125", 2, 2, {1e-28f, 25.0f}},
    };
    for (const FloatListCase& c : cases) {
        float out[4] = {9.0f, 9.0f, 9.0f, 9.0f};
        EXPECT_EQ(parseFloatList(out, c.count, c.text), c.stored) << (c.text != nullptr ? c.text : "(null)");
        for (std::uint32_t i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(out[i], c.values[i]) << (c.text != nullptr ? c.text : "(null)") << " value " << i;
        }
        for (std::uint32_t i = c.count; i < 4; ++i) {
            EXPECT_EQ(out[i], 9.0f) << "values past the count stay";
        }
    }
}

TEST(RenderUtilities, ASpinWaitLastsAtLeastItsMilliseconds) {
    spinWait(0);
    const auto start = std::chrono::steady_clock::now();
    spinWait(20);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(19));
}

class RenderUtilityTargets : public ::testing::Test {
protected:
    void TearDown() override { m_cluster.releaseContents(); }

    FrameworkTest::IdleGame m_game;
    FrameworkTest::StartedRenderer m_renderer{m_game};
    Zizuz::PCluster m_cluster;
};

TEST_F(RenderUtilityTargets, ATargetOwnsItsTextureOfTheGivenSizeFormatAndSamples) {
    PRenderTarget* target =
        createRenderTarget(m_cluster, 640, 360, Zizuz::PRendering::findBuiltInTextureFormat("DEPTH24"), 0, 4);
    ASSERT_NE(target, nullptr);
    const auto* texture = static_cast<const PTexture2D*>(target->m_texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_width, 640u);
    EXPECT_EQ(texture->m_height, 360u);
    EXPECT_STREQ(texture->getFormatName(), "DEPTH24");
    EXPECT_EQ(texture->m_textureFlags & PTexture2D::kFlagAutomaticMipmaps, 0u);
    EXPECT_EQ(target->m_msaaType, 4);

    PRenderTarget* mipped =
        createRenderTarget(m_cluster, 256, 256, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 1, 1);
    ASSERT_NE(mipped, nullptr);
    EXPECT_NE(mipped->m_texture, target->m_texture);
}

TEST_F(RenderUtilityTargets, MipModesZeroAndOneTurnAutomaticMipmapsOff) {
    EXPECT_EQ(setTextureMipMode(nullptr, 0), 1);
    for (std::int32_t mode : {0, 1, 2, -1}) {
        PTexture2D texture;
        ASSERT_EQ(texture.setDimensions(64, 64, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        texture.m_textureFlags |= PTexture2D::kFlagAutomaticMipmaps;
        EXPECT_EQ(setTextureMipMode(&texture, mode), 0);
        const bool off = (texture.m_textureFlags & PTexture2D::kFlagAutomaticMipmaps) == 0;
        EXPECT_EQ(off, mode == 0 || mode == 1) << "mode " << mode;
    }
}

TEST_F(RenderUtilityTargets, ASceneOpensWithItsViewportAndASecondOneIsRefused) {
    Zizuz::PRendering::PRenderer& renderer = m_game.renderer;
    ASSERT_EQ(beginSceneWithViewport(renderer, 0x1, 10, 20, 300, 200), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderer.isInsideScene());
    EXPECT_EQ(renderer.m_viewport[0], 10);
    EXPECT_EQ(renderer.m_viewport[1], 20);
    EXPECT_EQ(renderer.m_viewport[2], 300);
    EXPECT_EQ(renderer.m_viewport[3], 200);
    EXPECT_EQ(beginSceneWithViewport(renderer, 0x1, 0, 0, 1, 1), static_cast<Zizuz::PResult>(22));
    EXPECT_EQ(renderer.m_viewport[2], 300) << "a refused scene leaves the viewport";
    EXPECT_EQ(renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
