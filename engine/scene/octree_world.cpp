// Octree worlds and their reflection.
#include "engine/scene/octree_world.h"

#include <new>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

bool constructBlankWorld(void* objectStart) {
    ::new (objectStart) POctreeWorld();
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(POctreeWorld, PClassDescriptorWithoutDefaultConstructor, PBase, "POctreeWorld",
                   &constructBlankWorld)
void POctreeWorld::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_center, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_halfSize, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_objectsPerLevel, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_maxLevel, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_octree, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_dynamicOctree, PClassMember::kFlagHidden);
}

POctreeWorld::POctreeWorld() {
    initializeRoot(m_octree);
    initializeRoot(m_dynamicOctree);
}

POctreeWorld::~POctreeWorld() {
    m_dynamicOctree.releaseChildren();
    m_octree.releaseChildren();
}

void POctreeWorld::initializeRoot(POctree& root) const {
    if (root.hasChildren()) {
        return;
    }
    root.m_center = m_center;
    root.m_halfSize = m_halfSize;
    root.m_level = 0;
    root.m_parent = nullptr;
    root.m_maxLevel = m_maxLevel;
    root.m_objectsPerLevel = m_objectsPerLevel;
}

void POctreeWorld::updateDynamicTree() {
    m_dynamicOctree.updateObjects();
}

void POctreeWorld::updateTrees() {
    m_dynamicOctree.updateObjects();
    m_octree.updateObjects();
}

void POctreeWorld::mergeDynamicTree() {
    m_dynamicOctree.mergeNodes();
}

void POctreeWorld::mergeTrees() {
    m_dynamicOctree.mergeNodes();
    m_octree.mergeNodes();
}

}  // namespace PHierarchy
}  // namespace Zizuz
