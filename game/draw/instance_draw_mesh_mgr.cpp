// The instanced sprite-mesh batches.
#include "game/draw/instance_draw_mesh_mgr.h"

#include <cmath>
#include <cstring>

#include "engine/geometry/mesh_segment.h"
#include "framework/core/text_helpers.h"
#include "game/draw/sprite_quad_batch.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PGeometry::PDataBlockD3D11;

// upload steps through the mapped buffer by kElementBytes, while the segment is made by the sprite
// code with its own size. If the two differed, each instance after the first would be read from
// the wrong offset.
static_assert(InstanceDrawMeshMgr::kElementBytes == kSpriteInstanceBytes, "the instance segments' element");

namespace {

// Passed as the colour of an instanced draw, because each instance brings its own colour in the
// data block.
const float kWhiteTint[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Pointers and rectangle are compared exactly, so a rectangle that differs in the last bit goes to
// another batch.
bool sameKey(const InstanceDrawRecord& a, const InstanceDrawRecord& b) {
    return a.meshInstance == b.meshInstance && a.texture == b.texture && a.rect[0] == b.rect[0] &&
           a.rect[1] == b.rect[1] && a.rect[2] == b.rect[2] && a.rect[3] == b.rect[3];
}

}  // namespace

// Null before init and after terminate, or when the segment has no vertex data. upload then skips
// the batch.
PDataBlockD3D11* InstanceDrawMeshMgr::Batch::dataBlock() const {
    return instanceData != nullptr && instanceData->m_vertexData.count() != 0 ? &instanceData->m_vertexData[0] : nullptr;
}

// Only the counters are cleared. The old records stay in memory but lie beyond count, and the data
// block is kept for the next frame.
void InstanceDrawMeshMgr::Batch::clearBatch() {
    count = 0;
    drawn = 0;
    uploaded = 0;
}

// Writes 16 floats: the first three columns of the matrix, each with its translation last, so
// world[12] lands in out[3]. The fourth column is dropped.
void InstanceDrawMeshMgr::packElement(const InstanceDrawRecord& record, float* out) {
    const float* m = record.world;
    for (std::uint32_t column = 0; column < 3; ++column) {
        for (std::uint32_t row = 0; row < 4; ++row) {
            out[column * 4 + row] = m[row * 4 + column];
        }
    }
    // The shader splits the two again: the whole part is the colour in
    // units of 1/100000, the fraction a tenth of the specular.
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        // Colour 0.5 with specular 0.25 gives 50000 + 0.025. The specular must stay in 0 up to but
        // not including 10, or its tenth spills into the colour's whole part. The sum is made in
        // double and rounded to float once.
        const double packed = std::floor(static_cast<double>(record.colour[channel]) * 100000.0) +
                              static_cast<double>(record.specular[channel]) / 10.0;
        out[12 + channel] = static_cast<float>(packed);
    }
}

// Deletes the old segments first, so it can be called again. It neither empties the batches nor
// enables the manager.
void InstanceDrawMeshMgr::init() {
    m_locked = 0;
    for (Batch& batch : m_batches) {
        delete batch.instanceData;
        batch.instanceData = makeSpriteInstanceSegment(kBatchCapacity, kBufferCount);
        batch.writeIndex = 0;
    }
}

