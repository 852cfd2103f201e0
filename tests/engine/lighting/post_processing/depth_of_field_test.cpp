// Depth of field on the null device: its four layer targets and the three
// passes a render records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/allocation_failure.h"
#include "engine/lighting/post_processing/depth_of_field.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// Renders are recorded on the null device, and the tests read the recorded draws back: their
// techniques, bound textures and parameter values. Each test gets a new effect with a 32 by 32
// colour and depth input. The horizontal pass reads those inputs, the vertical pass reads the
// second pair of layer targets, and the composite reads the first pair together with the original
// colour. Recorded work has to be run before the objects it uses are destroyed.
class DepthOfFieldRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::depthOfFieldEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_dof = new PDepthOfField();
        m_dof->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_inputs.m_colour = makeTarget(32, 32);
        m_inputs.m_depth = makeTarget(32, 32, "R32F");
    }
    void TearDown() override {
        // The recorded draws are run while the effect and its targets still exist; only then is
        // the effect deleted, ahead of the base fixture's own teardown.
        run();
        delete m_dof;
        ZizuzTest::PostEffectFixture::TearDown();
    }
    // Gives the texture a recorded draw had bound to the named parameter, so that passes can be
    // matched to targets by pointer.
    const PTexture2D* textureAt(const ZizuzTest::RecordedDraw& draw, const char* name) const {
        return valueAt<PShaderParameterCaptureBufferTexture2D>(draw, findMaterialParameter(m_variant, name)).m_texture;
    }

    PEffectVariant* m_variant = nullptr;
    PDepthOfField* m_dof = nullptr;
    PPostEffectInputs m_inputs;
};

TEST_F(DepthOfFieldRecording, ARenderRecordsTheTwoLayerPassesAndTheComposite) {
    m_dof->m_focusPlaneDistance = 7.5f;
    // The effect was not initialised beforehand: the render itself makes the layer targets, at the
    // size of the 32 by 32 colour input.
    ASSERT_EQ(m_dof->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_dof->m_nearTarget->m_name, "DOF Layered: Near");
    EXPECT_STREQ(m_dof->m_secondBlurTarget->m_name, "DOF Layered: Blur 2");
    EXPECT_TRUE(renderTargetHasSize(m_dof->m_blurTarget, 32, 32));
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"RenderDoFHorizontal", "RenderDoFVertical", "RenderDoFComposite"}));
    EXPECT_EQ(textureAt(draws[0], "ColorInput"), getTargetTexture(m_inputs.m_colour));
    EXPECT_EQ(textureAt(draws[0], "DepthBuffer"), getTargetTexture(m_inputs.m_depth));
    EXPECT_EQ(textureAt(draws[1], "ColorInput"), getTargetTexture(m_dof->m_secondBlurTarget));
    EXPECT_EQ(textureAt(draws[1], "NearProcessed"), getTargetTexture(m_dof->m_secondNearTarget));
    EXPECT_EQ(textureAt(draws[2], "DoFCompositeNearInput"), getTargetTexture(m_dof->m_nearTarget));
    EXPECT_EQ(textureAt(draws[2], "DoFCompositeBlurInput"), getTargetTexture(m_dof->m_blurTarget));
    EXPECT_EQ(textureAt(draws[2], "DoFCompositeColorInput"), getTargetTexture(m_inputs.m_colour));
    EXPECT_EQ(valueAt<float>(draws[0], findMaterialParameter(m_variant, "FocusPlaneDistance")), 7.5f);
    // The test sets only the focus plane distance, so this value and the next are the effect's
    // defaults.
    EXPECT_EQ(valueAt<float>(draws[0], findMaterialParameter(m_variant, "FocusRange")), 2.0f);
    EXPECT_EQ(valueAt<float>(draws[0], findMaterialParameter(m_variant, "FocusBlurRange")), 0.5f);
}

