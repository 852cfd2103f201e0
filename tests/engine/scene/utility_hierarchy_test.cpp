#include "engine/scene/utility_hierarchy.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/class_descriptor.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/namespace.h"
#include "engine/scene/octree_merge.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz::PHierarchy;

TEST(PUtilityHierarchy, StartUpMakesTheChildrenPoolAndShutdownFreesIt) {
    ZizuzTest::ensureSceneTestsStarted();
    PUtilityHierarchy& module = getUtilityHierarchy();
    EXPECT_STREQ(module.getName(), "Hierarchy");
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
        record[0] = 1;
        record[kOctreeChildrenBlockSize - 1] = 2;
    }
    std::uint32_t chunks = 0;
    for (Zizuz::PFixedBlockChunk* chunk = pool->m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        EXPECT_EQ(chunk->m_count, kOctreeChildrenBlocksPerChunk);
        ++chunks;
    }
    EXPECT_EQ(chunks, 2u);

    // The merge jobs' pool, made by the first merge, loses its chunks too.
    Zizuz::PFixedBlockAllocator& jobs = getMergeOctreeNodesJobPool();
    void* job = jobs.allocate();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(jobs.m_elementSize % 8, 0u);
    jobs.free(job);

    // A second start-up keeps one pool.
    ASSERT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(getOctreeChildrenPool(), nullptr);
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(getOctreeChildrenPool(), nullptr);
    EXPECT_EQ(jobs.m_chunks, nullptr);
    EXPECT_EQ(jobs.m_freeList, nullptr);
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST(PUtilityHierarchy, StartUpRegistersTheOctreeClassesWithoutDefaultConstructors) {
    ZizuzTest::ensureSceneTestsStarted();
    ASSERT_EQ(getUtilityHierarchy().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    for (const char* name : {"POctreeData", "POctree", "POctreeWorld", "POctreeChildren"}) {
        Zizuz::PClassDescriptor* descriptor =
            Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), name);
        ASSERT_NE(descriptor, nullptr) << name;
        EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor)) << name;
        EXPECT_FALSE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagAbstract)) << name;
        EXPECT_EQ(descriptor->m_parent, Zizuz::getPBaseClassDescriptor()) << name;
    }
    getUtilityHierarchy().terminate();
}

}  // namespace