bool InstanceDrawMeshMgr::add(const InstanceDrawRecord& record, InstanceDrawRecord** batchRecords) {
    if (m_locked != 0 || m_enabled == 0) {
        frameworkLog(2, "InstanceDrawMeshMgr::add() is failed\n");
        return false;
    }
    for (Batch& batch : m_batches) {
        // Batches are taken from the front and emptied only together, so the first empty one ends
        // the search. This test must come before the key test, since records[0] of an empty batch
        // is left over from an earlier frame.
        if (batch.count == 0) {
            batch.records[0] = record;
            batch.count = 1;
            // Written only when a batch is started. For a record that joins a batch the caller's
            // pointer is left as it was.
            if (batchRecords != nullptr) {
                *batchRecords = batch.records;
            }
            return true;
        }
        // A full batch is passed over, so 250 records of one key fill batches of 100, 100 and 50.
        if (batch.count < kBatchCapacity && sameKey(batch.records[0], record)) {
            // Only the per-instance fields are copied. The key fields of later records are stale,
            // and the key must be read from records[0].
            InstanceDrawRecord& next = batch.records[batch.count++];
            std::memcpy(next.world, record.world, sizeof next.world);
            std::memcpy(next.colour, record.colour, sizeof next.colour);
            std::memcpy(next.specular, record.specular, sizeof next.specular);
            return true;
        }
    }
    ++m_dropped;
    return false;
}

void InstanceDrawMeshMgr::upload() {
    m_uploadedBatches = 0;
    if (m_enabled == 0) {
        return;
    }
    for (Batch& batch : m_batches) {
        PDataBlockD3D11* block = batch.dataBlock();
        // A single record needs no buffer, as flush draws it directly. The check for zero buffers
        // also guards the modulo below.
        if (batch.count <= 1 || block == nullptr || block->m_buffers.count() == 0) {
            continue;
        }
        Zizuz::PGeometry::PMappedRegion region;
        if (block->mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR || region.m_data == nullptr ||
            region.m_size < batch.count * kElementBytes) {
            // Drawn from its first record alone this frame.
            block->m_mapState = 0;
            continue;
        }
        auto* elements = static_cast<float*>(region.m_data);
        for (std::uint32_t n = 0; n < batch.count; ++n) {
            packElement(batch.records[n], elements + n * (kElementBytes / sizeof(float)));
        }
        block->m_elementCount = batch.count;
        // Steps round the ring of buffers: with three, 2 is followed by 0.
        const std::uint32_t copy = (block->m_currentBuffer + 1) % block->m_buffers.count();
        if (block->unmap(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
            block->m_mapState = 0;
            continue;
        }
        block->m_currentBuffer = copy;
        batch.writeIndex = copy;
        // Makes flush take the instanced path, so it is set only once the data has been written
        // and unmapped.
        batch.uploaded = 1;
        ++m_uploadedBatches;
    }
}

void InstanceDrawMeshMgr::flush(bool force) {
    for (Batch& batch : m_batches) {
        if (batch.count == 0 || (batch.drawn != 0 && !force)) {
            continue;
        }
        const InstanceDrawRecord& first = batch.records[0];
        // The rectangle is turned into width, height and a lower corner with v counted from the
        // bottom: (0.25, 0, 0.5, 0.25) gives size 0.25 by 0.25 at u 0.25, v 0.75.
        const float* rect = first.rect;
        if (batch.uploaded != 0) {
            setSpriteInstanceData(batch.instanceData);
            (void)drawSpriteMesh3D(first.meshInstance, first.texture, rect[2] - rect[0], rect[3] - rect[1], rect[0],
                                   1.0f - rect[3], kWhiteTint, nullptr, nullptr, kTechnique);
            // A refused draw must not leave the data for the next one.
            setSpriteInstanceData(nullptr);
        } else {
            (void)drawSpriteMesh3D(first.meshInstance, first.texture, rect[2] - rect[0], rect[3] - rect[1], rect[0],
                                   1.0f - rect[3], first.colour, first.specular, first.world, kTechnique);
        }
        batch.drawn = 1;
    }
    m_locked = 1;
}

// Starts a new frame. The enabled state and the data blocks are kept.
void InstanceDrawMeshMgr::reset() {
    for (Batch& batch : m_batches) {
        batch.clearBatch();
    }
    m_dropped = 0;
    m_locked = 0;
}

// Also run by the destructor. A second call only deletes null pointers, which does nothing.
void InstanceDrawMeshMgr::terminate() {
    for (Batch& batch : m_batches) {
        delete batch.instanceData;
        batch.instanceData = nullptr;
    }
    reset();
    m_enabled = 0;
}
