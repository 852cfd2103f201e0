// The engine's intrusive red-black tree: nodes live inside the user's records,
// and keys and comparison belong to the user, who links a new red leaf and
// then rebalances. Insertion and removal allocate nothing.
#pragma once

#include <cstdint>

namespace Zizuz {

// Three link words: left child, right child, and the parent's address with
// the node's colour in bit 0 (1 = red). A node in no tree links to itself.
class PRedBlackTreeNode {
public:
    PRedBlackTreeNode() { detach(); }
    PRedBlackTreeNode(const PRedBlackTreeNode&) = delete;
    PRedBlackTreeNode& operator=(const PRedBlackTreeNode&) = delete;

    PRedBlackTreeNode* parent() const { return reinterpret_cast<PRedBlackTreeNode*>(m_parent & ~kRedBit); }
    bool isRed() const { return (m_parent & kRedBit) != 0; }
    bool isDetached() const { return m_left == this; }
    void setParent(PRedBlackTreeNode* parent) { m_parent = reinterpret_cast<std::uintptr_t>(parent) | (m_parent & kRedBit); }
    void setRed(bool red) { m_parent = red ? (m_parent | kRedBit) : (m_parent & ~kRedBit); }
    void detach() {
        m_left = this;
        m_right = this;
        m_parent = reinterpret_cast<std::uintptr_t>(this);
    }

    PRedBlackTreeNode* m_left;
    PRedBlackTreeNode* m_right;
    std::uintptr_t m_parent;

private:
    static constexpr std::uintptr_t kRedBit = 0x1;
};

// A sentinel node standing for "no node" (the classic nil node), then a
// header whose left link is the root; the root's parent is the header. To
// insert, descend from the header's left link to the sentinel, link the new
// node there with sentinel children, the node it hangs from (the header for an
// empty tree) as parent and red colour, then call rebalanceAfterInsert.
class PRedBlackTree {
public:
    PRedBlackTree() { init(); }
    PRedBlackTree(const PRedBlackTree&) = delete;
    PRedBlackTree& operator=(const PRedBlackTree&) = delete;

    // Makes the tree empty; the former nodes are not touched.
    void init();
    // Restores the red-black properties after a new red leaf was linked.
    void rebalanceAfterInsert(PRedBlackTreeNode* node);
    // Unlinks a node and detaches it; a detached node is ignored.
    void remove(PRedBlackTreeNode* node);
    // Removes every node; each ends up detached. Nothing is freed.
    void clear();
    // The in-order successor, or the sentinel after the last node.
    PRedBlackTreeNode* next(PRedBlackTreeNode* node) const;
    // The first node in order, or the sentinel for an empty tree.
    PRedBlackTreeNode* first() const;

    PRedBlackTreeNode* root() const { return m_header.m_left; }
    PRedBlackTreeNode* sentinel() const { return const_cast<PRedBlackTreeNode*>(&m_sentinel); }
    PRedBlackTreeNode* header() const { return const_cast<PRedBlackTreeNode*>(&m_header); }
    bool isEmpty() const { return root() == sentinel(); }

    PRedBlackTreeNode m_sentinel;
    PRedBlackTreeNode m_header;

private:
    // Turns the node down towards side (0 left, 1 right); its other child takes its place.
    void rotate(PRedBlackTreeNode* node, int side);
    void transplant(PRedBlackTreeNode* node, PRedBlackTreeNode* replacement);
    void rebalanceAfterRemove(PRedBlackTreeNode* node);
    PRedBlackTreeNode* leftmost(PRedBlackTreeNode* node) const;
};

}  // namespace Zizuz
