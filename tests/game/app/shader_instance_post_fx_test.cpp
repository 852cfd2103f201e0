// The post-effect shader instance over an effect holding some of the
// post-effect parameters: three variants with their own buffers and mesh
// instances, parameter writes that reach only the owning variant and only
// slots that fit, texture bindings with the chosen sampler state, and the
// kind + 38 of a parameter that holds no texture.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "game/app/shader_instance_post_fx.h"
#include "tests/engine/core/recording_sink.h"
#include "tools/cluster/fixture_objects.h"

namespace {

using namespace Zizuz::PRendering;

// The slots lie back to back: 32 + 24 = 56, 56 + 16 = 72, 72 + 24 = 96 and 96 + 24 = 120, which is
// exactly kBufferBytes. Changing an offset or one of the sizes given in SetUp without the others
// makes slots overlap or pushes the last one past the end of the buffer.
constexpr std::uint16_t kColorBuffer = 32;
constexpr std::uint16_t kCommonParams = 56;
constexpr std::uint16_t kLinearWrap = 72;
constexpr std::uint16_t kPointClamp = 96;
// A 16-byte slot here would end at 216, far beyond the 120 bytes of the buffer.
constexpr std::uint16_t kOutside = 200;
constexpr std::uint32_t kBufferBytes = 120;

// Builds an effect by hand with one variant and five parameter definitions, but leaves m_postFx
// uninitialized, so each test can still change the variant, or pass none, before it calls
// initialize.
class PostFxInstance : public ::testing::Test {
protected:
    // The ASSERT macros return from this function on failure, and gtest then skips the test body,
    // so a test can rely on m_variant and its definitions being complete.
    void SetUp() override {
        auto* effect = ZizuzTools::make<PEffect>(m_cluster);
        Zizuz::PClassDescriptor* variantClass = PEffectVariant::getStaticClassDescriptor();
        Zizuz::PInstanceList* list = m_cluster.allocateInstances(1, variantClass, 0);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(effect->m_effectVariants.resize(1), Zizuz::ZE_RESULT_NO_ERROR);
        // The variant is constructed in place in storage that belongs to the cluster, so nothing
        // here deletes it, and the pointer is good only until the cluster releases its contents.
        m_variant = ::new (variantClass->objectStart(list->m_firstInstance)) PEffectVariant(effect);
        effect->m_effectVariants[0] = m_variant;
        ASSERT_EQ(m_variant->m_tweakableShaderParameterDefinitions.resize(5), Zizuz::ZE_RESULT_NO_ERROR);
        PShaderParameterDefinition* d = m_variant->m_tweakableShaderParameterDefinitions.m_els;
        ASSERT_TRUE(ZizuzTools::defineParameter(d[0], "ColorBuffer", kCaptureTexture2D, kShaderDataTypeNone, kColorBuffer, 24));
        ASSERT_TRUE(ZizuzTools::defineParameter(d[1], "CommonParams", kCaptureConstantBuffer, kShaderDataTypeNone,
                                                kCommonParams, 16));
        ASSERT_TRUE(ZizuzTools::defineParameter(d[2], "LinearWrapSamplerState", kCaptureSampler, kShaderDataTypeNone,
                                                kLinearWrap, 24));
        ASSERT_TRUE(ZizuzTools::defineParameter(d[3], "PointClampSamplerState", kCaptureSampler, kShaderDataTypeNone,
                                                kPointClamp, 24));
        // A slot past the end of the buffer: never written.
        ASSERT_TRUE(ZizuzTools::defineParameter(d[4], "ToneFactor", 0, 3, kOutside, 16));
        // This size is what puts the fifth definition outside the buffer; with 216 or more its
        // slot would fit.
        m_variant->m_tweakableParameterBufferSize = kBufferBytes;
    }
    // The instance goes first, while the cluster it was initialized with still has its contents. A
    // test that has already released it comes through here again, so a second release has to be
    // harmless, and its result is not checked.
    void TearDown() override {
        (void)m_postFx.release();
        m_cluster.releaseContents();
    }
    // Follows the variant's material to its parameter buffer without null checks, so it may be
    // called only between a successful initialize and release.
    const unsigned char* bytesOf(std::uint32_t n) const {
        return m_postFx.getVariant(n).m_material->m_parameterBuffer->bytes();
    }

