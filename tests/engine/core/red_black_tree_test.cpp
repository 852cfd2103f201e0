/*
 * Tests a red-black tree whose links sit inside the nodes and which knows nothing of keys. The
 * caller searches for the place and links the new node as a red leaf, then the tree restores the
 * balance; insert() plays that caller here. The root is the left child of a header node, and a
 * black sentinel stands where other trees have null. After changes, checkTree() compares
 * structure, colours and order with a multiset that went through the same steps.
 */
#include "engine/core/red_black_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Zizuz::PRedBlackTree;
using Zizuz::PRedBlackTreeNode;

struct KeyNode : PRedBlackTreeNode {
    int m_key = 0;
};

// Valid only for nodes that are KeyNodes. The header and the sentinel are plain nodes without a
// key, so callers must rule them out first.
int keyOf(const PRedBlackTreeNode* node) {
    return static_cast<const KeyNode*>(node)->m_key;
}

// Links a node as a red leaf the way users of the tree do, then rebalances.
// Equal keys go to the right.
void insert(PRedBlackTree& tree, KeyNode* node) {
    PRedBlackTreeNode* parent = tree.header();
    // The walk keeps the address of the link to overwrite. Starting at the header's left link
    // makes an empty tree an ordinary case: the loop does not run and the node becomes the root.
    PRedBlackTreeNode** link = &parent->m_left;
    while (*link != tree.sentinel()) {
        parent = *link;
        link = node->m_key < keyOf(parent) ? &parent->m_left : &parent->m_right;
    }
    node->m_left = tree.sentinel();
    node->m_right = tree.sentinel();
    // This writes the whole word, colour bit included, so the node can be coloured only
    // afterwards.
    node->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    node->setRed(true);
    *link = node;
    tree.rebalanceAfterInsert(node);
}

bool isSelfLinked(const PRedBlackTreeNode& node) {
    // Comparing the whole parent word also demands a clear colour bit: a detached node points to
    // itself and is black.
    return node.m_left == &node && node.m_right == &node && node.m_parent == reinterpret_cast<std::uintptr_t>(&node);
}

// Checks the subtree below node; returns its black height, or -1 with a reason.
int checkSubtree(const PRedBlackTree& tree, const PRedBlackTreeNode* node, std::string& problem, std::size_t& count) {
    // The sentinel counts as one black level, so a lone black root has a black height of 2.
    if (node == tree.sentinel()) {
        return 1;
    }
    ++count;
    for (const PRedBlackTreeNode* child : {node->m_left, node->m_right}) {
        // All leaves share one sentinel, so its parent cannot match each of them and is not
        // checked.
        if (child != tree.sentinel() && child->parent() != node) {
            problem = "a child's parent link is wrong";
            return -1;
        }
        if (node->isRed() && child->isRed()) {
            problem = "a red node has a red child";
            return -1;
        }
    }
    // Equal keys are accepted on both sides, since a rotation can move one to the left of its
    // twin. Only direct children are compared; a key misplaced further down is caught by the
    // in-order walk in checkTree().
    if ((node->m_left != tree.sentinel() && keyOf(node->m_left) > keyOf(node)) ||
        (node->m_right != tree.sentinel() && keyOf(node->m_right) < keyOf(node))) {
        problem = "the keys are out of order";
        return -1;
    }
    int left = checkSubtree(tree, node->m_left, problem, count);
    int right = checkSubtree(tree, node->m_right, problem, count);
    if (left < 0 || right < 0) {
        return -1;
    }
    if (left != right) {
        problem = "black heights differ";
        return -1;
    }
    // Red nodes add nothing: a black root with two red children gets 1 from each side and returns
    // 2.
    return left + (node->isRed() ? 0 : 1);
}

