// Screen-space reflection on the null device: its half-size targets, the
// pass type it answers for and the four passes a render records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/screen_space_reflection.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// Records what the reflection effect draws on the null device and compares target sizes, pass
// answers and bound parameters. The fixture builds the effect variant in its cluster and owns a
// fresh effect for each test; the render test makes a material from the variant, hands it to the
// effect and then reads the recorded draws back through the variant's parameters.
class ReflectionRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        // The base comes first, because the variant is built into the cluster the base class
        // holds.
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::screenSpaceReflectionEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_ssr = new PScreenSpaceReflection();
    }
    void TearDown() override {
        // Has to come before the delete, so that the commands a test recorded are dealt with while
        // the effect still exists.
        run();
        // If set-up stopped at its assertion the pointer is still null, and deleting null does
        // nothing.
        delete m_ssr;
        ZizuzTest::PostEffectFixture::TearDown();
    }

    PEffectVariant* m_variant = nullptr;
    PScreenSpaceReflection* m_ssr = nullptr;
};

TEST_F(ReflectionRecording, HalfSizeTargetsFollowInitializeAndResize) {
    // Odd sizes show the rounding: 1281 / 2 gives 640 and 721 / 2 gives 360, both rounded down.
    ASSERT_EQ(m_ssr->initialize(1281, 721), ZE_RESULT_NO_ERROR);
    for (PRenderTarget* target : {m_ssr->m_downsampledColour, m_ssr->m_downsampledDepth, m_ssr->m_downsampledResult}) {
        EXPECT_TRUE(renderTargetHasSize(target, 640, 360));
    }
    EXPECT_EQ(getTargetTexture(m_ssr->m_downsampledDepth)->m_format, findTextureFormat("R32F"));
    EXPECT_STREQ(m_ssr->m_downsampledResult->m_name, "SSR: Downsampled Result");
    // The effect itself keeps reporting the full size, not the halved one.
    EXPECT_EQ(m_ssr->getWidth(), 1281u);
    ASSERT_EQ(m_ssr->resize(3, 3), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderTargetHasSize(m_ssr->m_downsampledColour, 1, 1));
}

TEST_F(ReflectionRecording, ItAnswersForTheDeferredPassWhateverItsState) {
    PSceneRenderPassType* deferred = findOrCreateSceneRenderPassType("DeferredRender");
    // Switching the effect off does not change the answers: the pass type and the flag decide, and
    // both have to fit.
    m_ssr->m_enabled = false;
    EXPECT_TRUE(m_ssr->isActiveForPass(deferred, true));
    EXPECT_FALSE(m_ssr->isActiveForPass(deferred, false));
    EXPECT_FALSE(m_ssr->isActiveForPass(findOrCreateSceneRenderPassType("Transparent"), true));
}

TEST_F(ReflectionRecording, ARenderRecordsFourPassesAndNeedsTheNormals) {
    m_ssr->m_effectMaterial = m_variant->createMaterial(&m_cluster);
    m_ssr->m_marchStepFactor = 2.0f;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(32, 32);
    inputs.m_depth = makeTarget(32, 32, "R32F");
    // Colour and depth are set but the normals are still null, so the render is refused.
    EXPECT_EQ(m_ssr->render(m_renderer, inputs, nullptr), ZE_RESULT_INVALID_ARGUMENT) << "the normal buffer is required";
    inputs.m_normal = makeTarget(32, 32);
    ASSERT_EQ(m_ssr->render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    // Exactly four, so the refused render above left no draw in the list.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"ScreenSpaceReflectionPrePass", "DownsampleScreenSpaceReflectionDepth",
                                                              "RenderScreenSpaceReflection", "CompositeScreenSpaceReflection"}));
    const auto textureAt = [&](const ZizuzTest::RecordedDraw& draw, const char* name) {
        return valueAt<PShaderParameterCaptureBufferTexture2D>(draw, findMaterialParameter(m_variant, name)).m_texture;
    };
    EXPECT_EQ(textureAt(draws[0], "ColorBuffer"), getTargetTexture(inputs.m_colour));
    // The third draw marches over the half-size copies, while the first and last read the
    // full-size input colour.
    EXPECT_EQ(textureAt(draws[2], "ColorBuffer"), getTargetTexture(m_ssr->m_downsampledColour));
    EXPECT_EQ(textureAt(draws[2], "DownsampledDepthBuffer"), getTargetTexture(m_ssr->m_downsampledDepth));
    EXPECT_EQ(textureAt(draws[3], "ColorBuffer"), getTargetTexture(inputs.m_colour));
    EXPECT_EQ(textureAt(draws[3], "ResultBuffer"), getTargetTexture(m_ssr->m_downsampledResult));
    EXPECT_EQ(valueAt<float>(draws[2], findMaterialParameter(m_variant, "MarchStepFactor")), 2.0f);
}

}  // namespace
