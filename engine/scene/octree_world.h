// Octree worlds: a static and a dynamic octree over one box, re-sorted and
// merged by the world update.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/scene/octree.h"

namespace Zizuz {
namespace PHierarchy {

class POctreeWorld : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Both roots take the world's box and limits.
    POctreeWorld();
    // Releases the dynamic root's children, then the static root's.
    ~POctreeWorld();
    POctreeWorld(const POctreeWorld&) = delete;
    POctreeWorld& operator=(const POctreeWorld&) = delete;

    // Re-sorts the dynamic tree (frames in which time passes).
    void updateDynamicTree();
    // Re-sorts the dynamic tree, then the static tree (frames without time).
    void updateTrees();
    void mergeDynamicTree();
    void mergeTrees();

    Math::Vector3 m_center = Math::Vector3::zero();
    Math::Vector3 m_halfSize = Math::Vector3::zero();
    std::uint32_t m_objectsPerLevel = 1;
    std::uint32_t m_maxLevel = 10;
    POctree m_octree;
    POctree m_dynamicOctree;

private:
    void initializeRoot(POctree& root) const;
};

}  // namespace PHierarchy
}  // namespace Zizuz
