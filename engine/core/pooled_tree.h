// An ordered map whose records are red-black tree nodes taken from a block
// pool of their own: a Node type derives from PRedBlackTreeNode and holds
// its key in m_key; Less orders the keys. Keys are unique.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/red_black_tree.h"

namespace Zizuz {

template <class Node, class Less>
class PPooledTree {
public:
    using Key = decltype(Node::m_key);

    PPooledTree(const char* name, std::uint32_t nodesPerChunk) {
        m_pool.initialize(sizeof(Node), nodesPerChunk, alignof(Node), name);
    }
    // Destroys every node.
    ~PPooledTree() { clear(); }
    PPooledTree(const PPooledTree&) = delete;
    PPooledTree& operator=(const PPooledTree&) = delete;

    Node* find(const Key& key) const {
        for (PRedBlackTreeNode* walk = m_tree.root(); walk != m_tree.sentinel();) {
            Node* node = static_cast<Node*>(walk);
            if (Less()(key, node->m_key)) {
                walk = walk->m_left;
            } else if (Less()(node->m_key, key)) {
                walk = walk->m_right;
            } else {
                return node;
            }
        }
        return nullptr;
    }

    // A new node built from the arguments (its key set by them) and linked
    // in; null when the key is present already or the pool cannot grow.
    template <class... Arguments>
    Node* insert(Arguments&&... arguments) {
        void* memory = m_pool.allocate();
        if (memory == nullptr) {
            return nullptr;
        }
        Node* node = ::new (memory) Node(std::forward<Arguments>(arguments)...);
        PRedBlackTreeNode* parent = m_tree.header();
        PRedBlackTreeNode** link = &parent->m_left;
        while (*link != m_tree.sentinel()) {
            parent = *link;
            Node* present = static_cast<Node*>(parent);
            if (Less()(node->m_key, present->m_key)) {
                link = &parent->m_left;
            } else if (Less()(present->m_key, node->m_key)) {
                link = &parent->m_right;
            } else {
                destroy(node);
                return nullptr;
            }
        }
        node->m_left = m_tree.sentinel();
        node->m_right = m_tree.sentinel();
        node->m_parent = reinterpret_cast<std::uintptr_t>(parent);
        node->setRed(true);
        *link = node;
        m_tree.rebalanceAfterInsert(node);
        ++m_count;
        return node;
    }

    void erase(Node* node) {
        m_tree.remove(node);
        destroy(node);
        --m_count;
    }

    // In key order: first, then next until null.
    Node* first() const { return nodeOrNull(m_tree.first()); }
    Node* next(Node* node) const { return nodeOrNull(m_tree.next(node)); }
    std::uint32_t count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // Destroys every node and gives the pool's memory back.
    void clear() {
        while (Node* node = first()) {
            erase(node);
        }
        m_tree.init();
        m_pool.releaseAll();
    }

private:
    Node* nodeOrNull(PRedBlackTreeNode* node) const {
        return node == m_tree.sentinel() ? nullptr : static_cast<Node*>(node);
    }
    void destroy(Node* node) {
        node->~Node();
        m_pool.free(node);
    }

    PRedBlackTree m_tree;
    PFixedBlockAllocator m_pool;
    std::uint32_t m_count = 0;
};

}  // namespace Zizuz