// Empty when the tree is a valid red-black tree holding exactly these keys in order.
std::string checkTree(const PRedBlackTree& tree, const std::multiset<int>& keys) {
    if (tree.header()->m_right != tree.sentinel() || tree.header()->parent() != tree.sentinel()) {
        return "the header's other links left the sentinel";
    }
    if (tree.sentinel()->isRed() || tree.header()->isRed()) {
        return "the sentinel or the header turned red";
    }
    if (!tree.isEmpty()) {
        if (tree.root()->isRed()) return "the root is red";
        if (tree.root()->parent() != tree.header()) return "the root's parent is not the header";
    }
    std::string problem;
    std::size_t count = 0;
    if (checkSubtree(tree, tree.root(), problem, count) < 0) {
        return problem;
    }
    std::vector<int> walked;
    for (PRedBlackTreeNode* node = tree.first(); node != tree.sentinel(); node = tree.next(node)) {
        walked.push_back(keyOf(node));
        // The recursive check has counted the nodes, and that bounds the walk: if next() went
        // round in a circle, the test would fail here and not hang.
        if (walked.size() > count) return "the walk does not end";
    }
    if (walked != std::vector<int>(keys.begin(), keys.end())) {
        return "the in-order walk does not give the keys in order";
    }
    return "";
}

TEST(RedBlackTree, AnEmptyTreeLinksEverythingToTheSentinel) {
    PRedBlackTree tree;
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_EQ(tree.m_header.m_left, &tree.m_sentinel);
    EXPECT_EQ(tree.m_header.m_right, &tree.m_sentinel);
    EXPECT_EQ(tree.m_header.parent(), &tree.m_sentinel);
    EXPECT_EQ(tree.first(), tree.sentinel());
    EXPECT_EQ(checkTree(tree, {}), "");

    KeyNode node;
    EXPECT_TRUE(isSelfLinked(node));
    EXPECT_TRUE(node.isDetached());
    EXPECT_FALSE(node.isRed());
}

TEST(RedBlackTree, ColourLivesInBitZeroOfTheParentWord) {
    PRedBlackTree tree;
    KeyNode a, b;
    a.m_key = 1;
    b.m_key = 2;
    insert(tree, &a);
    insert(tree, &b);
    // Both sides are compared as whole words. The root was linked red and must have turned black,
    // so its word is the bare header address; the child stays red and has bit 0 set.
    EXPECT_EQ(a.m_parent, reinterpret_cast<std::uintptr_t>(tree.header())) << "a black root";
    EXPECT_EQ(b.m_parent, reinterpret_cast<std::uintptr_t>(&a) | 1) << "a red child";
    EXPECT_EQ(a.m_right, &b);
    EXPECT_EQ(b.m_left, tree.sentinel());
}

TEST(RedBlackTree, OrderedInsertsAndRemovalsStayBalanced) {
    // Runs that take every rotation of both mirrored sides.
    std::vector<std::vector<int>> orders;
    std::vector<int> ascending(64);
    for (int i = 0; i < 64; ++i) ascending[i] = i;
    std::vector<int> descending(ascending.rbegin(), ascending.rend());
    // Takes keys from both ends in turn: 0, 63, 1, 62 and so on.
    std::vector<int> zigzag;
    for (int i = 0; i < 32; ++i) {
        zigzag.push_back(i);
        zigzag.push_back(63 - i);
    }
    orders = {ascending, descending, zigzag};
    // Each of the three orders of insertion is paired with each order of removal, which makes nine
    // runs, each on a new tree.
    for (const auto& insertOrder : orders) {
        for (const auto& removeOrder : orders) {
            PRedBlackTree tree;
            std::vector<KeyNode> nodes(64);
            std::multiset<int> keys;
            for (int key : insertOrder) {
                // The key is also the index, so the removal loop finds its node without a search.
                nodes[key].m_key = key;
                insert(tree, &nodes[key]);
                keys.insert(key);
                ASSERT_EQ(checkTree(tree, keys), "");
            }
            for (int key : removeOrder) {
                tree.remove(&nodes[key]);
                keys.erase(key);
                ASSERT_EQ(checkTree(tree, keys), "");
                EXPECT_TRUE(isSelfLinked(nodes[key]));
            }
            EXPECT_TRUE(tree.isEmpty());
        }
    }
}

