#include "engine/core/map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PMap;
using Zizuz::PMapNode;

std::uint32_t chunkCount(const PMap& map) {
    std::uint32_t count = 0;
    for (Zizuz::PFixedBlockChunk* chunk = map.m_pool.m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        ++count;
    }
    return count;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> contents(const PMap& map) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (PMapNode* node = map.first(); node != nullptr; node = map.next(node)) {
        pairs.emplace_back(node->m_key, node->m_value);
    }
    return pairs;
}

TEST(Map, NodesComeFromItsOwnPairPool) {
    PMap map;
    EXPECT_STREQ(map.m_pool.m_name, "PMapPair");
    EXPECT_EQ(map.m_pool.m_elementSize, 40u);
    EXPECT_EQ(map.m_pool.m_elementsPerChunk, 8u);
    EXPECT_EQ(map.m_pool.m_alignment, 8u);
    EXPECT_EQ(chunkCount(map), 0u);
    for (std::uint32_t key = 0; key < 9; ++key) {
        ASSERT_EQ(map.insert(key, key * 10), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(chunkCount(map), 2u);
}

TEST(Map, APresentKeyAnswersNameExistsAndKeepsTheFirstValue) {
    PMap map;
    ASSERT_EQ(map.insert(5, 50), Zizuz::ZE_RESULT_NO_ERROR);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(map.insert(5, 99), Zizuz::ZE_RESULT_NAME_EXISTS);
    }
    ASSERT_NE(map.find(5), nullptr);
    EXPECT_EQ(map.find(5)->m_value, 50u);
    EXPECT_EQ(contents(map).size(), 1u);
    EXPECT_EQ(chunkCount(map), 1u) << "the refused nodes went back to the pool";
}

TEST(Map, KeysAreOrderedAsUnsignedNumbers) {
    PMap map;
    const std::uint32_t keys[] = {0x80000000u, 7, 0xFFFFFFFFu, 0, 0x7FFFFFFFu, 300};
    for (std::uint32_t key : keys) {
        ASSERT_EQ(map.insert(key, ~key), Zizuz::ZE_RESULT_NO_ERROR);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected = {
        {0, ~0u}, {7, ~7u}, {300, ~300u}, {0x7FFFFFFFu, 0x80000000u}, {0x80000000u, 0x7FFFFFFFu}, {0xFFFFFFFFu, 0}};
    EXPECT_EQ(contents(map), expected);
    EXPECT_EQ(map.find(1), nullptr);
}

TEST(Map, RandomInsertsMatchAnOrderedMap) {
    PMap map;
    std::map<std::uint32_t, std::uint32_t> reference;
    std::mt19937 random(7);
    for (int i = 0; i < 3000; ++i) {
        std::uint32_t key = random() % 1500;
        std::uint32_t value = random();
        bool added = reference.emplace(key, value).second;
        EXPECT_EQ(map.insert(key, value), added ? Zizuz::ZE_RESULT_NO_ERROR : Zizuz::ZE_RESULT_NAME_EXISTS);
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected(reference.begin(), reference.end());
    EXPECT_EQ(contents(map), expected);
    // A node is taken before the lookup, so a refused key may have grown the pool once.
    EXPECT_GE(chunkCount(map), (reference.size() + 7) / 8);
    EXPECT_LE(chunkCount(map), reference.size() / 8 + 1);
}

TEST(Map, ClearEmptiesTheMapAndItsPool) {
    ZizuzTest::HeapAnchor heap;
    {
        PMap map;
        for (std::uint32_t key = 0; key < 20; ++key) {
            ASSERT_EQ(map.insert(key, key), Zizuz::ZE_RESULT_NO_ERROR);
        }
        map.clear();
        EXPECT_EQ(map.first(), nullptr);
        EXPECT_EQ(heap.liveBlocks(), 0);
        ASSERT_EQ(map.insert(3, 4), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(map.find(3)->m_value, 4u);
    }
    EXPECT_EQ(heap.liveBlocks(), 0) << "the map frees its pool";
}

TEST(Map, NoNodeToBeHadAnswersResourceUnavailable) {
    PMap map;
    for (std::uint32_t key = 0; key < 8; ++key) {
        ASSERT_EQ(map.insert(key, key), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ZizuzTest::HeapExhaustion exhausted;
    EXPECT_EQ(map.insert(100, 1), Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE);
    EXPECT_EQ(map.find(100), nullptr);
    EXPECT_EQ(contents(map).size(), 8u);
}

}  // namespace
