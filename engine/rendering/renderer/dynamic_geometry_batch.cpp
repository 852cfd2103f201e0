// Dynamic geometry batches on the render thread: the jobs of a stretch of
// the list are started before the stretch before it is drawn, and finished
// before their own stretch is.
#include "engine/rendering/renderer/dynamic_geometry_batch.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/render_instance.h"

namespace Zizuz {
namespace PRendering {
namespace {

namespace PRecord = PRenderInstanceRecord;

// Guards reads of the record layout: the functions below take kDynamicGeometry from a command only
// after this test, because under other opcodes the same bytes hold other operands.
bool isRenderInstance(const PRenderCommand& command) {
    return command.m_opcode == kOpcodeRenderInstance || command.m_opcode == kOpcodeRenderInstances;
}

std::uint32_t segmentOf(const PRenderCommand& command) {
    return command.get<std::uint16_t>(PRecord::kSegmentIndex);
}

// The record's index block when it is the one built for the job (the
// segment entry produces indices), else null.
PGeometry::PIndexDataBlock* jobIndexBlock(const PRenderCommand& command, const PGeometry::PDynamicMesh& object) {
    // The range test comes first because the index is read from the record and then used on
    // m_segments. A segment with an index count of 0 gives null even if the record names an index
    // block, so that block is neither waited for nor handed to the job.
    const std::uint32_t segment = segmentOf(command);
    if (segment >= object.m_segments.count() || object.m_segments[segment].m_indexCount == 0) {
        return nullptr;
    }
    return command.get<PGeometry::PIndexDataBlock*>(PRecord::kIndexDataBlock);
}

// Vertex and index blocks alike.
template <class Block>
bool awaitsContents(const Block& block) {
    // Both conditions are needed: an empty block has no contents to wait for, and without the size
    // test its record would count as waiting forever.
    return block.m_mapState == PGeometry::PDataBlockBase::kMapTransient && block.m_dataSize != 0;
}

PLogOnce g_tooManyStreams;
PLogOnce g_jobFailed;

}  // namespace

// Keeps positions: an empty block becomes null instead of being left out, so entry i still belongs
// to stream group i. Sizes 64, 0 and 32 give first, null, third and a return value of 3. The
// caller's array must have room for kMaxDynamicStreamStates entries.
std::uint32_t streamStateBlocks(const PRenderCommand& command, const PGeometry::PDynamicMesh& object,
                                PGeometry::PDataBlockD3D11** blocks) {
    auto* states = command.get<PGeometry::PDataBlock*>(PRecord::kStreamStates);
    const std::uint32_t count = states != nullptr ? object.getSegmentDataBlockCount(segmentOf(command)) : 0;
    // 16 groups still pass; 17 return 0 with the caller's array untouched.
    if (count > kMaxDynamicStreamStates) {
        if (g_tooManyStreams.first()) {
            logPrintf(1, "A dynamic mesh segment has %u stream groups, more than %u; it is not drawn\n", count,
                      kMaxDynamicStreamStates);
        }
        return 0;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        blocks[index] = states[index].m_dataSize != 0 ? &states[index] : nullptr;
    }
    return count;
}

// Asked twice for a record: by processDynamicGeometry to decide whether a job is needed, and again
// just before the draw. A record whose blocks no longer wait gets no job of its own, and one that
// still waits at the draw is skipped.
bool needsDynamicGeometry(const PRenderCommand& command, const PGeometry::PDynamicMesh& object) {
    auto* states = command.get<PGeometry::PDataBlock*>(PRecord::kStreamStates);
    const std::uint32_t count = states != nullptr ? object.getSegmentDataBlockCount(segmentOf(command)) : 0;
    for (std::uint32_t index = 0; index < count && index < kMaxDynamicStreamStates; ++index) {
        if (awaitsContents(states[index])) {
            return true;
        }
    }
    const PGeometry::PIndexDataBlock* indices = jobIndexBlock(command, object);
    return indices != nullptr && awaitsContents(*indices);
}

// The return value is where the next batch starts. If 40 records each need a job and the batch is
// empty, the first call starts 32 and returns the 33rd record; a later call from there covers the
// other 8.
PRenderCommand* processDynamicGeometry(PDynamicGeometryBatch& batch, PRenderInterface& renderInterface,
                                       PRenderBindingState& state, PRenderCommand* first, PRenderCommand* end) {
    (void)state;
    // Counts the successes of this call, with or without a job to wait for. It decides below
    // whether a failure may be due to a buffer that earlier records have filled.
    std::uint32_t processed = 0;
    for (PRenderCommand* command = first; command < end; ++command) {
        auto* object = isRenderInstance(*command) ? command->get<PGeometry::PDynamicMesh*>(PRecord::kDynamicGeometry) : nullptr;
        if (object == nullptr || !needsDynamicGeometry(*command, *object)) {
            continue;
        }
        // Begun only at the first record that needs it, so a stretch without dynamic geometry
        // costs neither a begin nor an upload.
        if (batch.m_begun == 0) {
            renderInterface.beginDynamicGeometry(batch.m_number);
            batch.m_begun = 1;
        }
        // Tested before the job is started: a job without an entry would never be waited for in
        // finishDynamicGeometry.
        if (batch.m_count == PDynamicGeometryBatch::kCapacity) {
            return command;
        }
        PGeometry::PDataBlockD3D11* blocks[kMaxDynamicStreamStates] = {};
        const std::uint32_t blockCount = streamStateBlocks(*command, *object, blocks);
        void* job = nullptr;
        std::uint32_t instances = 0;
        const PResult result = object->prepareSegment(&renderInterface, &job, &instances, segmentOf(*command),
                                                      command->get<void*>(PRecord::kInstanceData), blocks, blockCount,
                                                      jobIndexBlock(*command, *object));
        if (result == ZE_RESULT_NO_ERROR) {
            ++processed;
            // Success without a job is possible; there is then nothing to wait for and no entry is
            // used up.
            if (job != nullptr) {
                batch.m_entries[batch.m_count++] = {object, job};
            }
            // The draw reads the count from the record later, so it is corrected here. It is only
            // raised: a record with 4 instances becomes 6 when the object reports 6, and stays at
            // 4 when it reports 2.
            if (command->m_opcode == kOpcodeRenderInstances &&
                instances > command->get<std::uint32_t>(PRecord::kInstanceCount)) {
                command->put(PRecord::kInstanceCount, instances);
            }
            continue;
        }
        if (processed != 0) {
            // Retried first in the next batch, which starts empty.
            return command;
        }
        // Not even an empty batch takes it: retrying would never end.
        if (result == ZE_RESULT_OUT_OF_MEMORY) {
            logPrintf(1, "Dynamic geometry job is too big to fit in the process buffer.  Make the process buffer bigger to render it.\n");
        } else if (g_jobFailed.first()) {
            logPrintf(1, "A dynamic geometry job failed with %u; its draw is skipped\n", static_cast<std::uint32_t>(result));
        }
    }
    return end;
}

// All jobs are waited for before the upload, since until then they may still be writing the memory
// that is uploaded.
void finishDynamicGeometry(PDynamicGeometryBatch& batch, PRenderInterface& renderInterface) {
    for (std::uint32_t index = 0; index < batch.m_count; ++index) {
        batch.m_entries[index].m_object->waitForFill(batch.m_entries[index].m_job);
    }
    // Tests the begun flag and not the count, because a batch can have begun without keeping a
    // single job.
    if (batch.m_begun != 0) {
        (void)renderInterface.uploadDynamicGeometry(batch.m_number);
    }
    // Resetting the two fields is enough: entries past m_count are not read, and m_number is left
    // for the caller to choose.
    batch.m_count = 0;
    batch.m_begun = 0;
}

void noteDynamicGeometry(PRenderBindingState& state, const PRenderCommand& command) {
    auto* object = isRenderInstance(command) ? command.get<PGeometry::PDynamicMesh*>(PRecord::kDynamicGeometry) : nullptr;
    if (object == nullptr) {
        return;
    }
    PDynamicGeometryPlaces places;
    places.m_streamStates = command.get<PGeometry::PDataBlock*>(PRecord::kStreamStates);
    if (places.m_streamStates != nullptr) {
        // Clamped to the same limit that needsDynamicGeometry uses, so the release does not walk
        // further than the blocks looked at there.
        places.m_streamCount = std::min(object->getSegmentDataBlockCount(segmentOf(command)), kMaxDynamicStreamStates);
    }
    places.m_indices = jobIndexBlock(command, *object);
    if (places.m_streamStates == nullptr && places.m_indices == nullptr) {
        return;
    }
    // Only the latest entry is compared, which folds the passes of a segment that follow each
    // other into one. A repeat further back is added again; the isBound tests of the release allow
    // for that.
    if (!state.m_dynamicPlaces.empty()) {
        const PDynamicGeometryPlaces& last = state.m_dynamicPlaces.back();
        if (last.m_streamStates == places.m_streamStates && last.m_indices == places.m_indices) {
            return;
        }
    }
    state.m_dynamicPlaces.push_back(places);
}

void releaseDynamicGeometry(PRenderBindingState& state) {
    for (const PDynamicGeometryPlaces& places : state.m_dynamicPlaces) {
        for (std::uint32_t index = 0; index < places.m_streamCount; ++index) {
            if (places.m_streamStates[index].isBound()) {
                (void)places.m_streamStates[index].unbind();
            }
        }
        if (places.m_indices != nullptr && places.m_indices->isBound()) {
            (void)places.m_indices->unbind();
        }
    }
    // Emptied so that the next list does not reach blocks of this one.
    state.m_dynamicPlaces.clear();
}

}  // namespace PRendering
}  // namespace Zizuz
