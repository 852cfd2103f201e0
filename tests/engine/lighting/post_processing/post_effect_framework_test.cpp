// The post-effect framework on the null device: render targets, the shared
// full-screen resources, the render preamble every effect runs, the
// material-change test and the manager's lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/cluster_iterator.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/light_volume_meshes.h"
#include "engine/lighting/post_processing/mlaa.h"
#include "engine/lighting/post_processing/post_effect_base.h"
#include "engine/lighting/post_processing/post_effect_manager.h"
#include "engine/rendering/mesh_instance.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// A drawing effect of the tests' own: the preamble, then nothing; it
// counts the material rebuilds.
class CountingEffect : public PPostEffectBase {
public:
    PResult updateMaterials() override {
        // Counted before the base call, so an attempt that fails counts too; the preamble test
        // relies on this for its material without effect.
        ++m_updates;
        return PPostEffectBase::updateMaterials();
    }
    PResult render(PRenderer&, const PPostEffectInputs& inputs, PRenderTarget*) override {
        // Hands back the preamble's result unchanged, so the tests see exactly what it accepts or
        // refuses.
        return renderPreamble(inputs, nullptr);
    }
    int m_updates = 0;
};

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PostEffectFramework : public ZizuzTest::PostEffectFixture {};

TEST_F(PostEffectFramework, ARenderTargetIsANamedTwoDimensionalTargetWithoutResources) {
    // Starts as an error, so the check for ZE_RESULT_NO_ERROR proves that the call wrote it.
    PResult result = ZE_RESULT_UNKNOWN_ERROR;
    // The sides differ, so exchanged width and height would fail the checks below, including the
    // one that asks for 40 by 96.
    PRenderTarget* target = createRenderTarget(&m_cluster, 96, 40, findTextureFormat("RGBA8"), 0, 0, &result);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(result, ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(target->m_name, "Unnamed");
    EXPECT_EQ(target->m_kind, PRenderTargetBase::kKind2D);
    EXPECT_TRUE(target->resolves());
    PTexture2D* texture = getTargetTexture(target);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_width, 96u);
    EXPECT_EQ(texture->m_height, 40u);
    EXPECT_NE(texture->m_textureFlags & PTextureCommonBase::kFlagRenderTarget, 0);
    EXPECT_EQ(texture->m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps, 0);
    // createRenderTarget sets up the description only; the device texture comes from a separate
    // createTextureResources call.
    EXPECT_FALSE(texture->isCreated());
    EXPECT_TRUE(renderTargetHasSize(target, 96, 40));
    EXPECT_FALSE(renderTargetHasSize(target, 40, 96));
    // The last argument sets whether the target resolves: it was true after creation and turns
    // false here together with the new name.
    setRenderTargetName(target, "Test: Target", false);
    EXPECT_STREQ(target->m_name, "Test: Target");
    EXPECT_FALSE(target->resolves());
    // A null target is accepted and ignored; the call returning is the whole check.
    setRenderTargetName(nullptr, "ignored", true);
}

