// Worlds: cluster attachment and the per-class accounting of instance lists.
#include "engine/core/world.h"

#include <type_traits>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/log.h"
#include "engine/core/namespace.h"
#include "engine/core/script_hooks.h"
#include "engine/core/type.h"

namespace Zizuz {
namespace {

void describeWorld(PClassDescriptor* descriptor) {
    // PWorld has two getInstanceCount overloads, so the cast picks the one that takes a class
    // name; without it the address would be ambiguous.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getInstanceCount",
                        static_cast<std::uint32_t (PWorld::*)(const char*)>(&PWorld::getInstanceCount));
}

// Scripts reading a field of a world that names a class receive its instances.
class PWorldClassDescriptor : public PClassDescriptorAbstract<PWorld> {
public:
    using PClassDescriptorAbstract<PWorld>::PClassDescriptorAbstract;

    // Returns the number of objects pushed on the script's stack, or -1 when nothing was pushed
    // because the name is no class, the class counts no instances or the stack cannot grow.
    std::int32_t getObjectsOfClass(void* object, lua_State* context, const char* className) override {
        const PScriptHooks* hooks = getScriptHooks();
        PType* type = PType::findType(className);
        PClassDescriptor* descriptor = type != nullptr ? type->asClassDescriptor() : nullptr;
        if (hooks == nullptr || object == nullptr || descriptor == nullptr) {
            return -1;
        }
        // The object arrives as a pointer to its base part, so the offset is taken off in bytes to
        // reach the PWorld itself before any member is used.
        PWorld* world = static_cast<PWorld*>(static_cast<void*>(static_cast<unsigned char*>(object) - m_offsetToBase));
        // The slot count bounds the live instances, so the stack is grown once.
        std::uint32_t count = world->getInstanceCount(descriptor);
        if (count == 0) {
            return -1;
        }
        // The count must fit the signed 32-bit parameter of reserveStack and this method's own
        // return type; the range test comes first, so the cast never sees a larger value.
        if (count > 0x7FFFFFFF || !hooks->reserveStack(context, static_cast<std::int32_t>(count))) {
            logPrintf(1, "Too many instances of '%s' to hand to a script: %u\n", descriptor->m_name, count);
            return -1;
        }
        // A push may raise a script error, which unwinds through the visit
        // by long jump: nothing on that path has a destructor.
        static_assert(std::is_trivially_destructible_v<PClusterObjectIterator>);
        // The visitor is a plain function pointer and its lambda can capture nothing, so the
        // script state and the hooks travel through the user pointer.
        struct PPush {
            lua_State* m_context;
            const PScriptHooks* m_hooks;
        } push{context, hooks};
        std::uint32_t pushed = world->visitInstancesOfClass(
            descriptor,
            [](void* basePointer, PClassDescriptor* listClass, void* user) {
                auto* target = static_cast<PPush*>(user);
                target->m_hooks->pushObject(target->m_context, basePointer, listClass);
            },
            &push);
        // This can be 0 rather than -1: a class whose lists have 3 slots and no live instance
        // passes the count test above, yet visitList pushes nothing.
        return static_cast<std::int32_t>(pushed);
    }
};

// Steps back from the ring link to the entry that contains it. Valid only for a link that lies in
// m_classEntries; the ring also carries links of instance lists, so callers ask isEntry first.
PWorldClassEntry* entryOfLink(PWorldLink* link) {
    return reinterpret_cast<PWorldClassEntry*>(reinterpret_cast<unsigned char*>(link) -
                                               ZIZUZ_OFFSET_OF(PWorldClassEntry, m_ring));
}

// Calls the visitor for the live instances of one list and returns how many it saw. The live count
// is read at visit time, so a kept list that has since emptied simply yields 0.
std::uint32_t visitList(PInstanceList* list, PWorld::InstanceVisitor visitor, void* user) {
    PClusterObjectIterator iterator;
    if (list->m_live == 0 || instanceListIteratorBegin(iterator, list) == nullptr) {
        return 0;
    }
    std::uint32_t visited = 0;
    while (iterator.m_remaining > 0) {
        visitor(iterator.object(), list->m_class, user);
        ++visited;
        iterator.advanceInList();
    }
    return visited;
}

}  // namespace

PClassDescriptor* PWorld::getStaticClassDescriptor() {
    static PStaticClassRegistration<PWorldClassDescriptor, PWorld, PBase> registration("PWorld", &describeWorld);
    return &registration.m_descriptor;
}