TEST(RedBlackTree, ManyRandomInsertsAndRemovalsKeepEveryProperty) {
    constexpr int kNodes = 600;
    // The seed is fixed and the standard defines this engine's output, so a failing step can be
    // reproduced.
    std::mt19937 random(20240601);
    std::vector<KeyNode> nodes(kNodes);
    std::vector<KeyNode*> out;
    std::vector<KeyNode*> in;
    for (KeyNode& node : nodes) out.push_back(&node);
    PRedBlackTree tree;
    std::multiset<int> keys;
    for (int step = 0; step < 6000; ++step) {
        // An empty tree forces an insertion and an empty stock of spare nodes forces a removal;
        // otherwise 55 of 100 steps insert.
        bool insertNow = in.empty() || (!out.empty() && random() % 100 < 55);
        if (insertNow) {
            std::size_t index = random() % out.size();
            KeyNode* node = out[index];
            // Moving the last element into the gap removes one cheaply; the order of the list does
            // not matter.
            out[index] = out.back();
            out.pop_back();
            node->m_key = static_cast<int>(random() % 400);  // repeats on purpose
            insert(tree, node);
            keys.insert(node->m_key);
            in.push_back(node);
        } else {
            std::size_t index = random() % in.size();
            KeyNode* node = in[index];
            in[index] = in.back();
            in.pop_back();
            tree.remove(node);
            // Erasing through an iterator takes out a single copy. Erasing by value would drop all
            // equal keys, though just one node left the tree.
            keys.erase(keys.find(node->m_key));
            ASSERT_TRUE(isSelfLinked(*node));
            out.push_back(node);
        }
        // A full check visits the whole tree, so it runs on every seventh step and on each of the
        // last 99.
        if (step % 7 == 0 || step > 5900) {
            ASSERT_EQ(checkTree(tree, keys), "") << "step " << step;
        }
    }
}

TEST(RedBlackTree, RemovingADetachedNodeChangesNothing) {
    PRedBlackTree tree;
    std::vector<KeyNode> nodes(10);
    std::multiset<int> keys;
    for (int i = 0; i < 10; ++i) {
        nodes[i].m_key = i * 3;
        insert(tree, &nodes[i]);
        keys.insert(i * 3);
    }
    PRedBlackTreeNode* root = tree.root();
    KeyNode stranger;
    // Key 4 is not in the tree, which holds multiples of 3 up to 27. The node was never linked, so
    // removing it must leave even the root in place.
    stranger.m_key = 4;
    tree.remove(&stranger);
    EXPECT_TRUE(isSelfLinked(stranger));
    EXPECT_EQ(tree.root(), root);
    EXPECT_EQ(checkTree(tree, keys), "");
    tree.remove(&nodes[5]);
    // The first removal left the node linked to itself, which is how the second can tell that
    // there is nothing to do.
    tree.remove(&nodes[5]);
    keys.erase(15);
    EXPECT_EQ(checkTree(tree, keys), "");
}

TEST(RedBlackTree, ClearDetachesEveryNodeForReuse) {
    PRedBlackTree tree;
    std::vector<KeyNode> nodes(50);
    // The second round links the same node objects again, which works only if clear() detached
    // each of them.
    for (int round = 0; round < 2; ++round) {
        std::multiset<int> keys;
        for (int i = 0; i < 50; ++i) {
            // 37 and 50 have no common factor, so this gives each key from 0 to 49 once, in a
            // mixed order: 0, 37, 24, 11 and so on.
            nodes[i].m_key = (i * 37) % 50;
            insert(tree, &nodes[i]);
            keys.insert(nodes[i].m_key);
        }
        ASSERT_EQ(checkTree(tree, keys), "");
        tree.clear();
        EXPECT_TRUE(tree.isEmpty());
        for (const KeyNode& node : nodes) {
            EXPECT_TRUE(isSelfLinked(node));
        }
    }
}

TEST(RedBlackTree, NextWalksInOrderAndEndsAtTheSentinel) {
    PRedBlackTree tree;
    KeyNode nodes[3];
    for (int i = 0; i < 3; ++i) {
        // Keys fall as the index rises (10, 9, 8), so the walk must return the nodes in the
        // reverse of their insertion order.
        nodes[i].m_key = 10 - i;
        insert(tree, &nodes[i]);
    }
    PRedBlackTreeNode* node = tree.first();
    EXPECT_EQ(node, &nodes[2]);
    node = tree.next(node);
    EXPECT_EQ(node, &nodes[1]);
    node = tree.next(node);
    EXPECT_EQ(node, &nodes[0]);
    EXPECT_EQ(tree.next(node), tree.sentinel());
}

}  // namespace