TEST_F(PostEffectFramework, ResizingMakesOneByOneForSmallSizesAndRemakesExistingResources) {
    PRenderTarget* target = makeTarget(8, 8);
    ASSERT_NE(target, nullptr);
    PTexture2D* texture = getTargetTexture(target);
    ASSERT_EQ(createTextureResources(texture), ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(texture->isCreated());
    // Kept to tell whether the next resize made a new device texture; the same size must leave
    // this one in place.
    const auto* before = texture->getTexture(0);
    // The same size releases nothing.
    EXPECT_EQ(resizeRenderTarget(target, 8, 8), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture->getTexture(0), before);
    // A side of 0 is raised to 1, so 0 by 1 becomes 1 by 1 and the texture can still be created.
    EXPECT_EQ(resizeRenderTarget(target, 0, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(texture->m_width, 1u);
    EXPECT_EQ(texture->m_height, 1u);
    EXPECT_TRUE(texture->isCreated()) << "resources that existed are made again";
    EXPECT_EQ(resizeRenderTarget(nullptr, 4, 4), ZE_RESULT_NULL_POINTER_ARGUMENT);
    PTextureCubeMap cube;
    PRenderTarget cubeTarget(&cube);
    // The kind is set by hand so that the target counts as a cube map, which resizeRenderTarget
    // answers with the same result as a null target.
    cubeTarget.m_kind = PRenderTargetBase::kKindCubeMap;
    EXPECT_EQ(resizeRenderTarget(&cubeTarget, 4, 4), ZE_RESULT_NULL_POINTER_ARGUMENT);
    // Both objects live on the stack, so the target lets go of the texture before they are
    // destroyed.
    cubeTarget.detachFromTexture();
}

TEST_F(PostEffectFramework, AnUnknownFormatGetsNoResources) {
    PTexture2D texture;
    // The lookup finds a format entry for this name, yet it does not describe a texture that could
    // be created, so the request is refused before any resources exist.
    texture.m_format = findTextureFormat("UNKNOWN");
    EXPECT_EQ(createTextureResources(&texture), ZE_RESULT_INSUFFICIENT_INFORMATION);
}

TEST_F(PostEffectFramework, TheFullScreenTriangleCoversTheScreenAndASecondCallKeepsTheSamplers) {
    // SetUp has already made the shared resources, so the mesh and samplers are there without a
    // call in the test.
    PMeshInstance* instance = getFullScreenMeshInstance();
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance->m_mesh, nullptr);
    ASSERT_EQ(instance->m_mesh->m_meshSegments.count(), 1u);
    const PGeometry::PMeshSegment& segment = instance->m_mesh->m_meshSegments[0];
    EXPECT_EQ(segment.m_primitiveType, 2u);
    ASSERT_EQ(segment.m_vertexData.count(), 2u);
    // One triangle is enough for the screen, hence three vertices. The two vertex streams are
    // separate, 12 and 8 bytes per vertex.
    EXPECT_EQ(segment.m_vertexData[0].m_elementCount, 3u);
    EXPECT_EQ(segment.m_vertexData[0].m_stride, 12u);
    EXPECT_EQ(segment.m_vertexData[1].m_stride, 8u);
    ASSERT_TRUE(getPointClampSampler()->isCreated());
    ASSERT_TRUE(getLinearClampSampler()->isCreated());
    EXPECT_EQ(getPointClampSampler()->m_minFilter, 2);
    EXPECT_EQ(getLinearClampSampler()->m_magFilter, 1);
    EXPECT_EQ(getLinearClampSampler()->m_wrapS, 2);
    // The device object itself is remembered: after the second createSharedResources the same
    // pointer must come back, so samplers in use stay valid.
    ID3D11SamplerState* point = getPointClampSampler()->m_samplerState;
    ASSERT_EQ(createSharedResources(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getPointClampSampler()->m_samplerState, point);
    ASSERT_NE(getFullScreenMeshInstance(), nullptr);
    releaseSharedResources();
    EXPECT_EQ(getFullScreenMeshInstance(), nullptr);
    EXPECT_FALSE(getPointClampSampler()->isCreated());
    // Makes the resources again after the release, so tear-down meets the state SetUp left.
    ASSERT_EQ(createSharedResources(), ZE_RESULT_NO_ERROR);
}

TEST_F(PostEffectFramework, InitializeWithoutASizeTakesTheBackBuffers) {
    CountingEffect effect;
    // Zero stands for the back buffer's side, and each side is decided alone: (0, 50) further down
    // gives the back buffer's width with a height of 50.
    ASSERT_EQ(effect.initialize(0, 0), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(effect.isInitialized());
    EXPECT_EQ(effect.getWidth(), ZizuzTest::kBackBufferWidth);
    EXPECT_EQ(effect.getHeight(), ZizuzTest::kBackBufferHeight);
    // The base class lets an initialised effect be initialised again and takes the new size.
    ASSERT_EQ(effect.initialize(0, 50), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.getWidth(), ZizuzTest::kBackBufferWidth);
    EXPECT_EQ(effect.getHeight(), 50u);
    EXPECT_EQ(effect.resize(3, 4), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.getWidth(), 3u);
}

TEST_F(PostEffectFramework, ThePreambleInitialisesFromTheColourInputAndRefusesWhatItCannotDraw) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* material = variant->createMaterial(&m_cluster);
    // Made without a variant, so it is a material that cannot be drawn with.
    PMaterial withoutEffect;
    PRenderTarget* colour = makeTarget(48, 32);
    PTextureCubeMap cube;
    PRenderTarget cubeTarget(&cube);
    cubeTarget.m_kind = PRenderTargetBase::kKindCubeMap;
    struct Case {
        const char* name;
        PMaterial* material;
        PRenderTarget* colour;
        PResult expected;
        std::uint32_t width;
        int updates;
    };
    // The last two columns show how far the preamble came. Width 48 means it initialised from the
    // colour input, which happens even without a material; an unusable colour input falls back to
    // the back buffer's width. The update count shows that a bad colour input stops it before the
    // materials are built (0), while a material without effect is tried once and then refused (1).
    const Case cases[] = {
        {"no material", nullptr, colour, ZE_RESULT_NOT_INITIALIZED, 48, 0},
        {"a material without effect", &withoutEffect, colour, ZE_RESULT_NOT_INITIALIZED, 48, 1},
        {"no colour input", material, nullptr, ZE_RESULT_INVALID_ARGUMENT, ZizuzTest::kBackBufferWidth, 0},
        {"a cube map", material, &cubeTarget, ZE_RESULT_INVALID_ARGUMENT, ZizuzTest::kBackBufferWidth, 0},
        {"ready", material, colour, ZE_RESULT_NO_ERROR, 48, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new effect per case, so size and counter start fresh and no case depends on the one
        // before.
        CountingEffect effect;
        effect.m_effectMaterial = test.material;
        PPostEffectInputs inputs;
        inputs.m_colour = test.colour;
        EXPECT_EQ(effect.render(m_renderer, inputs, nullptr), test.expected);
        EXPECT_TRUE(effect.isInitialized());
        EXPECT_EQ(effect.getWidth(), test.width);
        EXPECT_EQ(effect.m_updates, test.updates);
        // The base render only initialises.
        PPostEffectBase& base = effect;
        // The qualified name bypasses the override and calls the base render directly. It succeeds
        // for the refused cases as well, since it looks at neither the material nor the kind of
        // input.
        EXPECT_EQ(base.PPostEffectBase::render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    }
    cubeTarget.detachFromTexture();
}

TEST_F(PostEffectFramework, AChangedMaterialOrBufferRebuildsOnceOnTheNextRender) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* first = variant->createMaterial(&m_cluster);
    // Made from the same variant as first, so the two differ by identity and buffer alone, and the
    // effect must notice the change from that.
    PMaterial* second = variant->createMaterial(&m_cluster);
    ASSERT_NE(second, nullptr);
    CountingEffect effect;
    effect.m_effectMaterial = first;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(16, 16);
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    // The first render builds the materials, the second finds nothing changed, so the count stays
    // at 1.
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.m_updates, 1);
    EXPECT_FALSE(effect.materialChanged());
    effect.m_effectMaterial = second;
    EXPECT_TRUE(effect.materialChanged());
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.m_updates, 2);
    // A reloaded effect gives the material another buffer.
    second->m_parameterBuffer = variant->createParameterBuffer(&m_cluster);
    // The material pointer is the same as before and only its buffer is new. Comparing the
    // material alone would miss this, and the effect would go on with values from the old buffer.
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.m_updates, 3);
}

TEST_F(PostEffectFramework, AnEffectIsActiveForTheTransparentPassOnlyWhileEnabled) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    CountingEffect effect;
    PSceneRenderPassType* transparent = findOrCreateSceneRenderPassType("Transparent");
    PSceneRenderPassType* opaque = findOrCreateSceneRenderPassType("Opaque");
    // Enabled by default but without a material, which already makes it inactive.
    EXPECT_FALSE(effect.isActive());
    EXPECT_FALSE(effect.isActiveForPass(transparent, true));
    effect.m_effectMaterial = variant->createMaterial(&m_cluster);
    EXPECT_TRUE(effect.isActive());
    // Three things must hold together: the effect is active, the pass is the transparent one and
    // the flag is true. The next checks take away the flag, then the pass, then the enabled state.
    EXPECT_TRUE(effect.isActiveForPass(transparent, true));
    EXPECT_FALSE(effect.isActiveForPass(transparent, false));
    EXPECT_FALSE(effect.isActiveForPass(opaque, true));
    effect.m_enabled = false;
    EXPECT_FALSE(effect.isActive());
    EXPECT_FALSE(effect.isActiveForPass(transparent, true));
}