    // Members are destroyed in reverse order, so m_postFx goes before the cluster. Keep the
    // cluster declared first.
    Zizuz::PCluster m_cluster;
    PEffectVariant* m_variant = nullptr;
    ShaderInstancePostFX m_postFx;
};

// Walks one instance through its whole life: initialize, inspect the three variants, write a
// parameter, bind textures, release. The later steps use the mesh instances gathered in the first
// loop, since a mesh instance is the key by which a write finds its variant.
TEST_F(PostFxInstance, ThreeVariantsWithTheirOwnBuffersAndBindings) {
    ASSERT_EQ(m_postFx.initialize(&m_cluster, m_variant), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_postFx.isInitialized());
    // Sampler states: linear/point by parity, clamped then wrapped.
    EXPECT_EQ(m_postFx.getSamplerState(0).m_minFilter, 1);
    EXPECT_EQ(m_postFx.getSamplerState(1).m_magFilter, 0);
    // States 0 and 1 carry wrap value 2 and states 2 and 3 carry 1, so state 2 is the linear
    // wrapped one that the LinearWrapSamplerState record must point at further down.
    EXPECT_EQ(m_postFx.getSamplerState(0).m_wrapS, 2);
    EXPECT_EQ(m_postFx.getSamplerState(3).m_wrapT, 1);
    PMeshInstance* instances[3] = {};
    for (std::uint32_t n = 0; n < 3; ++n) {
        const ShaderInstancePostFX::Variant& variant = m_postFx.getVariant(n);
        ASSERT_NE(variant.m_material, nullptr) << n;
        instances[n] = variant.m_meshInstance;
        ASSERT_NE(instances[n], nullptr) << n;
        ASSERT_EQ(variant.m_mesh.m_meshSegments.count(), 1u);
        // The first two variants draw three vertices and the third draws four.
        EXPECT_EQ(variant.m_mesh.m_meshSegments[0].m_vertexData[0].m_elementCount, n < 2 ? 3u : 4u);
        EXPECT_NE(variant.m_parameters[0], nullptr);
        EXPECT_EQ(variant.m_parameters[2], nullptr) << "GlareBuffer is not in the effect";
        // No definition in the effect matches sampler 0, so its entry stays null rather than
        // making initialize fail; sampler 1 is one the effect does define.
        EXPECT_EQ(variant.m_samplers[0], nullptr);
        EXPECT_NE(variant.m_samplers[1], nullptr);
        // The sampler parameters the variant has point at their states.
        PShaderParameterCaptureBufferSampler record;
        // The record is copied out because the buffer is plain bytes; reading it through a cast
        // pointer would depend on alignment and aliasing.
        std::memcpy(&record, bytesOf(n) + kLinearWrap, sizeof record);
        EXPECT_EQ(record.m_parameterType, kCaptureSampler);
        EXPECT_EQ(record.m_samplerState, &m_postFx.getSamplerState(2));
    }

    // A parameter write reaches the owning variant only.
    const float common[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    // Parameter 10 is CommonParams, and the four floats fill its 16-byte slot exactly.
    m_postFx.setParameter(10, instances[1], common);
    EXPECT_EQ(std::memcmp(bytesOf(1) + kCommonParams, common, sizeof common), 0);
    EXPECT_NE(std::memcmp(bytesOf(0) + kCommonParams, common, sizeof common), 0);
    // Another mesh instance, a missing parameter or a slot that does not fit: nothing.
    PMeshInstance stranger;
    m_postFx.setParameter(10, &stranger, common);
    m_postFx.setParameter(11, instances[0], common);
    // Parameter 2 is the one whose entry was null in every variant above, so the write has no slot
    // to go to and must not follow the null.
    m_postFx.setParameter(2, instances[0], common);
    EXPECT_NE(std::memcmp(bytesOf(0) + kCommonParams, common, sizeof common), 0);

    // A texture with sampler state 1 on the colour buffer of variant 2.
    PTexture2D texture;
    // The last argument picks the sampler state by index. The buffer keeps the address of this
    // local texture, which is why the record is compared by pointer below.
    EXPECT_EQ(m_postFx.bindTexture(0, instances[2], &texture, 1), Zizuz::ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D bound;
    std::memcpy(&bound, bytesOf(2) + kColorBuffer, sizeof bound);
    EXPECT_EQ(bound.m_parameterType, kCaptureTexture2D);
    EXPECT_EQ(bound.m_texture, &texture);
    EXPECT_EQ(bound.m_samplerState, &m_postFx.getSamplerState(1));
    // The copy overwrites the whole record, so nothing from variant 2 is left in it when variant 0
    // is checked.
    std::memcpy(&bound, bytesOf(0) + kColorBuffer, sizeof bound);
    EXPECT_EQ(bound.m_texture, nullptr) << "the other variants are untouched";

    // A constant buffer holds no texture: its kind + 38, nothing bound.
    const unsigned char before = bytesOf(2)[kCommonParams];
    // The cast lets the result be compared as a plain number, since the value is computed from the
    // parameter's kind.
    EXPECT_EQ(static_cast<std::uint32_t>(m_postFx.bindTexture(10, instances[2], &texture, 0)), kCaptureConstantBuffer + 38u);
    EXPECT_EQ(bytesOf(2)[kCommonParams], before);
    // An unknown mesh instance gives no error, so a caller cannot tell from the result that
    // nothing was bound.
    EXPECT_EQ(m_postFx.bindTexture(0, &stranger, &texture, 0), Zizuz::ZE_RESULT_NO_ERROR) << "no such variant";

    EXPECT_EQ(m_postFx.release(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_postFx.isInitialized());
    EXPECT_EQ(m_postFx.getMeshInstance(0), nullptr);
}

// Six failing calls, two names over three frames, must leave two lines, so the instance has to
// remember which names it has already reported.
TEST_F(PostFxInstance, ATechniqueTheEffectLacksIsLoggedOnceForEachName) {
    ASSERT_EQ(m_variant->m_sceneRenderPasses.resize(1), Zizuz::ZE_RESULT_NO_ERROR);
    PSceneRenderPassType* present = findOrCreateSceneRenderPassType("PostFxTestPresent");
    PSceneRenderPassType* missing = findOrCreateSceneRenderPassType("PostFxTestMissing");
    PSceneRenderPassType* other = findOrCreateSceneRenderPassType("PostFxTestOther");
    // The pass is set before initialize, and it is the only one the variant has; the other two
    // types exist but belong to no pass of this effect.
    m_variant->m_sceneRenderPasses[0].m_passType = present;
    ASSERT_EQ(m_postFx.initialize(&m_cluster, m_variant), Zizuz::ZE_RESULT_NO_ERROR);
    // The sink is made after initialize, so the line count covers the hasTechnique calls alone.
    ZizuzTest::RecordingSink log;
    EXPECT_TRUE(m_postFx.hasTechnique(1, present, "PostFxTestPresent"));
    EXPECT_TRUE(log.lines().empty());
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(m_postFx.hasTechnique(1, missing, "PostFxTestMissing"));
        EXPECT_FALSE(m_postFx.hasTechnique(2, other, "PostFxTestOther"));
    }
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << "once for each technique, not every frame";
    EXPECT_NE(lines[0].find("no technique PostFxTestMissing"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no technique PostFxTestOther"), std::string::npos) << lines[1];
    EXPECT_TRUE(log.contains(1, "PostFxTestMissing"));
}

TEST_F(PostFxInstance, NoEffectIsNineteen) {
    ZizuzTest::RecordingSink log;
    // A bare nullptr would fit both overloads and not compile; each cast chooses one, so both
    // paths are tried.
    EXPECT_EQ(m_postFx.initialize(&m_cluster, static_cast<PEffectVariant*>(nullptr)), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_postFx.initialize(&m_cluster, static_cast<const FAssetLoader*>(nullptr)),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_FALSE(m_postFx.isInitialized());
}

}  // namespace
