// Sprite collections: set-up against a material, IDs, dense storage, the
// setters and the upload into the instance data.
#include "engine/sprite/sprite_collection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tools/cluster/sprite_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PSprite;
using PRendering::PShaderParameterCaptureBufferSampler;
using PRendering::PShaderParameterCaptureBufferTexture2D;

// A collection with room for three sprites, not sorted, bound to a material made for the test. Two
// helpers look behind it: one reads what was written into the material's parameter buffer, the
// other what was uploaded for drawing.
class SpriteCollections : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteTest::ensureSpritesStarted();
        // The size 256 by 128 matters to the setters that take texels, which divide by it.
        ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, m_fixture, 256, 128));
        ASSERT_EQ(m_collection.initialize(&m_cluster, 3, m_fixture.m_material, m_fixture.m_texture, &m_mesh, false),
                  ZE_RESULT_NO_ERROR);
    }

    // Copies one captured parameter out of the material's buffer, at the slot the effect's
    // definition gives for that name. The caller picks the Record type that fits the parameter;
    // nothing here checks it. An unknown name records a failure and returns the record as
    // constructed.
    template <class Record>
    Record recordOf(PRendering::PMaterial* material, const char* name) {
        Record record;
        const PRendering::PShaderParameterDefinition* definition = material->m_effectVariant->findParameter(name);
        EXPECT_NE(definition, nullptr) << name;
        if (definition != nullptr) {
            std::memcpy(static_cast<void*>(&record), material->m_parameterBuffer->slotOf(*definition), sizeof(Record));
        }
        return record;
    }

    // The records of the copy the instance data last committed.
    std::vector<PSpriteAttributes> uploaded(PSpriteCollection& collection) {
        // Reads back the buffer that m_currentBuffer selects, since the block can hold several
        // copies and each unmap of a mapped collection moves on to another. The result has one
        // record per element, so its size is the number of live sprites uploaded and not the
        // capacity.
        PGeometry::PDataBlockD3D11* block = collection.getInstanceDataBlock();
        std::vector<PSpriteAttributes> records;
        if (block == nullptr) {
            return records;
        }
        const std::vector<std::uint8_t> bytes =
            SpriteTest::readBuffer(block->getBuffer(block->m_currentBuffer), block->m_dataSize);
        records.resize(block->m_elementCount);
        // If the data read back is too short, the records keep their default values and the
        // comparisons in the test fail, instead of the copy running past the end.
        if (bytes.size() >= records.size() * sizeof(PSpriteAttributes)) {
            std::memcpy(static_cast<void*>(records.data()), bytes.data(), records.size() * sizeof(PSpriteAttributes));
        }
        return records;
    }

    // The cluster is declared first and so destroyed last: the collection deletes its mesh
    // instance and bounds from it while being destroyed.
    PCluster m_cluster;
    ZizuzTools::SpriteFixture m_fixture;
    PGeometry::PMesh m_mesh;
    PSpriteCollection m_collection;
};

