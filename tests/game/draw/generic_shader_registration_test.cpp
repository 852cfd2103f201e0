// The game's registration of the generic shader's techniques, parameters and
// texture slots: every name at its number, and a name the shader lacks
// keeps its number as an empty entry, so later names are not shifted and
// what is asked of the missing one is skipped.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/generic_shader.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tools/cluster/generic_shader_writer.h"

namespace DrawTest {
namespace {

using namespace Zizuz::PRendering;

// Gives null both for an empty entry and for a pass without a type, so EXPECT_STREQ on a missing
// technique fails with a message instead of reading through a null pointer.
const char* techniqueName(std::int32_t n) {
    PSceneRenderPass* pass = FPrimitiveRenderer::getTechnique(n);
    return pass != nullptr && pass->m_passType != nullptr ? pass->m_passType->getName() : nullptr;
}

using GenericShaderRegistration = SpriteVulkanFixture;

TEST_F(GenericShaderRegistration, EveryNameHasItsNumber) {
    (void)FPrimitiveRenderer::terminate();
    // Built from the same table and count that the registration is checked against, so no
    // technique name is missing from this shader.
    PEffectVariant* shader = ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques, kGenericTechniqueCount);
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(FPrimitiveRenderer::initializeGame(shader), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(FPrimitiveRenderer::getTechniqueCount(), kGenericTechniqueCount);
    // A technique's number is its position in the name table. An entry lost or doubled before 16
    // or 62 would put another name there.
    EXPECT_STREQ(techniqueName(16), "PositionNormalTextureColor3DFootPrint");
    EXPECT_STREQ(techniqueName(62), "PositionTextureColor3D_Soft");
    EXPECT_EQ(FPrimitiveRenderer::getShaderParameterCount(), kGenericParameterCount);
    EXPECT_EQ(FPrimitiveRenderer::getTextureParameterCount(), kGenericTextureSlotCount);
    // Parameter 25 writes "inputMonotoneAdd"'s slot.
    const PShaderParameterDefinition* add = findMaterialParameter(shader, "inputMonotoneAdd");
    ASSERT_NE(add, nullptr);
    const float values[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The parameter is set by number, while its offset comes from a separate lookup by name. Were
    // the number registered for another parameter, the four floats would land elsewhere and the
    // 16-byte comparison would fail.
    ASSERT_EQ(FPrimitiveRenderer::setParameter(GenericParameter::kMonotoneAdd, values), Zizuz::ZE_RESULT_NO_ERROR);
    const unsigned char* bytes = FPrimitiveRenderer::getParameterBuffer()->bytes();
    EXPECT_EQ(std::memcmp(bytes + add->m_bufferLoc.m_offset, values, sizeof values), 0);
}

TEST_F(GenericShaderRegistration, AMissingNameKeepsItsNumberAndIsSkipped) {
    (void)FPrimitiveRenderer::terminate();
    std::vector<const char*> techniques(kGenericTechniques, kGenericTechniques + kGenericTechniqueCount);
    // Only the copied pointer is erased, so the shared table keeps its names. In the shader built
    // from the copy, everything after entry 5 moves down one: the technique numbered 16 sits at
    // 15, so its number cannot be taken from its place in the shader.
    techniques.erase(techniques.begin() + 5);
    PEffectVariant* partial =
        ZizuzTools::buildGenericShaderEffect(m_cluster, techniques.data(), static_cast<std::uint32_t>(techniques.size()));
    ASSERT_NE(partial, nullptr);
    // The sink must exist before initializeGame runs, because the missing name is logged during
    // registration.
    ZizuzTest::RecordingSink log;
    ASSERT_EQ(FPrimitiveRenderer::initializeGame(partial), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(log.contains(3, "shader technique \"PositionNormalTextureColor3D\" is not found"));
    ASSERT_EQ(FPrimitiveRenderer::getTechniqueCount(), kGenericTechniqueCount) << "its place is kept";
    EXPECT_EQ(FPrimitiveRenderer::getTechnique(5), nullptr);
    EXPECT_STREQ(techniqueName(4), "PositionTextureColor3D");
    EXPECT_STREQ(techniqueName(16), "PositionNormalTextureColor3DFootPrint") << "later numbers do not shift";
    // A draw with the missing technique is skipped.
    FPrimitiveRenderer::setRenderer(&m_renderer);
    FPrimitiveRenderer::setTechnique(5);
    EXPECT_EQ(FPrimitiveRenderer::drawTechnique(FPrimitiveRenderer::getPrimitiveInstance(), &m_renderer),
              Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // The selected technique is static state that outlives this test, so the empty entry must not
    // stay selected for whatever draws next.
    FPrimitiveRenderer::setTechnique(0);
}

}  // namespace
}  // namespace DrawTest