// Detaches the clusters, which outlive the world, and takes their lists out of the class ring
// before the entries holding the ring's other links are freed. The totals are not lowered, since
// the entries go as well.
PWorld::~PWorld() {
    // The loop asks for the first cluster again each time because its body unlinks the current
    // one, which leaves no next to follow.
    for (PCluster* cluster = m_clusters.first(); cluster != nullptr; cluster = m_clusters.first()) {
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            list->m_worldLink.unlink();
        }
        cluster->m_world = nullptr;
        static_cast<PSimpleDoubleListElement<PCluster>*>(cluster)->unlink();
    }
    releaseClassEntries();
}

// Applies the action to the lists of the attached clusters. The next list is read after the action
// returns, so an action may change a list's world link but must leave it in its cluster.
void PWorld::forEachAttachedList(void (PWorld::*action)(PInstanceList*)) {
    for (PCluster* cluster = m_clusters.first(); cluster != nullptr; cluster = m_clusters.next(cluster)) {
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            (this->*action)(list);
        }
    }
}

// Drops the class accounting while the clusters stay attached. Until prepareClassEntries runs
// again, getInstanceCount gives 0, whereas visits still find the instances because they walk the
// clusters.
void PWorld::releaseClassEntries() {
    ++m_listGeneration;
    if (m_classEntries.count() == 0) {
        return;
    }
    // The lists must leave the ring while the entries still exist; otherwise their links would
    // point into the array freed by the reset.
    forEachAttachedList(&PWorld::removeInstanceList);
    m_classEntries.reset();
}

// Rebuilds the entries, one per hierarchy index, and accounts the attached lists anew. On
// ZE_RESULT_OUT_OF_MEMORY the previous entries and totals are still in place, because the new
// array is allocated before any list is removed.
PResult PWorld::prepareClassEntries() {
    // The additional entry means that entry 0, whose ring link serves as the head, exists even
    // when no class is indexed.
    std::uint32_t n = PClassDescriptor::getIndexedClassCount() + 1;
    ++m_listGeneration;
    // The ring is rebuilt from scratch, so the lists of attached clusters
    // leave it first and are accounted again afterwards.
    if (m_classEntries.m_count != n) {
        PArray<PWorldClassEntry> fresh;
        if (fresh.resize(n) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        forEachAttachedList(&PWorld::removeInstanceList);
        m_classEntries.adopt(fresh.m_els, fresh.m_count);
        // The world owns the array now; clearing the local's fields keeps its destructor from
        // freeing it.
        fresh.m_els = nullptr;
        fresh.m_count = 0;
    } else {
        forEachAttachedList(&PWorld::removeInstanceList);
    }
    // Resets reused entries as well as new ones. A depth of -1 stays on an entry for which the
    // class walk below finds no class.
    for (PWorldClassEntry& entry : m_classEntries) {
        entry.m_ring.unlink();
        entry.m_total = 0;
        entry.m_lists = 0;
        entry.m_depth = -1;
    }
    // Appending behind the head's predecessor leaves the ring in index order: with n = 4 it reads
    // 0, 1, 2, 3 and back to 0. getInstanceCount relies on this order when it walks from a class
    // through the entries below it.
    PWorldLink* head = &m_classEntries[0].m_ring;
    for (std::uint32_t index = 1; index < n; ++index) {
        m_classEntries[index].m_ring.linkBehind(head->m_prev);
    }
    PNamespace* global = PNamespace::GetGlobalNamespace();
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        if (descriptor->m_hierarchyIndex >= 0 && static_cast<std::uint32_t>(descriptor->m_hierarchyIndex) < n) {
            m_classEntries[static_cast<std::uint32_t>(descriptor->m_hierarchyIndex)].m_depth =
                PClassDescriptor::getDepth(descriptor);
        }
    }
    // Must follow the ring's rebuilding and the removal above: addInstanceList skips a list that
    // is still linked, which would leave it out of the zeroed totals.
    forEachAttachedList(&PWorld::addInstanceList);
    return ZE_RESULT_NO_ERROR;
}

// Attaches the cluster at the front and accounts its lists. A cluster belongs to one world at a
// time, so it leaves its present one first; were its lists still linked there, addInstanceList
// would pass them over.
void PWorld::addCluster(PCluster* cluster) {
    if (cluster->m_world != nullptr) {
        cluster->m_world->removeCluster(cluster);
    }
    m_clusters.pushFront(cluster);
    ++m_listGeneration;
    cluster->m_world = this;
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        addInstanceList(list);
    }
}

void PWorld::removeCluster(PCluster* cluster) {
    if (cluster->m_world != this) {
        return;
    }
    // The cast selects the link by which the cluster hangs in the world's cluster list.
    static_cast<PSimpleDoubleListElement<PCluster>*>(cluster)->unlink();
    cluster->m_world = nullptr;
    ++m_listGeneration;
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list)) {
        removeInstanceList(list);
    }
}