TEST_F(SpriteCollections, InitializeBindsTheMaterialAndMakesTheInstanceOnce) {
    EXPECT_TRUE(m_collection.isInitialized());
    ASSERT_EQ(m_collection.m_quadMaterialSet.getMaterialCount(), 1u);
    EXPECT_EQ(m_collection.m_quadMaterialSet.getMaterial(0), m_fixture.m_material);
    const PRendering::PSamplerState& sampler = m_collection.m_samplerState;
    EXPECT_EQ(sampler.m_minFilter, 5);
    EXPECT_EQ(sampler.m_magFilter, 1);
    EXPECT_EQ(sampler.m_wrapS, 2);
    EXPECT_EQ(sampler.m_wrapT, 2);
    EXPECT_EQ(sampler.m_wrapR, 2);
    EXPECT_TRUE(sampler.isCreated());

    const auto texture = recordOf<PShaderParameterCaptureBufferTexture2D>(m_fixture.m_material, "TextureSampler");
    EXPECT_EQ(texture.m_parameterType, 66u);
    EXPECT_EQ(texture.m_texture, m_fixture.m_texture);
    // The material's record refers to the sampler state inside the collection by address and holds
    // no copy of it. The second parameter, a sampler alone, refers to the same one.
    EXPECT_EQ(texture.m_samplerState, &m_collection.m_samplerState);
    const auto clamp = recordOf<PShaderParameterCaptureBufferSampler>(m_fixture.m_material, "LinearClampSampler");
    EXPECT_EQ(clamp.m_parameterType, 71u);
    EXPECT_EQ(clamp.m_samplerState, &m_collection.m_samplerState);

    PRendering::PMeshInstance* instance = m_collection.m_meshInstance;
    ASSERT_NE(instance, nullptr);
    // A list is found only for objects that belong to the cluster, so this shows who holds the
    // instance.
    EXPECT_NE(m_cluster.findInstanceList(instance), nullptr) << "made in the collection's cluster";
    EXPECT_EQ(instance->m_mesh, &m_mesh);
    // The instance points at members of the collection, the material set and the instance segment,
    // so it relies on the collection staying where it is. Instance and bounds also refer to each
    // other.
    EXPECT_EQ(instance->m_materialSet, &m_collection.m_quadMaterialSet);
    EXPECT_EQ(instance->m_instanceSegment, &m_collection.m_instanceSegment);
    ASSERT_NE(m_collection.m_meshInstanceBounds, nullptr);
    EXPECT_EQ(instance->m_bounds, m_collection.m_meshInstanceBounds);
    EXPECT_EQ(m_collection.m_meshInstanceBounds->m_meshInstance, instance);

    PGeometry::PDataBlockD3D11* block = m_collection.getInstanceDataBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(m_collection.m_instanceSegment.m_vertexData.count(), 1u);
    // Each sprite is one 64-byte record, four streams of 16 bytes. The block is sized for the full
    // capacity, 3 * 64 = 192 bytes, although no sprite has been added yet.
    EXPECT_EQ(block->m_stride, 64u);
    EXPECT_EQ(block->m_elementCount, 3u);
    EXPECT_EQ(block->m_dataSize, 192u);
    EXPECT_TRUE(block->isBound());
    // The order is part of the layout: the stream at index i starts at byte 16 * i, so the colour
    // occupies bytes 48 to 63.
    const char* names[] = {"InstanceTransform0", "InstanceTransform1", "InstanceTransform2", "InstanceColor"};
    ASSERT_EQ(block->m_streams.count(), 4u);
    for (std::uint32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(block->m_streams[index].m_offset, 16 * index);
        EXPECT_EQ(block->m_streams[index].m_type, 3);
        EXPECT_EQ(block->m_streams[index].m_renderDataType, PGeometry::findRenderDataType(names[index])) << names[index];
    }

    // A second call changes nothing.
    EXPECT_EQ(m_collection.initialize(&m_cluster, 9, nullptr, nullptr, &m_mesh, true), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getMaxSpriteCount(), 3u);
    EXPECT_FALSE(m_collection.m_sort);
    EXPECT_EQ(m_collection.m_meshInstance, instance);
}

