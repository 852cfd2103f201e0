// The world-matrix pass and its jobs.
#include "engine/scene/world_matrix_update.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/core/worker_pool.h"

namespace Zizuz {
namespace PScene {
namespace {

std::atomic<bool> g_inlineReported{false};

void kickPool(void* pool) {
    static_cast<PThreadPool*>(pool)->kick();
}

void updateInline(PNode* objects, std::uint32_t count, std::uint32_t stride) {
    auto* bytes = reinterpret_cast<unsigned char*>(objects);
    for (std::uint32_t index = 0; index < count; ++index, bytes += stride) {
        reinterpret_cast<PNode*>(bytes)->updateWorldMatrix();
    }
}

struct PPass {
    PThreadPool* m_pool;
    PPreprocessRingBuffer& m_ring;
    PThreadPoolJob* m_lastJob = nullptr;
    std::uint32_t m_queued = 0;

    // Queues a job; true when the pool took it. A full batch is started and
    // the job queued into the next one.
    bool queue(PThreadPoolJob* job) {
        PResult result = m_pool->queueJob(job);
        if (result == ZE_RESULT_RESOURCE_UNAVAILABLE) {
            m_pool->kick();
            result = m_pool->queueJob(job);
        }
        return result == ZE_RESULT_NO_ERROR;
    }

    void processBlock(PNode* objects, std::uint32_t count, std::uint32_t stride) {
        while (count > 0) {
            const std::uint32_t taken = std::min(count, kNodesPerWorldMatrixJob);
            PPreprocessRingBufferBlock* block = m_ring.allocate(sizeof(PUpdateLocalMatrixJob), &kickPool, m_pool);
            if (block == nullptr) {
                if (!g_inlineReported.exchange(true)) {
                    logPrintf(1, "updateWorldMatrices: the preprocess ring buffer gives no job storage; nodes are "
                                 "updated on the calling thread\n");
                }
                updateInline(objects, taken, stride);
            } else {
                auto* job = ::new (block->data()) PUpdateLocalMatrixJob(block, objects, taken, stride);
                if (queue(job)) {
                    m_lastJob = job;
                    ++m_queued;
                } else {
                    job->execute(nullptr, 0, 0);
                }
            }
            count -= taken;
            objects = reinterpret_cast<PNode*>(reinterpret_cast<unsigned char*>(objects) + std::uint64_t{taken} * stride);
        }
    }

    // Cuts the list into runs of consecutive live instances.
    void processList(PInstanceList* list) {
        PClusterObjectIterator iterator;
        if (instanceListIteratorBegin(iterator, list) == nullptr) {
            return;
        }
        const std::uint32_t stride = list->instanceSize();
        while (iterator.m_remaining > 0) {
            std::int32_t length = iterator.m_nextFree > iterator.m_index ? iterator.m_nextFree - iterator.m_index
                                                                         : iterator.m_remaining;
            length = std::min(length, iterator.m_remaining);
            processBlock(static_cast<PNode*>(iterator.object()), static_cast<std::uint32_t>(length), stride);
            iterator.m_index += length;
            iterator.m_remaining -= length;
            iterator.m_current += std::uint64_t(length) * stride;
            if (iterator.m_remaining > 0 && iterator.m_index == iterator.m_nextFree) {
                iterator.skipFreeSlots();
            }
        }
    }
};

}  // namespace

void PUpdateLocalMatrixJob::execute(void*, std::uint32_t, std::uint32_t) {
    updateInline(m_objects, m_count, m_stride);
    releaseRingBlock();
}

void updateWorldMatrices(PWorld& world) {
    updateWorldMatrices(world, *PThreadPool::getDefault());
}

void updateWorldMatrices(PWorld& world, PThreadPool& pool) {
    PClassDescriptor* nodeClass = PNode::getStaticClassDescriptor();
    PWorldClassEntry* entry = world.getClassEntry(nodeClass);
    PPass pass{&pool, getPreprocessRingBuffer()};
    if (entry == nullptr) {
        return;
    }
    // The lists of the node class and its subclasses follow its entry in the
    // ring up to the next entry that is not deeper.
    PWorldClassEntry* const entries = world.m_classEntries.begin();
    PWorldClassEntry* const entriesEnd = world.m_classEntries.end();
    PWorldLink* const head = &entries[0].m_ring;
    const std::uint32_t ringOffset = ZIZUZ_OFFSET_OF(PWorldClassEntry, m_ring);
    for (PWorldLink* link = entry->m_ring.m_next; link != head; link = link->m_next) {
        auto* asEntry = reinterpret_cast<PWorldClassEntry*>(reinterpret_cast<unsigned char*>(link) - ringOffset);
        if (asEntry >= entries && asEntry < entriesEnd) {
            if (asEntry->m_depth <= entry->m_depth) {
                break;
            }
            continue;
        }
        PInstanceList* list = PInstanceList::fromWorldLink(link);
        if (list->m_live != 0 && PClassDescriptor::derivesFrom(list->m_class, nodeClass)) {
            pass.processList(list);
        }
    }
    if (pass.m_lastJob != nullptr) {
        pass.m_pool->waitForJob(pass.m_lastJob);
    }
}

std::uint32_t updateWorldMatrices(PInstanceList& list, PThreadPool& pool) {
    PPass pass{&pool, getPreprocessRingBuffer()};
    pass.processList(&list);
    if (pass.m_lastJob != nullptr) {
        pass.m_pool->waitForJob(pass.m_lastJob);
    }
    return pass.m_queued;
}

}  // namespace PScene
}  // namespace Zizuz