// Links the list into the ring at its nearest class with an entry, and adds its slots to that
// class and to every ancestor with an entry. A list of 64 slots of C, derived from B, derived from
// A, adds 64 to all three totals but sits in the ring once, behind C.
void PWorld::addInstanceList(PInstanceList* list) {
    // Also for a list the class entries do not hold: the visits walk the clusters' lists.
    ++m_listGeneration;
    // The link doubles as the mark that the list is counted, so adding it twice does not count it
    // twice.
    if (list->m_worldLink.isLinked()) {
        return;
    }
    bool placed = false;
    for (PClassDescriptor* walk = list->m_class; walk != nullptr; walk = walk->m_parent) {
        // A negative index turns into a huge unsigned number, so the one comparison below rejects
        // classes without an index as well as those beyond the array.
        auto index = static_cast<std::uint32_t>(walk->m_hierarchyIndex);
        if (index >= m_classEntries.count()) {
            continue;
        }
        PWorldClassEntry& entry = m_classEntries[index];
        if (!placed) {
            list->m_worldLink.linkBehind(&entry.m_ring);
            placed = true;
        }
        entry.m_total += list->m_count;
        entry.m_lists += 1;
    }
}

// Undoes addInstanceList along the same parent chain. It subtracts the list's present m_count, so
// that must equal what the totals hold for the list; resizing a linked list without adjusting them
// would make them drift.
void PWorld::removeInstanceList(PInstanceList* list) {
    ++m_listGeneration;
    if (!list->m_worldLink.isLinked()) {
        return;
    }
    list->m_worldLink.unlink();
    for (PClassDescriptor* walk = list->m_class; walk != nullptr; walk = walk->m_parent) {
        auto index = static_cast<std::uint32_t>(walk->m_hierarchyIndex);
        if (index >= m_classEntries.count()) {
            continue;
        }
        PWorldClassEntry& entry = m_classEntries[index];
        entry.m_total -= list->m_count;
        entry.m_lists -= 1;
    }
}

PWorldClassEntry* PWorld::getClassEntry(PClassDescriptor* descriptor) {
    auto index = static_cast<std::uint32_t>(descriptor->m_hierarchyIndex);
    return index < m_classEntries.count() ? &m_classEntries[index] : nullptr;
}

// Ring links carry no tag, so an entry's link is told from an instance list's by whether its
// address lies inside the entry array.
bool PWorld::isEntry(PWorldLink* link) {
    auto* address = reinterpret_cast<unsigned char*>(link);
    auto* first = reinterpret_cast<unsigned char*>(m_classEntries.begin());
    auto* end = reinterpret_cast<unsigned char*>(m_classEntries.end());
    return address >= first && address < end;
}

// For a class with an entry this is the stored total of slots, an upper bound on its live
// instances. For a class without one, the live counts are summed from the ring, and the result is
// 0 if no ancestor has an entry either.
std::uint32_t PWorld::getInstanceCount(PClassDescriptor* descriptor) {
    if (descriptor == nullptr) {
        return 0;
    }
    if (PWorldClassEntry* entry = getClassEntry(descriptor)) {
        return entry->m_total;
    }
    // addInstanceList put the lists of a class without an entry behind its nearest ancestor that
    // has one, so the search starts there.
    PClassDescriptor* ancestor = descriptor->m_parent;
    while (ancestor != nullptr && getClassEntry(ancestor) == nullptr) {
        ancestor = ancestor->m_parent;
    }
    if (ancestor == nullptr) {
        return 0;
    }
    PWorldClassEntry* start = getClassEntry(ancestor);
    PWorldLink* head = &m_classEntries[0].m_ring;
    std::uint32_t live = 0;
    for (PWorldLink* link = start->m_ring.m_next; link != head; link = link->m_next) {
        if (isEntry(link)) {
            // Entries deeper than the start belong to its subtree. From a start of depth 2,
            // entries of depth 3 and 4 are passed, and the next one of depth 2 or less ends the
            // walk.
            if (entryOfLink(link)->m_depth <= start->m_depth) {
                break;
            }
            continue;
        }
        PInstanceList* list = PInstanceList::fromWorldLink(link);
        // The ancestor's own lists and those of sibling classes lie in the same stretch of the
        // ring and must be filtered out.
        if (PClassDescriptor::derivesFrom(list->m_class, descriptor)) {
            live += list->m_live;
        }
    }
    return live;
}

std::uint32_t PWorld::getInstanceCount(const char* className) {
    PType* type = PType::findType(className);
    PClassDescriptor* descriptor = type != nullptr ? type->asClassDescriptor() : nullptr;
    return descriptor != nullptr ? getInstanceCount(descriptor) : 0;
}

