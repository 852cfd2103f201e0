// Batches of mesh instances recorded by render jobs on the worker pool.
#include "engine/rendering/renderer/mesh_drawing_jobs.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/thread.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/mesh_drawing_internal.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Atomic because execute loads it on worker threads while setRenderJobTestHook may store from
// another thread. Null, the starting value, means that no hook is called.
std::atomic<PRenderJobHook> g_renderJobHook{nullptr};
PLogOnce g_unplacedInstanceWarning;
PLogOnce g_jobPaletteWriteWarning;
PLogOnce g_noRingSlotWarning;

// Queued last so that waiting for it waits for every render job before it.
class PLastJobMarker : public PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {}
};

// The place in the array that one fillBatch call leaves for the next, so that consecutive batches
// neither repeat nor miss a segment.
struct PFillState {
    // Counts positions in drawing order, not array indices; instanceAt turns it into an index.
    std::uint32_t m_step = 0;
    // First segment of the current instance still to be placed. It is above zero only after the
    // instance was split.
    std::uint32_t m_resumeSegment = 0;
    // Set when an earlier batch already holds part of the current instance.
    bool m_continuation = false;
};

// Needs step < count. With count 5 and reversed set, step 0 gives index 4 and step 4 gives index
// 0.
PMeshInstance* instanceAt(PMeshInstance* const* first, std::uint32_t count, bool reversed, std::uint32_t step) {
    return first[reversed ? count - 1 - step : step];
}

// The resume fields belong to the instance being left, so they are cleared together with the step;
// otherwise the next instance would start in the middle of its segments.
void nextInstance(PFillState& state) {
    state.m_step += 1;
    state.m_resumeSegment = 0;
    state.m_continuation = false;
}

// The first matrix of the previous stack takes precedence; the single stored world matrix serves
// only when that stack is empty.
PMatrix4 previousWorldOf(const PMeshInstance& instance) {
    return instance.m_prevGlobalMatrixStack.count() != 0 ? instance.m_prevGlobalMatrixStack[0] : instance.m_prevWorldMatrix;
}

// Does not check for room: fillBatch tests the entry count before each instance and appends at
// most one entry for it.
void appendEntry(PJobBatch& batch, PJobBatchEntry entry) {
    batch.m_entries[batch.m_entryCount++] = entry;
}

