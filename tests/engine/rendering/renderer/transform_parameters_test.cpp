// Transform and skinning parameters: palettes, bone matrices with their end
// marker, the bone palettes against the bone parameter, and where large
// palettes live.
#include "engine/rendering/renderer/transform_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
namespace Layout = ZizuzTools::DrawFixtureLayout;

// Compares skeleton matrices computed on the CPU with the bytes that reach transform blocks and
// palette buffers. Some tests call computeMatrixPalette and buildTransformParameters directly,
// with a context from contextOf; the others go through renderMeshInstance and inspect the recorded
// commands. Throughout, palette entry 0 is the instance's own placement and skeleton matrix i is
// entry i + 1, so a mesh of n matrices has n + 1 entries. Bone tests multiply such an entry by one
// of the mesh's skeleton matrices to get the expected value.
Math::Matrix4 matrixAt(const void* block, std::uint32_t offset) {
    Math::Matrix4 m;
    std::memcpy(static_cast<void*>(&m), static_cast<const std::uint8_t*>(block) + offset, sizeof m);
    return m;
}

// Compares with a tolerance, since the expected products are computed separately and may round
// differently. Elements are addressed column first, so (3, 0) is the x translation.
void expectMatrixNear(const Math::Matrix4& actual, const Math::Matrix4& expected, const char* what) {
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(actual.getElem(column, row), expected.getElem(column, row), 1e-5f) << what << " " << column << "," << row;
        }
    }
}

// Sets up contexts and bone parameters for tests that build transform blocks without drawing. The
// context refers to the fixture's variant by pointer, so useBoneParameter also changes what an
// already made context builds next.
class TransformParameters : public ZizuzTest::MeshDrawingFixture {
protected:
    // The context of segment 0 of the instance, with its palette.
    PRenderContext contextOf(PMeshInstance& instance, std::vector<Math::Matrix4>& palette) {
        // Sized first, because computeMatrixPalette writes through a bare pointer and is not told
        // the capacity.
        palette.resize(getMatrixPaletteCount(instance));
        computeMatrixPalette(instance, palette.data());
        PRenderContext context;
        context.m_camera = &m_camera;
        context.m_cameraMatrix = m_renderer.m_cameraMatrix;
        context.m_viewMatrix = m_renderer.m_viewMatrix;
        context.m_meshInstance = &instance;
        // The context keeps a pointer into the caller's vector, which must neither be resized nor
        // go away while the context is in use.
        context.m_matrixPalette = palette.data();
        context.m_matrixPaletteCount = static_cast<std::uint32_t>(palette.size());
        context.m_meshSegment = &instance.m_mesh->m_meshSegments[0];
        context.m_effectVariant = m_fixture.m_variant;
        return context;
    }
    // The variant's transform block becomes one bone parameter at byte 16.
    void useBoneParameter(std::uint8_t dataType, std::uint16_t bytes) {
        PArray<PShaderParameterDefinition>& definitions = m_fixture.m_variant->m_untweakableShaderParameterDefinitions;
        // Emptying before growing drops the variant's former definitions, so that the bone
        // parameter is the only one left to fill.
        ASSERT_EQ(definitions.resize(0), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(definitions.resize(1), ZE_RESULT_NO_ERROR);
        definitions[0].m_parameterType = 143;
        definitions[0].m_dataType = dataType;
        definitions[0].m_bufferLoc.m_offset = 16;
        definitions[0].m_bufferLoc.m_size = bytes;
        // The buffer has to reach the parameter's last byte: 64 matrices of 64 bytes behind byte
        // 16 make 16 + 4096 = 4112.
        m_fixture.m_variant->m_untweakableParameterBufferSize = static_cast<std::uint16_t>(16 + bytes);
    }
};

TEST_F(TransformParameters, AnInstanceWithoutItsWorldMatrixPlacesItsSkeletonAtTheOrigin) {
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 1, 2), 4.0f);
    ASSERT_NE(instance, nullptr);
    std::vector<Math::Matrix4> palette(3);
    computeMatrixPalette(*instance, palette.data());
    // The x of 4 comes from the instance's placement, the y of 2 from the skeleton chain, so the
    // two sources stay distinguishable.
    EXPECT_EQ(palette[2].getElem(3, 0), 4.0f);
    EXPECT_EQ(palette[2].getElem(3, 1), 2.0f) << "two matrices one unit up each";
    // The flag removes the placement only: entry 2 loses its x of 4 but keeps the two units up.
    instance->m_flags |= PMeshInstance::kFlagIgnoreWorldMatrix;
    computeMatrixPalette(*instance, palette.data());
    expectMatrixNear(palette[0], Math::Matrix4::identity(), "entry 0");
    expectMatrixNear(palette[2], Math::Matrix4::translation(Math::Vector3(0.0f, 2.0f, 0.0f)), "entry 2");
    expectMatrixNear(getSkeletonMatrixWorld(*instance, 1), palette[2], "without a palette");
    // The mesh has matrices 0 and 1, so index 2 is the first one outside and gives identity.
    expectMatrixNear(getSkeletonMatrixWorld(*instance, 2), Math::Matrix4::identity(), "beyond the count");
}