// Returns the kept lists of a class, rebuilding them when m_listGeneration has moved on since they
// were gathered. Null means that no slot is free or memory ran short; the caller then walks the
// clusters instead.
PWorld::PVisitedLists* PWorld::visitedListsOf(PClassDescriptor* descriptor) {
    PVisitedLists* lists = nullptr;
    for (PVisitedLists& kept : m_visited) {
        if (kept.m_class == descriptor) {
            if (kept.m_generation == m_listGeneration) {
                return &kept;
            }
            // A stale slot of the same class is refilled in place, so that a class does not occupy
            // two slots.
            lists = &kept;
            break;
        }
    }
    // A visit under way (a visitor that visits again) keeps its lists.
    if (lists != nullptr && lists->m_users != 0) {
        return nullptr;
    }
    // Takes slots in turn, skipping those in use. If the capacity were 4 and m_nextVisited 3, the
    // order would be 3, 0, 1, 2; taking slot 0 sets m_nextVisited to 1.
    for (std::uint32_t step = 0; lists == nullptr && step < kVisitedClassCapacity; ++step) {
        PVisitedLists& candidate = m_visited[(m_nextVisited + step) % kVisitedClassCapacity];
        if (candidate.m_users == 0) {
            lists = &candidate;
            m_nextVisited = (m_nextVisited + step + 1) % kVisitedClassCapacity;
        }
    }
    if (lists == nullptr) {
        return nullptr;
    }
    // The slot names no class while it is refilled, so a failed resize cannot leave it looking
    // like a valid result.
    lists->m_class = nullptr;
    std::uint32_t count = 0;
    for (PCluster* cluster = m_clusters.first(); cluster != nullptr; cluster = m_clusters.next(cluster)) {
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            count += PClassDescriptor::derivesFrom(list->m_class, descriptor) ? 1 : 0;
        }
    }
    if (lists->m_lists.resize(count) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // The second walk repeats the first with the same test, so it fills exactly the counted
    // places.
    std::uint32_t index = 0;
    for (PCluster* cluster = m_clusters.first(); cluster != nullptr; cluster = m_clusters.next(cluster)) {
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            if (PClassDescriptor::derivesFrom(list->m_class, descriptor)) {
                lists->m_lists[index++] = list;
            }
        }
    }
    lists->m_class = descriptor;
    lists->m_generation = m_listGeneration;
    return lists;
}

// Visits from the given list to the end of its cluster, then through the clusters after it. A null
// list is allowed and moves straight on to the next cluster.
std::uint32_t PWorld::visitFrom(PCluster* cluster, PInstanceList* list, PClassDescriptor* descriptor,
                                InstanceVisitor visitor, void* user) {
    std::uint32_t visited = 0;
    while (cluster != nullptr) {
        for (; list != nullptr; list = cluster->m_instanceLists.next(list)) {
            if (PClassDescriptor::derivesFrom(list->m_class, descriptor)) {
                visited += visitList(list, visitor, user);
            }
        }
        cluster = m_clusters.next(cluster);
        list = cluster != nullptr ? cluster->m_instanceLists.first() : nullptr;
    }
    return visited;
}

// Visits the live instances of the class and of those derived from it, and returns their number.
// The visitor may itself start visits or change the lists; a change is noticed after the current
// list is finished.
std::uint32_t PWorld::visitInstancesOfClass(PClassDescriptor* descriptor, InstanceVisitor visitor, void* user) {
    PVisitedLists* lists = visitedListsOf(descriptor);
    if (lists == nullptr) {
        PCluster* first = m_clusters.first();
        return visitFrom(first, first != nullptr ? first->m_instanceLists.first() : nullptr, descriptor, visitor, user);
    }
    const std::uint64_t generation = m_listGeneration;
    std::uint32_t visited = 0;
    // A count rather than a flag, because a nested visit of the same class may share the slot.
    // While it is not 0, visitedListsOf neither refills the slot nor gives it to another class.
    lists->m_users += 1;
    for (std::uint32_t index = 0; index < lists->m_lists.count(); ++index) {
        PInstanceList* list = lists->m_lists[index];
        visited += visitList(list, visitor, user);
        if (m_listGeneration != generation) {
            // A visitor made or dropped lists: the rest as the clusters hold them now.
            lists->m_users -= 1;
            PCluster* cluster = list->m_cluster;
            // The kept lists are in the order visitFrom walks, so resuming after the current list
            // does not repeat the earlier ones. A cluster newly attached by the visitor goes to
            // the front and is not reached by this visit.
            return visited + visitFrom(cluster, cluster->m_instanceLists.next(list), descriptor, visitor, user);
        }
    }
    lists->m_users -= 1;
    return visited;
}

}  // namespace Zizuz