// Fills the batch from the array; false once the array is used up.
bool fillBatch(PRendererBase& renderer, PJobBatch& batch, PFillState& state, PMeshInstance* const* first, std::uint32_t count,
               bool reversed, PMaterialSelectorBase* selector) {
    const std::uint32_t attributes = renderer.m_sceneRenderPass->m_mask;
    while (state.m_step < count) {
        // The state still points at the instance not yet looked at, so the next batch starts with
        // it.
        if (batch.m_entryCount == kJobBatchInstances) {
            return true;
        }
        PMeshInstance* instance = instanceAt(first, count, reversed, state.m_step);
        if (instance == nullptr || instance->m_mesh == nullptr || !instance->passesPartition(attributes) ||
            !instance->passesAttributes(attributes)) {
            nextInstance(state);
            continue;
        }
        // Lives for this loop pass only. It is built even when the material set is null, but that
        // case leaves below before the selector is used.
        PMaterialSelectorMaterialSet ownSelector(instance->m_materialSet);
        PMaterialSelectorBase* chosen = selector != nullptr ? selector : &ownSelector;
        if (selector == nullptr && instance->m_materialSet == nullptr) {
            if (instance->m_mesh->m_meshSegments.count() != 0) {
                logMissingMaterial(*instance);
            }
            nextInstance(state);
            continue;
        }
        const bool skeleton = instance->m_currentPose.count() != 0;
        const std::uint32_t paletteCount = getMatrixPaletteCount(*instance);
        const std::uint32_t segments = instance->m_mesh->m_meshSegments.count();
        // The entry refers to a run of m_recordCount records starting at m_firstRecord. A
        // continuation is marked as split from the outset; the first part of an instance is marked
        // only once a segment fails to fit.
        PJobBatchEntry entry{};
        entry.m_instance = instance;
        entry.m_firstSegment = state.m_resumeSegment;
        entry.m_firstRecord = batch.m_recordCount;
        entry.m_continuation = state.m_continuation;
        entry.m_split = state.m_continuation;
        // Captured while filling, because the job that ends the instance overwrites its previous
        // matrices, possibly while a job with another part of it is still recording.
        entry.m_prevWorld = previousWorldOf(*instance);
        // Totals before this instance, so that a partly placed skeleton instance can be taken out
        // again.
        const std::uint32_t savedCommands = batch.m_commandCount;
        const std::uint32_t savedBytes = batch.m_dataBytes;
        const std::uint32_t savedRecords = batch.m_recordCount;
        PRenderContext context;
        context.m_camera = renderer.m_cameras[0];
        context.m_meshInstance = instance;
        bool endBatch = false;
        bool passOver = false;
        std::uint32_t segment = state.m_resumeSegment;
        // Segments without a material or pass data are passed over and leave no record. Each
        // record therefore carries its own segment index, and the indices in a run may have gaps.
        for (; segment < segments; ++segment) {
            PGeometry::PMeshSegment& meshSegment = instance->m_mesh->m_meshSegments[segment];
            PMaterial* material = chosen->selectMaterial(meshSegment);
            if (material == nullptr) {
                logMissingMaterial(*instance);
                continue;
            }
            PShader* passData = nullptr;
            if (isSkippedByGameMaterial(*instance, material) || !checkSegmentIndices(*instance, meshSegment, paletteCount) ||
                !findSegmentPassData(renderer, *instance, segment, material, context, &passData)) {
                continue;
            }
            std::uint32_t bytes = 0;
            (void)measureSegment(context, *instance, segment, material, passData, &bytes);
            // One command is counted for each shader pass. The job gets exactly the counted
            // commands and bytes, so this count has to agree with what drawSegment records later.
            const std::uint32_t commands = passData->m_passes.count();
            // All three limits must hold. With a budget of 100 commands and 98 taken, a segment of
            // two passes still fits, while one of three would make 101 and does not.
            const bool fits = batch.m_recordCount < kJobBatchSegments &&
                              batch.m_commandCount + commands <= batch.m_commandBudget &&
                              batch.m_dataBytes + bytes <= batch.m_dataBudget;
            if (!fits) {
                // True when a fresh batch would not help: nothing from other instances takes up
                // room, and the instance either cannot be split or has not placed even one
                // segment. Such an instance is passed over; ending the batch instead would retry
                // it forever.
                const bool aloneInBatch = batch.m_entryCount == 0 && (skeleton || entry.m_recordCount == 0);
                if (aloneInBatch) {
                    passOver = true;
                } else {
                    endBatch = true;
                }
                // Splitting would not work for a skeleton: an entry carries only the previous
                // world matrix to the other job, not a previous palette, and a continuation does
                // not update bone palettes.
                if (skeleton || passOver) {
                    // A skeleton instance moves whole to the next batch.
                    batch.m_commandCount = savedCommands;
                    batch.m_dataBytes = savedBytes;
                    batch.m_recordCount = savedRecords;
                    entry.m_recordCount = 0;
                    segment = state.m_resumeSegment;
                }
                break;
            }
            batch.m_records[batch.m_recordCount++] = PPreparedSegment{material, passData, segment};
            batch.m_commandCount += commands;
            batch.m_dataBytes += bytes;
            entry.m_recordCount += 1;
        }
        if (passOver) {
            if (g_unplacedInstanceWarning.first()) {
                logPrintf(1, "Mesh '%s' does not fit into an empty render job batch; it is not drawn\n", meshNameOf(instance->m_mesh));
            }
            nextInstance(state);
            continue;
        }
        if (endBatch) {
            // Reached with records only by an instance without a skeleton. If segments 0 to 2 of 5
            // were placed, the entry ends at 3 and the next batch resumes at 3 as a continuation.
            // With no records the state stays as it was, and the whole remainder is tried again.
            if (entry.m_recordCount != 0) {
                entry.m_endSegment = segment;
                entry.m_split = true;
                appendEntry(batch, entry);
                state.m_resumeSegment = segment;
                state.m_continuation = true;
            }
            return true;
        }
        entry.m_endSegment = segments;
        entry.m_endsInstance = true;
        // A continuation is kept even without records, since its entry carries the mark that makes
        // renderPreparedMeshInstance store the previous matrices.
        if (entry.m_recordCount != 0 || entry.m_continuation) {
            appendEntry(batch, entry);
        }
        nextInstance(state);
    }
    return false;
}

// Handed to the ring's allocate as a callback with the pool as its argument. Queued jobs hold ring
// blocks until they have run, so starting them is what frees room.
void kickPool(void* pool) {
    static_cast<PThreadPool*>(pool)->kick();
}

}  // namespace

void setRenderJobTestHook(PRenderJobHook hook) {
    g_renderJobHook.store(hook);
}

