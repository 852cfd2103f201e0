#include "engine/core/instance_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cluster.h"
#include "tests/engine/core/cluster_test_classes.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PCluster;
using Zizuz::PInstanceList;
using namespace ZizuzTest;

std::vector<std::uint32_t> freeChain(PInstanceList* list) {
    std::vector<std::uint32_t> chain;
    std::uint32_t size = list->instanceSize();
    for (std::uint32_t next = list->m_freeHead; next != PInstanceList::noFreeSlot(size);
         next = PInstanceList::readFreeIndex(list->m_data + next * size, size)) {
        chain.push_back(next);
        if (chain.size() > list->m_count) {
            break;
        }
    }
    return chain;
}

class InstanceList : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(InstanceList, FreeIndexWidthFollowsTheInstanceSize) {
    struct Case {
        std::uint32_t size;
        std::uint32_t width;
        std::uint32_t none;
    };
    const Case cases[] = {{0, 1, 0xFF}, {1, 1, 0xFF}, {2, 2, 0xFFFF}, {3, 2, 0xFFFF}, {4, 4, 0xFFFFFFFF}, {96, 4, 0xFFFFFFFF}};
    for (const Case& entry : cases) {
        EXPECT_EQ(PInstanceList::freeIndexWidth(entry.size), entry.width) << entry.size;
        EXPECT_EQ(PInstanceList::noFreeSlot(entry.size), entry.none) << entry.size;
    }
}

TEST_F(InstanceList, OneByteClassesChainUpTo255Slots) {
    TinyClass<std::uint8_t> byteClass("PTestByte");
    PCluster cluster;
    EXPECT_EQ(cluster.allocateFreeListInstances(256, byteClass.get()), nullptr);
    PInstanceList* list = cluster.allocateFreeListInstances(255, byteClass.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->m_live, 0u);
    EXPECT_EQ(list->m_freeHead, 0u);
    EXPECT_EQ(list->m_data[0], 1);
    EXPECT_EQ(list->m_data[253], 254);
    EXPECT_EQ(list->m_data[254], 0xFF) << "the last slot ends the chain";
    EXPECT_EQ(freeChain(list).size(), 255u);
    for (int i = 0; i < 255; ++i) {
        ASSERT_NE(list->allocateSlot(), nullptr);
    }
    EXPECT_EQ(list->allocateSlot(), nullptr);
    EXPECT_EQ(list->m_live, 255u);
}

TEST_F(InstanceList, TwoAndThreeByteClassesChainInSixteenBitIndices) {
    TinyClass<std::uint16_t> shortClass("PTestShort");
    TinyClass<PTestThreeBytes> threeClass("PTestThreeBytes");
    PCluster cluster;
    PInstanceList* shorts = cluster.allocateFreeListInstances(300, shortClass.get());
    ASSERT_NE(shorts, nullptr);
    std::uint16_t second;
    std::memcpy(&second, shorts->m_data + 2 * 256, 2);
    EXPECT_EQ(second, 257);
    EXPECT_EQ(cluster.allocateFreeListInstances(65536, shortClass.get()), nullptr);
    PInstanceList* threes = cluster.allocateFreeListInstances(4, threeClass.get());
    ASSERT_NE(threes, nullptr);
    EXPECT_EQ(freeChain(threes), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    // Every slot is taken and freed again; a wider index would spill into its neighbour.
    std::vector<void*> taken;
    for (int i = 0; i < 4; ++i) {
        taken.push_back(threes->allocateSlot());
        static_cast<PTestThreeBytes*>(taken.back())->m_bytes[0] = static_cast<std::uint8_t>(0xE0 + i);
    }
    ASSERT_EQ(threes->destroyInstance(taken[2]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<PTestThreeBytes*>(taken[3])->m_bytes[0], 0xE3);
}

TEST_F(InstanceList, FreedSlotsJoinTheChainInIndexOrder) {
    PCluster cluster;
    PInstanceList* list = cluster.allocateFreeListInstances(8, PTestChild::getStaticClassDescriptor());
    ASSERT_NE(list, nullptr);
    std::vector<void*> objects;
    for (int i = 0; i < 8; ++i) {
        objects.push_back(list->allocateSlot());
    }
    EXPECT_TRUE(freeChain(list).empty());
    ASSERT_EQ(list->destroyInstance(objects[5]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(list->destroyInstance(objects[2]), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(list->destroyInstance(objects[7]), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(freeChain(list), (std::vector<std::uint32_t>{2, 5, 7}));
    EXPECT_EQ(list->destroyInstance(objects[5]), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(list->m_live, 5u);
    EXPECT_EQ(list->getInstance(5), nullptr);
    EXPECT_EQ(list->getInstance(4), objects[4]);
    EXPECT_EQ(list->getInstance(8), nullptr);
    EXPECT_EQ(list->allocateSlot(), objects[2]) << "the lowest free slot comes first";
    EXPECT_EQ(freeChain(list), (std::vector<std::uint32_t>{5, 7}));
}

TEST_F(InstanceList, DestroyingChecksTheAddress) {
    PCluster cluster;
    PInstanceList* list = cluster.allocateFreeListInstances(4, PTestChild::getStaticClassDescriptor());
    ASSERT_NE(list, nullptr);
    auto* first = static_cast<unsigned char*>(list->allocateSlot());
    EXPECT_EQ(list->destroyInstance(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(list->destroyInstance(first - 4), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(list->destroyInstance(first + 4 * sizeof(PTestChild)), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(list->destroyInstance(first + 2), Zizuz::ZE_RESULT_WRONG_TYPE);
    EXPECT_EQ(list->m_live, 1u);
}

TEST_F(InstanceList, ReleaseDestroysOnlyLiveInstances) {
    std::uint32_t before = PTestChild::s_destroyed;
    {
        PCluster cluster;
        PInstanceList* list = cluster.allocateFreeListInstances(6, PTestChild::getStaticClassDescriptor());
        ASSERT_NE(list, nullptr);
        std::vector<void*> objects;
        for (int i = 0; i < 4; ++i) {
            objects.push_back(list->allocateSlot());
        }
        ASSERT_EQ(list->destroyInstance(objects[1]), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(PTestChild::s_destroyed, before + 1);
    }
    EXPECT_EQ(PTestChild::s_destroyed, before + 4) << "three live instances went with their cluster";
}

}  // namespace
