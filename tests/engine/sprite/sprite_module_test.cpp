// The sprite module: its classes and the quad every collection draws with.
#include "engine/scene/utility_sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/namespace.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/sprite/texture_atlas.h"
#include "tests/engine/sprite/sprite_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PSprite;

// The sprite module is initialised by ensureSpritesStarted only on its first call in the process,
// while TearDown terminates it after every test. A test that needs the module running must
// therefore initialise it itself, as the first test does; the quad tests go straight to
// getSpriteQuadMesh, which has to deliver the quad even after an earlier terminate.
class SpriteModule : public ::testing::Test {
protected:
    void SetUp() override { SpriteTest::ensureSpritesStarted(); }
    void TearDown() override { getUtilitySprite().terminate(); }
};

TEST_F(SpriteModule, IsNamedAndRegistersTheSixSpriteClassesInOrder) {
    PUtilitySprite& module = getUtilitySprite();
    EXPECT_STREQ(module.getName(), "Sprite");
    EXPECT_EQ(module.getPriority(), 255u);
    // Depending on which test ran before, the module is either still running from SetUp or already
    // terminated, so initialize has to succeed in both states.
    ASSERT_EQ(module.initialize(), ZE_RESULT_NO_ERROR);
    // The array order is part of the check: the loop below expects class ids to rise strictly from
    // one entry to the next.
    PClassDescriptor* classes[] = {
        PSpriteCollection::getStaticClassDescriptor(),    PSpriteAttributes::getStaticClassDescriptor(),
        PSubTextureInfo::getStaticClassDescriptor(),      PTextureAtlasInfo::getStaticClassDescriptor(),
        PSpriteAnimationInfo::getStaticClassDescriptor(), PSpriteAnimationInfoInstance::getStaticClassDescriptor(),
    };
    for (std::size_t index = 0; index < 6; ++index) {
        // Looking the name up in the global namespace must give the very same descriptor object,
        // not merely one with an equal name.
        EXPECT_EQ(PNamespace::getClassDescriptor(PNamespace::GetGlobalNamespace(), classes[index]->m_name), classes[index]);
        if (index > 0) {
            // Ids are handed out as classes register.
            EXPECT_LT(classes[index - 1]->m_classId, classes[index]->m_classId) << classes[index]->m_name;
        }
    }
    // The names are gathered by walking the linked member list, so the comparison fails on a
    // missing, extra or reordered member alike.
    std::vector<std::string> members;
    PClassDescriptor* attributes = PSpriteAttributes::getStaticClassDescriptor();
    for (PClassMember* member = attributes->m_dataMembers.first(); member != nullptr;
         member = attributes->m_dataMembers.next(member)) {
        members.push_back(member->m_name);
    }
    EXPECT_EQ(members, (std::vector<std::string>{"m_posX", "m_posY", "m_sinPhi", "m_cosPhi", "m_uOrigin", "m_vOrigin",
                                                 "m_textureSizeX", "m_textureSizeY", "m_spriteSizeX", "m_spriteSizeY",
                                                 "m_depth", "m_phi", "m_red", "m_green", "m_blue", "m_alpha"}));
}

