// The terrain's quadtree over the heightmap: nodes from one fixed-size pool
// for the program, split as the camera approaches and kept for the life of
// the instance.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PTerrain {

struct PQuadtreeNode {
    std::uint32_t m_x = 0;
    std::uint32_t m_z = 0;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    // Minimum corner and size; y spans 0 to 255.
    float m_boundsMin[3] = {0.0f, 0.0f, 0.0f};
    float m_boundsSize[3] = {0.0f, 0.0f, 0.0f};
    // Parent code << 2 | child index; 0 for the root.
    std::uint32_t m_path = 0;
    std::uint32_t m_depth = 0;
    PQuadtreeNode* m_parent = nullptr;
    PQuadtreeNode* m_children[4] = {};

    // The root over a map of width x height texels.
    void resetAsRoot(std::uint32_t width, std::uint32_t height);
    bool hasChildren() const { return m_children[0] != nullptr; }
    // Four children from the pool: 0 = (x, z + h/2), 1 = (x + w/2, z + h/2),
    // 2 = (x, z), 3 = (x + w/2, z). False with the level-1 line when the pool
    // runs out; the node stays a leaf then.
    bool split();
    // Returns every node below this one to the pool.
    void freeChildren();
};

// The nodes taken from the pool and not returned.
std::uint32_t getQuadtreeNodesInUse();
// A cap on the nodes the pool hands out (0: none), so that tests can run it dry.
void setQuadtreeNodeLimit(std::uint32_t limit);

}  // namespace PTerrain
}  // namespace Zizuz