TEST_F(DepthOfFieldRecording, ADepthInputIsNeededButACubeMapColourStillRenders) {
    PPostEffectInputs withoutDepth = m_inputs;
    withoutDepth.m_depth = nullptr;
    EXPECT_EQ(m_dof->render(m_renderer, withoutDepth, nullptr), ZE_RESULT_INVALID_ARGUMENT);
    // The missing depth is refused before anything is recorded, so no half-finished set of passes
    // is left behind.
    EXPECT_TRUE(recordedDraws().empty());
    PTextureCubeMap cube;
    PRenderTarget cubeTarget(&cube);
    cubeTarget.m_kind = PRenderTargetBase::kKindCubeMap;
    PPostEffectInputs cubeInputs = m_inputs;
    cubeInputs.m_colour = &cubeTarget;
    EXPECT_EQ(m_dof->render(m_renderer, cubeInputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedDraws().size(), 3u);
    // The cube map and its target are locals that are gone before TearDown runs, so the draws
    // using them are run here. The target is then detached while its texture still exists.
    run();
    cubeTarget.detachFromTexture();
}

TEST_F(DepthOfFieldRecording, ResizeKeepsTheFourTargetsAtTheOutputSize) {
    // A size of 0 by 0 stands for the back buffer's size.
    ASSERT_EQ(m_dof->initialize(0, 0), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderTargetHasSize(m_dof->m_nearTarget, ZizuzTest::kBackBufferWidth, ZizuzTest::kBackBufferHeight));
    ASSERT_EQ(m_dof->resize(100, 50), ZE_RESULT_NO_ERROR);
    for (PRenderTarget* target : {m_dof->m_nearTarget, m_dof->m_secondNearTarget, m_dof->m_blurTarget, m_dof->m_secondBlurTarget}) {
        EXPECT_TRUE(renderTargetHasSize(target, 100, 50));
    }
    EXPECT_EQ(m_dof->getWidth(), 100u);
}

// Every allocation of initialisation failed in turn: a target that cannot be
// made gives 9, the other targets are still made, none is named and the size
// is not kept; the third target's failure is among them.
TEST_F(DepthOfFieldRecording, ATargetThatCannotBeMadeGivesNineAndKeepsNoSize) {
    bool thirdFailed = false;
    std::uint32_t failures = 0;
    for (std::uint32_t n = 1; n < 400; ++n) {
        // The effect is constructed before the failure is armed, so only allocations made inside
        // initialize are counted.
        auto* dof = new PDepthOfField();
        FailNthAllocationOnThisThread(n);
        const PResult result = dof->initialize(48, 40);
        // Passing 0 disarms the failure. A result other than 0 means it was still pending:
        // initialize made fewer than n allocations, and the loop has covered them all.
        if (FailNthAllocationOnThisThread(0) != 0) {
            // Past the last allocation: nothing failed.
            ASSERT_EQ(result, ZE_RESULT_NO_ERROR);
            EXPECT_EQ(dof->getWidth(), 48u);
            EXPECT_STREQ(dof->m_blurTarget->m_name, "DOF Layered: Blur");
            delete dof;
            break;
        }
        ++failures;
        EXPECT_EQ(result, ZE_RESULT_UNKNOWN_ERROR) << "allocation " << n;
        EXPECT_FALSE(dof->isInitialized());
        EXPECT_EQ(dof->getWidth(), 0u);
        std::uint32_t missing = 0;
        for (PRenderTarget* target : {dof->m_nearTarget, dof->m_secondNearTarget, dof->m_blurTarget, dof->m_secondBlurTarget}) {
            missing += target == nullptr ? 1 : 0;
            if (target != nullptr) {
                EXPECT_STREQ(target->m_name, "Unnamed") << "allocation " << n;
            }
        }
        // Whichever allocation fails, it costs exactly one target.
        EXPECT_EQ(missing, 1u) << "allocation " << n << ": the targets after the failed one are still made";
        // A missing third target next to an existing fourth shows that initialize goes on after
        // the failure instead of stopping there.
        thirdFailed = thirdFailed || (dof->m_blurTarget == nullptr && dof->m_secondBlurTarget != nullptr);
        delete dof;
    }
    // Four targets need at least one allocation each, so fewer failures would mean that the loop
    // ended too early.
    EXPECT_GE(failures, 4u);
    EXPECT_TRUE(thirdFailed);
}

}  // namespace
