// Rebalancing, removal and in-order walking of the intrusive red-black tree.
#include "engine/core/red_black_tree.h"

namespace Zizuz {
namespace {

// The fix-ups are written once for a side and its mirror.
constexpr int kLeft = 0;
constexpr int kRight = 1;

// Returns the link itself, not a copy, so the callers can assign through it.
PRedBlackTreeNode*& child(PRedBlackTreeNode* node, int side) {
    return side == kLeft ? node->m_left : node->m_right;
}

// The header's left link is the root, so it is replaced like any child link.
void replaceChild(PRedBlackTreeNode* parent, PRedBlackTreeNode* old, PRedBlackTreeNode* replacement) {
    if (parent->m_left == old) {
        parent->m_left = replacement;
    } else {
        parent->m_right = replacement;
    }
}

}  // namespace

// Node addresses are even, so storing them plainly leaves the colour bit clear: sentinel and
// header start black. The sentinel links to itself and so counts as detached, which makes remove
// ignore it.
void PRedBlackTree::init() {
    m_sentinel.m_left = &m_sentinel;
    m_sentinel.m_right = &m_sentinel;
    m_sentinel.m_parent = reinterpret_cast<std::uintptr_t>(&m_sentinel);
    m_header.m_left = &m_sentinel;
    m_header.m_right = &m_sentinel;
    m_header.m_parent = reinterpret_cast<std::uintptr_t>(&m_sentinel);
}

// The child on the other side must be a real node. Turning 10 left with right child 20, whose left
// child is 15, puts 20 on top, 10 below it on the left and 15 on the right of 10; the order 10,
// 15, 20 is kept.
void PRedBlackTree::rotate(PRedBlackTreeNode* node, int side) {
    int other = 1 - side;
    PRedBlackTreeNode* pivot = child(node, other);
    child(node, other) = child(pivot, side);
    if (child(pivot, side) != sentinel()) {
        child(pivot, side)->setParent(node);
    }
    pivot->setParent(node->parent());
    replaceChild(node->parent(), node, pivot);
    child(pivot, side) = node;
    // Comes last because the steps above still read the node's old parent.
    node->setParent(pivot);
}

void PRedBlackTree::rebalanceAfterInsert(PRedBlackTreeNode* node) {
    node->setRed(true);
    // The header is black, so the loop stops below the root.
    while (node->parent()->isRed()) {
        PRedBlackTreeNode* parent = node->parent();
        // A red parent is not the root, which is black, so the grandparent is a real node and not
        // the header.
        PRedBlackTreeNode* grandparent = parent->parent();
        int side = parent == grandparent->m_left ? kLeft : kRight;
        int other = 1 - side;
        PRedBlackTreeNode* uncle = child(grandparent, other);
        // A red uncle needs no rotation: recolouring keeps the black count of both sides, but the
        // grandparent, now red, may clash with its own parent.
        if (uncle->isRed()) {
            parent->setRed(false);
            uncle->setRed(false);
            grandparent->setRed(true);
            node = grandparent;
            continue;
        }
        // An inner node is first turned outwards. With grandparent 30, parent 10 and node 20, this
        // puts 20 above 10; the rotation below then lifts 20 over 10 and 30.
        if (node == child(parent, other)) {
            node = parent;
            rotate(node, side);
            parent = node->parent();
        }
        parent->setRed(false);
        grandparent->setRed(true);
        rotate(grandparent, other);
    }
    root()->setRed(false);
}

void PRedBlackTree::transplant(PRedBlackTreeNode* node, PRedBlackTreeNode* replacement) {
    replaceChild(node->parent(), node, replacement);
    // Also for the sentinel: the fix-up after a removal climbs from it.
    replacement->setParent(node->parent());
}

void PRedBlackTree::remove(PRedBlackTreeNode* node) {
    if (node->isDetached()) {
        return;
    }
    PRedBlackTreeNode* nil = sentinel();
    PRedBlackTreeNode* child;
    bool removedBlack = !node->isRed();
    if (node->m_left == nil) {
        child = node->m_right;
        transplant(node, child);
    } else if (node->m_right == nil) {
        child = node->m_left;
        transplant(node, child);
    } else {
        // The successor takes the node's place, links and colour.
        PRedBlackTreeNode* successor = leftmost(node->m_right);
        // The successor takes the node's colour, so the colour lost to the tree is the one at the
        // successor's old place.
        removedBlack = !successor->isRed();
        child = successor->m_right;
        if (successor->parent() == node) {
            child->setParent(successor);
        } else {
            transplant(successor, child);
            successor->m_right = node->m_right;
            successor->m_right->setParent(successor);
        }
        transplant(node, successor);
        successor->m_left = node->m_left;
        successor->m_left->setParent(successor);
        successor->setRed(node->isRed());
    }
    // Losing a red node changes no black count; losing a black one leaves the paths through child
    // one short.
    if (removedBlack) {
        rebalanceAfterRemove(child);
    }
    node->detach();
}

void PRedBlackTree::rebalanceAfterRemove(PRedBlackTreeNode* node) {
    while (node != root() && !node->isRed()) {
        PRedBlackTreeNode* parent = node->parent();
        int side = node == parent->m_left ? kLeft : kRight;
        int other = 1 - side;
        PRedBlackTreeNode* sibling = child(parent, other);
        // A red sibling is turned above the parent, so that the cases below start from a black
        // one.
        if (sibling->isRed()) {
            sibling->setRed(false);
            parent->setRed(true);
            rotate(parent, side);
            sibling = child(parent, other);
        }
        // Making the sibling red shortens its side too, so the missing black moves up to the
        // parent.
        if (!sibling->m_left->isRed() && !sibling->m_right->isRed()) {
            sibling->setRed(true);
            node = parent;
            continue;
        }
        if (!child(sibling, other)->isRed()) {
            child(sibling, side)->setRed(false);
            sibling->setRed(true);
            rotate(sibling, other);
            sibling = child(parent, other);
        }
        // The sibling takes the parent's place and colour, and the short side gains a black node.
        // That settles the tree, so jumping to the root ends the loop.
        sibling->setRed(parent->isRed());
        parent->setRed(false);
        child(sibling, other)->setRed(false);
        rotate(parent, side);
        node = root();
    }
    node->setRed(false);
}

void PRedBlackTree::clear() {
    while (!isEmpty()) {
        remove(root());
    }
}

PRedBlackTreeNode* PRedBlackTree::leftmost(PRedBlackTreeNode* node) const {
    while (node->m_left != sentinel()) {
        node = node->m_left;
    }
    return node;
}

PRedBlackTreeNode* PRedBlackTree::first() const {
    return isEmpty() ? sentinel() : leftmost(root());
}

PRedBlackTreeNode* PRedBlackTree::next(PRedBlackTreeNode* node) const {
    if (node->m_right != sentinel()) {
        return leftmost(node->m_right);
    }
    PRedBlackTreeNode* parent = node->parent();
    // Climbs while coming from the right. With 20 above 10 and 30, next of 10 is 20, while 30
    // climbs to the header and gives the sentinel.
    while (parent != header() && node == parent->m_right) {
        node = parent;
        parent = parent->parent();
    }
    return parent == header() ? sentinel() : parent;
}

}  // namespace Zizuz
