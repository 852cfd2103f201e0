// An ordered map from unsigned 32-bit keys to 32-bit values: a red-black tree
// whose nodes come from a pool of its own. Keys are unique.
#pragma once

#include <cstdint>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/red_black_tree.h"
#include "engine/core/result.h"

namespace Zizuz {

struct PMapNode : PRedBlackTreeNode {
    std::uint32_t m_key;
    std::uint32_t m_value;
};

class PMap {
public:
    // Pool elements and their growth step.
    static constexpr std::uint32_t kNodeSize = 40;
    static constexpr std::uint32_t kNodesPerChunk = 8;

    PMap();
    PMap(const PMap&) = delete;
    PMap& operator=(const PMap&) = delete;

    // 0 when the pair was added; 18 when the key is present (its value is
    // kept); 14 when no node can be had.
    PResult insert(std::uint32_t key, std::uint32_t value);
    // The node of key, or null.
    PMapNode* find(std::uint32_t key) const;
    // Nodes in key order: first, then next until null.
    PMapNode* first() const { return nodeOrNull(m_tree.first()); }
    PMapNode* next(PMapNode* node) const { return nodeOrNull(m_tree.next(node)); }
    // Empties the map and gives the pool's memory back.
    void clear();

    PRedBlackTree m_tree;
    PFixedBlockAllocator m_pool;

private:
    PMapNode* nodeOrNull(PRedBlackTreeNode* node) const {
        return node == m_tree.sentinel() ? nullptr : static_cast<PMapNode*>(node);
    }
};

}  // namespace Zizuz
