/*
 * Checks what the hierarchy module sets up for octrees: a block pool for child records and the
 * class descriptors of the octree types. Start-up makes the pool and registers the classes;
 * shutdown drops the pool and also empties the merge jobs' pool. The module is one shared object,
 * so each test starts it and shuts it down again at its end. Both calls may be repeated without
 * harm to what is already there.
 */
#include "engine/scene/utility_hierarchy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/class_descriptor.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/namespace.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/octree_merge.h"
#include "engine/scene/octree_world.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz::PHierarchy;

TEST(PUtilityHierarchy, StartUpMakesTheChildrenPoolAndShutdownFreesIt) {
    ZizuzTest::ensureSceneTestsStarted();
    PUtilityHierarchy& module = getUtilityHierarchy();
    EXPECT_STREQ(module.getName(), "Hierarchy");
    // Starting the scene tests does not make this pool. The check also relies on the other tests
    // here shutting the module down, whatever order they run in.
    EXPECT_EQ(getOctreeChildrenPool(), nullptr);
    ASSERT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PFixedBlockAllocator* pool = getOctreeChildrenPool();
    ASSERT_NE(pool, nullptr);
    EXPECT_STREQ(pool->m_name, "POctreeChildren");
    EXPECT_EQ(pool->m_elementSize, kOctreeChildrenBlockSize);

    // Eleven records need a second chunk of ten; each is 8-byte aligned and
    // none overlaps another.
    unsigned char* records[11] = {};
    for (unsigned char*& record : records) {
        record = static_cast<unsigned char*>(pool->allocate());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % kOctreeChildrenAlignment, 0u);
        // Writing the first and the last byte touches both ends of the block. The 1 in the first
        // record is read again after the second start-up.
        record[0] = 1;
        record[kOctreeChildrenBlockSize - 1] = 2;
    }
    std::uint32_t chunks = 0;
    for (Zizuz::PFixedBlockChunk* chunk = pool->m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        // The count is the number of blocks a chunk was made with, not the number in use: the
        // second chunk reports ten although only one record came from it.
        EXPECT_EQ(chunk->m_count, kOctreeChildrenBlocksPerChunk);
        ++chunks;
    }
    EXPECT_EQ(chunks, 2u);

    // The merge jobs' pool, made by the first merge, loses its chunks too.
    Zizuz::PFixedBlockAllocator& jobs = getMergeOctreeNodesJobPool();
    void* job = jobs.allocate();
    ASSERT_NE(job, nullptr);
    // A size that is a multiple of 8 keeps the blocks that follow an aligned one in a chunk
    // aligned as well.
    EXPECT_EQ(jobs.m_elementSize % 8, 0u);
    jobs.free(job);

    // A second start-up keeps the pool and the blocks handed out of it.
    ASSERT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getOctreeChildrenPool(), pool);
    EXPECT_EQ(records[0][0], 1);
    // The eleven records are still handed out here. Shutdown takes them along with the pool, so
    // their pointers must not be used from this point on.
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getOctreeChildrenPool(), nullptr);
    EXPECT_EQ(jobs.m_chunks, nullptr);
    EXPECT_EQ(jobs.m_freeList, nullptr);
    // A second shutdown finds nothing left to free and still reports success.
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST(PUtilityHierarchy, StartUpRegistersTheOctreeClassesWithoutDefaultConstructors) {
    ZizuzTest::ensureSceneTestsStarted();
    ASSERT_EQ(getUtilityHierarchy().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    // Looks the classes up by name in the global namespace, so the test fails if start-up did not
    // register them there.
    for (const char* name : {"POctreeData", "POctree", "POctreeWorld", "POctreeChildren"}) {
        Zizuz::PClassDescriptor* descriptor =
            Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), name);
        ASSERT_NE(descriptor, nullptr) << name;
        EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor)) << name;
        // Having no default constructor does not make a class abstract; the two flags are
        // separate.
        EXPECT_FALSE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagAbstract)) << name;
        EXPECT_EQ(descriptor->m_parent, Zizuz::getPBaseClassDescriptor()) << name;
    }
    // Leaves no pool behind, which the first test expects when it begins.
    getUtilityHierarchy().terminate();
}

// Clusters store the members in this order; scripts see only the world's box
// and limits and the children of a block.
TEST(PUtilityHierarchy, OctreeClassesRegisterTheirMembersInOrderWithTheirAccess) {
    ZizuzTest::ensureSceneTestsStarted();
    ASSERT_EQ(getUtilityHierarchy().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    // Flags of 0 mean a visible member that is not a pointer. In the table below that is the case
    // for the children array and the world's first four members.
    constexpr std::uint32_t kHidden = Zizuz::PClassMember::kFlagHidden;
    constexpr std::uint32_t kHiddenPointer = kHidden | Zizuz::PClassMember::kFlagPointer;
    using Members = std::vector<std::pair<std::string, std::uint32_t>>;
    struct Expected {
        Zizuz::PClassDescriptor* descriptor;
        Members members;
    };
    const Expected classes[] = {
        {POctree::getStaticClassDescriptor(),
         {{"m_center", kHidden},
          {"m_halfSize", kHidden},
          {"m_maxRadius", kHidden},
          {"m_level", kHidden},
          {"m_maxLevel", kHidden},
          {"m_objectsPerLevel", kHidden},
          {"m_currentObjectCount", kHidden},
          {"m_totalObjectCount", kHidden},
          {"m_octreeChildren", kHiddenPointer},
          {"m_octreeData", kHiddenPointer},
          {"m_parent", kHiddenPointer}}},
        {POctreeChildren::getStaticClassDescriptor(), {{"m_children", 0}}},
        {POctreeData::getStaticClassDescriptor(),
         {{"m_octree", kHiddenPointer},
          {"m_cachedPosition", kHidden},
          {"m_bounds", kHiddenPointer},
          {"m_prev", kHiddenPointer},
          {"m_next", kHiddenPointer}}},
        {POctreeWorld::getStaticClassDescriptor(),
         {{"m_center", 0},
          {"m_halfSize", 0},
          {"m_objectsPerLevel", 0},
          {"m_maxLevel", 0},
          {"m_octree", kHidden},
          {"m_dynamicOctree", kHidden}}},
    };
    for (const Expected& expected : classes) {
        // Compares whole vectors of name and flags, so a missing, extra, moved or differently
        // flagged member fails the test. The class name tells which row it was.
        EXPECT_EQ(ZizuzTest::registeredMembers(expected.descriptor), expected.members) << expected.descriptor->m_name;
    }
    getUtilityHierarchy().terminate();
}

}  // namespace
