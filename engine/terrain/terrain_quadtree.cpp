// The terrain quadtree's nodes and their pool.
#include "engine/terrain/terrain_quadtree.h"

#include <mutex>
#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Supplies quadtree nodes from one shared pool and grows or prunes trees with them: a split takes
// four nodes and links them under their parent, and freeing hands a whole subtree back. The pool's
// lock guards its allocator, count and limit, while a tree's own links are changed outside it. A
// tree must be emptied before its root is reset.
struct NodePool {
    NodePool() { m_pool.initialize(sizeof(PQuadtreeNode), 256, 8, "PQuadtreeNode"); }
    std::mutex m_lock;
    PFixedBlockAllocator m_pool;
    std::uint32_t m_inUse = 0;
    std::uint32_t m_limit = 0;
};

NodePool& pool() {
    static NodePool nodes;
    return nodes;
}

PQuadtreeNode* takeNode() {
    NodePool& nodes = pool();
    std::lock_guard<std::mutex> guard(nodes.m_lock);
    // A limit of 0 means no cap; a limit set below the count in use frees nothing and only refuses
    // new nodes until enough return.
    if (nodes.m_limit != 0 && nodes.m_inUse >= nodes.m_limit) {
        return nullptr;
    }
    void* element = nodes.m_pool.allocate();
    if (element == nullptr) {
        return nullptr;
    }
    ++nodes.m_inUse;
    // Constructing in place gives a reused block fresh default values instead of those of its last
    // node.
    return ::new (element) PQuadtreeNode();
}

void returnNode(PQuadtreeNode* node) {
    NodePool& nodes = pool();
    std::lock_guard<std::mutex> guard(nodes.m_lock);
    nodes.m_pool.free(node);
    --nodes.m_inUse;
}

}  // namespace

std::uint32_t getQuadtreeNodesInUse() {
    NodePool& nodes = pool();
    std::lock_guard<std::mutex> guard(nodes.m_lock);
    return nodes.m_inUse;
}

void setQuadtreeNodeLimit(std::uint32_t limit) {
    NodePool& nodes = pool();
    std::lock_guard<std::mutex> guard(nodes.m_lock);
    nodes.m_limit = limit;
}

void PQuadtreeNode::resetAsRoot(std::uint32_t width, std::uint32_t height) {
    // Must run before the assignment below, which overwrites the child pointers and would strand
    // their nodes outside the pool.
    freeChildren();
    *this = PQuadtreeNode();
    m_width = width;
    m_height = height;
    m_boundsSize[0] = static_cast<float>(width);
    m_boundsSize[1] = 255.0f;
    m_boundsSize[2] = static_cast<float>(height);
}

bool PQuadtreeNode::split() {
    if (hasChildren()) {
        return true;
    }
    // All four nodes are taken before one is linked, so a failure hands back those already taken
    // and leaves this node a leaf.
    PQuadtreeNode* made[4] = {};
    for (PQuadtreeNode*& child : made) {
        child = takeNode();
        if (child == nullptr) {
            logPrintf(1, "PQuadtreeNode free list is out of memory\n");
            for (PQuadtreeNode* taken : made) {
                if (taken != nullptr) {
                    returnNode(taken);
                }
            }
            return false;
        }
    }
    const std::uint32_t halfWidth = m_width / 2;
    const std::uint32_t halfHeight = m_height / 2;
    for (std::uint32_t index = 0; index < 4; ++index) {
        PQuadtreeNode& child = *made[index];
        // Bit 0 of the index picks the larger x half, and indices 0 and 1 the larger z half: under
        // a 1024 root at the origin, child 1 starts at (512, 512) and child 2 at (0, 0).
        const bool right = index == 1 || index == 3;
        const bool lower = index <= 1;
        child.m_x = m_x + (right ? halfWidth : 0);
        child.m_z = m_z + (lower ? halfHeight : 0);
        child.m_width = halfWidth;
        child.m_height = halfHeight;
        child.m_boundsMin[0] = m_boundsMin[0] + (right ? m_boundsSize[0] * 0.5f : 0.0f);
        child.m_boundsMin[1] = m_boundsMin[1];
        child.m_boundsMin[2] = m_boundsMin[2] + (lower ? m_boundsSize[2] * 0.5f : 0.0f);
        child.m_boundsSize[0] = m_boundsSize[0] * 0.5f;
        child.m_boundsSize[1] = m_boundsSize[1];
        child.m_boundsSize[2] = m_boundsSize[2] * 0.5f;
        // Each level appends two bits, so child 1 of a node with path 2 gets 2 << 2 | 1 = 9.
        // Leading zeros are lost, so a path identifies a node only together with its depth.
        child.m_path = m_path << 2 | index;
        child.m_depth = m_depth + 1;
        child.m_parent = this;
        m_children[index] = &child;
    }
    return true;
}

void PQuadtreeNode::freeChildren() {
    for (PQuadtreeNode*& child : m_children) {
        if (child != nullptr) {
            // Descendants go first, because once a node is returned its block may be handed out
            // again and its links can no longer be read.
            child->freeChildren();
            returnNode(child);
            child = nullptr;
        }
    }
}

}  // namespace PTerrain
}  // namespace Zizuz