// Repeats on a worker what the calling thread only measured: palette first, then bone palettes,
// then one drawSegment for each record, and the previous matrices last, because the draws still
// need the old ones. The first failure ends the entry, and the previous matrices are then left
// unchanged.
PResult renderPreparedMeshInstance(PRendererForJobs& renderer, const PJobBatchEntry& entry, const PPreparedSegment* records,
                                   std::uint32_t stamp, void* scratch, std::uint32_t scratchSize) {
    PMeshInstance& instance = *entry.m_instance;
    PScratchPalette palette(getMatrixPaletteCount(instance), scratch, scratchSize);
    PRenderContext context;
    PResult result = beginInstanceDraw(renderer, instance, nullptr, palette, context);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Bone palettes are updated once for each stamp, however many passes draw the instance. The
    // stamp is set before the update, so a failed update is not tried again under the same stamp.
    if (!entry.m_continuation && stamp != instance.m_skinPaletteStamp) {
        instance.m_skinPaletteStamp = stamp;
        result = updateBonePalettes(instance, palette.entries(), &renderer.m_paletteStage);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    for (std::uint32_t index = 0; index < entry.m_recordCount; ++index) {
        const PPreparedSegment& record = records[entry.m_firstRecord + index];
        setSegmentMatrices(context, instance, instance.m_mesh->m_meshSegments[record.m_segmentIndex]);
        // For a split instance the matrix captured in the entry replaces the one in the context,
        // so that all parts use the same previous position whichever job runs first. It must
        // follow setSegmentMatrices and come before drawSegment.
        if (entry.m_split) {
            context.m_prevWorldMatrix = entry.m_prevWorld.toMatrix4();
        }
        // Passing false for testSpace means that no room is made here: the job's buffers were
        // already reserved to the measured size.
        result = drawSegment(renderer, context, instance, record.m_segmentIndex, record.m_material, record.m_passData, false);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Only the last part stores them, so an instance split over three batches does it once.
    if (entry.m_endsInstance) {
        storePreviousMatrices(instance, palette.entries(), palette.count());
    }
    return ZE_RESULT_NO_ERROR;
}

namespace PInternal {

// Points this worker's renderer at the memory reserved for the batch, records the entries, hands
// the list over and detaches the renderer again. A failed entry does not stop the entries after
// it.
void PRendererThreadPoolJob::execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) {
    if (PRenderJobHook hook = g_renderJobHook.load()) {
        hook(m_sequence);
    }
    // One renderer for each worker, so jobs running at the same time do not share one; renderArray
    // comes here only when the two counts are equal.
    PRendererForJobs& renderer = m_jobRenderers[workerIndex];
    renderer.m_flags = m_rendererFlags;
    renderer.m_windowSemaphore = nullptr;
    (void)renderer.setBuffers(m_data, m_commands, m_dataBytes, m_commandBytes, 1);
    // Attached only after setBuffers, which runs with no semaphore set.
    renderer.m_windowSemaphore = m_completion;
    renderer.m_jobSlot = &m_slot;
    renderer.m_sceneConstants = m_sceneConstants;
    renderer.m_viewCount = m_viewCount;
    for (std::uint32_t index = 0; index < m_batch->m_entryCount; ++index) {
        (void)renderPreparedMeshInstance(renderer, m_batch->m_entries[index], m_batch->m_records, m_stamp, scratch, scratchSize);
    }
    // The palettes travel with the list, and the render thread writes them
    // before it runs it. What the ring cannot take at once is written here,
    // before the list can reach the render thread.
    if (m_slot != nullptr) {
        renderer.m_paletteUploads = renderer.m_paletteStage.handOver();
    }
    if (renderer.m_paletteStage.commit() != ZE_RESULT_NO_ERROR && g_jobPaletteWriteWarning.first()) {
        logPrintf(1, "A render job could not write the bone palettes of its skinned meshes\n");
    }
    if (m_slot != nullptr) {
        (void)renderer.kick();
    }
    // The pointer leads into this job's ring block, while the renderer outlives the job, so it
    // must be cleared before the block is released.
    renderer.m_jobSlot = nullptr;
    (void)renderer.terminate();
    // Nothing of the job is read after this: its block goes back to the ring.
    releaseRingBlock();
}

}  // namespace PInternal

// Runs on the calling thread: it fills batches in drawing order, reserves commands, data and a
// render thread slot for each, and queues a job that only records. Because slots are reserved
// here, their order follows the array and not the order in which workers finish.
PResult renderMeshInstancesWithJobs(PRendererBase& renderer, PMeshInstance* const* first, std::uint32_t count, bool reversed,
                                    PRendererForJobs* jobRenderers, PMaterialSelectorBase* selector) {
    (void)renderer.kick();
    (void)takeSceneConstants(renderer);
    const std::uint32_t workers = getJobRendererCount();
    // Done before the first job is queued, so workers find pass, cameras and viewport in place.
    for (std::uint32_t index = 0; index < workers; ++index) {
        PRendererForJobs& jobRenderer = jobRenderers[index];
        jobRenderer.m_viewCount = renderer.m_viewCount;
        jobRenderer.m_sceneRenderPass = renderer.m_sceneRenderPass;
        jobRenderer.setCamera(renderer.m_cameras[0], 0);
        jobRenderer.m_cameras[1] = renderer.m_cameras[1];
        std::memcpy(jobRenderer.m_viewport, renderer.m_viewport, sizeof renderer.m_viewport);
    }
    PThreadPool* pool = PThreadPool::getDefault();
    const std::uint32_t stamp = getFrameStamp(renderer);
    PFillState state;
    std::uint32_t queued = 0;
    bool more = true;
    while (more) {
        PJobBatch batch;
        // A batch may take at most one whole command window and one whole data window.
        batch.m_commandBudget = renderer.m_commandWindowSize / PRenderCommand::kSize;
        batch.m_dataBudget = renderer.m_dataWindowSize;
        more = fillBatch(renderer, batch, state, first, count, reversed, selector);
        // Nothing to record, so no space or slot is taken; the loop still goes on if the array is
        // not used up.
        if (batch.m_commandCount == 0) {
            continue;
        }
        PSemaphore* completion = nullptr;
        if (!renderer.hasSpace(batch.m_dataBytes, batch.m_commandCount)) {
            // Jobs still waiting to start may hold the windows this waits for.
            pool->kick();
            renderer.advanceWindows();
            // The job takes over this semaphore when the windows had to advance for its batch.
            completion = renderer.m_windowSemaphore;
        }
        PRenderCommand* commands = renderer.reserveCommands(batch.m_commandCount);
        void* data = renderer.allocateData(batch.m_dataBytes);
        // Rounded up so that the batch copy behind the job starts at a multiple of 16 from the
        // block's start: 100 bytes would become 112.
        const std::uint32_t jobBytes = (sizeof(PInternal::PRendererThreadPoolJob) + 15) & ~15u;
        PPreprocessRingBufferBlock* block =
            commands != nullptr && data != nullptr ? getPreprocessRingBuffer().allocate(jobBytes + sizeof(PJobBatch), &kickPool, pool)
                                                   : nullptr;
        PRenderThreadSlot* slot = block != nullptr ? getRenderThread().reserveSlot() : nullptr;
        if (slot == nullptr) {
            if (g_noRingSlotWarning.first()) {
                logPrintf(1, "No room or no ring slot for a render job of %u commands; its instances are not drawn\n",
                          batch.m_commandCount);
            }
            if (block != nullptr) {
                block->release();
            }
            // With no job to take the semaphore over, it is released here; a later wait on it
            // would otherwise not end.
            if (completion != nullptr) {
                (void)completion->release(1);
            }
            continue;
        }
        auto* job = ::new (block->data()) PInternal::PRendererThreadPoolJob(block);
        auto* copy = reinterpret_cast<PJobBatch*>(static_cast<std::uint8_t*>(block->data()) + jobBytes);
        // The batch is a local of this loop pass, while the job may run later, so it needs its own
        // copy.
        std::memcpy(static_cast<void*>(copy), &batch, sizeof batch);
        job->m_jobRenderers = jobRenderers;
        job->m_batch = copy;
        job->m_slot = slot;
        job->m_commands = commands;
        job->m_commandBytes = batch.m_commandCount * PRenderCommand::kSize;
        job->m_data = data;
        job->m_dataBytes = batch.m_dataBytes;
        job->m_completion = completion;
        job->m_sceneConstants = renderer.m_sceneConstants;
        job->m_rendererFlags = renderer.m_flags;
        job->m_viewCount = renderer.m_viewCount;
        job->m_stamp = stamp;
        // Numbers the queued jobs from 0; batches that were dropped take no number.
        job->m_sequence = queued;
        pool->queueJobAndKickIfFull(job);
        queued += 1;
        // Starts the workers after every fourth job, so they record while later batches are still
        // being filled.
        if (queued % 4 == 0) {
            pool->kick();
        }
    }
    if (queued != 0) {
        // The marker is on the stack, so the wait must be over before this scope ends.
        PLastJobMarker marker;
        pool->queueJobAndKickIfFull(&marker);
        pool->waitForJob(&marker);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
