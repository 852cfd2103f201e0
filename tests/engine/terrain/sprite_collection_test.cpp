// Sprite collections: IDs, dense storage and the map bracket.
#include "engine/terrain/sprite_collection.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "tests/engine/terrain/sprite_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PSprite;

// Exercises a sprite collection of capacity three through its public calls and, for removal,
// through its index tables. Each test gets a freshly initialised, empty and unmapped collection,
// so a test that adds or reads sprites must first call map(). IDs handed to callers stay fixed
// while the records behind them move, and the tests check both sides of that mapping.
class SpriteCollections : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteTest::ensureSpritesStarted();
        ASSERT_EQ(m_collection.initialize(&m_cluster, 3, nullptr, nullptr, &m_mesh, false), ZE_RESULT_NO_ERROR);
    }

    // The collection receives the addresses of the cluster and mesh, so it is declared last:
    // members are destroyed in reverse order, and both outlive it.
    PCluster m_cluster;
    PGeometry::PMesh m_mesh;
    PSpriteCollection m_collection;
};

TEST_F(SpriteCollections, InitializeNeedsAClusterAndAQuadAndRunsOnce) {
    PSpriteCollection lacking;
    EXPECT_EQ(lacking.initialize(nullptr, 3, nullptr, nullptr, &m_mesh, false), ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(lacking.initialize(&m_cluster, 3, nullptr, nullptr, nullptr, false), ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_FALSE(lacking.isInitialized());
    // map() reports success even though initialisation failed, so its result alone does not show
    // that sprites can be added.
    EXPECT_EQ(lacking.map(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(lacking.addSprite(), -1);

    EXPECT_TRUE(m_collection.isInitialized());
    EXPECT_EQ(m_collection.getMaxSpriteCount(), 3u);
    // A repeated initialize() also returns success but ignores its arguments: capacity stays 3
    // rather than 9, and sorting stays off.
    EXPECT_EQ(m_collection.initialize(&m_cluster, 9, nullptr, nullptr, &m_mesh, true), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getMaxSpriteCount(), 3u);
    EXPECT_FALSE(m_collection.m_sort);
}

TEST_F(SpriteCollections, IdsComeInOrderUntilFullAndOnlyWhileMapped) {
    EXPECT_EQ(m_collection.addSprite(), -1);
    // The error code tells the cases apart: unmapped gives ZE_RESULT_UNKNOWN_ERROR, while an
    // absent ID in a mapped collection gives ZE_RESULT_INVALID_ARGUMENT.
    EXPECT_EQ(m_collection.removeSprite(0), ZE_RESULT_UNKNOWN_ERROR);
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.addSprite(), 0);
    EXPECT_EQ(m_collection.addSprite(), 1);
    EXPECT_EQ(m_collection.addSprite(), 2);
    EXPECT_EQ(m_collection.addSprite(), -1);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 3u);
    const PSpriteAttributes* sprite = m_collection.getSprite(1);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->m_spriteSizeX, 100.0f);
    EXPECT_EQ(sprite->m_depth, -10.0f);
    EXPECT_EQ(sprite->m_cosPhi, 1.0f);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getSprite(1), nullptr);
    EXPECT_FALSE(m_collection.isMapped());
}

TEST_F(SpriteCollections, RemovalKeepsTheStorageDenseAndReusesTheId) {
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    for (int id = 0; id < 3; ++id) {
        ASSERT_EQ(m_collection.addSprite(), id);
        // Positions 0, 10 and 20 tag the records, so a later read shows which data an ID reaches.
        m_collection.getSprite(id)->m_posX = static_cast<float>(10 * id);
    }
    ASSERT_EQ(m_collection.removeSprite(0), ZE_RESULT_NO_ERROR);
    // Removing ID 0 empties record 0, and the last record, held by ID 2, moves into it. ID 2 now
    // maps to record 0, record 0 maps back to ID 2, and record 2 is free.
    EXPECT_EQ(m_collection.m_indexMap[2], 0u);
    EXPECT_EQ(m_collection.m_reverseIndexMap[0], 2u);
    EXPECT_EQ(m_collection.m_reverseIndexMap[2], PSpriteCollection::kFreeRecord);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 2u);
    EXPECT_EQ(m_collection.getSprite(2)->m_posX, 20.0f);
    EXPECT_FALSE(m_collection.isInCollection(0));
    EXPECT_EQ(m_collection.removeSprite(0), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(m_collection.removeSprite(7), ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(m_collection.addSprite(), 0);
    // The last record removed frees its reverse entry.
    ASSERT_EQ(m_collection.removeSprite(0), ZE_RESULT_NO_ERROR);
    // ID 2 sits in record 0 and ID 1 in record 1, so this removes the last record and nothing has
    // to move.
    ASSERT_EQ(m_collection.removeSprite(1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.m_reverseIndexMap[1], PSpriteCollection::kFreeRecord);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 1u);
    // The ID freed last is handed out first.
    EXPECT_EQ(m_collection.m_nextAvailableSpriteID, 1u);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);

    EXPECT_EQ(m_collection.removeAllSprites(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 0u);
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    // Getting 0 rather than 1 shows that removeAllSprites() also put the ID order back to its
    // start.
    EXPECT_EQ(m_collection.addSprite(), 0);
}

TEST_F(SpriteCollections, GrowingWithoutResetExtendsTheFreeList) {
    ASSERT_EQ(m_collection.map(), ZE_RESULT_NO_ERROR);
    for (int id = 0; id < 3; ++id) {
        ASSERT_EQ(m_collection.addSprite(), id);
    }
    m_collection.getSprite(1)->m_red = 0.25f;
    // Resizing happens inside the map bracket with all three IDs taken, so the new IDs 3 and 4
    // must follow on from an exhausted free list.
    ASSERT_EQ(m_collection.resize(5, false), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_collection.getMaxSpriteCount(), 5u);
    EXPECT_EQ(m_collection.getCurrentSpriteCount(), 3u);
    EXPECT_EQ(m_collection.getSprite(1)->m_red, 0.25f);
    EXPECT_EQ(m_collection.addSprite(), 3);
    EXPECT_EQ(m_collection.addSprite(), 4);
    EXPECT_EQ(m_collection.addSprite(), -1);
    ASSERT_EQ(m_collection.unmap(), ZE_RESULT_NO_ERROR);
}

}  // namespace
