// Worlds: the clusters that make up what is loaded, with the number of
// instance slots of every class and its subclasses kept up to date.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/instance_list.h"
#include "engine/core/list_element.h"
#include "engine/core/result.h"

namespace Zizuz {

class PClassDescriptor;
class PCluster;

// One entry per hierarchy index. The instance lists of a class sit in the
// ring directly behind the entry of the class (or of its nearest indexed
// ancestor), so the lists of a class and its descendants follow its entry up
// to the next entry that is not deeper.
struct PWorldClassEntry {
    PWorldLink m_ring;
    std::uint32_t m_total = 0;
    std::uint32_t m_lists = 0;
    std::int32_t m_depth = -1;
};

class PWorld : public PBase {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // Visits one live instance; the base pointer and the class of its list.
    using InstanceVisitor = void (*)(void* basePointer, PClassDescriptor* descriptor, void* user);

    PWorld() = default;
    // Leaves every attached cluster without a world.
    ~PWorld();
    PWorld(const PWorld&) = delete;
    PWorld& operator=(const PWorld&) = delete;

    void releaseClassEntries();
    // One entry per indexed class plus one, linked in index order; lists of
    // attached clusters are accounted again. 13 without memory, the old entries kept.
    PResult prepareClassEntries();
    // Moves the cluster here from any other world.
    void addCluster(PCluster* cluster);
    // Only for a cluster attached to this world.
    void removeCluster(PCluster* cluster);
    void addInstanceList(PInstanceList* list);
    void removeInstanceList(PInstanceList* list);
    PWorldClassEntry* getClassEntry(PClassDescriptor* descriptor);
    // Instance slots of the class and its descendants; for a class without an
    // index, the live instances found behind its nearest indexed ancestor.
    std::uint32_t getInstanceCount(PClassDescriptor* descriptor);
    // The script form: 0 when the name is no class.
    std::uint32_t getInstanceCount(const char* className);
    // Visits every live instance of the class and its descendants in the
    // attached clusters, newest cluster first; returns how many were visited.
    std::uint32_t visitInstancesOfClass(PClassDescriptor* descriptor, InstanceVisitor visitor, void* user);
    // Changes whenever a list joins or leaves the world, or clusters do.
    std::uint64_t getListGeneration() const { return m_listGeneration; }

    PSimpleDoubleList<PCluster> m_clusters;
    PArray<PWorldClassEntry> m_classEntries;

private:
    // The lists of a recently visited class, in visit order, as they were at
    // a list generation: every update visits the same classes, and walking
    // every list of every cluster to find a few costs more than the visit.
    struct PVisitedLists {
        PClassDescriptor* m_class = nullptr;
        std::uint64_t m_generation = 0;
        // Visits under way through these lists.
        std::uint32_t m_users = 0;
        PArray<PInstanceList*> m_lists;
    };
    static constexpr std::uint32_t kVisitedClassCapacity = 8;

    bool isEntry(PWorldLink* link);
    void forEachAttachedList(void (PWorld::*action)(PInstanceList*));
    // The class's lists at the current generation; null when memory runs short.
    PVisitedLists* visitedListsOf(PClassDescriptor* descriptor);
    // The walk through every list, from the given list of the given cluster
    // on (null: none left in that cluster), then the following clusters.
    std::uint32_t visitFrom(PCluster* cluster, PInstanceList* list, PClassDescriptor* descriptor,
                            InstanceVisitor visitor, void* user);

    std::uint64_t m_listGeneration = 1;
    PVisitedLists m_visited[kVisitedClassCapacity];
    std::uint32_t m_nextVisited = 0;
};

}  // namespace Zizuz