TEST_F(TransformParameters, BoneMatricesFillTheParameterUpToTheSegmentsBonesThenAnEndMarker) {
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 1, 10);
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh, 1.0f);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(mesh->m_meshSegments[0].m_skinBones.resize(10), ZE_RESULT_NO_ERROR);
    for (std::uint16_t bone = 0; bone < 10; ++bone) {
        // The first number picks the palette matrix, the second the mesh's skeleton matrix.
        // Running them in opposite directions makes a mix-up of the two visible: bone 2 combines
        // palette entry 3 with skeleton matrix 7.
        mesh->m_meshSegments[0].m_skinBones[bone] = {bone, static_cast<std::uint16_t>(9 - bone)};
    }
    std::vector<Math::Matrix4> palette;
    PRenderContext context = contextOf(*instance, palette);

    // The parameter has room for 64 matrices but the segment has ten bones, which leaves space for
    // the end marker.
    useBoneParameter(49, 64 * 64);
    const void* block = buildTransformParameters(m_renderer, context);
    ASSERT_NE(block, nullptr);
    for (std::uint32_t bone = 0; bone < 10; ++bone) {
        expectMatrixNear(matrixAt(block, 16 + 64 * bone), palette[1 + bone] * mesh->m_skeletonMatrices[9 - bone].toMatrix4(),
                         "bone");
    }
    std::uint32_t marker = 0;
    // The marker directly follows the tenth matrix, at byte 16 + 640 = 656. Its value is a whole
    // word of set bits.
    std::memcpy(&marker, static_cast<const std::uint8_t*>(block) + 16 + 64 * 10, sizeof marker);
    EXPECT_EQ(marker, 0xFFFFFFFFu);

    // Twelve floats a bone, and only as many as fit.
    useBoneParameter(48, 48 * 4);
    block = buildTransformParameters(m_renderer, context);
    ASSERT_NE(block, nullptr);
    const Math::Matrix4 third = palette[3] * mesh->m_skeletonMatrices[7].toMatrix4();
    float value = 0.0f;
    // Bone 2 starts at byte 16 + 96 = 112. With three floats a column, the fourth column begins 36
    // bytes further on, at byte 148, and its first float is the x translation.
    std::memcpy(&value, static_cast<const std::uint8_t*>(block) + 16 + 48 * 2 + 36, sizeof value);
    EXPECT_NEAR(value, third.getElem(3, 0), 1e-5f);

    ZizuzTest::RecordingSink sink;
    useBoneParameter(3, 64);
    // An unknown type does not fail the build; a block comes back both times, yet the warning is
    // given once.
    EXPECT_NE(buildTransformParameters(m_renderer, context), nullptr);
    EXPECT_NE(buildTransformParameters(m_renderer, context), nullptr);
    std::size_t warnings = 0;
    for (const std::string& line : sink.lines()) {
        // The comparison adds 1 for a matching line and 0 otherwise, so other lines in the sink do
        // no harm.
        warnings += line.find("Could not process skeleton matrices of unknown PTypeID:3") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);

    context.m_camera = nullptr;
    EXPECT_EQ(buildTransformParameters(m_renderer, context), nullptr) << "no camera, no block";
}

TEST_F(TransformParameters, ATwoBoneMeshGivesTheSameMatricesToTheBoneParameterAndItsPalette) {
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildSkinnedMesh(m_cluster, m_fixture), 1.0f);
    ASSERT_NE(instance, nullptr);
    // Bone 1 gets a rotation and an offset, so its matrix differs from that of bone 0 and an
    // exchange of the two would be noticed.
    instance->setPoseTransform(1, PMatrix4(Math::Matrix4::rotationZ(0.5f) * Math::Matrix4::translation(Math::Vector3(0, 1, 0))));
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 7), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 3u);
    const PRenderInstanceFields first = readRenderInstanceRecord(*records[0]);
    const void* transforms = first.m_parameterSets[kParameterSetTransforms];
    // The array has one entry per segment, including the segment without bones, so a segment index
    // can be used on it directly.
    ASSERT_EQ(instance->m_skinPaletteBuffers.count(), 3u);
    PStructuredBuffer* palette = instance->m_skinPaletteBuffers[0];
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(instance->m_skinPaletteBuffers[2], nullptr) << "a segment without bones has no palette";
    EXPECT_EQ(instance->m_skinPaletteStamp, 7u);
    // The transform block's palette record names the buffer's current copy.
    std::uint32_t copy = 0;
    PStructuredBuffer* named = nullptr;
    // In the palette record the copy index lies at byte 4 and the buffer pointer at byte 16.
    std::memcpy(&copy, static_cast<const std::uint8_t*>(transforms) + Layout::kBonePalette + 4, sizeof copy);
    std::memcpy(&named, static_cast<const std::uint8_t*>(transforms) + Layout::kBonePalette + 16, sizeof named);
    EXPECT_EQ(named, palette);
    EXPECT_EQ(copy, palette->m_currentBuffer);
    run();
    const void* data = nullptr;
    ASSERT_EQ(palette->mapForRead(palette->m_currentBuffer, &data), ZE_RESULT_NO_ERROR);
    for (std::uint32_t bone = 0; bone < 2; ++bone) {
        // The palette stores its matrices transposed relative to the bone parameter, so one side
        // is turned back before comparing.
        expectMatrixNear(Math::transpose(matrixAt(data, 64 * bone)), matrixAt(transforms, Layout::kBoneMatrices + 64 * bone),
                         "palette against parameter");
    }
    (void)palette->unmapAfterRead(palette->m_currentBuffer);
    // The same stamp does not rebuild them; another one swaps the arrays.
    PStructuredBuffer* previous = instance->m_prevSkinPaletteBuffers[0];
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 7), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance->m_skinPaletteBuffers[0], palette);
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 8), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance->m_skinPaletteBuffers[0], previous);
    EXPECT_EQ(instance->m_prevSkinPaletteBuffers[0], palette);
}

