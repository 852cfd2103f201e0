// Frame state: targets and the viewport they give, the cameras and their
// matrices, and the pass-data lookups.
#include "engine/rendering/renderer/frame_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tools/cluster/effect_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Counts the lines that hold the text, not its occurrences: a line with the text twice still adds
// one. Tests use it to show that a message came exactly once.
std::size_t countLines(ZizuzTest::RecordingSink& sink, const std::string& text) {
    std::size_t count = 0;
    for (const std::string& line : sink.lines()) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Base for the tests here. They call the renderer directly and then look at its fields or at the
// commands it has recorded, so most checks need no command to be executed.
class FrameState : public ZizuzTest::RenderingModuleFixture {
protected:
    void TearDown() override {
        // Calls RendererFixture's TearDown by name, past the direct base, because the cluster has
        // to be emptied between the renderer's teardown and the end of utility rendering. The
        // renderer goes first, while the cluster's objects still exist.
        ZizuzTest::RendererFixture::TearDown();
        m_cluster.releaseContents();
        Zizuz::PRendering::getUtilityRendering().terminate();
    }

    // The commands recorded since the last kick.
    std::uint32_t recorded() const {
        // m_listEnd points one past the last command, so the pointer difference is the number of
        // commands. A null m_listFirst means no list yet and counts as 0.
        return m_renderer.m_listFirst == nullptr ? 0 : static_cast<std::uint32_t>(m_renderer.m_listEnd - m_renderer.m_listFirst);
    }

    // Stays empty in the plain FrameState tests; PassDataLookup fills it. TearDown releases its
    // contents in either case.
    PCluster m_cluster;
};

TEST_F(FrameState, ColourTargetsAreRefusedOutOfRangeAndInsideAScene) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(256, 128, findTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    PRenderTarget target(&texture);
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, &target, 0);
    // Checked before a scene begins, so the refusal can only come from the slot number: 8 is
    // refused for its range, while slot 0 further down is refused for the open scene.
    EXPECT_EQ(m_renderer.setColourTarget(&binding, 8), ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    // Taken after beginScene, so that anything beginScene itself records is not counted against
    // the refused calls.
    const std::uint32_t before = recorded();
    EXPECT_EQ(m_renderer.setColourTarget(&binding, 0), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.setDepthTarget(&binding), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(recorded(), before) << "nothing is recorded for a refused target";
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
}

TEST_F(FrameState, TargetsSetTheViewportToTheirDrawableSize) {
    PTexture2D texture;
    ASSERT_EQ(texture.setDimensions(256, 128, findTextureFormat("RGBA8"), 1), ZE_RESULT_NO_ERROR);
    PRenderTarget target(&texture);
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, &target, 0);
    // Slot 2 rather than 0 makes the slot visible in the results: the bound-slot mask becomes 1 <<
    // 2 = 0x4, and the command carries 2.
    ASSERT_EQ(m_renderer.setColourTarget(&binding, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_viewport[2], 256);
    EXPECT_EQ(m_renderer.m_viewport[3], 128);
    EXPECT_EQ(m_renderer.m_boundColourSlots, 0x4);
    // The command carries a copy of the binding and the slot.
    const PRenderCommand& command = m_renderer.m_listEnd[-1];
    EXPECT_EQ(command.m_opcode, static_cast<std::uint32_t>(kOpcodeSetColourTarget));
    // The command keeps a pointer to the binding at offset 8 and the slot at offset 16. The local
    // binding is filled again for the next targets before run(), so the command must not depend on
    // it.
    const auto* copy = command.get<const PRenderTargetBinding*>(8);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_renderTarget, &target);
    EXPECT_EQ(command.get<std::uint32_t>(16), 2u);

    PTextureCubeMap cube;
    // A cube map has one edge length, which serves as both width and height: 64 gives a 64 x 64
    // viewport.
    cube.m_size = 64;
    PRenderTarget cubeTarget(&cube);
    cubeTarget.m_kind = PRenderTargetBase::kKindCubeMap;
    initRenderTargetBinding(binding, &cubeTarget, 0);
    // Colour slot 2 is still bound at 256 x 128, yet the viewport becomes 64 x 64: the target set
    // last decides it.
    ASSERT_EQ(m_renderer.setDepthTarget(&binding), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_viewport[2], 64);
    EXPECT_EQ(m_renderer.m_viewport[3], 64);

    // A target of a known kind without texture: 21, nothing changes.
    PRenderTarget bare(nullptr);
    initRenderTargetBinding(binding, &bare, 0);
    const std::uint32_t before = recorded();
    EXPECT_EQ(m_renderer.setColourTarget(&binding, 0), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(recorded(), before);
    EXPECT_EQ(m_renderer.m_viewport[2], 64);

    // Unbinding the last colour slot keeps the depth target's viewport;
    // unbinding the depth target too gives the back buffer's.
    ASSERT_EQ(m_renderer.setColourTarget(nullptr, 2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_viewport[2], 64);
    ASSERT_EQ(m_renderer.setDepthTarget(nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_renderer.m_viewport[0], 0);
    EXPECT_EQ(m_renderer.m_viewport[2], static_cast<std::int32_t>(ZizuzTest::kBackBufferWidth));
    EXPECT_EQ(m_renderer.m_viewport[3], static_cast<std::int32_t>(ZizuzTest::kBackBufferHeight));
    // The recorded commands refer to targets that live on this function's stack, so they are
    // executed before the function returns.
    run();
}

TEST_F(FrameState, OnlyTheFirstViewGivesTheMatricesAndDropsTheSceneConstants) {
    PCamera first;
    PWorldMatrix placement;
    placement.setMatrix(Math::Matrix4::translation(Math::Vector3(1.0f, 2.0f, 3.0f)));
    // The first camera's own view matrix is left alone. With a world-matrix object the camera
    // matrix is that placement, and the view is its inverse: translation y of 2 appears as -2 in
    // element 13.
    first.m_localToWorldMatrix = &placement;
    m_renderer.setCamera(&first, 0);
    EXPECT_EQ(m_renderer.m_cameraMatrix[12], 1.0f);
    EXPECT_EQ(m_renderer.m_cameraMatrix[14], 3.0f);
    EXPECT_EQ(m_renderer.m_viewMatrix[13], -2.0f);

    // Only a recognisable non-null address: the test compares this pointer and never reads
    // constants through it.
    auto* constants = reinterpret_cast<PSceneWideParameterBuffer*>(&placement);
    m_renderer.m_sceneConstants = constants;
    PCamera second;
    second.m_viewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(9.0f, 9.0f, 9.0f)));
    float camera[16];
    // A snapshot of all 16 elements. Had view 1 written the matrices, the second camera's
    // translation of 9 would show up in the comparison.
    std::memcpy(camera, m_renderer.m_cameraMatrix, sizeof camera);
    m_renderer.setCamera(&second, 1);
    EXPECT_EQ(m_renderer.m_cameras[1], &second);
    EXPECT_EQ(std::memcmp(camera, m_renderer.m_cameraMatrix, sizeof camera), 0);
    EXPECT_EQ(m_renderer.m_sceneConstants, constants) << "view 1 keeps the cached constants";

    // Without a world-matrix object the camera's place is the inverse view.
    m_renderer.setCamera(&second, 0);
    // The same camera now goes in as view 0, so the cached constants are dropped and the matrices
    // are replaced. Its view translation of 9 gives a camera position of -9.
    EXPECT_EQ(m_renderer.m_sceneConstants, nullptr);
    EXPECT_EQ(m_renderer.m_cameraMatrix[12], -9.0f);
    EXPECT_EQ(m_renderer.m_viewMatrix[12], 9.0f);
}

class PassDataLookup : public FrameState {
protected:
    void SetUp() override {
        FrameState::SetUp();
        ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_cluster));
        // The variant belongs to the cluster, so this pointer is good only until TearDown releases
        // the contents. at(0) throws if the cluster holds no variant.
        m_variant = ZizuzTest::objectsOf<PEffectVariant>(m_cluster).at(0);
    }

    PEffectVariant* m_variant = nullptr;
};