TEST_F(SpriteCollections, InitializeRefusesWhatItCannotDrawWith) {
    // Each faulty case gets an effect of its own, so that one altered definition cannot disturb
    // the others or the valid fixture.
    ZizuzTools::SpriteFixture noTexture;
    ZizuzTools::SpriteFixture notATexture;
    ZizuzTools::SpriteFixture narrowSampler;
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, noTexture));
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, notATexture));
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, narrowSampler));
    auto definitions = [](ZizuzTools::SpriteFixture& fixture) {
        return fixture.m_variant->m_tweakableShaderParameterDefinitions.m_els;
    };
    // The definitions are altered after building, which leaves the rest of the effect valid.
    // Definition 0 is renamed in one effect and given another type in the second; definition 1
    // gets a slot of 16 bytes in the third, too small for its record.
    PString::assign(definitions(noTexture)[0].m_string.m_buffer, "OtherTexture");
    definitions(notATexture)[0].m_parameterType = PRendering::kCaptureSampler;
    definitions(narrowSampler)[1].m_bufferLoc.m_size = 16;
    struct Case {
        const char* what;
        PCluster* cluster;
        PRendering::PMaterial* material;
        PRendering::PTexture2D* texture;
        PGeometry::PMesh* mesh;
        PResult expected;
    };
    // The first four rows each leave out a single argument of an otherwise valid call and share
    // one result. The last three pass complete arguments and fail on the material's parameters,
    // each with a result of its own.
    const Case cases[] = {
        {"no cluster", nullptr, m_fixture.m_material, m_fixture.m_texture, &m_mesh, ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"no quad", &m_cluster, m_fixture.m_material, m_fixture.m_texture, nullptr, ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"no texture", &m_cluster, m_fixture.m_material, nullptr, &m_mesh, ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"no material", &m_cluster, nullptr, m_fixture.m_texture, &m_mesh, ZE_RESULT_INSUFFICIENT_INFORMATION},
        {"no TextureSampler", &m_cluster, noTexture.m_material, m_fixture.m_texture, &m_mesh, ZE_RESULT_UNKNOWN_ERROR},
        {"TextureSampler of a sampler", &m_cluster, notATexture.m_material, m_fixture.m_texture, &m_mesh,
         ZE_RESULT_INVALID_ARGUMENT},
        {"sampler slot too small", &m_cluster, narrowSampler.m_material, m_fixture.m_texture, &m_mesh,
         ZE_RESULT_ARGUMENT_OUT_OF_RANGE},
    };
    for (const Case& entry : cases) {
        PSpriteCollection collection;
        EXPECT_EQ(collection.initialize(entry.cluster, 2, entry.material, entry.texture, entry.mesh, false), entry.expected)
            << entry.what;
        // A refused call leaves the collection uninitialised and without a mesh instance, whatever
        // stage it got to.
        EXPECT_FALSE(collection.isInitialized()) << entry.what;
        EXPECT_EQ(collection.m_meshInstance, nullptr) << entry.what;
    }
}

TEST_F(SpriteCollections, IdsComeInOrderUntilFullAndOnlyWhileMapped) {
    // Before mapping, adding gives -1, the same value as for a full collection. Removal reports an
    // error code instead.
    EXPECT_EQ(m_collection.addSprite(), -1);
    EXPECT_EQ(m_collection.removeSprite(0), ZE_RESULT_UNKNOWN_ERROR);
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.addSprite(), 0);
    EXPECT_EQ(m_collection.addSprite(), 1);
    EXPECT_EQ(m_collection.addSprite(), 2);
    EXPECT_EQ(m_collection.addSprite(), -1);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 3u);
    const PSpriteAttributes* sprite = m_collection.getSprite(1);
    ASSERT_NE(sprite, nullptr);
    // A new sprite starts from the defaults: 100 units wide, depth -10 and, being unrotated, a
    // cosine of 1.
    EXPECT_EQ(sprite->m_spriteSizeX, 100.0f);
    EXPECT_EQ(sprite->m_depth, -10.0f);
    EXPECT_EQ(sprite->m_cosPhi, 1.0f);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getSprite(1), nullptr);
    EXPECT_FALSE(m_collection.isMapped());
    // A free-list head past any valid ID.
    m_collection.m_nextAvailableSpriteID = 0x80000000u;
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.addSprite(), -2);
}