TEST_F(TransformParameters, PalettesBeyondOneHundredAndTwentyEightEntriesComeFromTheRing) {
    constexpr std::uint32_t kRingBytes = 1u << 20;
    // The ring does not allocate for itself here. The size, 1 << 20, is a multiple of the
    // alignment, as aligned_alloc asks.
    void* memory = std::aligned_alloc(16, kRingBytes);
    ASSERT_EQ(getPreprocessRingBuffer().setStorage(memory, kRingBytes), ZE_RESULT_NO_ERROR);
    struct Case {
        std::uint32_t matrices;
        std::uint64_t ringBlocks;
    };
    // The limit counts palette entries, one more than matrices: 127 gives 128 entries and stays
    // out of the ring, 128 gives 129 and takes one block. 200 also takes just one, so a palette is
    // a single allocation.
    const Case cases[] = {{127, 0}, {128, 1}, {200, 1}};
    for (const Case& test : cases) {
        PMeshInstance* instance =
            ZizuzTools::buildInstance(m_cluster, ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 1, test.matrices));
        ASSERT_NE(instance, nullptr);
        // The count keeps running across cases, so the difference is checked.
        const std::uint64_t before = getPreprocessRingBuffer().getAllocationCount();
        ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(getPreprocessRingBuffer().getAllocationCount() - before, test.ringBlocks) << test.matrices;
        EXPECT_EQ(recordedInstances().size(), 1u);
        // The instance keeps the placement and all its skeleton matrices for later use as the
        // previous ones, whether or not the palette came from the ring.
        EXPECT_EQ(instance->m_prevGlobalMatrixStack.count(), test.matrices + 1);
        EXPECT_EQ(instance->m_prevGlobalMatrixStack[test.matrices].toMatrix4().getElem(3, 1), static_cast<float>(test.matrices))
            << "the last matrix is the chain's top";
        run();
    }
    // Finished blocks are taken back only by this call, so it has to precede the check for
    // emptiness.
    getPreprocessRingBuffer().reclaim();
    EXPECT_TRUE(getPreprocessRingBuffer().isEmpty()) << "the palettes' blocks were given back";
    // The ring outlives this test, so it has to let go of the memory before the memory is freed.
    ASSERT_EQ(getPreprocessRingBuffer().setStorage(nullptr, 0), ZE_RESULT_NO_ERROR);
    std::free(memory);
}

TEST_F(TransformParameters, ASegmentNamingAMatrixOrBoneBeyondTheMeshIsNotDrawn) {
    ZizuzTest::RecordingSink sink;
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 3, 2);
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, mesh);
    ASSERT_NE(instance, nullptr);
    // The mesh has two matrices, so index 2 is one past the last.
    mesh->m_meshSegments[0].m_matrixIndex = 2;
    ASSERT_EQ(mesh->m_meshSegments[1].m_skinBones.resize(1), ZE_RESULT_NO_ERROR);
    // Here the matrix index 0 is valid and only the bone index 5 is out of range, so both numbers
    // of the pair need checking.
    mesh->m_meshSegments[1].m_skinBones[0] = {0, 5};
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    // The one draw left is the untouched third segment: a bad segment is passed over without
    // ending the instance's other draws.
    EXPECT_EQ(readRenderInstanceRecord(*records[0]).m_segmentIndex, 2u);
    std::size_t warnings = 0;
    for (const std::string& line : sink.lines()) {
        warnings += line.find("it is not drawn") != std::string::npos;
    }
    // Two segments are refused, but just one warning appears.
    EXPECT_EQ(warnings, 1u);
}

}  // namespace
