// Motion blur on the null device: its targets, the reprojection matrix it
// builds frame by frame and the pass it records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/motion_blur.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

using ZizuzTest::kStoredInverted;

// The tests drive a PMotionBlur through render() on a recording renderer and read the technique
// and matrix of its draw from the command list. SetUp gives it a material, 32 by 32 colour and
// depth inputs and a camera away from the origin. The effect keeps the previous view between
// renders, so the order of frames is part of each result; run() between two renders clears the
// list without touching that state.
class MotionBlurRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::motionBlurEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_blur = new PMotionBlur();
        m_blur->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_inputs.m_colour = makeTarget(32, 32);
        m_inputs.m_depth = makeTarget(32, 32, "R32F");
        // Replaces the base fixture's projection. With 1.5 in place of 1.0 the first two diagonal
        // elements differ, so a scale taken from the wrong column would show.
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.9f, 1.5f, 0.5f, 50.0f);
        m_camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(1.0f, -2.0f, -6.0f)));
        m_renderer.setCamera(&m_camera, 0);
    }
    void TearDown() override {
        run();
        // The effect is a plain heap object outside the clusters. It goes after its draws have run
        // and before the base tear-down releases the material and targets it points to; if SetUp
        // stopped early it is null and delete does nothing.
        delete m_blur;
        ZizuzTest::PostEffectFixture::TearDown();
    }

    PEffectVariant* m_variant = nullptr;
    PMotionBlur* m_blur = nullptr;
    PPostEffectInputs m_inputs;
};

TEST_F(MotionBlurRecording, TwoStillFramesLeaveTheProjectionScaledByItsInverseDiagonal) {
    ASSERT_EQ(m_blur->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NO_ERROR);
    // Starts a new list, so the single draw found below belongs to the second frame, the first
    // whose previous view equals its current one.
    run();
    ASSERT_EQ(m_blur->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_technique, "RenderCameraMotionBlur");
    const Math::Matrix4& p = m_camera.m_projectionMatrix;
    // With equal views the step from view to previous view cancels out and the projection remains.
    // Columns 0 and 1 are divided by their own diagonal element, so (0, 0) becomes p00 / p00 = 1;
    // column 2 changes sign and column 3 stays.
    Math::Matrix4 expected = p;
    expected.m_columns[0] = p.getCol(0) * (1.0f / p.getElem(0, 0));
    expected.m_columns[1] = p.getCol(1) * (1.0f / p.getElem(1, 1));
    expected.m_columns[2] = p.getCol(2) * -1.0f;
    const PShaderParameterDefinition* matrix = findMaterialParameter(m_variant, "ViewToPreviousViewProjection");
    // The sixteen floats are stored column after column: element 6 is column 6 / 4 = 1, row 6 % 4
    // = 2.
    for (std::uint32_t element = 0; element < 16; ++element) {
        EXPECT_NEAR(valueAt<float>(draws[0], matrix, element), expected.getElem(element / 4, element % 4), 1e-5f)
            << "column " << element / 4 << ", row " << element % 4;
    }
    EXPECT_EQ(valueAt<float>(draws[0], findMaterialParameter(m_variant, "VelocityScale")), 10.0f);
}

TEST_F(MotionBlurRecording, WithoutACameraNothingIsRecordedAndTheMatricesStay) {
    ASSERT_EQ(m_blur->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NO_ERROR);
    run();
    // Copied by value after a good frame, so the refused render has real state that it could
    // disturb. The comparison below is exact because the matrices must not be written at all.
    const Math::Matrix4 view = m_blur->m_previousView;
    const Math::Matrix4 reprojection = m_blur->m_viewToPrevious;
    m_renderer.setCamera(nullptr, 0);
    EXPECT_EQ(m_blur->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_TRUE(recordedDraws().empty());
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(m_blur->m_previousView.getElem(column, row), view.getElem(column, row));
            EXPECT_EQ(m_blur->m_viewToPrevious.getElem(column, row), reprojection.getElem(column, row));
        }
    }
}

TEST_F(MotionBlurRecording, TheInvertedTechniqueFollowsTheOutputOnly) {
    PRenderTarget* output = makeTarget(32, 32);
    output->m_renderTargetFlags |= kStoredInverted;
    ASSERT_EQ(m_blur->render(m_renderer, m_inputs, output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"RenderCameraMotionBlurInverted"});
    // recordedTechniques returns the whole list, so the first draw has to be gone before the
    // second comparison.
    run();
    // Now the input carries the flag and the output is null; the plain technique shows that the
    // input's flag plays no part in the choice.
    m_inputs.m_colour->m_renderTargetFlags |= kStoredInverted;
    ASSERT_EQ(m_blur->render(m_renderer, m_inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"RenderCameraMotionBlur"});
}

TEST_F(MotionBlurRecording, TargetsAreMadeOnceAndInputsMustBeTwoDimensional) {
    ASSERT_EQ(m_blur->initialize(40, 20), ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_blur->m_velocityTarget, nullptr);
    EXPECT_EQ(getTargetTexture(m_blur->m_velocityTarget)->m_format, findTextureFormat("RG16F"));
    EXPECT_TRUE(renderTargetHasSize(m_blur->m_colourTarget, 40, 20));
    // A second initialize is refused and the size stays 40; a new size goes through resize, which
    // also resizes the targets. CountingEffect in the framework tests, which uses the base
    // initialize, accepts repeated calls.
    EXPECT_EQ(m_blur->initialize(80, 80), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_blur->getWidth(), 40u);
    ASSERT_EQ(m_blur->resize(10, 12), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderTargetHasSize(m_blur->m_velocityTarget, 10, 12));
    PPostEffectInputs withoutDepth = m_inputs;
    // The effect is initialised by now, so the refusal comes from the missing depth input alone.
    withoutDepth.m_depth = nullptr;
    EXPECT_EQ(m_blur->render(m_renderer, withoutDepth, nullptr), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_TRUE(recordedDraws().empty());
}

}  // namespace