TEST_F(SpriteCollections, RemovalKeepsTheStorageDenseAndReusesTheId) {
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    for (int id = 0; id < 3; ++id) {
        ASSERT_EQ(m_collection.addSprite(), id);
        m_collection.getSprite(id)->m_posX = static_cast<float>(10 * id);
    }
    // The last record fills the gap: sprite 2 moves from record 2 to record 0. The index map leads
    // from ID to record, the reverse map from record to ID, and both have to change together. The
    // caller's ID 2 still finds x = 20 afterwards.
    ASSERT_EQ(m_collection.removeSprite(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.m_indexMap[2], 0u);
    EXPECT_EQ(m_collection.m_reverseIndexMap[0], 2u);
    EXPECT_EQ(m_collection.m_reverseIndexMap[2], PSpriteCollection::kFreeRecord);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 2u);
    EXPECT_EQ(m_collection.getSprite(2)->m_posX, 20.0f);
    // A removed ID's entry is its free-list link, 3 (the end): not below the count.
    EXPECT_FALSE(m_collection.isInCollection(0));
    EXPECT_FALSE(m_collection.isInCollection(7));
    // Removing twice is refused, and so is an ID beyond the capacity. Neither may touch the count
    // or the free list.
    EXPECT_EQ(m_collection.removeSprite(0), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(m_collection.removeSprite(7), ZE_RESULT_INVALID_ARGUMENT);
    // The ID freed last is given out first. Sprite 0 now sits in record 2, behind sprites 2 and 1.
    EXPECT_EQ(m_collection.addSprite(), 0);
    // The last record removed frees its reverse entry.
    ASSERT_EQ(m_collection.removeSprite(0), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_collection.removeSprite(1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.m_reverseIndexMap[1], PSpriteCollection::kFreeRecord);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 1u);
    EXPECT_EQ(m_collection.m_nextAvailableSpriteID, 1u);
    // The free list is 1, 0, 3: removed ID 1 links to 0, which is below the
    // count, so it reads as in the collection; ID 0 links to 3 and does not.
    EXPECT_TRUE(m_collection.isInCollection(1));
    EXPECT_FALSE(m_collection.isInCollection(0));
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);

    // This works without mapping, unlike removing a single sprite.
    EXPECT_EQ(m_collection.removeAllSprites(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 0u);
    // Nothing is uploaded until the next unmap: the GPU keeps the last copy.
    EXPECT_EQ(m_collection.getInstanceDataBlock()->m_elementCount, 1u);
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    // The head of the free list was 1 before everything was removed. Getting 0 shows that the list
    // was rebuilt from the start.
    EXPECT_EQ(m_collection.addSprite(), 0);
}

TEST_F(SpriteCollections, GrowingWithoutResetExtendsTheFreeList) {
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    for (int id = 0; id < 3; ++id) {
        ASSERT_EQ(m_collection.addSprite(), id);
    }
    m_collection.getSprite(1)->m_red = 0.25f;
    // The collection is full, so its free list is at its end, which is marked by the old capacity,
    // 3. After growing to 5 that number is a valid ID and the list continues with 3 and 4.
    ASSERT_EQ(m_collection.resize(5, false), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getMaxSpriteCount(), 5u);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 3u);
    // The sprite is looked up again instead of keeping the earlier pointer, since resizing may
    // move the storage.
    EXPECT_EQ(m_collection.getSprite(1)->m_red, 0.25f);
    // The instance data grows along with the storage, to 5 * 64 = 320 bytes, or the larger number
    // of sprites could not be uploaded.
    EXPECT_EQ(m_collection.getInstanceDataBlock()->m_dataSize, 5u * 64u);
    EXPECT_EQ(m_collection.addSprite(), 3);
    // The added records hold the default values too, not leftover memory.
    EXPECT_EQ(m_collection.getSprite(3)->m_spriteSizeY, 100.0f);
    EXPECT_EQ(m_collection.addSprite(), 4);
    EXPECT_EQ(m_collection.addSprite(), -1);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(uploaded(m_collection).size(), 5u);
}

