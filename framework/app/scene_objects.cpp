// The scene's objects handed to a view's visible-bounds collector: the runs
// of occluder instances and mesh-instance bounds of every cluster of the
// application's world.
#include <cstring>

#include "engine/core/cluster.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "engine/scene/occluder_geometry.h"
#include "framework/app/game_application.h"

namespace {

using Zizuz::PCluster;
using Zizuz::PClusterObjectIterator;

// Calls run(first, count, stride) for each stretch of live objects of the
// class that lie next to each other in one instance list.
template <typename Run>
void forEachRun(Zizuz::PWorld& world, Zizuz::PClassDescriptor* descriptor, Run run) {
    Zizuz::PSimpleDoubleList<PCluster>& clusters = world.m_clusters;
    for (PCluster* cluster = clusters.first(); cluster != nullptr; cluster = clusters.next(cluster)) {
        PClusterObjectIterator iterator;
        PCluster::beginObjectsOfType(iterator, cluster, descriptor);
        while (!iterator.atEnd()) {
            Zizuz::PInstanceList* list = iterator.m_list;
            const std::uint32_t stride = iterator.m_elementSize;
            // The list, stride and first address are fixed here for the whole run, and the loop
            // below compares each further object with them.
            unsigned char* first = static_cast<unsigned char*>(iterator.object());
            std::uint32_t count = 0;
            // With stride 64, objects at offsets 0, 64 and 192 make two runs, of 2 and 1. The
            // first test compares the object with itself, so a run holds at least one object and
            // the outer loop moves on. The list is compared too, because objects of two lists
            // could happen to be adjacent in memory.
            while (!iterator.atEnd() && iterator.m_list == list &&
                   static_cast<unsigned char*>(iterator.object()) == first + static_cast<std::size_t>(count) * stride) {
                ++count;
                iterator.advance();
            }
            run(first, count, stride);
        }
    }
}

}  // namespace

// Feeds the collector, waits for its jobs, then has it write the visible instances into a
// ring-buffer block. The return value is the number the jobs reported, or 0 when there is nothing
// to hand over; outRange is written only on the last path.
std::uint32_t FGameApplication::registerSceneObjects(Zizuz::PRendering::PVisibleRange* outRange,
                                                     Zizuz::PRendering::PVisibleBoundsCollector* list,
                                                     Zizuz::PPreprocessRingBufferBlock** outArray, bool skip) {
    using namespace Zizuz::PRendering;
    // Cleared before the first return, so the caller never sees an old block when the result is 0.
    if (outArray != nullptr) {
        *outArray = nullptr;
    }
    if (list == nullptr) {
        return 0;
    }
    // Skip leaves out only the feeding; the wait and the collection below still run.
    if (!skip) {
        forEachRun(world, Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor(),
                   [list](void* first, std::uint32_t count, std::uint32_t stride) {
                       list->addOccluderCandidates(first, count, stride);
                   });
        // Sits between the two passes: the occluder candidates of all clusters are in before the
        // build, and no bounds are added until it has been called.
        list->buildOccluders();
        forEachRun(world, PMeshInstanceBounds::getStaticClassDescriptor(),
                   [list](void* first, std::uint32_t count, std::uint32_t stride) {
                       list->addBounds(static_cast<const PMeshInstanceBounds*>(first), count, stride);
                   });
    }
    // The count is known only after the wait, and it sets the size of the block: one pointer per
    // instance, so 1000 instances take 8000 bytes with 8-byte pointers.
    const std::uint32_t count = list->waitForJobs();
    if (count == 0) {
        return 0;
    }
    Zizuz::PPreprocessRingBufferBlock* block =
        Zizuz::getPreprocessRingBuffer().allocate(count * static_cast<std::uint32_t>(sizeof(PMeshInstance*)));
    if (block == nullptr) {
        // The jobs and their output go back all the same.
        list->collectVisible(nullptr, 0);
        return 0;
    }
    if (outArray != nullptr) {
        *outArray = block;
    }
    const PVisibleRange range = list->collectVisible(static_cast<PMeshInstance**>(block->data()), count);
    if (outRange != nullptr) {
        std::memcpy(outRange, &range, sizeof(range));
    }
    return count;
}
