// The ordered u32 map over the red-black tree.
#include "engine/core/map.h"

#include <new>

namespace Zizuz {

// Stops the build if a field added to the node outgrows the fixed 40-byte pool element that insert
// constructs it in.
static_assert(sizeof(PMapNode) <= PMap::kNodeSize, "a map node fits a pool element");

PMap::PMap() {
    m_pool.initialize(kNodeSize, kNodesPerChunk, 8, "PMapPair");
}

PResult PMap::insert(std::uint32_t key, std::uint32_t value) {
    // The node is taken before the search, so with an exhausted pool even a key that is already
    // present reports the missing resource, not the duplicate.
    void* element = m_pool.allocate();
    if (element == nullptr) {
        return ZE_RESULT_RESOURCE_UNAVAILABLE;
    }
    auto* node = ::new (element) PMapNode;
    node->m_key = key;
    node->m_value = value;

    PRedBlackTreeNode* parent = m_tree.header();
    // Following the address of the link rather than the node lets one store attach the node
    // anywhere. In an empty map the loop never runs and the link is still the header's left one,
    // so the node becomes the root.
    PRedBlackTreeNode** link = &parent->m_left;
    while (*link != m_tree.sentinel()) {
        parent = *link;
        std::uint32_t present = static_cast<PMapNode*>(parent)->m_key;
        if (key == present) {
            node->~PMapNode();
            m_pool.free(element);
            return ZE_RESULT_NAME_EXISTS;
        }
        link = key < present ? &parent->m_left : &parent->m_right;
    }
    node->m_left = m_tree.sentinel();
    node->m_right = m_tree.sentinel();
    node->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    node->setRed(true);
    *link = node;
    m_tree.rebalanceAfterInsert(node);
    return ZE_RESULT_NO_ERROR;
}

PMapNode* PMap::find(std::uint32_t key) const {
    PRedBlackTreeNode* node = m_tree.root();
    while (node != m_tree.sentinel()) {
        std::uint32_t present = static_cast<PMapNode*>(node)->m_key;
        if (key == present) {
            return static_cast<PMapNode*>(node);
        }
        node = key < present ? node->m_left : node->m_right;
    }
    return nullptr;
}

void PMap::clear() {
    // The tree must forget its nodes as their memory goes back; node pointers from find, first or
    // next are dangling afterwards.
    m_tree.init();
    m_pool.releaseAll();
}

}  // namespace Zizuz
