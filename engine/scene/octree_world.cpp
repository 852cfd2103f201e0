// Octree worlds and their reflection.
#include "engine/scene/octree_world.h"

#include <new>

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/live_objects.h"
#include "engine/scene/octree_links.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

// Registers the octree world class for reflection and drives its two trees. The descriptor's fixup
// walks both trees of the listed worlds and refuses the cluster if one is damaged. A world's
// constructor copies its box and limits into both roots, and nothing here copies them again, so a
// later change to the world's fields does not reach the roots. Update and merge calls go straight
// to the roots, the dynamic one first.
bool constructBlankWorld(void* objectStart) {
    ::new (objectStart) POctreeWorld();
    return true;
}

// Loaded worlds are checked before an update or merge walks their trees: a
// damaged file can link a child block back to an ancestor's.
class POctreeWorldClassDescriptor : public PClassDescriptorWithoutDefaultConstructor<POctreeWorld> {
public:
    using PClassDescriptorWithoutDefaultConstructor<POctreeWorld>::PClassDescriptorWithoutDefaultConstructor;

    // One damaged world, in either of its trees, is enough to fail the whole list.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        const POctreeWorld* damaged = findLiveObject<POctreeWorld>(list, [](const POctreeWorld& world) {
            return !isSoundRoot(world.m_octree) || !isSoundRoot(world.m_dynamicOctree);
        });
        if (damaged != nullptr) {
            logPrintf(1, "The loaded octree world of class '%s' at (%g, %g, %g) has a node linked out of its tree "
                         "or deeper than its depth limit; the cluster is refused\n",
                      list->m_class->m_name, damaged->m_center.getX(), damaged->m_center.getY(),
                      damaged->m_center.getZ());
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        return ZE_RESULT_NO_ERROR;
    }

private:
    // The two cheap tests run first, so the subtree is walked only from a node with no parent at
    // level 0, the state that initializeRoot gives a root.
    static bool isSoundRoot(const POctree& root) {
        return root.m_parent == nullptr && root.m_level == 0 && hasSoundSubtree(root);
    }
};

}  // namespace

PClassDescriptor* POctreeWorld::getStaticClassDescriptor() {
    static PStaticClassRegistration<POctreeWorldClassDescriptor, POctreeWorld, PBase> registration(
        "POctreeWorld", &describeClass, &constructBlankWorld);
    return &registration.m_descriptor;
}

void POctreeWorld::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_center, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_halfSize, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_objectsPerLevel, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_maxLevel, 0);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_octree, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeWorld, m_dynamicOctree, PClassMember::kFlagHidden);
}

// The member initializers have already run, so the roots of a blank world get a zero box, 1 object
// per level and a maximum level of 10.
POctreeWorld::POctreeWorld() {
    initializeRoot(m_octree);
    initializeRoot(m_dynamicOctree);
}

POctreeWorld::~POctreeWorld() {
    m_dynamicOctree.releaseChildren();
    m_octree.releaseChildren();
}

// A root that has children keeps its box and limits, since new ones would no longer match the
// nodes below it.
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