TEST_F(PassDataLookup, TheEffectLookupNamesAMissingPassType) {
    PSceneRenderPass* entry = nullptr;
    PShader* passData = nullptr;
    // With no current pass type there is nothing to search for, which has a different result from
    // a pass type that the variant lacks.
    m_renderer.m_sceneRenderPass = nullptr;
    EXPECT_EQ(findEffectPassData(m_renderer, m_variant, &entry, &passData), ZE_RESULT_NOT_INITIALIZED);

    m_renderer.m_sceneRenderPass = findOrCreateSceneRenderPassType("Opaque");
    ASSERT_EQ(findEffectPassData(m_renderer, m_variant, &entry, &passData), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entry->m_passType, m_renderer.m_sceneRenderPass);
    EXPECT_EQ(passData, entry->getShader(0)) << "the default instance selects the first key";

    ZizuzTest::RecordingSink sink;
    // The name is registered here, so the pass type itself is valid. The lookup fails because the
    // variant has no entry for it, and the message has to give the name.
    m_renderer.m_sceneRenderPass = findOrCreateSceneRenderPassType("TranslucentLookupOnly");
    EXPECT_EQ(findEffectPassData(m_renderer, m_variant, &entry, &passData), ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_TRUE(sink.contains(2, "Can't find scene render pass type TranslucentLookupOnly"));
}

TEST_F(PassDataLookup, AMaterialIsLookedUpUnderItsRemap) {
    PMaterial* second = ZizuzTest::objectsOf<PMaterial>(m_cluster).at(1);
    ASSERT_NE(second->m_remapFrom, nullptr);
    PSceneRenderPass* entry = nullptr;
    PShader* passData = nullptr;
    // The search is made with the pass type the material remaps from, and the entry that comes
    // back is the one for m_remapTo. A caller must not expect the entry to have the type it asked
    // for.
    ASSERT_EQ(findMaterialPassData(m_renderer, nullptr, second->m_effectVariant, second, second->m_remapFrom, nullptr, nullptr,
                                   nullptr, &entry, &passData),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(entry->m_passType, second->m_remapTo);
}

TEST_F(PassDataLookup, AVariantIndexBeyondTheShadersIsNoPassDataReportedOncePerVariant) {
    PSceneRenderPass* opaque = m_variant->findSceneRenderPass(findOrCreateSceneRenderPassType("Opaque"));
    ASSERT_NE(opaque, nullptr);
    ZizuzTest::RecordingSink sink;
    // The count is the first index out of range: with 4 shaders, 0 to 3 are valid and 4 is not.
    const std::uint32_t beyond = opaque->m_shaders.count();
    EXPECT_EQ(getPassDataOfIndex(m_variant, *opaque, beyond), nullptr);
    // A different bad index on the same variant adds no second line, so the report is tied to the
    // variant and not to the index.
    EXPECT_EQ(getPassDataOfIndex(m_variant, *opaque, beyond + 7), nullptr);
    EXPECT_EQ(countLines(sink, "has no shader"), 1u);
    EXPECT_NE(getPassDataOfIndex(m_variant, *opaque, beyond - 1), nullptr);
    EXPECT_EQ(getPassDataOfIndex(m_variant, *opaque, kNoContextVariant), nullptr);
    EXPECT_EQ(countLines(sink, "has no shader"), 1u) << "no variant found is not reported";
}

// A segment's cached context variant holds only while no switch changed:
// a pass that turns a switch on must not draw with the variant found while
// it was off.
TEST_F(PassDataLookup, ASegmentsCachedVariantIsFoundAgainAfterASwitchChanges) {
    PContextSwitch* probe = findOrCreateContextSwitch("CACHED_VARIANT_PROBE");
    ASSERT_NE(probe, nullptr);
    // Switches are found by name and can outlive a test, so the starting value is set explicitly.
    probe->setValue(false);
    PEffect effect;
    PEffectVariant variant(&effect);
    const std::uint32_t off = 0;
    const std::uint32_t on = 1;
    ASSERT_EQ(effect.m_contextSwitches.resize(1), ZE_RESULT_NO_ERROR);
    effect.m_contextSwitches[0] = probe;
    ASSERT_EQ(effect.m_contextVariantSwitches.resize(2), ZE_RESULT_NO_ERROR);
    // Each context variant lists its switch values as bits. With one switch, word 0 stands for off
    // and word 1 for on, so variant 0 leads to shader 0 and variant 1 to shader 1.
    ASSERT_EQ(effect.m_contextVariantSwitches[0].setWords(&off, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(effect.m_contextVariantSwitches[1].setWords(&on, 1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(variant.m_sceneRenderPasses.resize(1), ZE_RESULT_NO_ERROR);
    PSceneRenderPass& pass = variant.m_sceneRenderPasses[0];
    pass.m_passType = findOrCreateSceneRenderPassType("Opaque");
    pass.m_flags = 0;
    ASSERT_EQ(pass.m_shaders.resize(2), ZE_RESULT_NO_ERROR);
    PMaterial material;
    material.m_effectVariant = &variant;
    PMeshInstanceSegmentContext segment;
    // Looks up with the segment as context, then fills the segment's cache from the result, so
    // each call starts from what the previous one left there.
    const auto lookUp = [&]() {
        PSceneRenderPass* entry = nullptr;
        PShader* passData = nullptr;
        EXPECT_EQ(findMaterialPassData(m_renderer, nullptr, &variant, &material, pass.m_passType, nullptr, &segment,
                                       &segment, &entry, &passData),
                  ZE_RESULT_NO_ERROR);
        // What a drawn segment keeps (mesh drawing's cache).
        segment.m_cachedEffectVariant = &variant;
        // The distance from the first shader is the index, here 0 or 1.
        segment.m_cachedPassIndex = static_cast<std::int32_t>(passData - &pass.m_shaders[0]);
        // The generation ties the cached index to the switch values it was found under; once a
        // switch changes, the index no longer counts.
        segment.m_cachedSwitchGeneration = getContextSwitchGeneration();
        return passData;
    };
    EXPECT_EQ(lookUp(), &pass.m_shaders[0]);
    probe->setValue(true);
    EXPECT_EQ(lookUp(), &pass.m_shaders[1]) << "the switch went on";
    probe->setValue(true);
    // Planted on purpose: the switch is on, so a fresh search would give shader 1. Getting shader
    // 0 proves that setting the same value again left the cache valid.
    segment.m_cachedPassIndex = 0;
    EXPECT_EQ(lookUp(), &pass.m_shaders[0]) << "an unchanged switch keeps the cache";
    probe->setValue(false);
    // The opposite trap: a stale cache would give shader 1, while a fresh search with the switch
    // off gives shader 0.
    segment.m_cachedPassIndex = 1;
    EXPECT_EQ(lookUp(), &pass.m_shaders[0]) << "the switch went off";
    // The variant is a local, so the material lets go of it before both are destroyed.
    material.m_effectVariant = nullptr;
}

}  // namespace