TEST_F(SpriteModule, TheQuadIsOneStripOfFourVerticesWrittenToTheDevice) {
    PGeometry::PMesh* mesh = getSpriteQuadMesh();
    ASSERT_NE(mesh, nullptr);
    // The mesh is a member of the module, so callers borrow the pointer and must not free it.
    EXPECT_EQ(mesh, &getUtilitySprite().m_quadMesh);
    ASSERT_EQ(mesh->m_meshSegments.count(), 1u);
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    EXPECT_EQ(segment.m_primitiveType, 3u);
    ASSERT_EQ(segment.m_vertexData.count(), 1u);
    PGeometry::PDataBlockD3D11& vertices = segment.m_vertexData[0];
    // A vertex is two floats, x and y: 2 * 4 = 8 bytes, and four of them fill the 32 bytes checked
    // below.
    EXPECT_EQ(vertices.m_stride, 8u);
    EXPECT_EQ(vertices.m_elementCount, 4u);
    EXPECT_EQ(vertices.m_dataSize, 32u);
    ASSERT_EQ(vertices.m_streams.count(), 1u);
    EXPECT_EQ(vertices.m_streams[0].m_offset, 0u);
    EXPECT_EQ(vertices.m_streams[0].m_type, 1);
    ASSERT_NE(vertices.m_streams[0].m_renderDataType, nullptr);
    EXPECT_EQ(vertices.m_streams[0].m_renderDataType, PGeometry::findRenderDataType("Vertex"));
    const PGeometry::PIndexDataBlockD3D11& indices = segment.m_indexData;
    EXPECT_EQ(indices.m_minimumIndex, 0u);
    EXPECT_EQ(indices.m_maximumIndex, 3u);
    EXPECT_EQ(indices.m_elementCount, 4u);
    EXPECT_EQ(indices.m_type, 12);
    // Four indices in 8 bytes leave 2 bytes each, which is why they are read back as std::uint16_t
    // further down.
    EXPECT_EQ(indices.m_dataSize, 8u);

    ASSERT_TRUE(vertices.isBound());
    // m_currentBuffer selects the copy written last, so the bytes come from the device buffer a
    // draw would use now, not from CPU-side data.
    const std::vector<std::uint8_t> vertexBytes =
        SpriteTest::readBuffer(vertices.getBuffer(vertices.m_currentBuffer), 32);
    ASSERT_EQ(vertexBytes.size(), 32u);
    float corners[8];
    std::memcpy(corners, vertexBytes.data(), sizeof(corners));
    // These are x, y pairs of a unit square centred on the origin, so a sprite's size can scale it
    // directly. With y up the order is top left, bottom left, top right, bottom right; as a strip,
    // vertices 0, 1, 2 and then 1, 2, 3 form the two triangles that tile it.
    const float expected[8] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f};
    for (int index = 0; index < 8; ++index) {
        // Exact comparison is fine here because 0.5 has an exact binary representation.
        EXPECT_EQ(corners[index], expected[index]) << index;
    }
    PGeometry::PIndexDataBlockD3D11& writableIndices = segment.m_indexData;
    const std::vector<std::uint8_t> indexBytes =
        SpriteTest::readBuffer(writableIndices.getBuffer(writableIndices.m_currentBuffer), 8);
    ASSERT_EQ(indexBytes.size(), 8u);
    std::uint16_t strip[4];
    std::memcpy(strip, indexBytes.data(), sizeof(strip));
    EXPECT_EQ(strip[0], 0);
    EXPECT_EQ(strip[1], 1);
    EXPECT_EQ(strip[2], 2);
    EXPECT_EQ(strip[3], 3);
}

TEST_F(SpriteModule, EachCallWritesTheNextCopyAndTerminateEmptiesTheQuad) {
    PGeometry::PMesh* mesh = getSpriteQuadMesh();
    // Both references point into the segment array, so they are used only until that array is
    // resized below.
    PGeometry::PDataBlockD3D11& vertices = mesh->m_meshSegments[0].m_vertexData[0];
    PGeometry::PIndexDataBlockD3D11& indices = mesh->m_meshSegments[0].m_indexData;
    // Unbound first: the next map binds every copy.
    ASSERT_EQ(vertices.unbind(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(indices.unbind(), ZE_RESULT_NO_ERROR);
    // Different copy counts for vertices and indices show that each block wraps around on its own
    // count.
    ASSERT_EQ(vertices.setBufferCount(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(indices.setBufferCount(2), ZE_RESULT_NO_ERROR);
    vertices.m_currentBuffer = 0;
    indices.m_currentBuffer = 0;
    std::vector<std::uint32_t> vertexCopies, indexCopies;
    for (int call = 0; call < 4; ++call) {
        ASSERT_EQ(getSpriteQuadMesh(), mesh);
        vertexCopies.push_back(vertices.m_currentBuffer);
        indexCopies.push_back(indices.m_currentBuffer);
        // Reading the data back on every call proves that the newly selected copy was really
        // filled, not just that the index moved on.
        const std::vector<std::uint8_t> bytes = SpriteTest::readBuffer(vertices.getBuffer(vertices.m_currentBuffer), 32);
        ASSERT_EQ(bytes.size(), 32u);
        float first;
        std::memcpy(&first, bytes.data(), sizeof(first));
        EXPECT_EQ(first, -0.5f) << call;
    }
    // Each call advances by one before writing: from 0 with three copies that gives 1, 2, 0, 1,
    // and with two copies 1, 0, 1, 0.
    EXPECT_EQ(vertexCopies, (std::vector<std::uint32_t>{1, 2, 0, 1}));
    EXPECT_EQ(indexCopies, (std::vector<std::uint32_t>{1, 0, 1, 0}));

    // A segment array of another shape is made one segment again.
    ASSERT_EQ(mesh->m_meshSegments.resize(3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getSpriteQuadMesh()->m_meshSegments.count(), 1u);

    ASSERT_EQ(getUtilitySprite().terminate(), ZE_RESULT_NO_ERROR);
    // The mesh object itself outlives terminate, being part of the module, so it can still be
    // inspected here. TearDown then terminates a second time.
    EXPECT_EQ(mesh->m_meshSegments.count(), 0u);
    EXPECT_EQ(mesh->m_defaultPose.count(), 0u);
}

}  // namespace