TEST_F(SpriteCollections, SettersWriteTheirFieldsOfALiveSpriteWhileMapped) {
    using Setter = std::function<PResult(std::uint32_t)>;
    // Two fields differ from the defaults. The check for setSpriteAttributes also looks at the
    // untouched depth of -10, because that setter replaces the whole record.
    PSpriteAttributes attributes;
    attributes.m_posX = 7.0f;
    attributes.m_alpha = 0.5f;
    // Each row pairs a call with a check of the fields it should write. The ID is a parameter so
    // that the loop below can try the same call on a removed, an impossible and a live sprite.
    struct Case {
        const char* what;
        Setter set;
        std::function<bool(const PSpriteAttributes&)> check;
    };
    PSpriteCollection& c = m_collection;
    const Case cases[] = {
        {"setPosition", [&](std::uint32_t id) { return c.setPosition(id, 3.0f, -4.0f); },
         [](const PSpriteAttributes& s) { return s.m_posX == 3.0f && s.m_posY == -4.0f; }},
        {"setRotation", [&](std::uint32_t id) { return c.setRotation(id, 0.5f); },
         [](const PSpriteAttributes& s) {
             // The sine and cosine are stored next to the angle, so a rotation has to update all
             // three or they would contradict each other.
             return s.m_phi == 0.5f && s.m_sinPhi == std::sin(0.5f) && s.m_cosPhi == std::cos(0.5f);
         }},
        {"setSpriteSize", [&](std::uint32_t id) { return c.setSpriteSize(id, 12.0f, 34.0f); },
         [](const PSpriteAttributes& s) { return s.m_spriteSizeX == 12.0f && s.m_spriteSizeY == 34.0f; }},
        {"setRGBA", [&](std::uint32_t id) { return c.setRGBA(id, 0.1f, 0.2f, 0.3f, 0.4f); },
         [](const PSpriteAttributes& s) {
             return s.m_red == 0.1f && s.m_green == 0.2f && s.m_blue == 0.3f && s.m_alpha == 0.4f;
         }},
        {"setAlpha", [&](std::uint32_t id) { return c.setAlpha(id, 0.75f); },
         [](const PSpriteAttributes& s) { return s.m_alpha == 0.75f && s.m_red == 1.0f; }},
        {"setDepth", [&](std::uint32_t id) { return c.setDepth(id, 2.5f); },
         [](const PSpriteAttributes& s) { return s.m_depth == 2.5f; }},
        // Texels over a 256 x 128 texture.
        {"setSpriteTextureSize", [&](std::uint32_t id) { return c.setSpriteTextureSize(id, 128, 32); },
         [](const PSpriteAttributes& s) { return s.m_textureSizeX == 0.5f && s.m_textureSizeY == 0.25f; }},
        {"setSpriteTextureOrigin", [&](std::uint32_t id) { return c.setSpriteTextureOrigin(id, 64, 32); },
         [](const PSpriteAttributes& s) { return s.m_uOrigin == 0.25f && s.m_vOrigin == 0.25f; }},
        {"setSpriteTextureSizeNormalized", [&](std::uint32_t id) { return c.setSpriteTextureSizeNormalized(id, -0.5f, 0.125f); },
         [](const PSpriteAttributes& s) { return s.m_textureSizeX == -0.5f && s.m_textureSizeY == 0.125f; }},
        {"setSpriteTextureOriginNormalized",
         [&](std::uint32_t id) { return c.setSpriteTextureOriginNormalized(id, 0.75f, 0.5f); },
         [](const PSpriteAttributes& s) { return s.m_uOrigin == 0.75f && s.m_vOrigin == 0.5f; }},
        {"setSpriteAttributes", [&](std::uint32_t id) { return c.setSpriteAttributes(id, attributes); },
         [](const PSpriteAttributes& s) { return s.m_posX == 7.0f && s.m_alpha == 0.5f && s.m_depth == -10.0f; }},
    };
    for (const Case& entry : cases) {
        ASSERT_EQ(c.map(), ZE_RESULT_NO_ERROR);
        // Each row starts from an empty collection, so the IDs are 0 and 1 again and nothing
        // written by the row before is left.
        c.removeAllSprites();
        ASSERT_EQ(c.addSprite(), 0);
        ASSERT_EQ(c.addSprite(), 1);
        // Removing ID 1 leaves a count of 1, and its map entry becomes the free-list link 2. Since
        // 2 is not below the count, the setters see the ID as removed.
        ASSERT_EQ(c.removeSprite(1), ZE_RESULT_NO_ERROR);
        // A copy and not a pointer, as it has to keep the old values while the setters are tried.
        const PSpriteAttributes before = *c.getSprite(0);
        EXPECT_EQ(entry.set(1), ZE_RESULT_INVALID_ARGUMENT) << entry.what << " of a removed ID";
        EXPECT_EQ(entry.set(3), ZE_RESULT_INVALID_ARGUMENT) << entry.what << " past the capacity";
        // Comparing the whole record also catches a refused call that writes to the wrong sprite
        // or to a field the row does not check.
        EXPECT_EQ(std::memcmp(c.getSprite(0), &before, sizeof(before)), 0) << entry.what;
        ASSERT_EQ(c.unmap(), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(entry.set(0), ZE_RESULT_UNKNOWN_ERROR) << entry.what << " while not mapped";
        // The record can only be read while mapped, so the effect of the refused call is checked
        // after mapping again.
        ASSERT_EQ(c.map(), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(std::memcmp(c.getSprite(0), &before, sizeof(before)), 0) << entry.what;
        // Only now is the call allowed: the collection is mapped and the ID is live. The check
        // that follows would mean little if the earlier attempts had already written the values.
        EXPECT_EQ(entry.set(0), ZE_RESULT_NO_ERROR) << entry.what;
        EXPECT_TRUE(entry.check(*c.getSprite(0))) << entry.what;
        ASSERT_EQ(c.unmap(), ZE_RESULT_NO_ERROR);
    }
}

TEST_F(SpriteCollections, UnmapUploadsTheLiveSpritesSortedByDepthAndBoundsThem) {
    PSpriteCollection sorted;
    ASSERT_EQ(sorted.initialize(&m_cluster, 4, m_fixture.m_material, m_fixture.m_texture, &m_mesh, true),
              ZE_RESULT_NO_ERROR);
    // Two copies of the instance data, so that an unmap visibly moves from one to the other.
    ASSERT_EQ(sorted.setBufferCount(2), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sorted.map(), ZE_RESULT_NO_ERROR);
    // Neither ascending nor descending, so an upload in ID order or in reverse would fail.
    const float depths[] = {5.0f, -3.0f, 0.0f};
    for (int id = 0; id < 3; ++id) {
        ASSERT_EQ(sorted.addSprite(), id);
        ASSERT_EQ(sorted.setDepth(static_cast<std::uint32_t>(id), depths[id]), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(sorted.setPosition(static_cast<std::uint32_t>(id), 10.0f * static_cast<float>(id), -1.0f), ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(sorted.setSpriteSize(2, 4.0f, 6.0f), ZE_RESULT_NO_ERROR);
    const std::uint32_t copyBefore = sorted.getInstanceDataBlock()->m_currentBuffer;
    ASSERT_EQ(sorted.unmap(), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(sorted.isMapped());
    PGeometry::PDataBlockD3D11* block = sorted.getInstanceDataBlock();
    // An unmap goes on to the next copy and wraps round at the number of copies, here from 0 to 1
    // or from 1 to 0.
    EXPECT_EQ(block->m_currentBuffer, (copyBefore + 1) % block->m_buffers.count());
    EXPECT_EQ(block->m_elementCount, 3u);
    const std::vector<PSpriteAttributes> records = uploaded(sorted);
    ASSERT_EQ(records.size(), 3u);
    // Ascending depth: -3, 0, 5. The x of 0 in the last record belongs to sprite 0, which shows
    // that whole records are ordered and not the depths alone.
    EXPECT_EQ(records[0].m_depth, -3.0f);
    EXPECT_EQ(records[1].m_depth, 0.0f);
    EXPECT_EQ(records[2].m_depth, 5.0f);
    EXPECT_EQ(records[2].m_posX, 0.0f);
    // The storage keeps its order.
    EXPECT_EQ(sorted.m_spriteStorage[0].m_depth, 5.0f);
    EXPECT_EQ(sorted.m_spriteStorage[1].m_depth, -3.0f);
    // Sizes 100, 100 and 4 by 6 about x 0, 10, 20 and y -1; rotation is ignored.
    const PRendering::PMeshInstanceBounds* bounds = sorted.m_meshInstanceBounds;
    ASSERT_NE(bounds, nullptr);
    // In x the sprites cover -50 to 50, -40 to 60 and 18 to 22, together -50 to 60, a size of 110.
    // In y the large ones cover -51 to 49, a size of 100. The depth runs from -3 to 5, a size of
    // 8.
    EXPECT_FLOAT_EQ(bounds->m_min[0], -50.0f);
    EXPECT_FLOAT_EQ(bounds->m_min[1], -51.0f);
    EXPECT_FLOAT_EQ(bounds->m_min[2], -3.0f);
    EXPECT_FLOAT_EQ(bounds->m_size[0], 110.0f);
    EXPECT_FLOAT_EQ(bounds->m_size[1], 100.0f);
    EXPECT_FLOAT_EQ(bounds->m_size[2], 8.0f);

    // With no live sprites an empty copy is committed and the bounds stay.
    ASSERT_EQ(sorted.map(), ZE_RESULT_NO_ERROR);
    sorted.removeAllSprites();
    const std::uint32_t copyOfThree = block->m_currentBuffer;
    ASSERT_EQ(sorted.unmap(), ZE_RESULT_NO_ERROR);
    // An empty upload still moves to the other copy, with an element count of 0, so the three old
    // sprites are no longer current.
    EXPECT_NE(block->m_currentBuffer, copyOfThree);
    EXPECT_EQ(block->m_elementCount, 0u);
    EXPECT_FLOAT_EQ(bounds->m_size[0], 110.0f);
    // Not mapped: nothing to upload.
    EXPECT_EQ(sorted.unmap(), ZE_RESULT_NO_ERROR);
    // Still just one step past the copy with three sprites: the extra unmap succeeded without
    // committing anything.
    EXPECT_EQ(block->m_currentBuffer, (copyOfThree + 1) % block->m_buffers.count());
}

TEST_F(SpriteCollections, TheBufferCountIsAtLeastOneAndRebindsTheBlock) {
    PGeometry::PDataBlockD3D11* block = m_collection.getInstanceDataBlock();
    ASSERT_EQ(m_collection.setBufferCount(3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block->m_buffers.count(), 3u);
    // Changing the number of copies starts again at copy 0, and the block must be bound again
    // because its buffers are new.
    EXPECT_EQ(block->m_currentBuffer, 0u);
    EXPECT_TRUE(block->isBound());
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_collection.addSprite(), 0);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block->m_currentBuffer, 1u);
    // Zero is raised to one. The current copy was 1, which would lie outside a block with a single
    // buffer, so it has to return to 0.
    ASSERT_EQ(m_collection.setBufferCount(0), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block->m_buffers.count(), 1u);
    EXPECT_EQ(block->m_currentBuffer, 0u);
    EXPECT_TRUE(block->isBound());

    PSpriteCollection blank;
    // A collection that was not set up has no instance data to change, and the call reports this.
    EXPECT_EQ(blank.setBufferCount(2), ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(SpriteCollections, DestructionDeletesTheInstanceAndItsBoundsFromTheCluster) {
    // Created on the heap so that the test decides when the destructor runs, while the cluster is
    // still there to be asked.
    auto* collection = new PSpriteCollection;
    ASSERT_EQ(collection->initialize(&m_cluster, 2, m_fixture.m_material, m_fixture.m_texture, &m_mesh, false),
              ZE_RESULT_NO_ERROR);
    // Both addresses are noted beforehand, since the collection cannot be asked for them once it
    // is deleted. Afterwards the test passes them on only as keys for the lookup.
    PRendering::PMeshInstance* instance = collection->m_meshInstance;
    PRendering::PMeshInstanceBounds* bounds = collection->m_meshInstanceBounds;
    ASSERT_NE(m_cluster.findInstanceList(instance), nullptr);
    ASSERT_NE(m_cluster.findInstanceList(bounds), nullptr);
    delete collection;
    EXPECT_EQ(m_cluster.findInstanceList(instance), nullptr);
    EXPECT_EQ(m_cluster.findInstanceList(bounds), nullptr);
    // The material and texture are not the collection's.
    EXPECT_NE(m_cluster.findInstanceList(m_fixture.m_material), nullptr);
    // Other collections may use the same material and texture, so deleting one collection must
    // leave both in the cluster.
    EXPECT_NE(m_cluster.findInstanceList(m_fixture.m_texture), nullptr);
}

}  // namespace