TEST_F(PostEffectFramework, ParameterWritesKeepToTheirSlotAndKind) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* material = variant->createMaterial(&m_cluster);
    const PShaderParameterDefinition* colour = findMaterialParameter(variant, "ColorBuffer");
    const PShaderParameterDefinition* gamma = findMaterialParameter(variant, "RecipGammaValue");
    PTexture2D texture;
    // The gamma parameter is a plain value, not a texture, so writing a texture record there is
    // refused instead of overwriting the bytes that follow it.
    EXPECT_EQ(setTextureParameter(material, gamma, &texture, getPointClampSampler()), ZE_RESULT_INVALID_ARGUMENT);
    ASSERT_EQ(setTextureParameter(material, colour, &texture, getPointClampSampler()), ZE_RESULT_NO_ERROR);
    // Reads the record straight from the material's buffer at the parameter's offset, to see what
    // was stored and not just the returned result.
    const auto* record = reinterpret_cast<const PShaderParameterCaptureBufferTexture2D*>(
        material->m_parameterBuffer->bytes() + colour->m_bufferLoc.m_offset);
    EXPECT_EQ(record->m_parameterType, 0x42u);
    EXPECT_EQ(record->m_samplerState, getPointClampSampler());
    EXPECT_EQ(record->m_texture, &texture);
    // Effects can therefore write a parameter that their variant may lack without testing for it
    // first.
    EXPECT_EQ(setTextureParameter(material, nullptr, &texture, nullptr), ZE_RESULT_NO_ERROR) << "an absent parameter is skipped";
    // A slot beyond the buffer.
    PShaderParameterDefinition beyond = *gamma;
    // A copy of the definition is moved so that its slot starts at the buffer's size, the first
    // byte past the end; a four-byte float cannot fit there.
    beyond.m_bufferLoc.m_offset = static_cast<std::uint16_t>(material->m_parameterBuffer->m_parameterBufferSize);
    const float one = 1.0f;
    EXPECT_EQ(setParameterValue(material, &beyond, &one, sizeof one), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    // The buffer also holds the texture record, so 8 + 4 = 12 bytes end well inside it. The
    // refusal shows that offsets have a lower limit as well as an upper one.
    beyond.m_bufferLoc.m_offset = 8;
    EXPECT_EQ(setParameterValue(material, &beyond, &one, sizeof one), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
}

TEST_F(PostEffectFramework, RecreatingAMaterialCarriesTheSourceValuesButNotItsVariant) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* source = variant->createMaterial(&m_cluster);
    source->setParameterFloat("RecipGammaValue", 0.25f);
    // Read and written by recreateMaterial: null at first, so there is nothing to remove, while
    // the second call replaces what the first one stored.
    PMaterial* slot = nullptr;
    ASSERT_EQ(recreateMaterial(&slot, &m_cluster, variant, source), ZE_RESULT_NO_ERROR);
    ASSERT_NE(slot, nullptr);
    // The values are copied into a buffer of the new material's own, so later writes to one do not
    // reach the other.
    EXPECT_NE(slot->m_parameterBuffer, source->m_parameterBuffer);
    EXPECT_EQ(slot->m_parameterBuffer->m_effectVariant, variant);
    float value = 0.0f;
    std::memcpy(&value, slot->m_parameterBuffer->bytes() + findMaterialParameter(variant, "RecipGammaValue")->m_bufferLoc.m_offset,
                sizeof value);
    EXPECT_EQ(value, 0.25f);
    // The old material and its buffer go (a new one may take their place
    // in memory); the new one holds the effect's defaults.
    auto countOf = [this](PClassDescriptor* descriptor) {
        std::uint32_t count = 0;
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, &m_cluster, descriptor); iterator.m_remaining > 0; iterator.advance()) {
            ++count;
        }
        return count;
    };
    // Taken with the first material already in the slot, so equal counts afterwards mean one
    // material and one buffer left for each that came.
    const std::uint32_t materials = countOf(PMaterial::getStaticClassDescriptor());
    const std::uint32_t buffers = countOf(PParameterBuffer::getStaticClassDescriptor());
    // Without a source the new material keeps the effect's defaults, so the 0.25 carried over
    // before must read 0 now.
    ASSERT_EQ(recreateMaterial(&slot, &m_cluster, variant, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(countOf(PMaterial::getStaticClassDescriptor()), materials);
    EXPECT_EQ(countOf(PParameterBuffer::getStaticClassDescriptor()), buffers);
    std::memcpy(&value, slot->m_parameterBuffer->bytes() + findMaterialParameter(variant, "RecipGammaValue")->m_bufferLoc.m_offset,
                sizeof value);
    EXPECT_EQ(value, 0.0f);
    PMaterialState state;
    // The state is captured from the slot's material: compared with that same material it reports
    // no change, and with source, another material of the same variant, it does.
    captureMaterialState(state, slot);
    EXPECT_FALSE(materialStateChanged(state, slot));
    EXPECT_TRUE(materialStateChanged(state, source));
}

TEST_F(PostEffectFramework, TheManagerHandsOutEffectsByIndexAndNothingBeyond) {
    PPostEffectManager manager;
    PFXAA fxaa;
    // Two entries, one effect and one null, so the loop below can tell an empty entry from an
    // index past the end.
    ASSERT_EQ(manager.m_postEffects.resize(2), ZE_RESULT_NO_ERROR);
    manager.m_postEffects[0] = &fxaa;
    manager.m_postEffects[1] = nullptr;
    // Gives the object together with its class; the getters below return the same two things one
    // at a time.
    const PTypedObject found = manager.getPostEffectForScript(0);
    EXPECT_EQ(found.m_object, static_cast<PBase*>(&fxaa));
    EXPECT_EQ(found.m_classDescriptor, PFXAA::getStaticClassDescriptor());
    EXPECT_EQ(manager.getPostEffect(0), static_cast<PBase*>(&fxaa));
    EXPECT_EQ(manager.getObjectType(0), PFXAA::getStaticClassDescriptor());
    // Index 1 is the null entry, 2 the first past the end, and 0xFFFFFFFF would slip through a
    // bound that adds one or compares as signed. The answers are the same for all three, so a
    // caller cannot tell an empty entry from a missing one.
    for (std::uint32_t index : {1u, 2u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        const PTypedObject none = manager.getPostEffectForScript(index);
        EXPECT_EQ(none.m_object, nullptr);
        EXPECT_EQ(none.m_classDescriptor, nullptr);
        EXPECT_EQ(manager.getPostEffect(index), nullptr);
        EXPECT_EQ(manager.getPostEffectClassDescriptor(index), nullptr);
        EXPECT_EQ(manager.getObjectAsBase(index), nullptr);
        EXPECT_EQ(manager.getObjectType(index), nullptr);
    }
}

TEST_F(PostEffectFramework, MlaaOnlyRecordsItsSizeAndDrawsNothing) {
    PMLAA mlaa;
    EXPECT_EQ(mlaa.m_classDescriptor, PMLAA::getStaticClassDescriptor());
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(20, 10);
    // Succeeds without a material, which renderPreamble would refuse. The size comes from the 20
    // by 10 colour input and nothing is recorded.
    EXPECT_EQ(mlaa.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(mlaa.getWidth(), 20u);
    EXPECT_EQ(mlaa.getHeight(), 10u);
    EXPECT_TRUE(recordedDraws().empty());
}

}  // namespace

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// The meshes are built in the fixture's m_cluster, so tear-down releases them and the tests free
// nothing.
class LightVolumes : public ZizuzTest::PostEffectFixture {};

TEST_F(LightVolumes, ConeAndSphereHaveTheirVertexAndIndexCounts) {
    PMeshInstance* cone = createConeMesh(&m_cluster, 16);
    ASSERT_NE(cone, nullptr);
    ASSERT_EQ(cone->m_mesh->m_meshSegments.count(), 1u);
    const PGeometry::PMeshSegment& coneSegment = cone->m_mesh->m_meshSegments[0];
    // For 16 segments the cone has 16 + 2 = 18 vertices and 16 * 6 = 96 indices, two triangles per
    // segment.
    EXPECT_EQ(coneSegment.m_vertexData[0].m_elementCount, 18u);
    EXPECT_EQ(coneSegment.m_indexData.m_elementCount, 96u);
    EXPECT_EQ(coneSegment.m_vertexData.count(), 2u);
    // The second vertex stream is present but empty, so code that reads it has to check the
    // element count and not just the number of streams.
    EXPECT_EQ(coneSegment.m_vertexData[1].m_elementCount, 0u);
    PMeshInstance* sphere = createSphereMesh(&m_cluster, 16);
    ASSERT_NE(sphere, nullptr);
    const PGeometry::PMeshSegment& sphereSegment = sphere->m_mesh->m_meshSegments[0];
    // The sphere is a grid with one more vertex than segments each way: 17 * 17 = 289 vertices, 16
    // * 16 * 6 = 1536 indices, and a highest index of 289 - 1 = 288.
    EXPECT_EQ(sphereSegment.m_vertexData[0].m_elementCount, 289u);
    EXPECT_EQ(sphereSegment.m_indexData.m_elementCount, 1536u);
    EXPECT_EQ(sphereSegment.m_indexData.m_maximumIndex, 288u);
}

TEST_F(LightVolumes, SegmentCountsWithoutAValidMeshGiveNone) {
    EXPECT_EQ(createConeMesh(&m_cluster, 0), nullptr) << "no angle step";
    // 65535 + 2 = 65537 vertices would need index 65536, one more than 16 bits can hold.
    EXPECT_EQ(createConeMesh(&m_cluster, 65535), nullptr) << "vertex 65536 would not fit 16 bits";
    EXPECT_EQ(createSphereMesh(&m_cluster, 0), nullptr);
    // 257 * 257 = 66049 vertices pass the limit of 65536 that 16-bit indices can reach; 255
    // segments would give exactly 256 * 256 = 65536.
    EXPECT_EQ(createSphereMesh(&m_cluster, 256), nullptr) << "257 squared vertices";
    // A null cluster is refused with null as well, even though the segment count is valid.
    EXPECT_EQ(createConeMesh(nullptr, 16), nullptr);
}

}  // namespace
